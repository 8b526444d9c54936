/*
 * Keeps a text area in step with the device's log and offers buttons that act on that log.
 * Activation starts the poller and registers for status records; RequestLog sends a poll and
 * TakeLog receives its answer, touching the text only when the bytes differ. A status record with
 * a new change seed asks for a poll at once. Deactivation undoes all this through the links stored
 * at activation. Button commands go through SendCommand, except the debug mask, which its own
 * sheet sends.
 */
#include "live/LogViewPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <bit>

#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLiveData.h"
#include "device/DeviceRequestQueue.h"
#include "device/DeviceStatus.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"
#include "live/LeastSize.h"
#include "live/LogDebugWindow.h"
#include "live/LogTextWindow.h"
#include "panels/DeviceCommand.h"
#include "panels/StaleMark.h"
#include "platform/ProgressWheel.h"
#include "platform/Ui.h"

Q_LOGGING_CATEGORY(lcLogView, "brevant.live.log")

namespace {

constexpr int kLogMargin = 12;
constexpr int kLogGap = 12;
constexpr int kLogButtonHeight = 20;
constexpr int kLogRowStep = 28;
constexpr int kLogWheel = 16;
// Three lines of the log at the least.
constexpr int kLogLeastLogHeight = 60;

} // namespace

LivePollPeriods &LogViewPanel::PollPeriods()
{
    // One object shared by all panels. It is handed to a panel's poller at construction and at
    // each activation that starts polling, so a change made while a panel runs is not passed on
    // until its next activation.
    static LivePollPeriods periods{0, 5000, 5000};
    return periods;
}

LogViewPanel::LogViewPanel(QWidget *parent) : QVEditorPanel(parent), mPoller([this] { return RequestLog(); }, this)
{
    resize(620, 430);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());

    LogField = new SuperTextArea(this);
    LogField->setObjectName(QStringLiteral("LogField"));
    LogField->setReadOnly(true);
    LogField->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus onward instead of being taken by the text area.
    LogField->setTabChangesFocus(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    LogField->setFont(mono);

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->resize(16, 16);
    LoadIndicator->hide();
    // The log stays as last read while the polls fail.
    new StaleAreaMark(LogField, &mPoller);

    // Holding a reference to the member pointer lets one loop create each button and store it in
    // its own field.
    struct LogButtonRow {
        SuperPushButton *&button;
        const char *caption;
        const char *help;
    };
    const LogButtonRow buttons[] = {
        {CopyButton, "Copy to Clipboard", "Copies the entire log to the PC Clipboard."},
        {MarkButton, "Add Mark", "Adds a separator line to the log."},
        {TextButton, "Add Text", "Adds a line of text to the log."},
        {ClearButton, "Clear Message Indicator", "Clears the flashing LED indicator on the device."},
        {DebugButton, "Enable Debug Mode", ""},
        {ResetButton, "Clear Log", "Empties the system log and clears the flashing LED indicator."},
    };
    const int designWidths[3] = {184, 160, 94};
    for (int i = 0; i < 6; ++i) {
        const LogButtonRow &row = buttons[i];
        row.button = new SuperPushButton(QString::fromLatin1(row.caption), this);
        row.button->setToolTip(QString::fromLatin1(row.help));
        row.button->setAutoDefault(false);
        int &column = mColumnWidths[i % 3];
        // Buttons i and i + 3 share a column, so Copy and Clear both widen column 0. The design
        // width is the lower bound, and a longer caption or larger font raises it.
        column = std::max({column, designWidths[i % 3], row.button->sizeHint().width()});
    }
    // The debug button's caption changes with the device's flags: its column holds the longest.
    DebugButton->setText(DebugCaption(0xFF));
    // A flag byte has at most eight bits, so the count in the caption stays at one digit;
    // "Debugging Mode (8)" is what is measured here.
    mColumnWidths[1] = std::max(mColumnWidths[1], DebugButton->sizeHint().width());
    DebugButton->setText(DebugCaption(0));
    // With the design widths this is 184 + 12 + 160 = 356, which gives a least width of 408 with
    // margins, gap and wheel. The least height allows for three rows of buttons: 12 + 56 + 20 + 12
    // + 60 + 12 = 172.
    const int twoColumns = std::max(mColumnWidths[0], mColumnWidths[2]) + kLogGap + mColumnWidths[1];
    // Narrower or shorter would cut a button or leave the log no lines.
    LeastSize::Set(this, QSize(kLogMargin + twoColumns + kLogGap + kLogWheel + kLogMargin,
                   kLogMargin + 2 * kLogRowStep + kLogButtonHeight + kLogMargin + kLogLeastLogHeight + kLogMargin));
    connect(ClearButton, &platform::PushButton::Action, this, [this] { SendCommand(QStringLiteral("LOG CLEAR")); });
    connect(MarkButton, &platform::PushButton::Action, this,
            [this] { SendCommand(QStringLiteral("LOG \"") + QString(48, u'-') + QLatin1Char('"')); });
    connect(TextButton, &platform::PushButton::Action, this, [this] { TextButton_Action(); });
    connect(CopyButton, &platform::PushButton::Action, this, [this] { CopyButton_Action(); });
    connect(DebugButton, &platform::PushButton::Action, this, [this] { DebugButton_Action(); });
    connect(ResetButton, &platform::PushButton::Action, this, [this] { ResetButton_Action(); });
    // A hidden widget gets its resize event only once it is shown, so the first placing is done by
    // hand. It needs all six buttons and the final column widths, and so cannot come earlier.
    PlaceControls();
    hide();
}

void LogViewPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    PlaceControls();
}

void LogViewPanel::PlaceControls()
{
    const int w = width();
    // The wheel keeps the top right corner.
    LoadIndicator->move(w - kLogMargin - kLogWheel, kLogMargin);
    // 514 with the design widths, so the initial width of 620 has room for three columns.
    const int threeWide = kLogMargin + mColumnWidths[0] + kLogGap + mColumnWidths[1] + kLogGap + mColumnWidths[2] +
                          kLogGap + kLogWheel + kLogMargin;
    SuperPushButton *const grid3[2][3] = {{CopyButton, MarkButton, TextButton}, {ClearButton, DebugButton, ResetButton}};
    // Text and Reset leave their third column and move under Copy and Clear, which is why the
    // first of two columns takes the larger of widths 0 and 2.
    SuperPushButton *const grid2[3][2] = {{CopyButton, MarkButton}, {ClearButton, DebugButton}, {TextButton, ResetButton}};
    int rows = 0;
    const auto place = [&](SuperPushButton *const *row, const int *widths, int count) {
        int x = kLogMargin;
        for (int i = 0; i < count; ++i) {
            row[i]->setGeometry(x, kLogMargin + rows * kLogRowStep, widths[i], kLogButtonHeight);
            x += widths[i] + kLogGap;
        }
        ++rows;
    };
    if (threeWide <= w) {
        for (SuperPushButton *const *row : grid3)
            place(row, mColumnWidths, 3);
    } else {
        const int widths[2] = {std::max(mColumnWidths[0], mColumnWidths[2]), mColumnWidths[1]};
        for (SuperPushButton *const *row : grid2)
            place(row, widths, 2);
    }
    // The lower edge of the last button row plus a margin: 72 with two rows, 100 with three.
    const int top = kLogMargin + (rows - 1) * kLogRowStep + kLogButtonHeight + kLogMargin;
    LogField->setGeometry(kLogMargin, top, std::max(0, w - 2 * kLogMargin), std::max(0, height() - top - kLogMargin));
}

LogViewPanel::~LogViewPanel()
{
    // Done in the destructor's body, while the members and the observer base still exist to be
    // unregistered.
    DeactivatePanel();
}

QString LogViewPanel::DebugCaption(uint8_t flags)
{
    if (flags == 0)
        return QStringLiteral("Enable Debug Mode");
    // The number is the count of set bits, not the flag value: flags of 5 show as 2.
    return QStringLiteral("Debugging Mode (%1)").arg(std::popcount(flags));
}

void LogViewPanel::ActivatePanel()
{
    DeviceStatus *device = deviceStatus();
    // The running poller doubles as the mark of being active, so a repeated activation registers
    // nothing twice. Without a device status nothing starts and IsActive stays false.
    if (!device || mPoller.IsRunning())
        return;
    mPoller.SetPeriods(PollPeriods());
    mPoller.Start();
    // Deactivation must unregister from this very device and withdraw from this very queue, even
    // if the panel's accessors return others by then.
    mObserved = device;
    mObservedRequests = deviceRequests();
    // Comes last, so that a record delivered from within the registration would find the poller
    // running and the links set.
    device->SystemStatusObserverAdd(this, window());
}

void LogViewPanel::DeactivatePanel()
{
    mPoller.Stop();
    // The link is empty after the first deactivation, so the destructor's call does not remove the
    // observer again.
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
    mPoll.Withdraw(mObservedRequests.Get());
    mObserved = nullptr;
    mObservedRequests = nullptr;
}

bool LogViewPanel::RequestLog()
{
    DeviceLiveData *device = deviceLiveData();
    // False tells the poller that no request went out.
    if (!device)
        return false;
    LoadIndicator->show();
    // The reply is made through mPoll so that DeactivatePanel can withdraw it before the panel
    // goes away.
    device->RequestSystemLog(
        mPoll.Make(this, QStringLiteral("the system log"), [this](const RequestOutcome &outcome) { TakeLog(outcome); }));
    return true;
}

