#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "IdentitySetup.h"
#include "base/Bytes.h"
#include "device/Brevant.h"
#include "device/RunLengthEncoding.h"

namespace {

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(text);
}

TEST(RunLengthDecoding, RunsOfEveryKind)
{
    struct Case {
        QByteArray src;
        QByteArray out; // the start of the 300-byte destination; the rest stays zero
    };
    const QList<Case> cases{
        {Hex("0041"), Hex("4141")},
        {Hex("7F00"), QByteArray(129, '\0')},
        {Hex("7FAA"), QByteArray(129, '\xAA')},
        {Hex("8012"), Hex("12")},
        {Hex("FF") + QByteArray(128, '\x33'), QByteArray(128, '\x33')},
        {Hex("010582010203"), Hex("050505010203")},
        {Hex("00558177880009"), Hex("5555778809 09")},
        {QByteArray(), QByteArray()},
    };
    for (const Case &c : cases) {
        QByteArray dest(300, '\0');
        EXPECT_TRUE(RunLengthEncoding::RLEDecode(dest, c.src)) << c.src.toHex().toStdString();
        EXPECT_EQ(dest.left(c.out.size()), c.out) << c.src.toHex().toStdString();
        EXPECT_EQ(dest.mid(c.out.size()), QByteArray(300 - c.out.size(), '\0')) << c.src.toHex().toStdString();
    }
}

TEST(RunLengthDecoding, RunsPastEitherEndFailWithoutTouchingOutside)
{
    struct Case {
        QByteArray src;
        qsizetype destSize;
    };
    const QList<Case> cases{
        {Hex("00"), 10},                         // a repeat without its byte
        {Hex("85010203"), 10},                   // a literal of 6 with 3 bytes
        {Hex("FF"), 200},                        // a literal of 128 with none
        {Hex("7F01"), 128},                      // 129 bytes into 128
        {Hex("0101") + Hex("7F02"), 130},        // the second run overflows
        {Hex("8301020304"), 3},                  // a literal of 4 into 3
        {Hex("0001"), 0},                        // anything into nothing
    };
    for (const Case &c : cases) {
        QByteArray dest(c.destSize, '\x5A');
        EXPECT_FALSE(RunLengthEncoding::RLEDecode(dest, c.src)) << c.src.toHex().toStdString();
        EXPECT_EQ(dest.size(), c.destSize) << "the decoder never resizes";
    }
}

TEST(RunLengthDecoding, RandomBlocksNeverReachOutside)
{
    // Under the address sanitizer any stray read or write fails this test.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray src(int(random.bounded(0, 300)), '\0');
        for (char &b : src)
            b = char(random.bounded(256));
        QByteArray dest(int(random.bounded(0, 200)), '\0');
        const qsizetype size = dest.size();
        RunLengthEncoding::RLEDecode(dest, src);
        ASSERT_EQ(dest.size(), size);
    }
}

// A version-3 context reply whose block counts are written as given, whatever follows them.
QByteArray V3Raw(const QList<QPair<uint16_t, QByteArray>> &blocks)
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(3);
    w.UInt8(1);
    w.Zeros(Brevant::ECCStructureV3::kSize - 5);
    for (const auto &[count, data] : blocks) {
        w.UInt16(count);
        w.Bytes(data);
    }
    return w.Take();
}

TEST(CommandContextBlocks, HostileCountsStopAtTheFirstBadBlock)
{
    const QByteArray good = Hex("0011");
    struct Case {
        QByteArray reply;
        int decodedBlocks; // how many of select, mask, stations take new values
    };
    const QList<Case> cases{
        {V3Raw({{0xFFFF, good}}), 0},                         // count far past the end
        {V3Raw({{2, good}, {0xFFFF, good}}), 1},
        {V3Raw({{2, good}, {2, good}, {3, good}}), 2},         // one byte short
        {V3Raw({{2, good}, {2, good}, {2, good}}), 3},
        {V3Raw({{2, good}, {2, good}}) + Hex("02"), 2},         // half a count
        {V3Raw({{1, Hex("7F")}}), 0},                           // a repeat cut by its block's end
        {V3Raw({{4, Hex("7F117F11")}}), 1},                     // 258 bytes fit in select
        {V3Raw({{0, {}}, {0, {}}, {4, Hex("7F117F11")}}), 2},   // but not in the 128 station bytes
        {V3Raw({{17, Hex("7F11") + QByteArray(15, '\x7F')}}), 0}, // a last control byte alone
    };
    for (const Case &c : cases) {
        Brevant device;
        SetUpContext(device).selectBuf.fill('\x99');
        SetUpContext(device).maskBuf.fill('\x99');
        SetUpContext(device).stationBuf.fill('\x99');
        device.ReceiveCommandContext(c.reply);
        EXPECT_EQ(device.CommandContext().playback, 1) << "the head is always taken";
        const Brevant::CmdContext &context = device.CommandContext();
        const QByteArray *buffers[] = {&context.selectBuf, &context.maskBuf, &context.stationBuf};
        const qsizetype sizes[] = {2048, 2048, 128};
        for (int b = 0; b < 3; ++b) {
            ASSERT_EQ(buffers[b]->size(), sizes[b]);
            const bool old = *buffers[b] == QByteArray(sizes[b], '\x99');
            EXPECT_EQ(!old, b < c.decodedBlocks) << c.reply.mid(68).toHex().toStdString() << " block " << b;
        }
    }
}

