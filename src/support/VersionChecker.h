#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

class QNetworkAccessManager;

// One check for a newer release: made with its mode and left to itself. The constructor sends the
// request; the reply or the error ends the check, which then frees itself. Quiet mode speaks only
// when something newer is on offer; verbose mode also says that the program is current.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    explicit VersionChecker(bool verbose);
    ~VersionChecker() override;

    // The update file's address for this program's version.
    static QString RequestUrl(const QString &server, const QString &shortVersion);

    // What a reply leads to.
    struct Verdict {
        enum class Kind { Nothing, ErrorBox, Show };
        Kind kind = Kind::Nothing;
        QString title;
        QString html;
    };
    static Verdict Decide(const QByteArray &body, bool verbose, const QString &shortVersion, int64_t updateAuto,
                          int64_t updateType);

    // How many checks are waiting for their reply.
    static int InFlight();

    // reason: why the server gave no list of versions, in words.
    void HTTPErrorHandler(int code, const QString &reason);
    void HTTPPageReceivedHandler(const QByteArray &body);

private:
    bool mVerbose;
    QNetworkAccessManager *mNetwork;
};