void LogViewPanel::SendCommand(const QString &text)
{
    DeviceCommand::Send(deviceCommands(), text,
                        {window(), QStringLiteral("The command \"%1\" was not carried out.").arg(text),
                         {QStringLiteral("The command \"%1\"").arg(text)}});
}

void LogViewPanel::SystemStatusChanged(SystemStatus status, bool)
{
    // Any difference counts, not just a higher seed, so a seed that starts over also brings a
    // fresh poll.
    if (status.logChangeSeed() != mLastLogMessages) {
        mLastLogMessages = status.logChangeSeed();
        mPoller.PollNow();
    }
    ClearButton->setEnabled(status.logEntryCount() > 0);
    // Kept for the debug sheet, which opens with the flags last reported.
    mDebugFlags = status.debugFlags();
    DebugButton->setText(DebugCaption(mDebugFlags));
}

void LogViewPanel::TakeLog(const RequestOutcome &outcome)
{
    // A failure leaves the text and mShownLog alone, so the next good answer is still compared
    // with what is on screen.
    if (!outcome.ok()) {
        const qint64 error = outcome.code();
        mPoller.ReplyFailed(outcome);
        mPoller.LogFailure(QStringLiteral("LogViewPanel"), error,
                           QStringLiteral("Received error %1 in LogViewPanel's poll").arg(error),
                           [](const QString &line) { qCInfo(lcLogView).noquote() << line; });
        return;
    }
    mPoller.ReplyArrived(true);
    const QByteArray &content = outcome.page();
    // Compared as bytes: the text area keeps no CR of a CR LF, so its text never equals such a log.
    if (content != mShownLog) {
        QTextDocument *document = LogField->document();
        // The old log must end in a line feed, so that the join falls between lines and splits
        // neither a UTF-8 character nor a CR LF. With "a\n" shown and "a\nb\n" received, only
        // "b\n" is inserted. A log that lost its oldest lines no longer starts with the old bytes
        // and is set whole.
        if (!mShownLog.isEmpty() && mShownLog.endsWith('\n') && content.startsWith(mShownLog)) {
            // A log that only grew: its new lines go at the end, the rest stays laid out.
            QTextCursor end(document);
            end.movePosition(QTextCursor::End);
            end.insertText(QString::fromUtf8(content.sliced(mShownLog.size())));
        } else {
            // Straight into the document: the text area's own setter formats the whole text a
            // second time, which costs a quarter of the time on a long log.
            document->setPlainText(QString::fromUtf8(content));
        }
        // Stored after either branch, as the base for the next comparison.
        mShownLog = content;
        // The view jumps to the newest line only when the log changed, so an unchanged poll leaves
        // the reader's scroll position alone.
        LogField->verticalScrollBar()->setValue(LogField->verticalScrollBar()->maximum());
    }
    LoadIndicator->hide();
}

void LogViewPanel::AddLogHandler(const QString &text)
{
    // The sheet has checked its text already, but this method is public and can be called without
    // it.
    if (!LogTextWindow::IsLoggable(text)) {
        platform::Ui::Current().Beep();
        return;
    }
    SendCommand(QStringLiteral("LOG \"") + text + QLatin1Char('"'));
}

void LogViewPanel::TextButton_Action()
{
    // The sheet belongs to the window and deletes itself on closing. If the panel goes first, Qt
    // drops the connection and AddLog reaches nobody.
    auto *sheet = new LogTextWindow(window());
    connect(sheet, &LogTextWindow::AddLog, this, &LogViewPanel::AddLogHandler);
    sheet->open();
}

void LogViewPanel::CopyButton_Action()
{
    // Takes the text on screen, which can be one poll behind the device.
    QGuiApplication::clipboard()->setText(LogField->Text());
}

void LogViewPanel::DebugButton_Action()
{
    // A sheet of its own each time: a second view can never retarget one that is open.
    auto *sheet = new LogDebugWindow(window());
    // The mask and the device link are set before opening, so the sheet never shows without them.
    sheet->debugFlags(mDebugFlags);
    sheet->device = deviceCommands();
    sheet->open();
}

void LogViewPanel::ResetButton_Action()
{
    platform::MessageDialog dialog;
    dialog.title = QStringLiteral("Confirm Log Reset");
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Are you sure you want to clear the system log?");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionText = QStringLiteral("Clear System Log");
    dialog.cancelText = QStringLiteral("Cancel");
    // Any other answer, Cancel included, sends nothing.
    if (platform::Ui::Current().ShowMessage(dialog, window()) == platform::MessageAnswer::Action)
        SendCommand(QStringLiteral("LOG RESET"));
}
