#pragma once
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <memory>

#include "support/SmtpSender.h"

class QNetworkAccessManager;
class QNetworkReply;
class SuperPushButton;
namespace platform {
class Canvas;
class ProgressWheel;
class TextArea;
class TextField;
} // namespace platform

// The window of one exception that no code caught: the crash report, which the user can annotate,
// mail to the maker, save as a text file or ignore while the program runs on. Every report is kept
// in the "Crash Reports" folder of the program's data until the mail server has accepted it.
class ErrorReporterWindow : public QWidget {
    Q_OBJECT
public:
    enum class SubmitState { Idle, Testing, Sending, Sent };

    ErrorReporterWindow();
    ~ErrorReporterWindow() override;

    // Makes a window for error, builds its report and shows it.
    static ErrorReporterWindow *Report(std::exception_ptr error);
    // The windows open now, oldest first.
    static QList<ErrorReporterWindow *> OpenWindows();

    std::exception_ptr error() const { return mError; }
    // Stores the exception and builds the report from it at once.
    void error(std::exception_ptr value);

    QLabel *Label4() const { return mLabel4; }
    QLabel *Label5() const { return mLabel5; }
    QLabel *Label6() const { return mLabel6; }
    QLabel *Label7() const { return mLabel7; }
    QLabel *Label8() const { return mLabel8; }
    platform::TextArea *ErrorLogField() const { return mErrorLogField; }
    platform::TextField *NameField() const { return mNameField; }
    platform::TextField *EmailAddress() const { return mEmailAddress; }
    platform::TextArea *UserMessage() const { return mUserMessage; }
    SuperPushButton *SaveButton() const { return mSaveButton; }
    SuperPushButton *IgnoreButton() const { return mIgnoreButton; }
    SuperPushButton *SubmitButton() const { return mSubmitButton; }
    platform::ProgressWheel *ProgressIndicator() const { return mProgressIndicator; }
    platform::Canvas *SuccessIcon() const { return mSuccessIcon; }
    QTimer *CloseTimer() const { return mCloseTimer; }

    SubmitState State() const { return mState; }
    // The file that keeps this report until it is accepted; empty when it could not be written.
    QString KeptFile() const { return mKeptFile; }
    // The folder where reports are kept.
    static QString KeptReportsFolder();
    // Keeps reports in folder instead (empty: the usual one); tests running side by side each use their own.
    static void OverrideKeptReportsFolder(const QString &folder);

    // Builds the report text from the stored exception into the report field.
    void GenerateErrorText();
    // Tests the web server, looks up the public address and hands the mail to the mail client.
    void SubmitReport();

    // The mail client's three outcomes.
    void MessageSentHandler();
    void ServerErrorHandler(int code, const QByteArray &text);
    void ErrorHandler(int code);
    void CloseTimerAction();

    // The mail's body for the given public address.
    QString MailBody(const QString &address) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void Event_Open();
    void UserMessage_GotFocus();
    void UserMessage_LostFocus();
    bool SubmitKey(const QString &key);
    void SaveButton_Action();
    void KeepReport();
    void ToIdle();

    void ReachabilityDone(bool passed);
    void LookUp(int service);
    void SendMail(const QString &address);

    std::exception_ptr mError;
    QPointer<QTimer> mCloseTimer;
    SubmitState mState = SubmitState::Idle;
    QString mKeptFile;
    // The requests of the submission under way; replaced by each new submission.
    QPointer<QNetworkAccessManager> mNetwork;

    QLabel *mLabel4;
    QLabel *mLabel8;
    QLabel *mLabel5;
    platform::TextArea *mErrorLogField;
    QLabel *mLabel6;
    QLabel *mLabel7;
    platform::TextField *mNameField;
    platform::TextField *mEmailAddress;
    platform::TextArea *mUserMessage;
    SuperPushButton *mSaveButton;
    SuperPushButton *mIgnoreButton;
    SuperPushButton *mSubmitButton;
    platform::ProgressWheel *mProgressIndicator;
    platform::Canvas *mSuccessIcon;
};
