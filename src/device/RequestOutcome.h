#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// How one request to a device or an offline project ended, for every kind of request (get, set,
// command, upload, show file). A request ends in exactly one of these:
// - Answered: the device's answer; page() holds its page (may be empty, which is an answer too) or,
//   for a file read, the data;
// - Refused: the device answered with an error status; code() is that status and page() its page,
//   for the log and for messages, never data to show;
// - TransportFailed: no usable answer came; code() is the socket's or the transport's code
//   (TransportCodes.h), or the device's own for a request stopped part way;
// - NotSent: the request never went; code() says why (no free connection, no device to ask, a
//   local file that is missing or too large, an offline show's folder gone, a device on no network
//   of this computer, a connection the device refused).
class RequestOutcome {
public:
    enum class Kind { Answered, Refused, TransportFailed, NotSent };

    // An empty answer.
    RequestOutcome() = default;

    static RequestOutcome Answer(QByteArray page = {});
    static RequestOutcome Refusal(qint64 status, QByteArray page = {});
    static RequestOutcome TransportFailure(qint64 code);
    // reason is DeviceCodes::NotStarted when omitted; page: what more the one who stopped it knows of
    // why, for the words that tell it (where a file read only in part stopped).
    static RequestOutcome NotSent(qint64 reason = 0, QByteArray page = {});
    // From the (text, error code) pair a listener is handed: code 0 is an answer, an HTTP status
    // from 200 up a refusal, the device's codes for a request that never went not sent, and any
    // other code a transport failure.
    static RequestOutcome FromCode(QByteArray text, qint64 errorCode);

    Kind kind() const { return mKind; }
    bool ok() const { return mKind == Kind::Answered; }
    // The request went out and no whole answer came back (a time-out, a connection lost on the way):
    // the device may have carried it out all the same.
    bool unanswered() const;
    // 0 for an answer; else the status, the transport's code or why it was not sent.
    qint64 code() const { return mCode; }
    // The device answered with this error status (DeviceCodes::NotFound, say).
    bool refusedWith(qint64 status) const { return mKind == Kind::Refused && mCode == status; }
    // The request never went, for this reason (DeviceCodes::ShowFolderGone, say).
    bool notSentFor(qint64 reason) const { return mKind == Kind::NotSent && mCode == reason; }
    // No usable answer came, for this reason of the transport (TransportCodes::LostConnection, say).
    bool failedInTransportWith(qint64 code) const { return mKind == Kind::TransportFailed && mCode == code; }
    const QByteArray &page() const { return mPage; }
    // The one integer of the (text, error code) pair: 0 for an answer, else code().
    qint64 legacyCode() const { return mKind == Kind::Answered ? 0 : mCode; }
    // The sentence that tells the user why it failed (DeviceErrorText, or DeviceReadErrorText for
    // a read, unless Saying gave it); empty for an answer.
    QString message() const;
    // The same outcome, told in these words.
    RequestOutcome Saying(QString words) const;
    // The same outcome, of a request that read a file, an object or a listing.
    RequestOutcome OfARead() const;

    // How it ended, whatever the request was.
    bool operator==(const RequestOutcome &other) const
    {
        return mKind == other.mKind && mCode == other.mCode && mPage == other.mPage;
    }

private:
    RequestOutcome(Kind kind, qint64 code, QByteArray page) : mKind(kind), mCode(code), mPage(std::move(page)) {}

    Kind mKind = Kind::Answered;
    qint64 mCode = 0;
    QByteArray mPage;
    bool mRead = false;
    QString mWords;
};

// For the log: the kind and the code.
QString DescribeOutcome(const RequestOutcome &outcome);