TEST(CommandContextBlocks, RandomRepliesNeverReachOutside)
{
    QRandomGenerator random(77);
    Brevant device;
    for (int round = 0; round < 2000; ++round) {
        QByteArray reply(int(random.bounded(0, 400)), '\0');
        for (char &b : reply)
            b = char(random.bounded(256));
        if (round % 2 == 0 && reply.size() >= 4)
            reply.replace(0, 4, QByteArray("QV\x03\x00", 4));
        device.ReceiveCommandContext(reply);
        ASSERT_EQ(device.CommandContext().StringValue().size(), Brevant::CmdContext::kSize);
    }
}

TEST(CPUInformation, FieldsByOffset)
{
    platform::ByteWriter w;
    w.UInt32(86400);                          // uptime
    w.UInt32(65536);                          // loads
    w.UInt32(32768);
    w.UInt32(3 * 65536);
    for (uint32_t v : {1000u, 400u, 10u, 20u, 0u, 0u})
        w.UInt32(v);
    w.UInt16(77);                             // processes
    w.UInt16(0xFFFF);                         // padding
    w.UInt32(5);
    w.UInt32(6);
    w.UInt32(4096);                           // memory unit
    w.UInt32(0xDEADBEEF);                     // not read
    w.UInt32(350);                            // available
    const QByteArray bytes = w.Take();
    ASSERT_EQ(bytes.size(), Brevant::CPUInfo::kSize);

    const Brevant::CPUInfo info(bytes);
    EXPECT_EQ(info.uptime(), 86400u);
    EXPECT_EQ(info.loads(0), 65536u);
    EXPECT_EQ(info.loads(1), 32768u);
    EXPECT_EQ(info.loads(2), 3u * 65536);
    EXPECT_THROW(info.loads(3), std::out_of_range);
    EXPECT_THROW(info.loads(-1), std::out_of_range);
    EXPECT_EQ(info.totalMemory(), 1000u);
    EXPECT_EQ(info.freeMemory(), 400u);
    EXPECT_EQ(info.sharedMemory(), 10u);
    EXPECT_EQ(info.bufferMemory(), 20u);
    EXPECT_EQ(info.processCount(), 77);
    EXPECT_EQ(info.totalHighMemory(), 5u);
    EXPECT_EQ(info.freeHighMemory(), 6u);
    EXPECT_EQ(info.memoryUnit(), 4096u);
    EXPECT_EQ(info.availableMemory(), 350u);
    EXPECT_EQ(info.StringValue(), bytes);

    // Big-endian bytes read the same once swapped, and write back as they came.
    QByteArray swapped = bytes;
    for (qsizetype at = 0; at < 64;) {
        const int width = (at == 40 || at == 42) ? 2 : 4;
        std::reverse(swapped.begin() + at, swapped.begin() + at + width);
        at += width;
    }
    const Brevant::CPUInfo big(swapped, false);
    EXPECT_EQ(big.uptime(), 86400u);
    EXPECT_EQ(big.processCount(), 77);
    EXPECT_EQ(big.availableMemory(), 350u);
    EXPECT_EQ(big.StringValue(false), swapped);
}

TEST(CPUInformation, AShortReplyReadsAsZerosWhereItEnds)
{
    const Brevant::CPUInfo info(QByteArray::fromHex("10000000"));
    EXPECT_EQ(info.uptime(), 16u);
    EXPECT_EQ(info.availableMemory(), 0u);
    EXPECT_EQ(info.StringValue().size(), 64);
    EXPECT_EQ(Brevant::CPUInfo(QByteArray(100, '\x01')).StringValue().size(), 64);
}

TEST(StatusRecord, TheOlderLayoutLeavesNoStrayBytesInTheCurrentRecord)
{
    // Where the current layout keeps its storage-card state, the old one keeps a change counter:
    // taken over as it lies it would read as "no card" (3).
    QByteArray old(256, '\0');
    old[145] = 3;
    old[0] = 'Q';
    old[1] = 'V';
    old[191] = 9;
    const Brevant::SystemStatus status = Brevant::SystemStatusV1(old).ToCurrent();
    EXPECT_EQ(status.sdCardStatus(), 0);
    EXPECT_EQ(status.signature(), 0);
    EXPECT_EQ(status.lcdBacklight(), 0);
    EXPECT_EQ(status.resChangeSeed(5), 3) << "the counter itself moves to its own place";
}

} // namespace
