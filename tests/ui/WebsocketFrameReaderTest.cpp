#include <QList>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "editors/stations/layout/server/WebsocketFrameReader.h"

using WebServer::WebsocketFrameReader;

namespace {

QByteArray ReaderFrame(int opcode, bool fin, const QByteArray &payload, const char key[4] = "\x11\x22\x33\x44")
{
    QByteArray frame;
    frame.append(char((fin ? 0x80 : 0) | opcode));
    const quint64 n = quint64(payload.size());
    if (n < 126) {
        frame.append(char(0x80 | n));
    } else if (n <= 0xFFFF) {
        frame.append(char(0xFE));
        frame.append(char(n >> 8));
        frame.append(char(n & 0xFF));
    } else {
        frame.append(char(0xFF));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((n >> shift) & 0xFF));
    }
    frame.append(key, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ key[i % 4]));
    return frame;
}

// A masked text frame "x" with the given reserved bits set in its first byte.
QByteArray RsvFrame(int bits)
{
    QByteArray frame = ReaderFrame(1, true, "x");
    frame[0] = char(uchar(frame[0]) | bits);
    return frame;
}

struct ReaderLog {
    explicit ReaderLog(WebsocketFrameReader &reader)
    {
        reader.MessageReceived = [this](const QByteArray &m) { messages << m; };
        reader.PingReceived = [this](const QByteArray &p) { pings << p; };
        reader.CloseReceived = [this](quint16 c) { closes << c; };
        reader.ProtocolError = [this](quint16 c, const char *) { errors << c; };
        reader.UnknownOpcode = [this](int o) { unknown << o; };
    }
    QList<QByteArray> messages, pings;
    QList<int> closes, errors, unknown;
};

QByteArray ReaderText(qsizetype n)
{
    QByteArray text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = char('A' + (i * 7) % 53);
    return text;
}

TEST(WebsocketFrameReaderTest, SixteenMegabytesInRandomChunksAndByteByByte)
{
    const QByteArray text = ReaderText(16 * 1024 * 1024);
    const QByteArray frame = ReaderFrame(1, true, text, "\x9a\x01\xfe\x37");
    {
        WebsocketFrameReader reader;
        ReaderLog log(reader);
        QRandomGenerator random(3);
        for (qsizetype at = 0; at < frame.size();) {
            const qsizetype n = std::min<qsizetype>(frame.size() - at, 1 + random.bounded(5000));
            ASSERT_TRUE(reader.Feed(frame.constData() + at, n));
            at += n;
        }
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_EQ(log.messages[0], text);
    }
    WebsocketFrameReader reader;
    ReaderLog log(reader);
    for (qsizetype at = 0; at < frame.size(); ++at)
        reader.Feed(frame.constData() + at, 1);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], text);
}

TEST(WebsocketFrameReaderTest, EveryCutOfAFrameGivesTheSameMessages)
{
    // A 126-byte frame (16-bit length), an empty one and a 64-bit one: each split point, including
    // inside the extended length and the key, and the last byte alone.
    const QByteArray stream = ReaderFrame(1, true, ReaderText(126)) + ReaderFrame(1, true, {}) +
                              ReaderFrame(2, true, ReaderText(70000));
    for (qsizetype cut = 1; cut < 160; ++cut) {
        WebsocketFrameReader reader;
        ReaderLog log(reader);
        reader.Feed(stream.left(cut));
        reader.Feed(stream.mid(cut, stream.size() - cut - 1));
        reader.Feed(stream.right(1));
        ASSERT_EQ(log.messages.size(), 3) << cut;
        EXPECT_EQ(log.messages[0], ReaderText(126));
        EXPECT_TRUE(log.messages[1].isEmpty());
        EXPECT_EQ(log.messages[2], ReaderText(70000));
    }
}

TEST(WebsocketFrameReaderTest, FragmentsAreKeptAroundControlFrames)
{
    WebsocketFrameReader reader;
    ReaderLog log(reader);
    reader.Feed(ReaderFrame(1, false, "frag", "\x01\x02\x03\x04") + ReaderFrame(9, true, "hi", "\x05\x06\x07\x08") +
                ReaderFrame(10, true, "", "\x01\x01\x01\x01") + ReaderFrame(0, false, "me", "\x0a\x0b\x0c\x0d") +
                ReaderFrame(0, true, "nt", "\xff\xfe\xfd\xfc"));
    EXPECT_EQ(log.pings, QList<QByteArray>{"hi"});
    EXPECT_EQ(log.messages, QList<QByteArray>{"fragment"});
}

