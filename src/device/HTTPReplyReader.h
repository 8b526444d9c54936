#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <memory>

#include "base/SocketIO.h"
#include "device/InternetHeaders.h"

// Reads one HTTP/1.1 reply from its bytes as they arrive, however they are cut: the status line, the
// header lines, then the body by its stated length, in chunks, or up to the end of the connection.
// Interim replies (1xx but 101) are passed over. It holds no connection: its owner feeds it the bytes,
// says when the connection ended, and may write body bytes straight into place.
class HTTPReplyReader {
public:
    enum class Stage {
        Head,     // reading the status line and header lines
        HeadRead, // the final reply's head is in; the owner looks at it, then calls BeginBody
        Body,
        Done,     // the reply is whole
        Refused,  // the bytes are no reply, or announce a body over the limit
    };
    // How the end of the body is known.
    enum class Framing { Empty, Length, Chunked, UntilClose };
    enum class Refusal { None, Malformed, TooLarge };

    // The whole head, interim replies included, may take this many bytes.
    static constexpr qsizetype kMaxHeaderBlock = 64 * 1024;
    // A chunk size line (extensions included, its line end not) may take this many bytes.
    static constexpr qsizetype kMaxChunkSizeLine = 1024;
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(512) * 1024 * 1024;

    explicit HTTPReplyReader(qint64 maxBodyBytes = kDefaultMaxBodyBytes) : mMaxBodyBytes(maxBodyBytes) {}

    // Takes bytes from the front of data and answers how many it took: all of them, except that it
    // stops once the final head is in (so its owner can decide about the body) and at the end of the
    // reply (what follows is no part of it). Takes nothing in any stage but Head and Body.
    qsizetype Feed(QByteArrayView data);
    // In HeadRead: decides from the head how the body ends. bytesWaiting says whether more bytes
    // have arrived after the head: a device's reply with neither a length nor body bytes has no body.
    void BeginBody(bool bytesWaiting);
    // The connection ended. A body that ends by closing is then whole; answers whether the reply is.
    bool EndOfInput();

    // Writing body bytes straight into place, without a copy: opens room for up to max bytes at
    // BodyEnd() and answers its size, fewer where the framing ends sooner; 0 where the body takes no
    // bytes that way now (a chunk's size line, say: Feed reads those). BodyWritten counts what was put there.
    qint64 OpenBodyRoom(qint64 max);
    char *BodyEnd() { return mBody.bytes.data() + mBodySize; }
    void BodyWritten(qint64 count);

    Stage CurrentStage() const { return mStage; }
    // The status of the final reply; 0 until its status line is in.
    qint64 Status() const { return mStatus; }
    // "HTTP/1.1", as the status line gives it.
    QByteArray Version() const { return mVersion; }
    const InternetHeaders &Headers() const { return mHeaders; }
    Framing BodyFraming() const { return mFraming; }
    qint64 BodySize() const { return mBodySize; }
    // The body read so far, in place: valid until the next bytes are fed or written.
    QByteArrayView BodySoFar() const { return QByteArrayView(mBody.bytes.constData(), mBodySize); }
    // The body read so far; the reader keeps none of it.
    QByteArray TakeBody();
    Refusal RefusalKind() const { return mRefusal; }
    // Why the reply was refused, for the log.
    QByteArray RefusalText() const { return mRefusalText; }

    // "HTTP/1.1 423 Locked" gives 423; anything else 0.
    static qint64 StatusOfLine(QByteArrayView line);

private:
    enum class ChunkPart { SizeLine, Data, DataEnd };

    qsizetype FeedHead(QByteArrayView data);
    void AcceptHeadLine(QByteArrayView line);
    qsizetype FeedChunked(QByteArrayView data);
    qsizetype CopyIntoBody(QByteArrayView data);
    bool GrowBody(qint64 size);
    void RefuseOverLimit();
    void Refuse(Refusal kind, const QByteArray &why);

    qint64 mMaxBodyBytes;
    Stage mStage = Stage::Head;
    Refusal mRefusal = Refusal::None;
    QByteArray mRefusalText;

    // The line being read: of the head, or a chunk's size.
    QByteArray mLine;
    qsizetype mHeadSize = 0; // bytes of the head taken so far
    bool mHaveStatusLine = false;
    qint64 mStatus = 0;
    QByteArray mVersion;
    InternetHeaders mHeaders;

    Framing mFraming = Framing::Empty;
    ChunkPart mChunkPart = ChunkPart::SizeLine;
    qint64 mExpectedLength = 0; // Framing::Length
    qint64 mChunkLeft = 0;      // unread bytes of the current chunk
    int mChunkEndSeen = 0;      // bytes of the CR LF after a chunk's data
    // The body, read straight into place, and the thread readying a large one's pages, which stops
    // before the bytes are handed on or freed.
    struct BodyBuffer {
        QByteArray bytes;
        std::unique_ptr<platform::SocketIO::PageWarmer> warmer;
        BodyBuffer() = default;
        BodyBuffer(BodyBuffer &&) noexcept = default;
        BodyBuffer &operator=(BodyBuffer &&other) noexcept
        {
            warmer.reset();
            bytes = std::move(other.bytes);
            warmer = std::move(other.warmer);
            return *this;
        }
    };
    BodyBuffer mBody;
    qint64 mBodySize = 0; // bytes of mBody filled
};
