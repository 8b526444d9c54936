#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd) on a free loopback port, for the crash report mail.
class SmtpServer {
public:
    struct Options {
        QString user;     // empty: no login asked
        QString password;
        QStringList excludeMechanisms; // e.g. "PLAIN", so the client must log in with LOGIN
        QString rejectRecipient;       // e.g. "550 No such mailbox"
        bool holdData = false; // a message's data is answered only once ReleaseData() is called

        static Options Login(const QString &user, const QString &password)
        {
            Options options;
            options.user = user;
            options.password = password;
            return options;
        }
    };

    explicit SmtpServer(const Options &options);
    ~SmtpServer();

    bool Started() const { return mPort != 0; }
    int Port() const { return mPort; }

    struct Received {
        QString mechanism; // "PLAIN", "LOGIN" or "none"
        QByteArray bytes;  // the message as it came in
    };
    // The messages accepted so far (reads what the server has reported).
    QList<Received> Messages();
    // With holdData: how many messages have their data in and wait for ReleaseData().
    int HeldData();
    void ReleaseData();

private:
    // Takes in what the server has printed, without blocking.
    void ReadOutput();

    QTemporaryDir mFolder;
    QProcess mProcess;
    QByteArray mOutput;
    int mPort = 0;
};
