/*
 * Shows a program error in a window of its own, keeps a copy of the report on disk and takes
 * optional details from the user for submission. Report makes the window, hands it the error and
 * then shows it; setting the error generates the log text and writes the copy, so saving is tried
 * before the user does anything. A shared list holds the windows from construction to destruction.
 * The submit state decides whether Enter may start a submission, and ToIdle returns the state and
 * the controls to the starting point.
 */
#include "support/ErrorReporterWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

#include "base/RuntimeException.h"
#include "controls/Labels.h"
#include "controls/SuperPushButton.h"
#include "platform/Anchors.h"
#include "platform/Keys.h"
#include "platform/ProgressWheel.h"
#include "platform/Screen.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "support/PictureCanvas.h"
#include "support/SupportLogging.h"

namespace {

// The message field's text colour doubles as its state: black means the user's own words, and this
// grey means the hint, which is ordinary text in the field and not a placeholder. Code that reads
// the field has to look at the colour to tell the two apart.
const QColor kHintColor(0xB3, 0xB3, 0xB3);
const QString kHint = QStringLiteral("Describe what actions caused the error to occur (optional)");

// A static inside the function is built on first use, so the list does not depend on the order in
// which global objects are set up.
QList<ErrorReporterWindow *> &Windows()
{
    static QList<ErrorReporterWindow *> windows;
    return windows;
}

void SetTextColor(platform::TextArea *area, const QColor &color)
{
    QPalette palette = area->palette();
    palette.setColor(QPalette::Text, color);
    area->setPalette(palette);
}

QColor TextColor(const platform::TextArea *area)
{
    return area->palette().color(QPalette::Text);
}

} // namespace

ErrorReporterWindow::ErrorReporterWindow() : QWidget(nullptr, Qt::Window)
{
    // The order matters: the controls are placed for the size that Layout sets, and Event_Open
    // uses both that size and the error log field.
    Layout();
    CreateControls();
    Windows().append(this);
    Event_Open();
}

ErrorReporterWindow::~ErrorReporterWindow()
{
    // Leaves the list first, so OpenWindows does not hand out a window that is being destroyed.
    Windows().removeAll(this);
    // Requests still under way end here, without reporting to the window that is going.
    if (mNetwork) {
        for (QNetworkReply *reply : mNetwork->findChildren<QNetworkReply *>()) {
            // abort() emits finished at once, so the signals are cut before it; otherwise a
            // handler would run on a half-destroyed window.
            reply->disconnect();
            reply->abort();
        }
        delete mNetwork;
    }
}

QList<ErrorReporterWindow *> ErrorReporterWindow::OpenWindows()
{
    // Returns a copy, so a caller can walk it while windows close and remove themselves from the
    // shared list. The pointers in the copy can still go stale.
    return Windows();
}

ErrorReporterWindow *ErrorReporterWindow::Report(std::exception_ptr error)
{
    // The window deletes itself when it closes, so the caller does not own the returned pointer
    // and may use it only until then.
    auto *window = new ErrorReporterWindow;
    window->error(error);
    window->show();
    return window;
}

void ErrorReporterWindow::Layout()
{
    setWindowTitle(QStringLiteral("Brevant Studio Error"));
    // No close box: the window is left with Ignore, or closes itself once the report is accepted.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The frames in CreateControls are worked out for this size: 20 + 587 = 607 leaves a margin of
    // 20 on the right, and the buttons end at 447 + 20 = 467, 20 above the bottom edge. Change the
    // size and the frames together.
    resize(627, 487);
    setMinimumSize(64, 64);
}

