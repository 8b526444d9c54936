#include "support/VersionChecker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/DebugExtensions.h"
#include "core/PreferencesModule.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/TransportCodes.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"
#include "support/SupportLogging.h"
#include "support/SupportSettings.h"
#include "support/UpdateWindow.h"

namespace {

int gInFlight = 0;

int ErrorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError: return platform::SocketErrors::NameResolutionError;
    case QNetworkReply::TimeoutError: return platform::SocketErrors::TimedOut;
    default: return platform::SocketErrors::LostConnection;
    }
}

int64_t Preference(const char *key, int64_t defaultValue)
{
    if (!PreferencesModule::Preferences)
        return defaultValue;
    return PreferencesModule::Preferences->IntegerValue(QString::fromLatin1(key), defaultValue);
}

// A link as the messages write it; what the server sent is escaped, so it can only be text.
QString Link(const QString &url, const QString &text)
{
    return QStringLiteral("<a href=\"") + url.toHtmlEscaped() + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QString Bold(const QString &text)
{
    return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

VersionChecker::VersionChecker(bool verbose) : mVerbose(verbose), mNetwork(new QNetworkAccessManager(this))
{
    ++gInFlight;
    const QString url = RequestUrl(SupportSettings::UpdateServer(), SupportSettings::App().shortVersion);
    QNetworkReply *reply = mNetwork->get(QNetworkRequest{QUrl(url)});
    const qint64 limit = SupportSettings::Timing().updateReplyBytes;
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto tooLarge = std::make_shared<bool>(false);
    auto timedOut = std::make_shared<bool>(false);
    // No check lives for ever: a server that never finishes is given up after the time-out.
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, tooLarge](qint64 received, qint64 total) {
        if (received > limit || total > limit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, tooLarge, timedOut] {
        reply->deleteLater();
        if (*tooLarge)
            HTTPErrorHandler(int(TransportCodes::BodyTooLarge),
                             QStringLiteral("Its answer was too large to be the list of versions."));
        else if (*timedOut)
            HTTPErrorHandler(platform::SocketErrors::TimedOut,
                             QStringLiteral("It did not answer within %1 seconds.")
                                 .arg(SupportSettings::Timing().updateCheckMs / 1000.0));
        else if (reply->error() != QNetworkReply::NoError &&
                 !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            HTTPErrorHandler(ErrorCode(reply->error()), reply->errorString() + QLatin1Char('.'));
        else
            HTTPPageReceivedHandler(reply->readAll());
        // The check is over: nothing refers to it any more.
        deleteLater();
    });
    timer->start(SupportSettings::Timing().updateCheckMs);
}

VersionChecker::~VersionChecker()
{
    --gInFlight;
}

int VersionChecker::InFlight()
{
    return gInFlight;
}

QString VersionChecker::RequestUrl(const QString &server, const QString &shortVersion)
{
    return server + QStringLiteral("/_update/qvs2.version?version=") + shortVersion + QStringLiteral("&platform=osx");
}

void VersionChecker::HTTPErrorHandler(int code, const QString &reason)
{
    DebugExtensions::Log(QStringLiteral("Version Checker Error = ") + QString::number(code));
    qCInfo(lcSupport).noquote() << "Update check failed with" << code << reason;
    // The check made at start-up stays quiet; one the user asked for says why it found nothing.
    if (mVerbose)
        DeferredNotice::Tell(nullptr, QStringLiteral("Brevant Studio could not check for updates."),
                             QStringLiteral("The update server could not be reached. ") + reason);
}

void VersionChecker::HTTPPageReceivedHandler(const QByteArray &body)
{
    const Verdict verdict = Decide(body, mVerbose, SupportSettings::App().shortVersion, Preference("UpdateAuto", 1),
                                   Preference("UpdateType", 0));
    switch (verdict.kind) {
    case Verdict::Kind::Nothing: break;
    case Verdict::Kind::ErrorBox: {
        // Asked from the event loop, not inside the reply's handler.
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("An error occurred while checking for available versions.");
        DeferredNotice::Ask(qApp, dialog);
        break;
    }
    case Verdict::Kind::Show: {
        UpdateWindow *window = UpdateWindow::Instance();
        window->setWindowTitle(verdict.title);
        window->HTML(verdict.html);
        window->show();
        window->raise();
        break;
    }
    }
}

VersionChecker::Verdict VersionChecker::Decide(const QByteArray &body, bool verbose, const QString &shortVersion,
                                               int64_t updateAuto, int64_t updateType)
{
    Verdict verdict;
    if (updateAuto == 0)
        return verdict;
    QString available, beta, releaseURL, betaURL;
    const struct {
        QString prefix;
        QString *value;
    } keys[] = {{QStringLiteral("availableVersion="), &available},
                {QStringLiteral("betaVersion="), &beta},
                {QStringLiteral("releaseURL="), &releaseURL},
                {QStringLiteral("betaURL="), &betaURL}};
    for (const QString &line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        for (const auto &key : keys) {
            if (StringExtensions::BeginsWith(line, key.prefix))
                *key.value = line.mid(key.prefix.size());
        }
    }
    if (available.isEmpty() || beta.isEmpty() || releaseURL.isEmpty() || betaURL.isEmpty()) {
        verdict.kind = Verdict::Kind::ErrorBox;
        return verdict;
    }
    const uint64_t v = StringConversions::VersionStringToNumber(shortVersion);
    const uint64_t r = StringConversions::VersionStringToNumber(available);
    const uint64_t b = StringConversions::VersionStringToNumber(beta);
    const QString downloads = Link(releaseURL, QStringLiteral("Brevant 2 Downloads"));
    const QString preReleases = Link(betaURL, QStringLiteral("Brevant 2 Pre-Releases"));
    const QString using_ = QStringLiteral("</b> of Brevant Studio is available. You are using version ") +
                           Bold(shortVersion) + QStringLiteral(".");
    const QString revert = QStringLiteral("Or, you can revert to public version ") + Bold(available) +
                           QStringLiteral(" from ") + downloads + QStringLiteral(".");
    QString html;
    if (updateType == 1) {
        verdict.title = QStringLiteral("Pre-Release Software Update");
        if (v < r && r < b)
            html = QStringLiteral("A new <i>pre-release</i> version <b>") + beta.toHtmlEscaped() + using_ +
                   QStringLiteral("<br><br>Download the latest <i>pre-release</i> version from ") + preReleases +
                   QStringLiteral(".<br><br>Or, you can update to the most recent public version <b>") +
                   available.toHtmlEscaped() + QStringLiteral("</b> from ") + downloads + QStringLiteral(".");
        else if (v < r)
            html = QStringLiteral("A new version <b>") + available.toHtmlEscaped() + using_ +
                   QStringLiteral("<br><br>Download the latest version from ") + downloads +
                   QStringLiteral(".<br><br>No new <i>pre-release</i> versions are available at this time.");
        else if (v < b)
            html = QStringLiteral("A new <i>pre-release</i> version <b>") + beta.toHtmlEscaped() + using_ +
                   QStringLiteral("<br><br>Download the latest <i>pre-release</i> version from ") + preReleases +
                   QStringLiteral(".<br><br>") + revert;
        else if (!verbose)
            html.clear();
        else if (v == b)
            html = QStringLiteral("You are using the most recent <i>pre-release</i> version.<br><br>The current "
                                  "<i>pre-release</i> version is ") +
                   Bold(shortVersion) + QStringLiteral(".<br><br>If you would like to revert to public version ") +
                   Bold(available) + QStringLiteral(", it can be downloaded from ") + downloads + QStringLiteral(".");
        else if (v == r)
            html = QStringLiteral("Brevant Studio is using the most recent public version.<br><br>The current version "
                                  "is ") +
                   Bold(shortVersion) + QStringLiteral(".");
        else
            html = QStringLiteral("Your version of Brevant Studio is <i>newer</i> than the latest <i>pre-release</i> "
                                  "version.<br><br>The <i>pre-release</i> version is ") +
                   Bold(beta) + QStringLiteral(", but you are using ") + Bold(shortVersion) +
                   QStringLiteral(".<br><br>If you would like to downgrade to the current <i>pre-release</i> version, "
                                  "it can be downloaded from ") +
                   preReleases + QStringLiteral(".<br><br>") + revert;
    } else {
        verdict.title = QStringLiteral("Software Update");
        if (v < r)
            html = QStringLiteral("A new version <b>") + available.toHtmlEscaped() + using_ +
                   QStringLiteral("<br><br>You can download the latest version from ") + downloads +
                   QStringLiteral(".");
        else if (!verbose)
            html.clear();
        else if (v == r)
            html = QStringLiteral("Brevant Studio is up to date.<br><br>The current version is ") + Bold(shortVersion) +
                   QStringLiteral(".");
        else
            html = QStringLiteral("Your version of Brevant Studio is <i>newer</i> than the public version.<br><br>The "
                                  "public version is ") +
                   Bold(available) + QStringLiteral(", but you are using ") + Bold(shortVersion) +
                   QStringLiteral(".<br><br>If you would like to downgrade to the current public version, it can be "
                                  "downloaded from ") +
                   downloads + QStringLiteral(".");
    }
    if (html.isEmpty())
        return verdict;
    verdict.kind = Verdict::Kind::Show;
    verdict.html = html;
    return verdict;
}
