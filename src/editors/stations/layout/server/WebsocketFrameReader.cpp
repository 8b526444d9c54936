#include "editors/stations/layout/server/WebsocketFrameReader.h"

#include <QCryptographicHash>
#include <cstring>

namespace WebServer {

namespace {

// XORs size bytes of src with the key into dst; phase is the key byte that src[0] takes.
void UnmaskFrameBytes(char *dst, const char *src, qsizetype size, const unsigned char key[4], int phase)
{
    qsizetype i = 0;
    // Byte by byte up to the key's start, then eight bytes at a time.
    while (i < size && phase != 0) {
        dst[i] = char(src[i] ^ key[phase]);
        phase = (phase + 1) & 3;
        ++i;
    }
    unsigned char wide[8];
    for (int k = 0; k < 8; ++k)
        wide[k] = key[k & 3];
    uint64_t key64;
    std::memcpy(&key64, wide, 8);
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, src + i, 8);
        word ^= key64;
        std::memcpy(dst + i, &word, 8);
    }
    for (int k = 0; i < size; ++i, ++k)
        dst[i] = char(src[i] ^ key[k & 3]);
}

} // namespace

void WebsocketFrameReader::Stop(quint16 code, const char *reason)
{
    mStopped = true;
    mMessage.clear();
    mControl.clear();
    if (ProtocolError)
        ProtocolError(code, reason);
}

bool WebsocketFrameReader::HeaderComplete()
{
    // Called whenever the header has as many bytes as it is known to need; may ask for more.
    if (mHeaderLength == 2) {
        // What the first two bytes already rule out fails the connection before any payload is taken.
        const bool masked = mHeader[1] & 0x80;
        const int opcode = mHeader[0] & 0x0F;
        const bool fin = mHeader[0] & 0x80;
        const int lengthCode = mHeader[1] & 0x7F;
        if (!masked) {
            Stop(kProtocolError, "unmasked client frame");
            return false;
        }
        if (mHeader[0] & 0x70) {
            Stop(kProtocolError, "reserved bits set without an extension");
            return false;
        }
        if (opcode >= 8 && (!fin || lengthCode > 125)) {
            Stop(kProtocolError, "fragmented or long control frame");
            return false;
        }
        if (opcode == 0 && !mInMessage) {
            Stop(kProtocolError, "continuation with no message started");
            return false;
        }
        if ((opcode == 1 || opcode == 2) && mInMessage) {
            Stop(kProtocolError, "new message inside a fragmented one");
            return false;
        }
        const int extra = lengthCode == 126 ? 2 : lengthCode == 127 ? 8 : 0;
        mHeaderNeeded = 2 + extra + 4;
        return true;
    }
    if (mHeaderLength < mHeaderNeeded)
        return true;
    mFin = mHeader[0] & 0x80;
    mOpcode = mHeader[0] & 0x0F;
    const int lengthCode = mHeader[1] & 0x7F;
    int at = 2;
    uint64_t length = lengthCode;
    if (lengthCode == 126) {
        length = (uint64_t(mHeader[2]) << 8) | mHeader[3];
        at = 4;
    } else if (lengthCode == 127) {
        length = 0;
        for (int k = 0; k < 8; ++k)
            length = (length << 8) | mHeader[2 + k];
        at = 10;
        if (length >> 63) {
            Stop(kProtocolError, "frame length with its top bit set");
            return false;
        }
    }
    std::memcpy(mKey, mHeader + at, 4);
    const bool control = mOpcode >= 8;
    if (control && (!mFin || length > 125)) {
        Stop(kProtocolError, "fragmented or long control frame");
        return false;
    }
    if (!control && int64_t(length) + mMessage.size() > kMaximumMessage) {
        Stop(kTooBig, "message too big");
        return false;
    }
    mPayloadLength = int64_t(length);
    mPayloadReceived = 0;
    QByteArray &target = control ? mControl : mMessage;
    if (control)
        mControl.clear();
    // The payload's room grows as its bytes come (Feed), never to a length a header only announced.
    mPayloadStart = target.size();
    mInPayload = true;
    return true;
}