void ErrorReporterWindow::CreateControls()
{
    using platform::Anchors;
    mLabel4 = MakeLabel(
        this, QStringLiteral("Brevant Studio has encountered a program error."),
        {.frame = QRect(20, 20, 587, 20), .bold = true, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true});
    mLabel8 = MakeLabel(this,
                        QStringLiteral("The error log appears below.  Choose "
                                       "'Submit Report' to send this report "
                                       "directly to us or you can copy this "
                                       "text and email it to us manually."),
                        {.frame = QRect(20, 52, 587, 41), .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true});
    mLabel5 = MakeLabel(
        this, QStringLiteral("Error Log:"),
        {.frame = QRect(20, 105, 120, 20), .bold = true, .pointSize = 12, .alignment = Qt::AlignLeft | Qt::AlignTop});

    mErrorLogField = new platform::TextArea(this);
    mErrorLogField->setObjectName(QStringLiteral("ErrorLogField"));
    mErrorLogField->setReadOnly(true);
    // Without wrapping, each line of the log stays on one line, however long, and is read with the
    // horizontal scroll bar.
    mErrorLogField->setLineWrapMode(QPlainTextEdit::NoWrap);
    mErrorLogField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mErrorLogField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mErrorLogField->setGeometry(20, 128, 587, 121);

    mLabel6 = MakeLabel(
        this, QStringLiteral("Submit Report:"),
        {.frame = QRect(20, 261, 200, 20), .bold = true, .pointSize = 12, .alignment = Qt::AlignLeft | Qt::AlignTop});
    mLabel7 =
        MakeLabel(this,
                  QStringLiteral("Please include the following optional "
                                 "information to help us diagnose the "
                                 "problem."),
                  {.frame = QRect(20, 293, 587, 20), .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true});

    mNameField = new platform::TextField(this);
    mNameField->setPlaceholderText(QStringLiteral("Your Name (optional)"));
    mNameField->setGeometry(20, 325, 200, 22);
    mEmailAddress = new platform::TextField(this);
    mEmailAddress->setPlaceholderText(QStringLiteral("Email Address (optional)"));
    mEmailAddress->setGeometry(232, 325, 200, 22);

    mUserMessage = new platform::TextArea(this);
    mUserMessage->setObjectName(QStringLiteral("UserMessage"));
    mUserMessage->setTabChangesFocus(true);
    mUserMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mUserMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont messageFont = mUserMessage->font();
    messageFont.setPointSize(12);
    mUserMessage->setFont(messageFont);
    mUserMessage->setGeometry(20, 359, 587, 75);
    mUserMessage->SetText(kHint);
    SetTextColor(mUserMessage, kHintColor);

    mSaveButton = new SuperPushButton(QStringLiteral("Save Log File"), this);
    mSaveButton->setGeometry(20, 447, 120, 20);
    mIgnoreButton = new SuperPushButton(QStringLiteral("Ignore"), this);
    mIgnoreButton->setGeometry(395, 447, 80, 20);
    mSubmitButton = new SuperPushButton(QStringLiteral("Submit Report"), this);
    mSubmitButton->setGeometry(487, 447, 120, 20);
    mSubmitButton->setDefault(true);

    // The wheel and the success icon lie within the submit button's area, which runs from 487 to
    // 607, so they are meant to take turns with the button. Both start hidden.
    mProgressIndicator = new platform::ProgressWheel(this);
    mProgressIndicator->setGeometry(534, 447, 20, 20);
    mProgressIndicator->hide();
    mSuccessIcon = new PictureCanvas(QStringLiteral("Check_24"), this);
    mSuccessIcon->setGeometry(534, 446, 24, 24);
    mSuccessIcon->hide();

    Anchors::Lock(mLabel4, Anchors::Left | Anchors::Top | Anchors::Right);
    Anchors::Lock(mLabel8, Anchors::Left | Anchors::Top | Anchors::Right);
    Anchors::Lock(mLabel5, Anchors::Left | Anchors::Top);
    Anchors::Lock(mErrorLogField, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mLabel6, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mLabel7, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mNameField, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mEmailAddress, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mUserMessage, Anchors::Left | Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mSaveButton, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mIgnoreButton, Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mSubmitButton, Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mProgressIndicator, Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mSuccessIcon, Anchors::Right | Anchors::Bottom);

    setTabOrder(mErrorLogField, mNameField);
    setTabOrder(mNameField, mEmailAddress);
    setTabOrder(mEmailAddress, mUserMessage);
    setTabOrder(mUserMessage, mIgnoreButton);
    setTabOrder(mIgnoreButton, mSubmitButton);
    setTabOrder(mSubmitButton, mSaveButton);

    connect(mUserMessage, &platform::TextArea::GotFocus, this, &ErrorReporterWindow::UserMessage_GotFocus);
    connect(mUserMessage, &platform::TextArea::LostFocus, this, &ErrorReporterWindow::UserMessage_LostFocus);
    // Both text areas use the same handler, so Enter submits from the read-only log as well as
    // from the message.
    mUserMessage->KeyDown = [this](const QString &key) { return SubmitKey(key); };
    mErrorLogField->KeyDown = [this](const QString &key) { return SubmitKey(key); };
    connect(mSubmitButton, &platform::PushButton::Action, this, &ErrorReporterWindow::SubmitReport);
    connect(mIgnoreButton, &platform::PushButton::Action, this, &QWidget::close);
    connect(mSaveButton, &platform::PushButton::Action, this, &ErrorReporterWindow::SaveButton_Action);
}

