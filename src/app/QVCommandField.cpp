#include "app/QVCommandField.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

#include "core/DebugExtensions.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "platform/Keys.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"

namespace {

// The longest beginning of text whose UTF-8 form fits in maxBytes, never splitting a character.
QString CutToBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i].unicode();
        qsizetype units = 1;
        qsizetype size = 0;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            units = 2;
            size = 4;
        } else if (unit < 0x80) {
            size = 1;
        } else if (unit < 0x800) {
            size = 2;
        } else {
            size = 3;
        }
        if (bytes + size > maxBytes)
            return text.left(i);
        bytes += size;
        i += units;
    }
    return text;
}

// Caret steps pass over a surrogate pair as one character.
int PreviousPosition(const QString &text, int position)
{
    if (position >= 2 && text[position - 1].isLowSurrogate() && text[position - 2].isHighSurrogate())
        return position - 2;
    return position - 1;
}

int NextPosition(const QString &text, int position)
{
    if (position + 1 < text.size() && text[position].isHighSurrogate() && text[position + 1].isLowSurrogate())
        return position + 2;
    return position + 1;
}

const QString kEditClear = QStringLiteral("EditClear");
const QString kEditCopy = QStringLiteral("EditCopy");
const QString kEditCut = QStringLiteral("EditCut");
const QString kEditPaste = QStringLiteral("EditPaste");

bool ClipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

void QVCommandField::CommandLine::setCommand(const QString &text)
{
    command = CutToBytes(text, kCommandBytes);
}

void QVCommandField::CommandLine::setResponse(const QString &text)
{
    response = CutToBytes(text, kResponseBytes);
}

