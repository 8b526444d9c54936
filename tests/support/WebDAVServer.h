#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real WebDAV server for the tests: Apache httpd with mod_dav on a free loopback port, serving a
// temporary folder as "/sdcard/", with its own generated configuration and, when asked, Basic
// authentication. It runs as the current user and stops when the fixture goes, or when the test
// program ends without it (killed, crashed).
class WebDAVServer {
public:
    WebDAVServer();
    ~WebDAVServer();
    WebDAVServer(const WebDAVServer &) = delete;
    WebDAVServer &operator=(const WebDAVServer &) = delete;

    // Starts the server; with a user name every request must carry that user and password.
    // False (with ErrorText) when Apache could not be started.
    bool Start(const QString &user = {}, const QString &password = {});
    // Before Start: keep connections open for further requests (off by default, as on a device).
    void SetKeepAlive(bool on) { mKeepAlive = on; }
    void Stop();
    bool IsRunning() const;
    // Apache's main process while it runs; 0 otherwise.
    qint64 ProcessId() const;
    // The server's own folder: its configuration, logs and the served folder are below it.
    QString Folder() const { return mDir.path(); }
    QString ErrorText() const { return mError; }

    quint16 Port() const { return mPort; }
    // "127.0.0.1:port", the form a device added by address has.
    QString Address() const;
    // The local folder behind "/sdcard/".
    QString SdCard() const;

    // Files below the served folder, by their path under "/sdcard/".
    void WriteFile(const QString &path, const QByteArray &data) const;
    QByteArray ReadFile(const QString &path) const;
    bool Exists(const QString &path) const;
    // The names in a folder as its disk holds them, byte for byte, in byte order.
    QList<QByteArray> RawNames(const QString &folder) const;
    void MakeFolder(const QString &path) const;

private:
    QString WriteConfig(const QString &user, const QString &password);

    QTemporaryDir mDir;
    std::unique_ptr<QProcess> mProcess;
    quint16 mPort = 0;
    bool mKeepAlive = false;
    QString mError;
};
