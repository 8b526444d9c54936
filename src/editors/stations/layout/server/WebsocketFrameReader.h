#pragma once
#include <QByteArray>
#include <cstdint>
#include <functional>

namespace WebServer {

// Takes a client's WebSocket bytes apart as they arrive, in chunks of any size: whole frames only,
// unmasked straight into the message being assembled. What RFC 6455 forbids a client is a protocol
// error: a frame without a mask or with a reserved bit set, a length with its top bit set, a control
// frame that is fragmented or longer than 125 bytes, a continuation with no message started, a new
// message inside a fragmented one, a close frame with a broken or reserved status code. So is a
// frame or message over kMaximumMessage. The reader then stops, after the frames before were
// handled, and the connection is to be closed with the code given.
class WebsocketFrameReader {
public:
    static constexpr int64_t kMaximumMessage = int64_t(64) * 1024 * 1024;
    // Close codes of RFC 6455.
    static constexpr quint16 kProtocolError = 1002;
    static constexpr quint16 kTooBig = 1009;

    // A complete text or binary message.
    std::function<void(const QByteArray &message)> MessageReceived;
    std::function<void(const QByteArray &payload)> PingReceived;
    // The client's close frame (its status code, or 1005 when it gave none).
    std::function<void(quint16 code)> CloseReceived;
    std::function<void(quint16 code, const char *reason)> ProtocolError;
    // Reserved data opcodes: the message being assembled is dropped.
    std::function<void(int opcode)> UnknownOpcode;

    // Feeds received bytes; returns false once the reader has stopped (error or close).
    bool Feed(const char *data, qsizetype size);
    bool Feed(const QByteArray &bytes) { return Feed(bytes.constData(), bytes.size()); }
    bool Stopped() const { return mStopped; }
    // Bytes of the message received so far: what the reader holds for it, whatever its frames announced.
    qsizetype PendingMessageBytes() const { return mMessage.size(); }

private:
    bool HeaderComplete();
    bool FinishFrame();
    void Stop(quint16 code, const char *reason);

    bool mStopped = false;
    // The frame header collected so far (at most 14 bytes).
    unsigned char mHeader[14] = {};
    int mHeaderLength = 0;
    int mHeaderNeeded = 2;
    bool mInPayload = false;
    bool mFin = false;
    int mOpcode = 0;
    unsigned char mKey[4] = {};
    int64_t mPayloadLength = 0;
    int64_t mPayloadReceived = 0;
    // Where the current frame's payload starts in its destination buffer.
    qsizetype mPayloadStart = 0;
    // Data frames go into mMessage; control frames into mControl, so a ping keeps the fragments.
    QByteArray mMessage;
    QByteArray mControl;
    // A data frame without FIN began a message that continuation frames carry on.
    bool mInMessage = false;
};

// One unfragmented, unmasked server text frame.
QByteArray WebsocketTextFrame(const QByteArray &message);
// The Sec-WebSocket-Accept value for a client's key.
QByteArray WebsocketAcceptValue(const QByteArray &key);

} // namespace WebServer