void ErrorReporterWindow::Event_Open()
{
    // Centred on the main screen, truncated toward zero, even when that puts it partly off screen.
    const QSize screen = platform::Screen::MainSize();
    // On a 1366 by 768 screen this gives 683 - 313.5 = 369.5 and 384 - 243.5 = 140.5, so the
    // window goes to 369, 140.
    move(int(screen.width() / 2.0 - width() / 2.0), int(screen.height() / 2.0 - height() / 2.0));
    QFont font(QStringLiteral("Bitstream Vera Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({QStringLiteral("Bitstream Vera Sans Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setPointSize(10);
    mErrorLogField->setFont(font);
}

void ErrorReporterWindow::error(std::exception_ptr value)
{
    // Setting another error on the same window regenerates the text and rewrites the same kept
    // file. The text has to be generated first, because KeepReport writes what the log field
    // holds.
    mError = value;
    GenerateErrorText();
    KeepReport();
}

void ErrorReporterWindow::UserMessage_GotFocus()
{
    // Black text is the user's own, so coming back to the field must not clear it.
    if (TextColor(mUserMessage) == QColor(Qt::black))
        return;
    // The hint is parked in the tool tip while the user writes, and UserMessage_LostFocus takes it
    // back from there.
    mUserMessage->setToolTip(mUserMessage->Text());
    mUserMessage->SetText(QString());
    SetTextColor(mUserMessage, Qt::black);
}

void ErrorReporterWindow::UserMessage_LostFocus()
{
    // Anything typed, even a single space, counts as the user's text and stays black.
    if (!mUserMessage->Text().isEmpty())
        return;
    // The tool tip keeps the hint as long as the user's text stands, so text that is deleted on a
    // later visit still gives way to the hint.
    mUserMessage->SetText(mUserMessage->toolTip());
    mUserMessage->setToolTip(QString());
    SetTextColor(mUserMessage, kHintColor);
}

bool ErrorReporterWindow::SubmitKey(const QString &key)
{
    if (key != platform::Keys::Key(platform::Keys::Enter))
        return false;
    // Enter starts a submission only from Idle: never a second mail while one is under way or
    // after the report was accepted.
    if (mState == SubmitState::Idle)
        SubmitReport();
    // True for Enter in every state, even when no submission was started; false is returned just
    // for other keys.
    return true;
}

void ErrorReporterWindow::SaveButton_Action()
{
    const platform::FileType text{QStringLiteral("text/plain"), QStringLiteral("TEXT"), QStringLiteral("????"),
                                  QStringLiteral("txt")};
    const QString path = platform::Ui::Current().ChooseSaveFileOfType(
        this, QStringLiteral("Save Log File"), QStringLiteral("Brevant Studio Error Log.txt"), text);
    // An empty path means the user cancelled, which is not an error.
    if (path.isEmpty())
        return;
    // A failure here throws with the path and the reason, whereas KeepReport only logs one, since
    // it runs while another error is being reported.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mErrorLogField->Text().toUtf8()) < 0 || !file.commit())
        throw platform::RuntimeException(int(file.error()),
                                         QStringLiteral("Could not write \"%1\": %2").arg(path, file.errorString()));
}

namespace {
QString gKeptReportsFolder;
} // namespace

QString ErrorReporterWindow::KeptReportsFolder()
{
    // An empty override selects the standard place, so overriding with an empty string undoes an
    // earlier override. A window that already has a kept file goes on writing to that one.
    if (!gKeptReportsFolder.isEmpty())
        return gKeptReportsFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Crash Reports");
}

void ErrorReporterWindow::OverrideKeptReportsFolder(const QString &folder)
{
    gKeptReportsFolder = folder;
}

void ErrorReporterWindow::KeepReport()
{
    const QString folder = KeptReportsFolder();
    // The name is chosen once per window; later calls skip this block and replace the contents of
    // the same file.
    if (mKeptFile.isEmpty()) {
        if (!QDir().mkpath(folder)) {
            qCWarning(lcSupport).noquote() << "Could not make the folder for crash reports:" << folder;
            return;
        }
        // The time is written with dots because Windows does not allow a colon in a file name.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
        QString name = QStringLiteral("Crash Report %1.txt").arg(stamp);
        // The stamp is only exact to the second, so a second report within the same second gets "
        // (2)" before the extension, the next " (3)", and so on. No earlier report is overwritten.
        for (int n = 2; QFile::exists(folder + QLatin1Char('/') + name); ++n)
            name = QStringLiteral("Crash Report %1 (%2).txt").arg(stamp).arg(n);
        mKeptFile = folder + QLatin1Char('/') + name;
    }
    QSaveFile file(mKeptFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(mErrorLogField->Text().toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcSupport).noquote() << "Could not keep the crash report in" << mKeptFile << ":" << file.errorString();
        // Forgetting the name lets the next call choose a new one. After this method mKeptFile is
        // therefore set only when its last write succeeded.
        mKeptFile.clear();
    }
}

void ErrorReporterWindow::closeEvent(QCloseEvent *event)
{
    // Closing does not delete the window at once, so a running timer could still fire on it in
    // between. The pointer is tested because a window can close without the timer ever having been
    // made.
    if (mCloseTimer)
        mCloseTimer->stop();
    event->accept();
}

void ErrorReporterWindow::ToIdle()
{
    // With the state back at Idle, Enter can start a submission again. The wheel and the icon are
    // hidden before the button they overlap returns.
    mState = SubmitState::Idle;
    mProgressIndicator->hide();
    mSuccessIcon->hide();
    mSubmitButton->show();
}