TEST(WebsocketFrameReaderTest, ManyFragmentsOfMixedSizesMakeOneMessageEachTime)
{
    // Fragments from empty to 70000 bytes, with pings between some, so that the message's buffer
    // grows many times over; then a second message on the same reader, which must start afresh.
    QRandomGenerator random(11);
    QByteArray stream;
    QList<QByteArray> expected;
    for (int message = 0; message < 2; ++message) {
        QByteArray whole;
        const int fragments = 200;
        for (int f = 0; f < fragments; ++f) {
            const qsizetype n = f % 50 == 7 ? 70000 : random.bounded(300);
            QByteArray part(n, Qt::Uninitialized);
            for (qsizetype i = 0; i < n; ++i)
                part[i] = char('a' + (whole.size() + i + message) % 26);
            const char key[4] = {char(random.bounded(256)), char(random.bounded(256)), char(random.bounded(256)),
                                 char(random.bounded(256))};
            stream += ReaderFrame(f == 0 ? 1 : 0, f == fragments - 1, part, key);
            whole += part;
            if (f % 17 == 3)
                stream += ReaderFrame(9, true, QByteArray::number(f));
        }
        expected << whole;
    }
    WebsocketFrameReader reader;
    ReaderLog log(reader);
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype n = std::min<qsizetype>(stream.size() - at, 1 + random.bounded(3000));
        ASSERT_TRUE(reader.Feed(stream.constData() + at, n));
        at += n;
    }
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_EQ(log.messages[0], expected[0]);
    EXPECT_EQ(log.messages[1], expected[1]);
    EXPECT_EQ(log.pings.size(), 2 * 12);
    EXPECT_EQ(reader.PendingMessageBytes(), 0);
}

TEST(WebsocketFrameReaderTest, ReservedDataOpcodesDropTheMessageAndGoOn)
{
    WebsocketFrameReader reader;
    ReaderLog log(reader);
    reader.Feed(ReaderFrame(1, false, "lost") + ReaderFrame(3, true, "x") + ReaderFrame(1, true, "kept"));
    EXPECT_EQ(log.unknown, QList<int>{3});
    EXPECT_EQ(log.messages, QList<QByteArray>{"kept"});
}

