#include "live/LogViewPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <bit>

#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "device/Brevant.h"
#include "live/LogDebugWindow.h"
#include "live/LogTextWindow.h"
#include "panels/DeviceCommand.h"
#include "platform/Anchors.h"
#include "platform/ProgressWheel.h"
#include "platform/Ui.h"

Q_LOGGING_CATEGORY(lcLogView, "brevant.live.log")

LivePollPeriods &LogViewPanel::PollPeriods()
{
    static LivePollPeriods periods{0, 5000, 5000};
    return periods;
}

LogViewPanel::LogViewPanel(QWidget *parent) : QVEditorPanel(parent), mPoller([this] { return RequestLog(); })
{
    using platform::Anchors;
    resize(620, 430);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());

    LogField = new SuperTextArea(this);
    LogField->setObjectName(QStringLiteral("LogField"));
    LogField->setGeometry(12, 72, 596, 346);
    Anchors::Lock(LogField, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    LogField->setReadOnly(true);
    LogField->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogField->setTabChangesFocus(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    LogField->setFont(mono);

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setGeometry(592, 12, 16, 16);
    Anchors::Lock(LoadIndicator, Anchors::Top | Anchors::Right);
    LoadIndicator->hide();

    struct LogButtonRow {
        SuperPushButton *&button;
        const char *caption;
        const char *help;
        int left, top, width;
    };
    const LogButtonRow buttons[] = {
        {ClearButton, "Clear Message Indicator", "Clears the flashing LED indicator on the device.", 12, 40, 184},
        {MarkButton, "Add Mark", "Adds a separator line to the log.", 208, 12, 160},
        {TextButton, "Add Text", "Adds a line of text to the log.", 380, 12, 94},
        {CopyButton, "Copy to Clipboard", "Copies the entire log to the PC Clipboard.", 12, 12, 184},
        {DebugButton, "Enable Debug Mode", "", 208, 40, 160},
        {ResetButton, "Clear Log", "Empties the system log and clears the flashing LED indicator.", 380, 40, 94},
    };
    for (const LogButtonRow &row : buttons) {
        row.button = new SuperPushButton(QString::fromLatin1(row.caption), this);
        row.button->setGeometry(row.left, row.top, row.width, 20);
        row.button->setToolTip(QString::fromLatin1(row.help));
        row.button->setAutoDefault(false);
    }
    connect(ClearButton, &platform::PushButton::Action, this, [this] { SendCommand(QStringLiteral("LOG CLEAR")); });
    connect(MarkButton, &platform::PushButton::Action, this,
            [this] { SendCommand(QStringLiteral("LOG \"") + QString(48, u'-') + QLatin1Char('"')); });
    connect(TextButton, &platform::PushButton::Action, this, [this] { TextButton_Action(); });
    connect(CopyButton, &platform::PushButton::Action, this, [this] { CopyButton_Action(); });
    connect(DebugButton, &platform::PushButton::Action, this, [this] { DebugButton_Action(); });
    connect(ResetButton, &platform::PushButton::Action, this, [this] { ResetButton_Action(); });
    hide();
}

LogViewPanel::~LogViewPanel()
{
    DeactivatePanel();
}

QString LogViewPanel::DebugCaption(uint8_t flags)
{
    if (flags == 0)
        return QStringLiteral("Enable Debug Mode");
    return QStringLiteral("Debugging Mode (%1)").arg(std::popcount(flags));
}

void LogViewPanel::ActivatePanel()
{
    Brevant *device = brevant();
    if (!device || mPoller.IsRunning())
        return;
    mPoller.SetPeriods(PollPeriods());
    mPoller.Start();
    mObserved = device;
    device->SystemStatusObserverAdd(this, window());
}

void LogViewPanel::DeactivatePanel()
{
    mPoller.Stop();
    if (mObserved) {
        mObserved->SystemStatusObserverRemove(this);
        mObserved->DequeueRequestsForListener(this);
    }
    mObserved = nullptr;
}

bool LogViewPanel::RequestLog()
{
    Brevant *device = brevant();
    if (!device)
        return false;
    LoadIndicator->show();
    return device->RequestSystemLog(this) == RequestSent::Sent;
}

void LogViewPanel::SendCommand(const QString &text)
{
    DeviceCommand::Send(brevant(), text,
                        {window(), QStringLiteral("The command \"%1\" was not carried out.").arg(text)});
}

void LogViewPanel::SystemStatusChanged(Brevant::SystemStatus status, bool)
{
    if (status.logChangeSeed() != mLastLogMessages) {
        mLastLogMessages = status.logChangeSeed();
        mPoller.PollNow();
    }
    ClearButton->setEnabled(status.logEntryCount() > 0);
    mDebugFlags = status.debugFlags();
    DebugButton->setText(DebugCaption(mDebugFlags));
}

void LogViewPanel::HTTP_ReceiveResponse(const QByteArray &content, qint64, const QVariant &, qint64 error)
{
    mPoller.ReplyArrived(error == 0);
    if (error != 0) {
        mPoller.LogFailure(QStringLiteral("LogViewPanel"), error,
                           QStringLiteral("Received error %1 in LogViewPanel HTTP_ReceiveResponse").arg(error),
                           [](const QString &line) { qCInfo(lcLogView).noquote() << line; });
        return;
    }
    // Compared as bytes: the text area keeps no CR of a CR LF, so its text never equals such a log.
    if (content != mShownLog) {
        QTextDocument *document = LogField->document();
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
        mShownLog = content;
        LogField->verticalScrollBar()->setValue(LogField->verticalScrollBar()->maximum());
    }
    LoadIndicator->hide();
}

void LogViewPanel::AddLogHandler(const QString &text)
{
    if (!LogTextWindow::IsLoggable(text)) {
        platform::Ui::Current().Beep();
        return;
    }
    SendCommand(QStringLiteral("LOG \"") + text + QLatin1Char('"'));
}

void LogViewPanel::TextButton_Action()
{
    auto *sheet = new LogTextWindow(window());
    connect(sheet, &LogTextWindow::AddLog, this, &LogViewPanel::AddLogHandler);
    sheet->open();
}

void LogViewPanel::CopyButton_Action()
{
    QGuiApplication::clipboard()->setText(LogField->Text());
}

void LogViewPanel::DebugButton_Action()
{
    // A sheet of its own each time: a second view can never retarget one that is open.
    auto *sheet = new LogDebugWindow(window());
    sheet->debugFlags(mDebugFlags);
    sheet->brevant = brevant();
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
    if (platform::Ui::Current().ShowMessage(dialog, window()) == platform::MessageAnswer::Action)
        SendCommand(QStringLiteral("LOG RESET"));
}