bool WebsocketFrameReader::Feed(const char *data, qsizetype size)
{
    qsizetype at = 0;
    while (!mStopped) {
        if (!mInPayload) {
            while (mHeaderLength < mHeaderNeeded && at < size)
                mHeader[mHeaderLength++] = static_cast<unsigned char>(data[at++]);
            if (mHeaderLength < mHeaderNeeded)
                return true;
            if (!HeaderComplete())
                return false;
            if (!mInPayload)
                continue; // the header needs its extended length and key yet
        }
        const qsizetype take = qsizetype(std::min<int64_t>(mPayloadLength - mPayloadReceived, size - at));
        if (take > 0) {
            QByteArray &target = mOpcode >= 8 ? mControl : mMessage;
            const qsizetype need = mPayloadStart + qsizetype(mPayloadReceived) + take;
            if (need > target.capacity()) {
                // Doubling keeps the copies few; left to itself, a resize would round a large block up
                // to the next power of two. Never past the frame's end, which the cap bounds.
                const qsizetype frameEnd = mPayloadStart + qsizetype(mPayloadLength);
                target.reserve(std::max(need, std::min(2 * target.capacity(), frameEnd)));
            }
            target.resize(need);
            UnmaskFrameBytes(target.data() + mPayloadStart + mPayloadReceived, data + at, take, mKey,
                             int(mPayloadReceived & 3));
            mPayloadReceived += take;
            at += take;
        }
        if (mPayloadReceived < mPayloadLength)
            return true;
        if (!FinishFrame())
            return false;
        if (at >= size)
            return !mStopped;
    }
    return false;
}

bool WebsocketFrameReader::FinishFrame()
{
    mInPayload = false;
    mHeaderLength = 0;
    mHeaderNeeded = 2;
    switch (mOpcode) {
    case 0x8: {
        quint16 code = 1005;
        if (mControl.size() == 1) {
            Stop(kProtocolError, "close frame with half a status code");
            return false;
        }
        if (mControl.size() >= 2) {
            code = quint16((uchar(mControl[0]) << 8) | uchar(mControl[1]));
            // Codes an endpoint may send: 1000-1003, 1007-1014, and those of applications.
            const bool allowed = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
                                 (code >= 3000 && code <= 4999);
            if (!allowed) {
                Stop(kProtocolError, "close frame with a status code no endpoint sends");
                return false;
            }
        }
        mStopped = true;
        mMessage.clear();
        if (CloseReceived)
            CloseReceived(code);
        return false;
    }
    case 0x9:
        if (PingReceived)
            PingReceived(mControl);
        return true;
    case 0xA:
        return true;
    case 0x0:
    case 0x1:
    case 0x2:
        mInMessage = !mFin;
        if (mFin) {
            const QByteArray message = std::exchange(mMessage, QByteArray());
            if (MessageReceived)
                MessageReceived(message);
        }
        return true;
    default:
        // Reserved opcodes: what was assembled goes; the connection stays.
        mMessage.clear();
        mInMessage = false;
        if (mOpcode >= 8) {
            Stop(kProtocolError, "reserved control opcode");
            return false;
        }
        if (UnknownOpcode)
            UnknownOpcode(mOpcode);
        return true;
    }
}

QByteArray WebsocketTextFrame(const QByteArray &message)
{
    const uint64_t n = uint64_t(message.size());
    QByteArray frame;
    frame.reserve(qsizetype(n) + 10);
    frame.append(char(0x81));
    if (n < 126) {
        frame.append(char(n));
    } else if (n <= 0xFFFF) {
        frame.append(char(126));
        frame.append(char(n >> 8));
        frame.append(char(n & 0xFF));
    } else {
        frame.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((n >> shift) & 0xFF));
    }
    frame.append(message);
    return frame;
}

QByteArray WebsocketAcceptValue(const QByteArray &key)
{
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

} // namespace WebServer
