// A client's WebSocket bytes, read by the layout editor's frame reader alone, against a plain
// reading of RFC 6455 written out here frame by frame over the whole input.
#include <QStringList>

#include "FuzzEntries.h"
#include "editors/stations/layout/server/WebsocketFrameReader.h"

namespace FuzzEntries {

namespace {

using WebServer::WebsocketFrameReader;

// What reaches the reader's owner, in order: "M" a message, "P" a ping, "C" a close with its code,
// "E" a protocol error with its code, "U" a reserved data opcode.
QList<QByteArray> ReadFrames(const QByteArray &stream, qsizetype first, qsizetype rest)
{
    QList<QByteArray> events;
    // The test's own note that a close or an error was reported; a call that finds it set has come
    // too late.
    bool stopped = false;
    bool afterStop = false;
    WebsocketFrameReader reader;
    reader.MessageReceived = [&](const QByteArray &m) {
        afterStop = afterStop || stopped;
        events << "M" + m;
    };
    reader.PingReceived = [&](const QByteArray &p) {
        afterStop = afterStop || stopped;
        events << "P" + p;
    };
    reader.CloseReceived = [&](quint16 code) {
        afterStop = afterStop || stopped;
        stopped = true;
        events << "C" + QByteArray::number(code);
    };
    // The reason text is dropped, as the expected events carry only the code.
    reader.ProtocolError = [&](quint16 code, const char *) {
        afterStop = afterStop || stopped;
        stopped = true;
        events << "E" + QByteArray::number(code);
    };
    reader.UnknownOpcode = [&](int opcode) {
        afterStop = afterStop || stopped;
        events << "U" + QByteArray::number(opcode);
    };
    qsizetype at = 0;
    // The first piece has its own size and later ones share another: 10 bytes with 4 and 3 go in
    // as 4, 3, 3. Both sizes must be at least 1, or the loop would not advance.
    for (qsizetype piece = first; at < stream.size() && !reader.Stopped(); piece = rest) {
        const qsizetype n = std::min(piece, stream.size() - at);
        const bool going = reader.Feed(stream.constData() + at, n);
        at += n;
        // Feed has to return true exactly while the reader has not stopped. The marks start with
        // "!", which no expected event does, so one of them makes the comparison fail.
        if (going == reader.Stopped())
            events << "!feed answered wrong";
        if (reader.PendingMessageBytes() > WebsocketFrameReader::kMaximumMessage)
            events << "!over the cap";
    }
    if (afterStop)
        events << "!a call after the reader stopped";
    return events;
}

// The same stream as the standard reads it, all at once.
QList<QByteArray> ExpectedFrames(const QByteArray &stream)
{
    QList<QByteArray> events;
    const auto byte = [&stream](qsizetype i) { return uchar(stream[i]); };
    qsizetype at = 0;
    bool inMessage = false;
    QByteArray message;
    // An incomplete frame at the end is no error: the events so far are returned, here and at the
    // later length checks.
    while (at + 2 <= stream.size()) {
        const bool fin = byte(at) & 0x80;
        const int opcode = byte(at) & 0x0F;
        const bool masked = byte(at + 1) & 0x80;
        const int code = byte(at + 1) & 0x7F;
        const bool control = opcode >= 8;
        // These faults show in the first two bytes, so they are reported even if the rest of the
        // frame never came. Control frames may come inside a fragmented message, but a new text or
        // binary frame may not.
        if (!masked || (byte(at) & 0x70) || (control && (!fin || code > 125)) || (opcode == 0 && !inMessage) ||
            ((opcode == 1 || opcode == 2) && inMessage)) {
            events << "E1002";
            return events;
        }
        const qsizetype extra = code == 126 ? 2 : code == 127 ? 8 : 0;
        // The length is judged only once the masking key is in too, so a header cut short before
        // that gives no event.
        if (at + 2 + extra + 4 > stream.size())
            return events;
        uint64_t length = uint64_t(code);
        if (extra) {
            length = 0;
            for (qsizetype k = 0; k < extra; ++k)
                length = (length << 8) | byte(at + 2 + k);
        }
        // The standard wants the top bit clear. Ruling it out here also keeps the sum below from
        // wrapping round.
        if (length >> 63) {
            events << "E1002";
            return events;
        }
        // The cap holds for the whole message, fragments so far included, and is judged from the
        // announced length before the payload is there. Exactly the cap is still accepted.
        if (!control && length + uint64_t(message.size()) > uint64_t(WebsocketFrameReader::kMaximumMessage)) {
            events << "E1009";
            return events;
        }
        const qsizetype keyAt = at + 2 + extra;
        const qsizetype payloadAt = keyAt + 4;
        if (uint64_t(stream.size() - payloadAt) < length)
            return events;
        QByteArray payload(qsizetype(length), Qt::Uninitialized);
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(byte(payloadAt + i) ^ byte(keyAt + i % 4));
        at = payloadAt + qsizetype(length);
        switch (opcode) {
        case 8: {
            if (payload.size() == 1) {
                events << "E1002";
                return events;
            }
            // An empty close is reported as 1005, the standard's code for no status given. It may
            // not be sent itself, so the ranges below leave it out.
            int status = 1005;
            if (payload.size() >= 2) {
                // High byte first: 0x03 0xE8 gives 1000.
                status = (uchar(payload[0]) << 8) | uchar(payload[1]);
                if (!((status >= 1000 && status <= 1003) || (status >= 1007 && status <= 1014) ||
                      (status >= 3000 && status <= 4999))) {
                    events << "E1002";
                    return events;
                }
            }
            events << "C" + QByteArray::number(status);
            return events;
        }
        case 9:
            events << "P" + payload;
            break;
        case 10:
            break;
        case 0:
        case 1:
        case 2:
            // Pings and pongs leave the collected part alone: "frag", a ping and "ment" give the
            // ping first and then one message "fragment".
            message += payload;
            inMessage = !fin;
            if (fin)
                events << "M" + std::exchange(message, QByteArray());
            break;
        default:
            // Opcodes 11 to 15 end the reading with an error. For 3 to 7 the frame is skipped, a
            // half-collected message is dropped and reading goes on.
            if (control) {
                events << "E1002";
                return events;
            }
            message.clear();
            inMessage = false;
            events << "U" + QByteArray::number(opcode);
            break;
        }
    }
    return events;
}

} // namespace

// The first two bytes choose how the stream is cut; the rest is what the client sent after its upgrade.
bool WebsocketFrames(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    const uint8_t first = reader.Take<uint8_t>();
    const uint8_t rest = reader.Take<uint8_t>();
    const QByteArray stream = reader.Rest();
    const QList<QByteArray> expected = ExpectedFrames(stream);
    // The events may not depend on the cuts: whole, byte by byte, and two cuts from the input.
    // With 3 and 7 these are 4 then 8 bytes, and 3 then 4; the added 1 keeps each piece from being
    // empty.
    return ReadFrames(stream, std::max<qsizetype>(1, stream.size()), 1) == expected &&
           ReadFrames(stream, 1, 1) == expected && ReadFrames(stream, 1 + first, 1 + rest) == expected &&
           ReadFrames(stream, 1 + rest % 5, 1 + first % 13) == expected;
}

QList<QByteArray> WebsocketFramesSeeds()
{
    // Builds a masked client frame; the caller gives the whole first byte, so 0x01 is a text frame
    // that is not final. Payloads must stay below 65536 bytes, as only the two-byte length is
    // written.
    const auto frame = [](int first, const QByteArray &payload) {
        QByteArray bytes(1, char(first));
        if (payload.size() < 126) {
            bytes += char(0x80 | payload.size());
        } else {
            // 0xFE is the mask bit with 126; a payload of 300 bytes then has the length bytes 0x01
            // 0x2C.
            bytes += char(0xFE);
            bytes += char(payload.size() >> 8);
            bytes += char(payload.size() & 0xFF);
        }
        const char key[4] = {0x12, 0x34, 0x56, 0x78};
        bytes.append(key, 4);
        for (qsizetype i = 0; i < payload.size(); ++i)
            bytes += char(payload[i] ^ key[i % 4]);
        return bytes;
    };
    const QByteArray cut("\x03\x07", 2);
    // The last seed breaks off before the masking key of its second frame, so only the message "a"
    // is expected from it.
    return {
        cut + frame(0x81, "{\"command\":\"touched\"}"),
        cut + frame(0x01, "frag") + frame(0x89, "ping") + frame(0x80, "ment") + frame(0x82, QByteArray(300, 'b')),
        cut + frame(0x81, "last") + frame(0x88, QByteArray("\x03\xE8", 2)),
        cut + frame(0x83, "x") + frame(0x8A, "") + frame(0x81, ""),
        QByteArray("\x00\x00", 2) + frame(0x81, "a") + QByteArray("\x81\xFF\x00\x00\x00\x00\x04\x00\x00\x01", 10),
    };
}

} // namespace FuzzEntries
