#include "device/HTTPReplyReader.h"

#include <QList>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "base/Numbers.h"
#include "base/SocketIO.h"

namespace {

// A stated body this large asks for large pages.
constexpr qint64 kReplyLargeBody = 4 * 1024 * 1024;
constexpr char kStatusLineStart[] = "HTTP/";
constexpr qsizetype kStatusLineStartSize = sizeof(kStatusLineStart) - 1;

// The size of a chunk from its size line (CR LF included), or nullopt when the line is no size. More
// than 15 significant digits is no size either: no body comes near 2^60 bytes, and the sum must not wrap.
std::optional<qint64> ChunkSizeOfLine(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    qint64 size = 0;
    qsizetype digits = 0;
    qsizetype significant = 0;
    for (; digits < end; ++digits) {
        const int value = platform::HexDigit(line[digits]);
        if (value < 0)
            break;
        if (size > 0 || value > 0)
            ++significant;
        if (significant > 15)
            return std::nullopt;
        size = size * 16 + value;
    }
    if (digits == 0)
        return std::nullopt;
    // A chunk extension (";name=value") may follow, after optional blanks.
    if (digits < end && line[digits] != ';' && line[digits] != ' ' && line[digits] != '\t')
        return std::nullopt;
    return size;
}

// A length written as digits alone, as nearly every reply writes it; none for any other form.
std::optional<qint64> PlainLength(const QByteArray &value)
{
    constexpr qsizetype kMostDigits = 18;
    if (value.isEmpty() || value.size() > kMostDigits)
        return std::nullopt;
    qint64 length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

qint64 HTTPReplyReader::StatusOfLine(QByteArrayView line)
{
    // The plain form every reply and every listed entry has, "HTTP/1.1 200 OK", read in place; any
    // other is read field by field below.
    if (line.startsWith(kStatusLineStart)) {
        const qsizetype blank = line.indexOf(' ');
        const auto digit = [&](qsizetype at) { return at < line.size() && line[at] >= '0' && line[at] <= '9'; };
        if (blank > 0 && digit(blank + 1) && digit(blank + 2) && digit(blank + 3)
            && (blank + 4 == line.size() || line[blank + 4] == ' ')) {
            const qint64 code = (line[blank + 1] - '0') * 100 + (line[blank + 2] - '0') * 10 + (line[blank + 3] - '0');
            return code >= 100 ? code : 0;
        }
    }
    const QList<QByteArray> fields = line.toByteArray().trimmed().split(' ');
    bool ok = false;
    const qint64 code = fields.value(1).toLongLong(&ok);
    return fields.value(0).startsWith("HTTP/") && ok && code >= 100 && code <= 999 ? code : 0;
}

qsizetype HTTPReplyReader::Feed(QByteArrayView data)
{
    if (mStage == Stage::Head)
        return FeedHead(data);
    qsizetype taken = 0;
    while (mStage == Stage::Body && taken < data.size()) {
        const QByteArrayView rest = data.sliced(taken);
        const qsizetype got = mFraming == Framing::Chunked ? FeedChunked(rest) : CopyIntoBody(rest);
        if (got == 0)
            break;
        taken += got;
    }
    return taken;
}

qsizetype HTTPReplyReader::FeedHead(QByteArrayView data)
{
    qsizetype taken = 0;
    while (mStage == Stage::Head && taken < data.size()) {
        const QByteArrayView rest = data.sliced(taken);
        const qsizetype newline = rest.indexOf('\n');
        const qsizetype piece = newline < 0 ? rest.size() : newline + 1;
        // A status line shows by its first bytes whether it is one, so no reply waits for a line end.
        if (!mHaveStatusLine) {
            for (qsizetype at = mLine.size(); at < kStatusLineStartSize && at - mLine.size() < piece; ++at) {
                if (rest[at - mLine.size()] != kStatusLineStart[at]) {
                    Refuse(Refusal::Malformed, "no HTTP status line");
                    return taken;
                }
            }
        }
        mHeadSize += piece;
        if (mHeadSize > kMaxHeaderBlock) {
            Refuse(Refusal::Malformed, "header block too long");
            return taken;
        }
        taken += piece;
        if (newline < 0) {
            mLine.append(rest.first(piece));
        } else if (mLine.isEmpty()) {
            // A line that came whole is read where it lies.
            AcceptHeadLine(rest.first(piece));
        } else {
            mLine.append(rest.first(piece));
            AcceptHeadLine(std::exchange(mLine, QByteArray()));
        }
    }
    return taken;
}

void HTTPReplyReader::AcceptHeadLine(QByteArrayView line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (!mHaveStatusLine) {
        mStatus = StatusOfLine(line);
        if (mStatus == 0) {
            Refuse(Refusal::Malformed, "no HTTP status line");
            return;
        }
        const qsizetype blank = line.indexOf(' ');
        mVersion = blank < 0 ? QByteArray() : line.first(blank).toByteArray();
        mHaveStatusLine = true;
        return;
    }
    if (!line.isEmpty()) {
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0)
            mHeaders.AppendHeader(line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray());
        return;
    }
    if (mStatus >= 100 && mStatus <= 199 && mStatus != 101) {
        // An interim reply (100 Continue, 102 Processing): the final one follows on the same connection.
        mHaveStatusLine = false;
        mStatus = 0;
        mVersion.clear();
        mHeaders = InternetHeaders();
        return;
    }
    mStage = Stage::HeadRead;
}

void HTTPReplyReader::BeginBody(bool bytesWaiting)
{
    if (mStage != Stage::HeadRead)
        return;
    mStage = Stage::Body;
    if (mHeaders.Value("Transfer-Encoding").trimmed().compare("chunked", Qt::CaseInsensitive) == 0) {
        mFraming = Framing::Chunked;
        mChunkPart = ChunkPart::SizeLine;
        return;
    }
    // Every length the reply states, however written, must be the same one.
    std::optional<qint64> length;
    for (const QByteArray &value : mHeaders.Values("Content-Length")) {
        if (const std::optional<qint64> plain = PlainLength(value)) {
            if (length && *length != *plain) {
                Refuse(Refusal::Malformed, "Content-Length is no single length");
                return;
            }
            length = plain;
            continue;
        }
        const QList<QByteArray> items = value.trimmed().isEmpty() ? QList<QByteArray>{"0"} : value.split(',');
        for (const QByteArray &item : items) {
            bool ok = false;
            // A fraction is cut off.
            const qint64 stated = item.trimmed().split('.').value(0).toLongLong(&ok);
            if (!ok || stated < 0 || (length && *length != stated)) {
                Refuse(Refusal::Malformed, "Content-Length is no single length");
                return;
            }
            length = stated;
        }
    }
    if (length) {
        mExpectedLength = *length;
        mFraming = *length == 0 ? Framing::Empty : Framing::Length;
        if (mFraming == Framing::Empty)
            mStage = Stage::Done;
        else
            GrowBody(*length);
        return;
    }
    bool closes = mVersion == "HTTP/1.0";
    for (const QByteArray &option : mHeaders.Value("Connection").split(','))
        closes = closes || option.trimmed().compare("close", Qt::CaseInsensitive) == 0;
    // Without a length the server's close ends the body. A device's reply with neither length nor
    // body bytes has none, as do 204 and 304 replies.
    if (mStatus == 204 || mStatus == 304 || (!closes && !bytesWaiting)) {
        mFraming = Framing::Empty;
        mStage = Stage::Done;
    } else {
        mFraming = Framing::UntilClose;
    }
}

bool HTTPReplyReader::EndOfInput()
{
    if (mStage == Stage::Body && mFraming == Framing::UntilClose)
        mStage = Stage::Done;
    return mStage == Stage::Done;
}

// The chunked transfer coding, decoded as its bytes arrive.
qsizetype HTTPReplyReader::FeedChunked(QByteArrayView data)
{
    qsizetype taken = 0;
    while (mStage == Stage::Body && taken < data.size()) {
        const QByteArrayView rest = data.sliced(taken);
        switch (mChunkPart) {
        case ChunkPart::SizeLine: {
            const qsizetype newline = rest.indexOf('\n');
            const qsizetype piece = newline < 0 ? rest.size() : newline + 1;
            if (mLine.size() + (newline < 0 ? piece : newline) > kMaxChunkSizeLine) {
                Refuse(Refusal::Malformed, "chunk size line too long");
                return taken;
            }
            mLine.append(rest.first(piece));
            taken += piece;
            if (newline < 0)
                return taken;
            const std::optional<qint64> size = ChunkSizeOfLine(std::exchange(mLine, QByteArray()));
            if (!size) {
                Refuse(Refusal::Malformed, "no chunk size");
                return taken;
            }
            if (*size == 0) {
                mStage = Stage::Done; // the last chunk; trailers are not looked at
                return taken;
            }
            if (!GrowBody(mBodySize + *size))
                return taken;
            mChunkLeft = *size;
            mChunkPart = ChunkPart::Data;
            break;
        }
        case ChunkPart::Data:
            taken += CopyIntoBody(rest);
            break;
        case ChunkPart::DataEnd:
            if (rest[0] != (mChunkEndSeen == 0 ? '\r' : '\n')) {
                Refuse(Refusal::Malformed, "chunk data not followed by CR LF");
                return taken;
            }
            ++taken;
            if (++mChunkEndSeen == 2) {
                mChunkEndSeen = 0;
                mChunkPart = ChunkPart::SizeLine;
            }
            break;
        }
    }
    return taken;
}

qsizetype HTTPReplyReader::CopyIntoBody(QByteArrayView data)
{
    const qint64 room = OpenBodyRoom(data.size());
    if (room <= 0)
        return 0;
    std::memcpy(BodyEnd(), data.data(), size_t(room));
    BodyWritten(room);
    return qsizetype(room);
}

qint64 HTTPReplyReader::OpenBodyRoom(qint64 max)
{
    if (mStage != Stage::Body || max <= 0)
        return 0;
    switch (mFraming) {
    case Framing::Empty:
        return 0;
    case Framing::Length:
        // Bytes beyond the stated length are not part of this reply.
        return qMin(max, mExpectedLength - mBodySize);
    case Framing::Chunked:
        return mChunkPart == ChunkPart::Data ? qMin(max, mChunkLeft) : 0;
    case Framing::UntilClose:
        // Only the server's close ends it, so every byte offered belongs to it.
        if (max > mMaxBodyBytes - mBodySize) {
            RefuseOverLimit();
            return 0;
        }
        return GrowBody(mBodySize + max) ? max : 0;
    }
    return 0;
}

void HTTPReplyReader::BodyWritten(qint64 count)
{
    if (mStage != Stage::Body || count <= 0)
        return;
    mBodySize += count;
    if (mBody.warmer)
        mBody.warmer->Filled(mBodySize);
    if (mFraming == Framing::Length && mBodySize >= mExpectedLength) {
        mStage = Stage::Done;
    } else if (mFraming == Framing::Chunked) {
        mChunkLeft -= count;
        if (mChunkLeft <= 0)
            mChunkPart = ChunkPart::DataEnd;
    }
}

// Makes room for a body of size bytes; false (the reply refused) beyond the limit.
bool HTTPReplyReader::GrowBody(qint64 size)
{
    if (size > mMaxBodyBytes) {
        RefuseOverLimit();
        return false;
    }
    if (size <= mBody.bytes.size())
        return true;
    // A stated length is allocated once; a body of unknown length doubles its room as it grows.
    const qint64 room =
        mFraming == Framing::Length ? size : qMin(mMaxBodyBytes, qMax(size, 2 * qint64(mBody.bytes.size())));
    try {
        mBody.bytes.resize(qsizetype(room));
    } catch (const std::bad_alloc &) {
        Refuse(Refusal::TooLarge, "no memory for the body");
        return false;
    }
    // Only a body allocated once: a growing one is moved by the system as a whole, which large pages
    // prevent, and its pages would be readied again at each move.
    if (mFraming == Framing::Length && room >= kReplyLargeBody) {
        platform::SocketIO::PreferLargePages(mBody.bytes.data(), room);
        mBody.warmer = std::make_unique<platform::SocketIO::PageWarmer>(mBody.bytes.data(), room);
    }
    return true;
}

QByteArray HTTPReplyReader::TakeBody()
{
    mBody.warmer.reset();
    mBody.bytes.truncate(qsizetype(mBodySize));
    mBodySize = 0;
    return std::exchange(mBody.bytes, QByteArray());
}

void HTTPReplyReader::RefuseOverLimit()
{
    Refuse(Refusal::TooLarge, "body over the limit of " + QByteArray::number(mMaxBodyBytes) + " bytes");
}

void HTTPReplyReader::Refuse(Refusal kind, const QByteArray &why)
{
    mStage = Stage::Refused;
    mRefusal = kind;
    mRefusalText = why;
    mLine.clear();
    mBody.warmer.reset();
}
