#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include "RawServer.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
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
        Brevant device;
        device.model = -1; // not polled
        QNetworkAccessManager network;
        RecordingListener listener;
        auto *socket = new QVHTTPSocket(&device, &network);
        socket->SetMaxBodyBytes(10);
        socket->SendGETRequest("http://" + raw.Address() + "/get.cgi", 7, &listener, 3);
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].errorCode, c.errorCode);
        EXPECT_EQ(listener.calls[0].text, c.errorCode == 0 ? QByteArray("0123456789") : QByteArray());
        EXPECT_EQ(listener.calls[0].code, 7);
    }
}

} // namespace
