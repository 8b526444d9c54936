/*
 * Runs a real Apache with WebDAV for a test and gives the test direct access to the files behind
 * it. Start picks a port, writes a configuration for it into the temporary folder, launches Apache
 * as a child process and polls the port until something answers or the time is up. The file
 * helpers bypass HTTP and work on the served folder on disk, so a test can prepare or check what
 * the server sees. The folder outlives Stop, so a second Start serves the same files, usually on
 * another port.
 */
#include "WebDAVServer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kModules = QStringLiteral("/usr/lib/apache2/modules");

// Binding to port 0 makes the system choose an unused port. The probe closes on return, which
// frees the port for Apache to bind.
quint16 FreeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Waits at most 200 ms for a connection and sends no request; abort then drops the connection at
// once.
bool PortAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool ok = socket.waitForConnected(200);
    socket.abort();
    return ok;
}

} // namespace

// The default template carries the application's name, which may hold blanks that Apache's
// configuration would split.
WebDAVServer::WebDAVServer() : mDir(QDir::tempPath() + QStringLiteral("/brevant-webdav-XXXXXX"))
{
    mDir.setAutoRemove(true);
}

// Apache has to be down before mDir goes, as its configuration, lock file and logs lie in that
// folder.
WebDAVServer::~WebDAVServer()
{
    Stop();
}

QString WebDAVServer::Address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(mPort);
}

// The document root is "root", so this folder appears as "/sdcard/" in a URL, while the password
// file, configuration and logs stay beside the root, outside what is served.
QString WebDAVServer::SdCard() const
{
    return mDir.path() + QStringLiteral("/root/sdcard");
}

