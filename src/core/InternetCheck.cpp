#include "core/InternetCheck.h"

#include <QProcess>

#include "core/Logging.h"

InternetCheck::InternetCheck(QStringList hosts, QObject *parent, int pingDeadlineMs)
    : QObject(parent), mHosts(std::move(hosts))
{
    mDeadline.setSingleShot(true);
    mDeadline.setInterval(pingDeadlineMs);
    connect(&mDeadline, &QTimer::timeout, this, [this] {
        qCWarning(lcCore).noquote() << "ping of" << mHosts.value(mNext - 1) << "gave no answer in time";
        PingEnded(false);
    });
}

InternetCheck::~InternetCheck()
{
    if (!mPing)
        return;
    // Closed while a ping runs: it goes with the check, reaped at once once killed.
    mPing->disconnect(this);
    mPing->kill();
    mPing->waitForFinished(NetworkUtilities::kPingDeadlineMs);
}

void InternetCheck::Start()
{
    if (mStarted)
        return;
    mStarted = true;
    QTimer::singleShot(0, this, &InternetCheck::PingNext);
}

void InternetCheck::PingNext()
{
    while (mNext < mHosts.size()) {
        const QString host = mHosts.at(mNext++);
        if (!NetworkUtilities::IsPingableHost(host)) {
            qCWarning(lcCore).noquote() << "internet check host" << host << "passed over: no host for ping";
            continue;
        }
        mPing = new QProcess(this);
        mPing->setProcessChannelMode(QProcess::MergedChannels);
        connect(mPing, &QProcess::finished, this, [this] { PingEnded(NetworkUtilities::PingAnswered(*mPing)); });
        // A ping that cannot start reports no end of its own.
        connect(mPing, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                qCWarning(lcCore).noquote() << "ping could not start:" << mPing->errorString();
                PingEnded(false);
            }
        });
        mDeadline.start();
        mPing->start(QStringLiteral("ping"), NetworkUtilities::PingArguments(host));
        return;
    }
    mAnswered = true;
    emit Answered(false);
}

void InternetCheck::PingEnded(bool replied)
{
    mDeadline.stop();
    DropPing();
    if (!replied) {
        PingNext();
        return;
    }
    mAnswered = true;
    emit Answered(true);
}

void InternetCheck::DropPing()
{
    if (!mPing)
        return;
    QProcess *ping = mPing;
    mPing = nullptr;
    ping->disconnect(this);
    if (ping->state() == QProcess::NotRunning) {
        ping->deleteLater();
        return;
    }
    // A ping that hangs is killed, and goes once the kill has taken: waiting for it here would block.
    connect(ping, &QProcess::finished, ping, &QObject::deleteLater);
    ping->kill();
}
