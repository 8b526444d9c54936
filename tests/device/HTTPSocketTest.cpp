#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RawServer.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "base/SocketErrors.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/QVHTTPSocket.h"
#include "device/TransportCodes.h"

namespace {

TEST(HTTPSocket, APageUpToTheLimitIsDeliveredAndALongerOneRefused)
{
    struct Case {
        const char *name;
        QList<QByteArray> pieces;
        qint64 errorCode;
    };
    const QList<Case> cases{
        {"AtTheLimit", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"}, 0},
        {"OverTheLimitInOneRead", {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789a"},
         TransportCodes::BodyTooLarge},
        {"OverTheLimitByClosing", {"HTTP/1.0 200 OK\r\n\r\n012345", "6789ab"}, TransportCodes::BodyTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawServer raw;
        raw.pieces = c.pieces;
        QNetworkAccessManager network;
        RecordingListener listener;
        auto *socket = new QVHTTPSocket(&network);
        socket->SetMaxBodyBytes(10);
        socket->SendGETRequest("http://" + raw.Address() + "/get.cgi", 7, &listener, 3);
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].errorCode, c.errorCode);
        EXPECT_EQ(listener.calls[0].text, c.errorCode == 0 ? QByteArray("0123456789") : QByteArray());
        EXPECT_EQ(listener.calls[0].code, 7);
    }
}

std::unique_ptr<Brevant> DeviceAt(const QString &address)
{
    auto device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(address));
    return device;
}

// Every request ends in exactly one outcome: the page with code 0 (an empty one too), the device's
// error status with its page, or a transport failure with its code and no text.
TEST(HTTPSocket, EachReplyEndsTheRequestWithOneOutcome)
{
    struct Case {
        const char *name;
        QList<QByteArray> pieces;
        bool answer;
        qint64 errorCode;
        QByteArray text;
        RequestOutcome::Kind kind;
    };
    using K = RequestOutcome::Kind;
    const qint64 cut = platform::SocketErrors::Code(QAbstractSocket::RemoteHostClosedError);
    const QList<Case> cases{
        {"PageWithBody", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, true, 0, "hello", K::Answered},
        {"ChunkedPage", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"}, true, 0,
         "abc", K::Answered},
        {"EmptyPageWithLength", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, true, 0, "", K::Answered},
        {"EmptyPageEndedByClosing", {"HTTP/1.0 200 OK\r\n\r\n"}, true, 0, "", K::Answered},
        {"NoContent", {"HTTP/1.1 204 No Content\r\n\r\n"}, true, 0, "", K::Answered},
        {"NotFoundPage", {"HTTP/1.1 404 Not Found\r\nContent-Length: 18\r\n\r\nUnknown request po"}, true, 404,
         "Unknown request po", K::Refused},
        {"ServerErrorPage", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"}, true, 500, "oops", K::Refused},
        {"ForbiddenWithoutBody", {"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"}, true, 403, "", K::Refused},
        {"ConnectionCutInTheBody", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n01234"}, true, cut, "", K::TransportFailed},
        {"NoAnswerUntilTheTimeOut", {}, false, TransportCodes::TimedOut, "", K::TransportFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawServer raw;
        raw.pieces = c.pieces;
        raw.answer = c.answer;
        auto device = DeviceAt(raw.Address());
        // Only the rows that wait for the time-out may meet it, however slow the machine.
        device->SetHTTPTimeout(c.answer ? 60000 : 300);
        RecordingListener listener;
        device->RequestTimeInfo(&listener, 4);
        // A released socket has no more to say: its slot is free only after the outcome went out.
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyHTTPSockets() == 0; }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].errorCode, c.errorCode);
        EXPECT_EQ(listener.calls[0].text, c.text);
        EXPECT_EQ(listener.calls[0].code, DeviceCodes::Request::TimeInfo);
        EXPECT_EQ(listener.calls[0].userData, QVariant(4));
        ASSERT_TRUE(listener.calls[0].outcome.has_value()) << "the socket hands over the typed outcome";
        EXPECT_EQ(listener.calls[0].outcome->kind(), c.kind);
        EXPECT_EQ(IsHTTPStatusError(c.errorCode), c.errorCode >= 400 && c.errorCode <= 599);
    }
}

// Nobody waits for the reply to a request sent without a listener: its failure goes to the log,
// with the device's page, and without the passwords a request carries.
TEST(HTTPSocket, ARequestWithoutAListenerLogsItsFailure)
{
    struct Case {
        const char *name;
        QList<QByteArray> pieces;
        bool answer;
        QStringList logged;
    };
    const QList<Case> cases{
        {"ErrorPage", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 8\r\n\r\nno write"}, true,
         {"/set.cgi?dst=passwd&old=***&new=***", "error 500", "The device said: no write"}},
        {"TimeOut", {}, false, {"/set.cgi?dst=passwd&old=***&new=***", "did not answer in time"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawServer raw;
        raw.pieces = c.pieces;
        raw.answer = c.answer;
        auto device = DeviceAt(raw.Address());
        // Only the rows that wait for the time-out may meet it, however slow the machine.
        device->SetHTTPTimeout(c.answer ? 60000 : 300);
        LogCapture log;
        device->RequestSetPassword("secret", "hidden", nullptr, 0);
        ASSERT_TRUE(waitUntil([&] { return !log.In("brevant.http").isEmpty() && device->BusyHTTPSockets() == 0; }));
        const QList<LogCapture::Line> lines = log.In("brevant.http");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].type, QtWarningMsg);
        for (const QString &part : c.logged)
            EXPECT_TRUE(lines[0].text.contains(part)) << lines[0].text.toStdString();
        for (const QString &secret : {QStringLiteral("c2VjcmV0"), QStringLiteral("aGlkZGVu")})
            EXPECT_FALSE(lines[0].text.contains(secret)) << lines[0].text.toStdString();
    }
}

TEST(HTTPSocket, ARequestWithoutAListenerThatSucceedsLogsNothing)
{
    RawServer raw;
    raw.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
    auto device = DeviceAt(raw.Address());
    LogCapture log;
    device->SendKelscript("GO", static_cast<QVHTTPListener *>(nullptr));
    ASSERT_TRUE(waitUntil([&] { return raw.requests.size() == 1 && device->BusyHTTPSockets() == 0; }));
    EXPECT_TRUE(log.In("brevant.http").isEmpty());
}

} // namespace