QVCommandField::QVCommandField(QWidget *parent) : QVCanvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    mTimer.setInterval(kCaretPeriodMs);
    connect(&mTimer, &QTimer::timeout, this, &QVCommandField::TimerAction);
    mTimer.start();

    using platform::MenuDispatcher::Register;
    Register(this, kEditClear, [this] { return EditClear_Action(); });
    Register(this, kEditCopy, [this] { return EditCopy_Action(); });
    Register(this, kEditCut, [this] { return EditCut_Action(); });
    Register(this, kEditPaste, [this] { return EditPaste_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

QVCommandField::~QVCommandField()
{
    // A field destroyed without its window's close still must not be called back.
    Event_Close();
}

QString QVCommandField::HistoryText(int position) const
{
    if (position < 1 || position > mHistoryCount)
        return {};
    return mHistory[size_t(position)];
}

void QVCommandField::Invalidate(bool)
{
    mTimer.start();
    mCaratFlash = true;
    update();
}

void QVCommandField::TimerAction()
{
    mCaratFlash = !mCaratFlash;
    update();
}

void QVCommandField::Close()
{
    Event_Close();
}

void QVCommandField::Event_Close()
{
    if (mClosed)
        return;
    mClosed = true;
    mTimer.stop();
    DeviceRequestQueue *requests = device.deviceRequests();
    for (const QPointer<RequestReply> &reply : std::exchange(mCommandsUnderWay, {}))
        if (reply)
            reply->Withdraw(requests);
}

void QVCommandField::Event_EnableMenuItems()
{
    platform::MenuModel &model = platform::MenuModel::Shared();
    const bool hasText = !mCommandLine[0].command.isEmpty();
    model.SetEnabled(kEditCut, hasText);
    model.SetEnabled(kEditCopy, hasText);
    model.SetEnabled(kEditClear, hasText);
    model.SetEnabled(kEditPaste, ClipboardHasText());
}

void QVCommandField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Event_GotFocus();
}

void QVCommandField::focusOutEvent(QFocusEvent *event)
{
    // Not the canvas's own hook: FocusLeft is raised after the field has redrawn.
    QWidget::focusOutEvent(event);
    Event_LostFocus();
}

void QVCommandField::Event_GotFocus()
{
    mHasFocus = true;
    Invalidate(false);
}

void QVCommandField::Event_LostFocus()
{
    mHasFocus = false;
    Invalidate(false);
    emit FocusLeft();
}

bool QVCommandField::MouseDown(int x, int y)
{
    return Event_MouseDown(x, y);
}

bool QVCommandField::Event_MouseDown(int, int)
{
    setFocus(Qt::MouseFocusReason);
    return false;
}

bool QVCommandField::KeyDown(const QString &key)
{
    return Event_KeyDown(key);
}

bool QVCommandField::Event_KeyDown(const QString &key)
{
    namespace Keys = platform::Keys;
    CommandLine &line = mCommandLine[0];
    const int length = int(line.command.size());
    // A caret left beyond the text (it never should be) acts from the text's end.
    mCaratPosition = std::clamp(mCaratPosition, 0, length);
    const char16_t code = key.isEmpty() ? 0 : key[0].unicode();
    auto beep = [] { platform::Ui::Current().Beep(); };

    switch (code) {
    case Keys::Backspace:
        if (mCaratPosition > 0) {
            const int from = PreviousPosition(line.command, mCaratPosition);
            line.command.remove(from, mCaratPosition - from);
            mCaratPosition = from;
        } else {
            beep();
        }
        break;
    case Keys::Delete:
        if (mCaratPosition < length)
            line.command.remove(mCaratPosition, NextPosition(line.command, mCaratPosition) - mCaratPosition);
        else
            beep();
        break;
    case Keys::Return:
    case Keys::Enter:
        SubmitCommandLine();
        break;
    case Keys::Up:
        if (mHistoryLine == 0)
            mSavedCommand = line.command;
        if (mHistoryLine < mHistoryCount) {
            ++mHistoryLine;
            RecallHistoryLine();
        } else {
            beep();
        }
        break;
    case Keys::Down:
        if (mHistoryLine > 0) {
            --mHistoryLine;
            RecallHistoryLine();
        } else {
            beep();
        }
        break;
    case Keys::Left:
        if (mCaratPosition > 0)
            mCaratPosition = PreviousPosition(line.command, mCaratPosition);
        else
            beep();
        break;
    case Keys::Right:
        if (mCaratPosition < length)
            mCaratPosition = NextPosition(line.command, mCaratPosition);
        else
            beep();
        break;
    case Keys::Escape:
        line.command.clear();
        mCaratPosition = 0;
        break;
    default:
        InsertText(key);
        break;
    }
    Invalidate(false);
    return true;
}

void QVCommandField::InsertText(const QString &text)
{
    CommandLine &line = mCommandLine[0];
    const int at = std::clamp(mCaratPosition, 0, int(line.command.size()));
    line.setCommand(line.command.left(at) + text + line.command.mid(at));
    // A text cut at the record's width keeps the caret inside what remains.
    mCaratPosition = std::min(at + int(text.size()), int(line.command.size()));
}

void QVCommandField::RecallHistoryLine()
{
    CommandLine &line = mCommandLine[0];
    line.setCommand(mHistoryLine > 0 ? mHistory[size_t(mHistoryLine)] : mSavedCommand);
    mCaratPosition = int(line.command.size());
    Invalidate(false);
}

void QVCommandField::SubmitCommandLine()
{
    if (DeviceCommands *commands = device.deviceCommands()) {
        ++mResponseSequence;
        if (mResponseSequence == 0)
            mResponseSequence = 1;
        mCommandLine[0].sequence = mResponseSequence;
        const QString text = mCommandLine[0].command;
        if (!text.isEmpty()) {
            // A refused command is answered inside this call, into record 0, which is why the
            // display scrolls only afterwards.
            auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the command ") + text);
            reply->answered = [this, sequence = mResponseSequence](const RequestOutcome &outcome) {
                TakeResponse(sequence, outcome);
            };
            mCommandsUnderWay.removeAll(nullptr);
            mCommandsUnderWay.append(reply);
            commands->SendKelscript(text, reply, 0);
            emit CommandSubmitted(text);
        }
    }
    for (int i = kLineCount - 2; i >= 0; --i)
        mCommandLine[size_t(i + 1)] = mCommandLine[size_t(i)];
    mCommandLine[0].Clear();
    mCaratPosition = 0;

    const QString sent = mCommandLine[1].command;
    if (!sent.isEmpty()) {
        for (int i = kHistorySize - 1; i >= 1; --i)
            mHistory[size_t(i + 1)] = mHistory[size_t(i)];
        mHistory[1] = sent;
        if (mHistoryCount < kHistorySize)
            ++mHistoryCount;
    }
    mHistoryLine = 0;
}

void QVCommandField::TakeResponse(qint64 sequence, const RequestOutcome &outcome)
{
    if (!outcome.ok()) {
        DebugExtensions::Log(
            QStringLiteral("Received error %1 in QVCommandField HTTP_ReceiveResponse").arg(outcome.code()));
        qCInfo(lcUi).noquote() << "Command reply" << DescribeOutcome(outcome);
    }
    // Sequences start at 1: a line being edited holds 0.
    if (sequence == 0)
        return;
    for (CommandLine &line : mCommandLine) {
        if (line.sequence != sequence)
            continue;
        line.setResponse(ResponseText(outcome));
        line.failed = !outcome.ok();
        return;
    }
    // The line has scrolled out of the display: the reply has nowhere to go.
}

QString QVCommandField::ResponseText(const RequestOutcome &outcome)
{
    switch (outcome.kind()) {
    case RequestOutcome::Kind::Answered:
        return QString::fromUtf8(outcome.page());
    case RequestOutcome::Kind::Refused:
        // The device's own error reply.
        return QStringLiteral("Error: %1").arg(outcome.code());
    case RequestOutcome::Kind::NotSent:
        switch (outcome.code()) {
        case DeviceCodes::NoConnectionInTime:
            return QStringLiteral("Not sent: the device was busy with earlier requests until its time was up.");
        case TransportCodes::TimedOut:
            return QStringLiteral("Not sent: the device is on no network of this computer.");
        default:
            return QStringLiteral("Not sent. ") + DeviceErrorText(outcome.code());
        }
    case RequestOutcome::Kind::TransportFailed:
        // Gone out and left without an answer, it may still be carried out once the device runs again.
        if (outcome.unanswered())
            return ChangeFailureText(outcome, QString());
        return DeviceErrorText(outcome.code());
    }
    return {};
}

bool QVCommandField::EditClear_Action()
{
    mCommandLine[0].Clear();
    mCaratPosition = 0;
    return true;
}

bool QVCommandField::EditCopy_Action()
{
    if (!mCommandLine[0].command.isEmpty())
        QGuiApplication::clipboard()->setText(mCommandLine[0].command);
    return true;
}

bool QVCommandField::EditCut_Action()
{
    if (!mCommandLine[0].command.isEmpty()) {
        QGuiApplication::clipboard()->setText(mCommandLine[0].command);
        mCommandLine[0].Clear();
        mCaratPosition = 0;
    }
    return true;
}

bool QVCommandField::EditPaste_Action()
{
    if (ClipboardHasText())
        InsertText(QGuiApplication::clipboard()->text());
    return true;
}