// Reads mPort and mKeepAlive as they are now, so both must be set before the call; a later change
// needs another Start. Returns the path to pass to Apache's -f.
QString WebDAVServer::WriteConfig(const QString &user, const QString &password)
{
    const QString base = mDir.path();
    QDir().mkpath(SdCard());
    QString access = QStringLiteral("    Require all granted\n");
    if (!user.isEmpty()) {
        // Apache's "{SHA}" form needs no external tool to write.
        const QByteArray hash = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toBase64();
        QFile users(base + QStringLiteral("/users"));
        if (users.open(QIODevice::WriteOnly))
            users.write(user.toUtf8() + ":{SHA}" + hash + "\n");
        access = QStringLiteral("    AuthType Basic\n    AuthName \"sdcard\"\n    AuthBasicProvider file\n"
                                "    AuthUserFile \"%1/users\"\n    Require valid-user\n")
                     .arg(base);
    }
    // The single-argument calls fill the lowest placeholder left, first %1 with the folder, then
    // %2 with the port. The last call fills %3, %4 and %5 in one pass, so a percent sign in one of
    // its texts is not taken for a placeholder.
    const QString config = QStringLiteral(
                               "ServerRoot \"%1\"\n"
                               "DefaultRuntimeDir \"%1\"\n"
                               "PidFile \"%1/httpd.pid\"\n"
                               "Mutex file:%1 default\n"
                               "Listen 127.0.0.1:%2\n"
                               "ServerName 127.0.0.1\n"
                               "LoadModule mpm_event_module %3/mod_mpm_event.so\n"
                               "LoadModule authn_core_module %3/mod_authn_core.so\n"
                               "LoadModule authn_file_module %3/mod_authn_file.so\n"
                               "LoadModule authz_core_module %3/mod_authz_core.so\n"
                               "LoadModule authz_user_module %3/mod_authz_user.so\n"
                               "LoadModule auth_basic_module %3/mod_auth_basic.so\n"
                               "LoadModule dav_module %3/mod_dav.so\n"
                               "LoadModule dav_fs_module %3/mod_dav_fs.so\n"
                               // A folder read with GET answers with its listing, as the device's does.
                               "LoadModule dir_module %3/mod_dir.so\n"
                               "LoadModule autoindex_module %3/mod_autoindex.so\n"
                               "DirectorySlash Off\n"
                               "DirectoryIndex disabled\n"
                               "StartServers 1\n"
                               "ServerLimit 2\n"
                               "ThreadsPerChild 16\n"
                               "MaxRequestWorkers 32\n"
                               "%5"
                               "ErrorLog \"%1/error.log\"\n"
                               "LogLevel warn\n"
                               "DocumentRoot \"%1/root\"\n"
                               "DavLockDB \"%1/davlock\"\n"
                               "<Directory \"%1/root\">\n"
                               "    Dav On\n"
                               "    Options Indexes\n"
                               "    AllowOverride None\n"
                               "%4"
                               "</Directory>\n")
                               .arg(base)
                               .arg(mPort)
                               .arg(kModules, access,
                                    mKeepAlive ? QStringLiteral("KeepAlive On\nMaxKeepAliveRequests 0\n")
                                               : QStringLiteral("KeepAlive Off\n"));
    const QString path = base + QStringLiteral("/httpd.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(config.toUtf8());
    return path;
}

bool WebDAVServer::Start(const QString &user, const QString &password)
{
    // Ends a server left from an earlier Start, since its configuration and PID file are about to
    // be reused.
    Stop();
    if (!mDir.isValid()) {
        mError = QStringLiteral("no temporary folder");
        return false;
    }
    const QString apache = QStandardPaths::findExecutable(QStringLiteral("apache2"), {QStringLiteral("/usr/sbin")});
    if (apache.isEmpty()) {
        mError = QStringLiteral("apache2 is not installed");
        return false;
    }
    // The port must be known before WriteConfig, which puts it into the Listen line.
    mPort = FreeLoopbackPort();
    const QString config = WriteConfig(user, password);

    QString program = apache;
    // In the foreground Apache stays the process started here; if it detached, mProcess would see
    // it exit and Stop could no longer reach it.
    QStringList arguments{QStringLiteral("-f"), config, QStringLiteral("-DFOREGROUND")};
    if (geteuid() == 0) {
        // Apache will not serve as root; in a user namespace of its own it runs as an ordinary user
        // that is still the current user outside.
        arguments.prepend(program);
        // The command becomes: unshare --user --map-user=1000 --map-group=1000, then Apache's path
        // and its own arguments. Without --fork, unshare turns into Apache in place, so the
        // process id stays that of the server.
        arguments = QStringList{QStringLiteral("--user"), QStringLiteral("--map-user=1000"),
                                QStringLiteral("--map-group=1000")}
                    + arguments;
        program = QStringLiteral("unshare");
    }
    mProcess = std::make_unique<QProcess>();
    mProcess->setProcessChannelMode(QProcess::MergedChannels);
    // A test program that dies or is killed takes its server with it: Apache, told to stop, stops
    // its own children too. The signal comes when the thread that started the server ends; a test
    // program gone before the signal was asked for has left the child another parent.
    const pid_t parent = ::getpid();
    // This runs in the child between fork and exec, where only plain system calls are safe; hence
    // _exit rather than exit.
    mProcess->setChildProcessModifier([parent] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(127);
    });
    mProcess->start(program, arguments);
    if (!mProcess->waitForStarted(5000)) {
        mError = QStringLiteral("could not start ") + program;
        mProcess.reset();
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (mProcess->state() != QProcess::Running) {
            QFile log(mDir.path() + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            // Apache may report a problem on its output or in its log, so the error text joins
            // both, output first.
            mError = QString::fromUtf8(mProcess->readAll() + log.readAll());
            mProcess.reset();
            return false;
        }
        if (PortAnswers(mPort))
            return true;
        QThread::msleep(20);
    }
    // Stop leaves mError alone, so the text survives the clean-up.
    mError = QStringLiteral("apache2 did not answer on its port");
    Stop();
    return false;
}

bool WebDAVServer::IsRunning() const
{
    return mProcess && mProcess->state() == QProcess::Running;
}

qint64 WebDAVServer::ProcessId() const
{
    return IsRunning() ? mProcess->processId() : 0;
}

// Asks with SIGTERM first so Apache can end its children, and kills it only after 5 seconds.
// Calling it again, or before any Start, does nothing.
void WebDAVServer::Stop()
{
    if (!mProcess)
        return;
    if (mProcess->state() != QProcess::NotRunning) {
        mProcess->terminate();
        if (!mProcess->waitForFinished(5000)) {
            mProcess->kill();
            mProcess->waitForFinished(2000);
        }
    }
    mProcess.reset();
}

// Creates missing parent folders and replaces an existing file: "a/b.txt" first makes "a" below
// the served folder.
void WebDAVServer::WriteFile(const QString &path, const QByteArray &data) const
{
    const QString full = SdCard() + u'/' + path;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// A missing file and an empty one both give an empty array; Exists tells them apart.
QByteArray WebDAVServer::ReadFile(const QString &path) const
{
    QFile file(SdCard() + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WebDAVServer::Exists(const QString &path) const
{
    return QFileInfo::exists(SdCard() + u'/' + path);
}

// Reads the directory through the C library because Qt's listing would decode the names, hiding
// which bytes were stored: an accented letter can be one code point or a letter plus a combining
// mark. A folder that cannot be opened gives an empty list.
QList<QByteArray> WebDAVServer::RawNames(const QString &folder) const
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(QFile::encodeName(SdCard() + u'/' + folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    // readdir promises no order, so sorting lets a test compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

void WebDAVServer::MakeFolder(const QString &path) const
{
    QDir().mkpath(SdCard() + u'/' + path);
}
