#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "controls/SuperPushButton.h"
#include "platform/Clock.h"
#include "platform/ProgressWheel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"
#include "support/ErrorReporterWindow.h"
#include "support/PictureCanvas.h"
#include "support/SupportLogging.h"
#include "support/SupportSettings.h"

namespace {

const QString kEOL = QStringLiteral("\n");

struct Fetched {
    bool timedOut = false;
    bool failed = false;
    QByteArray body;
};

// One GET with a time-out that starts again whenever data arrives, and a limit on the reply's size;
// a reply over the limit is refused as a failure.
void Fetch(QNetworkAccessManager *network, const QString &url, int timeoutMs, qint64 limit,
           std::function<void(const Fetched &)> done)
{
    QNetworkRequest request{QUrl(url)};
    QNetworkReply *reply = network->get(request);
    auto *timer = new QTimer(reply);
    timer->setObjectName(QStringLiteral("time-out"));
    timer->setSingleShot(true);
    auto result = std::make_shared<Fetched>();
    QObject::connect(timer, &QTimer::timeout, reply, [reply, result] {
        result->timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, result, timer, limit] {
        timer->start();
        result->body += reply->read(limit + 1 - result->body.size());
        if (result->body.size() > limit) {
            qCWarning(lcSupport) << "Reply from" << reply->url().toString() << "over" << limit << "bytes refused";
            result->failed = true;
            result->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result, done] {
        reply->deleteLater();
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!result->timedOut && !result->failed && reply->error() != QNetworkReply::NoError && !answered) {
            qCInfo(lcSupport).noquote() << "No reply from" << reply->url().toString() << ":" << reply->errorString();
            result->failed = true;
        }
        if (result->timedOut || result->failed)
            result->body.clear();
        done(*result);
    });
    timer->start(timeoutMs);
}

} // namespace

void ErrorReporterWindow::SubmitReport()
{
    if (mState != SubmitState::Idle)
        return;
    mState = SubmitState::Testing;
    mSubmitButton->hide();
    mProgressIndicator->show();
    // Each submission starts with clients of its own; what is left of an earlier one goes.
    delete mNetwork;
    mNetwork = new QNetworkAccessManager(this);
    const auto &limits = SupportSettings::Timing();
    Fetch(mNetwork, SupportSettings::WebServer() + QStringLiteral("/robots.txt"), limits.reachabilityMs,
          limits.lookupReplyBytes, [this](const Fetched &reply) { ReachabilityDone(!reply.body.isEmpty()); });
}

void ErrorReporterWindow::ReachabilityDone(bool passed)
{
    if (passed) {
        LookUp(1);
        return;
    }
    ToIdle();
    // Asked from the event loop, not inside the network reply's handler.
    platform::MessageDialog dialog;
    dialog.message =
        QStringLiteral("The report could not be submitted.") + kEOL + kEOL +
        QStringLiteral("Check your Internet connection, try again later, or email us your report manually to '") +
        SupportSettings::SupportAddress() + QStringLiteral("'.");
    DeferredNotice::Ask(this, dialog, this);
}

void ErrorReporterWindow::LookUp(int service)
{
    const auto &limits = SupportSettings::Timing();
    Fetch(mNetwork, SupportSettings::AddressService(service), limits.lookupMs, limits.lookupReplyBytes,
          [this, service](const Fetched &reply) {
              if (reply.timedOut && service < 3)
                  LookUp(service + 1);
              else if (reply.timedOut)
                  SendMail(QStringLiteral("Unknown"));
              else
                  SendMail(QString::fromUtf8(reply.body).trimmed());
          });
}

QString ErrorReporterWindow::MailBody(const QString &address) const
{
    const QString dashes(32, QLatin1Char('-'));
    // Only the user's own text: while the hint shows, its colour is not black.
    const bool described = mUserMessage->palette().color(QPalette::Text) == QColor(Qt::black);
    QString body;
    body += QStringLiteral("Name:        ") + mNameField->Text() + kEOL;
    body += QStringLiteral("Email:       ") + mEmailAddress->Text() + kEOL;
    body += QStringLiteral("IP Address:  ") + address + kEOL;
    body += kEOL;
    body += QStringLiteral("Description: ") + (described ? mUserMessage->Text() : QString()) + kEOL;
    body += kEOL;
    body += dashes + kEOL;
    body += mErrorLogField->Text();
    body += dashes + kEOL;
    return body;
}

void ErrorReporterWindow::SendMail(const QString &address)
{
    mState = SubmitState::Sending;
    Smtp::Account account;
    account.server = SupportSettings::MailServer();
    account.port = SupportSettings::MailPort();
    account.user = SupportSettings::Mailbox();
    account.password = SupportSettings::MailPassword();
    account.timeoutMs = SupportSettings::Timing().mailMs;

    Smtp::Message message;
    message.from = SupportSettings::Mailbox();
    message.subject = QStringLiteral("Crash Report from Brevant Studio ") + SupportSettings::App().shortVersion;
    message.body = MailBody(address);
    message.extraHeaders.append({QStringLiteral("X-Mailer"), QStringLiteral("SMTP Bug Reporter")});
    message.to = {SupportSettings::Mailbox()};
    message.date = platform::Clock::Current().LocalNow();

    // The outcome comes to the application object, which outlives this window: an accepted report
    // leaves the disk even when its window was closed meanwhile.
    QPointer<ErrorReporterWindow> window(this);
    const QString kept = mKeptFile;
    Smtp::Send(account, message, qApp, [window, kept](const Smtp::Outcome &outcome) {
        if (outcome.kind == Smtp::Outcome::Kind::Sent && !kept.isEmpty())
            QFile::remove(kept);
        if (!window)
            return;
        switch (outcome.kind) {
        case Smtp::Outcome::Kind::Sent: window->MessageSentHandler(); break;
        case Smtp::Outcome::Kind::ServerError: window->ServerErrorHandler(outcome.code, outcome.serverText); break;
        case Smtp::Outcome::Kind::Error: window->ErrorHandler(outcome.code); break;
        }
    });
}

void ErrorReporterWindow::MessageSentHandler()
{
    mState = SubmitState::Sent;
    mKeptFile.clear();
    mProgressIndicator->hide();
    mSuccessIcon->show();
    delete mCloseTimer;
    mCloseTimer = new QTimer(this);
    mCloseTimer->setSingleShot(true);
    connect(mCloseTimer, &QTimer::timeout, this, &ErrorReporterWindow::CloseTimerAction);
    mCloseTimer->start(SupportSettings::Timing().closeAfterSentMs);
}

void ErrorReporterWindow::CloseTimerAction()
{
    if (mCloseTimer) {
        mCloseTimer->stop();
        mCloseTimer->deleteLater();
        mCloseTimer = nullptr;
    }
    close();
}

void ErrorReporterWindow::ServerErrorHandler(int code, const QByteArray &text)
{
    ToIdle();
    platform::Ui::Current().Message(this, QStringLiteral("An server error ") + QString::number(code) +
                                    QStringLiteral(" occurred while submitting the report.") + kEOL + kEOL +
                                    QString::fromUtf8(text));
}

void ErrorReporterWindow::ErrorHandler(int code)
{
    // Every end other than acceptance returns to Idle, a lost connection included: the report was
    // not taken, and the user must be able to send it again.
    ToIdle();
    platform::Ui::Current().Message(this, QStringLiteral("An error ") + QString::number(code) +
                                    QStringLiteral(" occurred while submitting the report."));
}
