#include "support/SmtpSender.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/SocketErrors.h"
#include "support/SupportLogging.h"

namespace Smtp {

namespace {

struct Transfer {
    Account account;
    QByteArray from;
    QList<QByteArray> to;
    QByteArray wire;
    qsizetype sent = 0;
    QByteArray refusal;   // the server's last refusing reply (code 400 and above)
    bool commandSent = false;
    std::atomic<bool> abort{false};
    curl_socket_t socket = CURL_SOCKET_BAD; // the connection to the server, once made
};

struct Job {
    std::shared_ptr<Transfer> transfer;
    QThread *thread;
};

QMutex gMutex;
QList<Job> gRunning;

size_t ReadBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, transfer->wire.size() - transfer->sent);
    std::memcpy(buffer, transfer->wire.constData() + transfer->sent, size_t(n));
    transfer->sent += n;
    return size_t(n);
}

int Trace(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    // The refusal is kept past the QUIT that follows it, so its text is the one shown.
    if (type == CURLINFO_HEADER_OUT) {
        transfer->commandSent = true;
    } else if (type == CURLINFO_HEADER_IN && size >= 3 && data[0] >= '4' && data[0] <= '9') {
        if (transfer->commandSent)
            transfer->refusal.clear();
        transfer->commandSent = false;
        transfer->refusal.append(data, qsizetype(size));
    }
    return 0;
}

int KeepSocket(void *user, curl_socket_t socket, curlsocktype)
{
    static_cast<Transfer *>(user)->socket = socket;
    return CURL_SOCKOPT_OK;
}

int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer *>(user)->abort.load() ? 1 : 0;
}

// "550-First\r\n550 Second\r\n" gives "First\nSecond".
QByteArray ReplyText(const QByteArray &reply)
{
    QList<QByteArray> lines;
    for (QByteArray line : reply.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.size() >= 4 && std::isdigit(uchar(line[0])) && (line[3] == ' ' || line[3] == '-'))
            line = line.mid(4);
        else if (line.size() == 3 && std::isdigit(uchar(line[0])))
            line.clear();
        lines.append(line);
    }
    return lines.join('\n');
}

int SocketCode(CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return platform::SocketErrors::NameResolutionError;
    case CURLE_OPERATION_TIMEDOUT: return platform::SocketErrors::TimedOut;
    case CURLE_OUT_OF_MEMORY: return platform::SocketErrors::OutOfMemoryError;
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_WEIRD_SERVER_REPLY: return platform::SocketErrors::LostConnection;
    default: return platform::SocketErrors::OpenDriverError;
    }
}

Outcome Perform(Transfer &transfer)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return {Outcome::Kind::Error, platform::SocketErrors::OutOfMemoryError, {}};
    const QByteArray url = "smtp://" + QUrl::toAce(transfer.account.server) + ':' +
                           QByteArray::number(transfer.account.port);
    const QByteArray user = transfer.account.user.toUtf8();
    const QByteArray password = transfer.account.password.toUtf8();
    curl_slist *recipients = nullptr;
    for (const QByteArray &to : transfer.to)
        recipients = curl_slist_append(recipients, ('<' + to + '>').constData());
    const QByteArray from = '<' + transfer.from + '>';

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // The login must not travel in clear where the server can protect it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L); // the server's replies come only through the trace
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, Trace);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, KeepSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(transfer.account.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(transfer.account.timeoutMs, 30000)));

    const CURLcode result = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    // A stopped send says no goodbye: the clean-up would wait for the server to answer QUIT, for up
    // to two minutes when it is the server that keeps the send waiting.
    if (result == CURLE_ABORTED_BY_CALLBACK && transfer.socket != CURL_SOCKET_BAD)
        ::shutdown(transfer.socket, SHUT_RDWR);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (result == CURLE_OK)
        return {Outcome::Kind::Sent, int(reply), {}};
    if (result == CURLE_ABORTED_BY_CALLBACK)
        return {Outcome::Kind::Error, platform::SocketErrors::OpenDriverError, {}};
    qCWarning(lcSupport).noquote() << "Mail not sent:" << curl_easy_strerror(result) << "reply" << reply;
    if (reply >= 400)
        return {Outcome::Kind::ServerError, int(reply), ReplyText(transfer.refusal)};
    return {Outcome::Kind::Error, SocketCode(result), {}};
}

} // namespace