TEST(WebsocketFrameReaderTest, CloseAndHostileHeadersStopTheReader)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QList<int> errors;
        QList<int> closes;
    };
    QByteArray unmasked("\x81\x03" "abc", 5);
    QByteArray topBit("\x81\xFF\x80\x00\x00\x00\x00\x00\x00\x00" "abcd", 14);
    QByteArray overCap("\x82\xFF\x00\x00\x00\x00\x04\x00\x00\x01" "abcd", 14);
    const Case cases[] = {
        {"close with a code", ReaderFrame(8, true, QByteArray("\x03\xE8", 2)), {}, {1000}},
        {"close without one", ReaderFrame(8, true, {}), {}, {1005}},
        {"unmasked", unmasked, {1002}, {}},
        {"top bit", topBit, {1002}, {}},
        {"over the cap", overCap, {1009}, {}},
        {"fragments over the cap", ReaderFrame(1, false, ReaderText(100)) + QByteArray("\x80\xFF\x00\x00\x00\x00\x03\xff\xff\xff" "abcd", 14), {1009}, {}},
        {"fragmented ping", ReaderFrame(9, false, "p"), {1002}, {}},
        {"reserved control opcode", ReaderFrame(11, true, "p"), {1002}, {}},
        {"long ping", ReaderFrame(9, true, ReaderText(126)), {1002}, {}},
        {"long close", ReaderFrame(8, true, ReaderText(200)), {1002}, {}},
        {"reserved bit 1", RsvFrame(0x40), {1002}, {}},
        {"reserved bit 2", RsvFrame(0x20), {1002}, {}},
        {"reserved bit 3", RsvFrame(0x10), {1002}, {}},
        {"continuation with no message", ReaderFrame(0, true, "lost"), {1002}, {}},
        {"text inside a fragmented message", ReaderFrame(1, false, "a") + ReaderFrame(1, true, "b"), {1002}, {}},
        {"binary inside a fragmented message", ReaderFrame(2, false, "a") + ReaderFrame(2, true, "b"), {1002}, {}},
        {"close with half a code", ReaderFrame(8, true, "\x03"), {1002}, {}},
        {"close with no-status code", ReaderFrame(8, true, QByteArray("\x03\xED", 2)), {1002}, {}},
        {"close with a code below the range", ReaderFrame(8, true, QByteArray("\x03\xE7", 2)), {1002}, {}},
        {"close with an unassigned code", ReaderFrame(8, true, QByteArray("\x07\xD0", 2)), {1002}, {}},
        {"close with a code past the range", ReaderFrame(8, true, QByteArray("\x13\x88", 2)), {1002}, {}},
        {"close with an application's code", ReaderFrame(8, true, QByteArray("\x0F\xA0", 2)), {}, {4000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WebsocketFrameReader reader;
        ReaderLog log(reader);
        EXPECT_FALSE(reader.Feed(c.bytes + ReaderFrame(1, true, "after")));
        EXPECT_TRUE(reader.Stopped());
        EXPECT_EQ(log.errors, c.errors);
        EXPECT_EQ(log.closes, c.closes);
        EXPECT_TRUE(log.messages.isEmpty());
    }
}

TEST(WebsocketFrameReaderTest, AForbiddenFrameStopsTheReaderAfterTheFramesBeforeIt)
{
    // Each forbidden header behind a whole message and a ping, in one piece and cut at every byte.
    const QByteArray forbidden[] = {RsvFrame(0x40), ReaderFrame(0, true, "c"), ReaderFrame(9, false, "p"),
                                     QByteArray("\x81\x01x", 3)};
    for (const QByteArray &bad : forbidden) {
        const QByteArray stream = ReaderFrame(1, false, "he") + ReaderFrame(0, true, "llo") +
                                  ReaderFrame(9, true, "ping") + bad + ReaderFrame(1, true, "after");
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            WebsocketFrameReader reader;
            ReaderLog log(reader);
            reader.Feed(stream.left(cut));
            if (!reader.Stopped())
                reader.Feed(stream.mid(cut));
            EXPECT_TRUE(reader.Stopped()) << cut;
            EXPECT_EQ(log.messages, QList<QByteArray>{"hello"}) << cut;
            EXPECT_EQ(log.pings, QList<QByteArray>{"ping"}) << cut;
            EXPECT_EQ(log.errors, QList<int>{1002}) << cut;
        }
    }
}

TEST(WebsocketFrameReaderTest, WhatIsHeldFollowsTheBytesReceivedNotTheLengthAnnounced)
{
    // A header announcing 12 MiB, under the cap, and a few bytes of it: the reader holds those few.
    const qsizetype announced = 12 * 1024 * 1024;
    const QByteArray text = ReaderText(announced);
    const QByteArray frame = ReaderFrame(1, false, "first ") + ReaderFrame(0, true, text);
    WebsocketFrameReader reader;
    ReaderLog log(reader);
    const qsizetype head = ReaderFrame(1, false, "first ").size() + 14;
    ASSERT_TRUE(reader.Feed(frame.left(head + 10)));
    EXPECT_EQ(reader.PendingMessageBytes(), 6 + 10);
    ASSERT_TRUE(reader.Feed(frame.mid(head + 10, 1000)));
    EXPECT_EQ(reader.PendingMessageBytes(), 6 + 1010);
    // The rest in large pieces still makes the one message.
    for (qsizetype at = head + 1010; at < frame.size(); at += 3 * 1024 * 1024)
        ASSERT_TRUE(reader.Feed(frame.mid(at, 3 * 1024 * 1024)));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].size(), 6 + announced);
    EXPECT_TRUE(log.messages[0] == "first " + text);
}

TEST(WebsocketFrameReaderTest, ServerFramesCarryTheShortestLengthField)
{
    struct Case {
        qsizetype n;
        QByteArray head;
    };
    const Case cases[] = {
        {0, QByteArray("\x81\x00", 2)},
        {125, "\x81\x7D"},
        {126, QByteArray("\x81\x7E\x00\x7E", 4)},
        {65535, "\x81\x7E\xFF\xFF"},
        {65536, QByteArray("\x81\x7F\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
    };
    for (const Case &c : cases) {
        const QByteArray frame = WebServer::WebsocketTextFrame(QByteArray(c.n, 'q'));
        EXPECT_EQ(frame.left(c.head.size()), c.head) << c.n;
        EXPECT_EQ(frame.size(), c.head.size() + c.n) << c.n;
    }
}

} // namespace
