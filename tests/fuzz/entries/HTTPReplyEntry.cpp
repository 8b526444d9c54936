// A device's HTTP reply, read by the reply reader alone: no socket, so every way of cutting the
// bytes can be tried on the one input.
#include <cstring>

#include "FuzzEntries.h"
#include "device/HTTPReplyReader.h"

namespace FuzzEntries {

namespace {

struct HTTPReplyOutcome {
    HTTPReplyReader::Stage stage;
    qint64 status;
    QByteArray version;
    QByteArray headers;
    HTTPReplyReader::Framing framing;
    QByteArray body;
    HTTPReplyReader::Refusal refusal;
    qsizetype taken;
    bool operator==(const HTTPReplyOutcome &) const = default;
};

// Feeds the wire in pieces of the given sizes (repeated; 0 or none: all at once), body bytes into place
// where the reader offers room when inPlace, as the socket does.
HTTPReplyOutcome ReadHTTPReply(const QByteArray &wire, const QList<qsizetype> &pieces, bool inPlace, qint64 maxBody,
                               bool closes)
{
    HTTPReplyReader reader(maxBody);
    qsizetype at = 0;
    for (qsizetype index = 0; at < wire.size(); ++index) {
        const qsizetype piece = pieces.isEmpty() ? 0 : pieces[index % pieces.size()];
        const qsizetype end = piece <= 0 ? wire.size() : qMin(wire.size(), at + piece);
        while (at < end) {
            const HTTPReplyReader::Stage stage = reader.CurrentStage();
            if (stage == HTTPReplyReader::Stage::Done || stage == HTTPReplyReader::Stage::Refused)
                break;
            if (stage == HTTPReplyReader::Stage::HeadRead) {
                reader.BeginBody(true);
                continue;
            }
            const qint64 room = inPlace ? reader.OpenBodyRoom(end - at) : 0;
            if (room > 0) {
                std::memcpy(reader.BodyEnd(), wire.constData() + at, size_t(room));
                reader.BodyWritten(room);
                at += qsizetype(room);
                continue;
            }
            const qsizetype taken = reader.Feed(QByteArrayView(wire).sliced(at, end - at));
            if (taken < 0 || taken > end - at)
                return {HTTPReplyReader::Stage::Head, -1, {}, {}, {}, {}, {}, -1};
            at += taken;
            if (taken == 0 && reader.CurrentStage() == stage)
                break;
        }
        if (at < end)
            break;
    }
    if (reader.CurrentStage() == HTTPReplyReader::Stage::HeadRead)
        reader.BeginBody(false);
    if (closes)
        reader.EndOfInput();
    HTTPReplyOutcome outcome{reader.CurrentStage(),    reader.Status(),      reader.Version(),
                             reader.Headers().Source(), reader.BodyFraming(), reader.TakeBody(),
                             reader.RefusalKind(),      at};
    // Of a refused reply only where and why it was refused counts.
    if (outcome.stage == HTTPReplyReader::Stage::Refused) {
        outcome.body.clear();
        outcome.taken = 0;
    }
    return outcome;
}

} // namespace

// The first byte picks the body limit and whether the connection ends after the reply; the next two
// how it is cut. The rest is the reply.
bool HTTPReply(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    const uint8_t choice = reader.Take<uint8_t>();
    const uint8_t first = reader.Take<uint8_t>();
    const uint8_t second = reader.Take<uint8_t>();
    const QByteArray wire = reader.Rest();
    const qint64 maxBody = qint64(16) << (choice & 15);
    const bool closes = choice & 0x10;

    const HTTPReplyOutcome whole = ReadHTTPReply(wire, {}, false, maxBody, closes);
    if (whole.taken < 0 || whole.taken > wire.size() || whole.body.size() > maxBody)
        return false;
    // A status that reached its owner is a final one.
    if (whole.stage != HTTPReplyReader::Stage::Head && whole.stage != HTTPReplyReader::Stage::Refused
        && (whole.status < 100 || whole.status > 999 || (whole.status < 200 && whole.status != 101)))
        return false;
    // However the bytes come, the reply reads the same.
    return ReadHTTPReply(wire, {1}, false, maxBody, closes) == whole
        && ReadHTTPReply(wire, {1}, true, maxBody, closes) == whole
        && ReadHTTPReply(wire, {1 + first, 1 + second}, true, maxBody, closes) == whole
        && ReadHTTPReply(wire, {1 + second % 7, 1 + first % 3}, false, maxBody, closes) == whole;
}

QList<QByteArray> HTTPReplySeeds()
{
    const QByteArray cut("\x0f\x05\x11", 3);
    const QByteArray closing("\x1f\x02\x03", 3);
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    return {
        cut + "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        cut + chunked + "1a;x=y\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
        cut + chunked + "3\r\nabcXY\r\n",
        cut + chunked + "7fffffffffffffff\r\nab",
        closing + "HTTP/1.0 200 OK\r\n\r\nabc",
        closing + "HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\n\r\nhello",
        cut + "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n",
        cut + "HTTP/1.1 200 OK\r\nContent-Length: 3\r\ncontent-length: 3, 3\r\n\r\nabcdef",
        cut + "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc",
        QByteArray("\x02\x01\x01", 3) + chunked + "6\r\n012345\r\n5\r\n6789a\r\n0\r\n\r\n",
        cut + "GARBAGE REPLY\r\n\r\n",
        cut + "HTTP/1.1 200 OK\nA:1\nB :  two words \r\r\n\nxy",
    };
}

} // namespace FuzzEntries