QByteArray Message::Wire() const
{
    QByteArray wire;
    auto header = [&](const QString &name, const QString &value) {
        wire += name.toUtf8() + ": " + value.toUtf8() + "\r\n";
    };
    header(QStringLiteral("Date"), date.toString(Qt::RFC2822Date));
    header(QStringLiteral("From"), QLatin1Char('<') + from + QLatin1Char('>'));
    QStringList bracketed;
    for (const QString &address : to)
        bracketed.append(QLatin1Char('<') + address + QLatin1Char('>'));
    header(QStringLiteral("To"), bracketed.join(QStringLiteral(", ")));
    header(QStringLiteral("Subject"), subject);
    header(QStringLiteral("MIME-Version"), QStringLiteral("1.0"));
    header(QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=utf-8"));
    header(QStringLiteral("Content-Transfer-Encoding"), QStringLiteral("8bit"));
    for (const auto &[name, value] : extraHeaders)
        header(name, value);
    wire += "\r\n";
    QByteArray text = body.toUtf8();
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    wire += text;
    if (!wire.endsWith("\r\n"))
        wire += "\r\n";
    return wire;
}

void Send(const Account &account, const Message &message, QObject *context, std::function<void(Outcome)> done)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Quitting stops every send; the threads must be gone before the program's objects are.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &AbortAll);
    });
    auto transfer = std::make_shared<Transfer>();
    transfer->account = account;
    transfer->from = message.from.toUtf8();
    for (const QString &to : message.to)
        transfer->to.append(to.toUtf8());
    transfer->wire = message.Wire();

    // The first send sets up the stop at the application's end: created before any worker, it goes
    // before them, so every send is stopped and waited for before its thread object is deleted.
    static const bool reaperMade = [] {
        auto *reaper = new QObject(qApp);
        QObject::connect(reaper, &QObject::destroyed, [] { AbortAll(); });
        return true;
    }();
    Q_UNUSED(reaperMade);

    QPointer<QObject> receiver(context);
    QThread *thread = QThread::create([transfer, receiver, done = std::move(done)] {
        const Outcome outcome = Perform(*transfer);
        if (transfer->abort.load())
            return;
        // Delivered through the application object, which outlives every window; the receiver is
        // checked on its own thread, where it can be destroyed.
        QMetaObject::invokeMethod(
            qApp,
            [receiver, done, outcome] {
                if (receiver)
                    done(outcome);
            },
            Qt::QueuedConnection);
    });
    {
        QMutexLocker lock(&gMutex);
        gRunning.append({transfer, thread});
    }
    QObject::connect(thread, &QThread::finished, qApp, [thread] {
        {
            QMutexLocker lock(&gMutex);
            gRunning.removeIf([thread](const Job &r) { return r.thread == thread; });
        }
        thread->deleteLater();
    });
    // Owned by the application as well, so a finished send whose deletion is still queued at the end
    // goes with it.
    thread->setParent(qApp);
    thread->start();
}

int Running()
{
    QMutexLocker lock(&gMutex);
    return int(gRunning.size());
}

void AbortAll()
{
    QList<Job> running;
    {
        QMutexLocker lock(&gMutex);
        running = gRunning;
    }
    for (const auto &r : running)
        r.transfer->abort = true;
    for (const auto &r : running)
        r.thread->wait();
    // Stopped sends no longer count; each thread object still goes through its finished handler.
    QMutexLocker lock(&gMutex);
    gRunning.removeIf([&](const Job &job) {
        return std::any_of(running.cbegin(), running.cend(), [&](const Job &r) { return r.thread == job.thread; });
    });
}

} // namespace Smtp
