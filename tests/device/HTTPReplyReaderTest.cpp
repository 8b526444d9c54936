#include <cstring>
#include <gtest/gtest.h>

#include "device/HTTPReplyReader.h"

namespace {

using Stage = HTTPReplyReader::Stage;
using Framing = HTTPReplyReader::Framing;
using Refusal = HTTPReplyReader::Refusal;

// What a reader made of a reply, compared whole between ways of feeding it. Of a refused reply only
// where and why it was refused counts: the bytes taken and the body so far are no part of any outcome.
struct ReplyOutcome {
    Stage stage = Stage::Head;
    qint64 status = 0;
    QByteArray headers;
    Framing framing = Framing::Empty;
    QByteArray body;
    Refusal refusal = Refusal::None;
    qsizetype taken = 0; // bytes of the wire the reader took

    bool operator==(const ReplyOutcome &) const = default;
};

void PrintTo(const ReplyOutcome &o, std::ostream *os)
{
    *os << "stage " << int(o.stage) << ", status " << o.status << ", framing " << int(o.framing) << ", refusal "
        << int(o.refusal) << ", taken " << o.taken << ", body \"" << o.body.left(80).toStdString() << "\", headers \""
        << o.headers.left(80).toStdString() << "\"";
}

// Feeds the wire in pieces that end at the given offsets (and at its end). At the head's end the body
// begins, with bytes waiting when any of the wire is left. inPlace: body bytes are written straight
// into the room the reader offers, as the socket does. closes: the connection ends after the last byte.
ReplyOutcome ReadReply(const QByteArray &wire, QList<qsizetype> pieceEnds, bool inPlace, qint64 maxBody,
                       bool closes)
{
    HTTPReplyReader reader(maxBody);
    pieceEnds.append(wire.size());
    qsizetype at = 0;
    for (const qsizetype end : pieceEnds) {
        while (at < end) {
            const Stage stage = reader.CurrentStage();
            if (stage == Stage::Done || stage == Stage::Refused)
                break;
            if (stage == Stage::HeadRead) {
                reader.BeginBody(true);
                continue;
            }
            const qint64 room = inPlace ? reader.OpenBodyRoom(end - at) : 0;
            if (room > 0) {
                memcpy(reader.BodyEnd(), wire.constData() + at, size_t(room));
                reader.BodyWritten(room);
                at += qsizetype(room);
                continue;
            }
            const qsizetype taken = reader.Feed(QByteArrayView(wire).sliced(at, end - at));
            at += taken;
            if (taken == 0 && reader.CurrentStage() == stage)
                break;
        }
    }
    // A head that ends with the wire has nothing waiting after it.
    if (reader.CurrentStage() == Stage::HeadRead)
        reader.BeginBody(false);
    if (closes)
        reader.EndOfInput();
    ReplyOutcome outcome{reader.CurrentStage(), reader.Status(),      reader.Headers().Source(), reader.BodyFraming(),
                         reader.TakeBody(),     reader.RefusalKind(), at};
    if (outcome.stage == Stage::Refused) {
        outcome.body.clear();
        outcome.taken = 0;
    }
    return outcome;
}

QList<qsizetype> EveryByte(const QByteArray &wire)
{
    QList<qsizetype> ends;
    for (qsizetype end = 1; end < wire.size(); ++end)
        ends.append(end);
    return ends;
}

// Pieces of one to five bytes.
QList<qsizetype> SmallPieces(const QByteArray &wire)
{
    QList<qsizetype> ends;
    for (qsizetype end = 1; end < wire.size(); end += 1 + end % 5)
        ends.append(end);
    return ends;
}

const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct ReaderCase {
    const char *name;
    QByteArray wire;
    bool closes;
    ReplyOutcome expected;
    qint64 maxBody = HTTPReplyReader::kDefaultMaxBodyBytes;
};

void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

// A head whose status line and header lines take exactly size bytes, blank line included.
QByteArray HeadOfSize(qsizetype size)
{
    QByteArray head = "HTTP/1.1 204 No Content\r\n";
    const QByteArray line = "X-Pad: ";
    head += line + QByteArray(size - head.size() - line.size() - 4, 'p') + "\r\n\r\n";
    return head;
}

ReplyOutcome Outcome(Stage stage, qint64 status, const QByteArray &headers, Framing framing, const QByteArray &body,
                     qsizetype taken)
{
    return {stage, status, headers, framing, body, Refusal::None, taken};
}

ReplyOutcome Refused(Refusal refusal, qint64 status, const QByteArray &headers)
{
    return {Stage::Refused, status, headers, Framing::Empty, {}, refusal, 0};
}

// Refusals during a body keep the framing they were refused in.
ReplyOutcome RefusedIn(Framing framing, Refusal refusal, const QByteArray &headers)
{
    return {Stage::Refused, 200, headers, framing, {}, refusal, 0};
}

const QList<ReaderCase> &ReaderCases()
{
    static const QList<ReaderCase> cases{
        {"StatedLength", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false,
         Outcome(Stage::Done, 200, "Content-Length: 5", Framing::Length, "hello", 43)},
        {"BytesPastTheLengthAreLeft", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdefHTTP", false,
         Outcome(Stage::Done, 200, "Content-Length: 3", Framing::Length, "abc", 41)},
        {"SameLengthTwiceInAnyCase", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\ncontent-length: 3, 3.0\r\n\r\nabc", false,
         Outcome(Stage::Done, 200, "Content-Length: 3\r\ncontent-length: 3, 3.0", Framing::Length, "abc", 65)},
        {"EmptyLengthIsNoBody", "HTTP/1.1 201 Created\r\nContent-Length:\r\n\r\n", false,
         Outcome(Stage::Done, 201, "Content-Length: ", Framing::Empty, "", 41)},
        {"TwoDifferentLengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcde", false,
         Refused(Refusal::Malformed, 200, "Content-Length: 3\r\nContent-Length: 5")},
        {"TwoLengthsInOneLine", "HTTP/1.1 200 OK\r\nContent-Length: 5, 3\r\n\r\nabcde", false,
         Refused(Refusal::Malformed, 200, "Content-Length: 5, 3")},
        {"NegativeLength", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc", false,
         Refused(Refusal::Malformed, 200, "Content-Length: -5")},
        {"LengthAtTheLimit", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", false,
         Outcome(Stage::Done, 200, "Content-Length: 10", Framing::Length, "0123456789", 49), 10},
        {"LengthOverTheLimit", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789a", false,
         {Stage::Refused, 200, "Content-Length: 11", Framing::Length, {}, Refusal::TooLarge, 0}, 10},
        {"ClosedMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", true,
         Outcome(Stage::Body, 200, "Content-Length: 100", Framing::Length, "0123456789", 50)},
        {"ClosedInsideTheHead", "HTTP/1.1 200 OK\r\nContent-Le", true,
         Outcome(Stage::Head, 200, "", Framing::Empty, "", 27)},

        {"ChunksWithAnExtension", kChunkedHead + "1a;x=y\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n", false,
         Outcome(Stage::Done, 200, "Transfer-Encoding: chunked", Framing::Chunked, "abcdefghijklmnopqrstuvwxyz",
                 kChunkedHead.size() + 39)},
        {"ChunkedWinsOverALength",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding:  Chunked \r\n\r\n2\r\nab\r\n0\r\n", false,
         Outcome(Stage::Done, 200, "Content-Length: 1\r\nTransfer-Encoding: Chunked", Framing::Chunked, "ab", 78)},
        {"NoChunksTrailersUnread", kChunkedHead + "0\r\n\r\n", false,
         Outcome(Stage::Done, 200, "Transfer-Encoding: chunked", Framing::Chunked, "", kChunkedHead.size() + 3)},
        {"ChunkSizeWithLeadingZeros", kChunkedHead + "00000000000000000003\r\nabc\r\n0\r\n\r\n", false,
         Outcome(Stage::Done, 200, "Transfer-Encoding: chunked", Framing::Chunked, "abc", kChunkedHead.size() + 30)},
        {"ChunkSizeLineAtItsLongest", kChunkedHead + QByteArray(1022, '0') + "3\r\nabc\r\n0\r\n", false,
         Outcome(Stage::Done, 200, "Transfer-Encoding: chunked", Framing::Chunked, "abc", kChunkedHead.size() + 1033)},
        {"ChunkSizeLineTooLong", kChunkedHead + QByteArray(1023, '0') + "3\r\nabc\r\n0\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunkSizeNotHex", kChunkedHead + "zz\r\nabc\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunkSizeWithTrailingGarbage", kChunkedHead + "3x\r\nabc\r\n0\r\n\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunkSizeOfInt64Max", kChunkedHead + "7fffffffffffffff\r\nab", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunkSizeThatWouldWrap", kChunkedHead + "10000000000000003\r\nabc\r\n0\r\n\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"HugeChunkIsOverTheLimit", kChunkedHead + "FFFFFFFFFFFF\r\nab", true,
         RefusedIn(Framing::Chunked, Refusal::TooLarge, "Transfer-Encoding: chunked")},
        {"ChunkDataNotFollowedByCrLf", kChunkedHead + "3\r\nabcXY\r\n3\r\ndef\r\n0\r\n\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunkDataFollowedByCrOnly", kChunkedHead + "3\r\nabc\rX", false,
         RefusedIn(Framing::Chunked, Refusal::Malformed, "Transfer-Encoding: chunked")},
        {"ChunksAtTheLimit", kChunkedHead + "6\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n", false,
         Outcome(Stage::Done, 200, "Transfer-Encoding: chunked", Framing::Chunked, "0123456789",
                 kChunkedHead.size() + 23),
         10},
        {"ChunksOverTheLimit", kChunkedHead + "6\r\n012345\r\n5\r\n6789a\r\n0\r\n\r\n", false,
         RefusedIn(Framing::Chunked, Refusal::TooLarge, "Transfer-Encoding: chunked"),
         10},
        {"ChunkedClosedBeforeTheLastChunk", kChunkedHead + "3\r\nabc\r\n", true,
         Outcome(Stage::Body, 200, "Transfer-Encoding: chunked", Framing::Chunked, "abc", kChunkedHead.size() + 8)},

        {"Http10BodyEndsByClosing", "HTTP/1.0 200 OK\r\n\r\nabc", true,
         Outcome(Stage::Done, 200, "", Framing::UntilClose, "abc", 22)},
        {"BodyEndingByClosingIsOpenUntilThen", "HTTP/1.0 200 OK\r\n\r\nabc", false,
         Outcome(Stage::Body, 200, "", Framing::UntilClose, "abc", 22)},
        {"ConnectionCloseAmongOptions", "HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\n\r\nhello", true,
         Outcome(Stage::Done, 200, "Connection: keep-alive, Close", Framing::UntilClose, "hello", 55)},
        {"NoLengthButBytesEndsByClosing", "HTTP/1.1 200 OK\r\n\r\nabc", true,
         Outcome(Stage::Done, 200, "", Framing::UntilClose, "abc", 22)},
        {"NoLengthNoBytesIsAnEmptyBody", "HTTP/1.1 200 OK\r\n\r\n", false,
         Outcome(Stage::Done, 200, "", Framing::Empty, "", 19)},
        {"NoContentHasNoBody", "HTTP/1.0 204 No Content\r\n\r\nxyz", true,
         Outcome(Stage::Done, 204, "", Framing::Empty, "", 27)},
        {"ClosingAtTheLimit", "HTTP/1.0 200 OK\r\n\r\n0123456789", true,
         Outcome(Stage::Done, 200, "", Framing::UntilClose, "0123456789", 29), 10},
        {"ClosingOverTheLimit", "HTTP/1.0 200 OK\r\n\r\n0123456789a", true,
         RefusedIn(Framing::UntilClose, Refusal::TooLarge, ""), 10},

        {"ContinueBeforeTheReply", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
         Outcome(Stage::Done, 200, "Content-Length: 2", Framing::Length, "ok", 65)},
        {"InterimHeadersAreForgotten",
         "HTTP/1.1 102 Processing\r\nX-Note: still\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
         "HTTP/1.1 204 No Content\r\n\r\n",
         false, Outcome(Stage::Done, 204, "", Framing::Empty, "", 96)},
        {"HeaderLinesWithBareLineFeeds", "HTTP/1.1 200 OK\nA:1\nno colon here\nB :  two words \r\r\n\nxy", true,
         Outcome(Stage::Done, 200, "A: 1\r\nB : two words", Framing::UntilClose, "xy", 55)},
        {"NoStatusLine", "GARBAGE REPLY\r\n\r\n", true, Refused(Refusal::Malformed, 0, "")},
        {"StatusWithoutNumber", "HTTP/1.1 OK fine\r\n\r\n", true, Refused(Refusal::Malformed, 0, "")},
        {"StatusOutOfRange", "HTTP/1.1 1000 Big\r\n\r\n", true, Refused(Refusal::Malformed, 0, "")},
        {"BlankLineBeforeTheStatus", "\r\nHTTP/1.1 200 OK\r\n\r\n", true, Refused(Refusal::Malformed, 0, "")},
        {"ShortLineThatIsNoStatus", "HTT\r\n", true, Refused(Refusal::Malformed, 0, "")},
        {"HeaderBlockWithoutEnd", "HTTP/1.1 200 OK\r\n" + QByteArray(70 * 1024, 'x'), false,
         Refused(Refusal::Malformed, 200, "")},
        {"HeadAtTheLimit", HeadOfSize(HTTPReplyReader::kMaxHeaderBlock), false,
         Outcome(Stage::Done, 204, "X-Pad: " + QByteArray(HTTPReplyReader::kMaxHeaderBlock - 36, 'p'),
                 Framing::Empty, "", HTTPReplyReader::kMaxHeaderBlock)},
        {"HeadOneByteOverTheLimit", HeadOfSize(HTTPReplyReader::kMaxHeaderBlock + 1), false,
         Refused(Refusal::Malformed, 204, "X-Pad: " + QByteArray(HTTPReplyReader::kMaxHeaderBlock - 35, 'p'))},
    };
    return cases;
}

class HTTPReplyReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(HTTPReplyReaderTest, ReadsTheSameWhicheverWayTheBytesCome)
{
    const ReaderCase &c = GetParam();
    EXPECT_EQ(ReadReply(c.wire, {}, false, c.maxBody, c.closes), c.expected) << "whole";
    EXPECT_EQ(ReadReply(c.wire, EveryByte(c.wire), false, c.maxBody, c.closes), c.expected) << "byte by byte";
    EXPECT_EQ(ReadReply(c.wire, SmallPieces(c.wire), true, c.maxBody, c.closes), c.expected) << "in place";
    EXPECT_EQ(ReadReply(c.wire, EveryByte(c.wire), true, c.maxBody, c.closes), c.expected) << "in place byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Replies, HTTPReplyReaderTest, testing::ValuesIn(ReaderCases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// Every cut of the short wires; the long ones are fed byte by byte above.
class HTTPReplyReaderCutTest : public HTTPReplyReaderTest {};

QList<ReaderCase> ShortReaderCases()
{
    QList<ReaderCase> cases;
    for (const ReaderCase &c : ReaderCases())
        if (c.wire.size() <= 4096)
            cases.append(c);
    return cases;
}

TEST_P(HTTPReplyReaderCutTest, ReadsTheSameCutInTwoAnywhere)
{
    const ReaderCase &c = GetParam();
    for (qsizetype cut = 1; cut < c.wire.size(); ++cut)
        ASSERT_EQ(ReadReply(c.wire, {cut}, false, c.maxBody, c.closes), c.expected) << "cut at " << cut;
}

INSTANTIATE_TEST_SUITE_P(Replies, HTTPReplyReaderCutTest, testing::ValuesIn(ShortReaderCases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

TEST(HTTPReplyReader, TakesNothingBeforeTheBodyIsBegunAndNothingOnceDone)
{
    HTTPReplyReader reader;
    const QByteArray wire = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokMORE";
    EXPECT_EQ(reader.Feed(wire), 38);
    ASSERT_EQ(reader.CurrentStage(), Stage::HeadRead);
    EXPECT_EQ(reader.Feed(QByteArrayView(wire).sliced(38)), 0) << "the owner decides about the body first";
    EXPECT_EQ(reader.OpenBodyRoom(10), 0);
    reader.BeginBody(true);
    EXPECT_EQ(reader.Feed(QByteArrayView(wire).sliced(38)), 2);
    EXPECT_EQ(reader.CurrentStage(), Stage::Done);
    EXPECT_EQ(reader.Feed("more"), 0);
    EXPECT_EQ(reader.TakeBody(), "ok");
}

TEST(HTTPReplyReader, RoomInPlaceEndsWithTheChunkAndTheLength)
{
    HTTPReplyReader chunked;
    chunked.Feed(kChunkedHead);
    chunked.BeginBody(true);
    EXPECT_EQ(chunked.OpenBodyRoom(100), 0) << "a size line is fed, not written into place";
    chunked.Feed("5\r\n");
    ASSERT_EQ(chunked.OpenBodyRoom(100), 5);
    memcpy(chunked.BodyEnd(), "ab", 2);
    chunked.BodyWritten(2);
    ASSERT_EQ(chunked.OpenBodyRoom(100), 3);
    memcpy(chunked.BodyEnd(), "cde", 3);
    chunked.BodyWritten(3);
    EXPECT_EQ(chunked.OpenBodyRoom(100), 0) << "the chunk's line end comes next";
    EXPECT_EQ(chunked.Feed("\r\n0\r\n"), 5);
    EXPECT_EQ(chunked.CurrentStage(), Stage::Done);
    EXPECT_EQ(chunked.TakeBody(), "abcde");

    HTTPReplyReader stated;
    stated.Feed("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
    stated.BeginBody(false);
    EXPECT_EQ(stated.OpenBodyRoom(100), 4);
    EXPECT_EQ(stated.OpenBodyRoom(3), 3);
}

TEST(HTTPReplyReader, StatusLines)
{
    const struct {
        const char *line;
        qint64 status;
    } cases[] = {{"HTTP/1.1 200 OK", 200},       {"HTTP/1.0 404 Not Found", 404}, {"  HTTP/1.1 423 Locked\r\n", 423},
                 {"HTTP/1.1 207", 207},          {"HTTP/1.1 099 Low", 0},         {"HTTP/1.1 1000 High", 0},
                 {"HTTP/1.1  200 Two spaces", 0}, {"HTTPS 200 OK", 0},             {"ICY 200 OK", 0},
                 {"HTTP/1.1 2x0 OK", 0},         {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(HTTPReplyReader::StatusOfLine(c.line), c.status) << c.line;
}

} // namespace
