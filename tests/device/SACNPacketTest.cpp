/*
 * Checks how the record of one sACN data packet is filled from a datagram and read back, and which
 * datagrams the decoder accepts. The tests build their bytes with SACNWire, change single ones at
 * fixed wire offsets where needed, and hand them to Fill, which turns multi-byte fields to host
 * order unless its second argument is true. Some tests read the record's own memory as 638 bytes
 * and so hold its layout to the wire's: 126 bytes up to and including the start code, then 512
 * slots.
 */
#include <gtest/gtest.h>

#include "SACNWire.h"
#include "device/SACNPacket.h"

using SACNProtocol::SACNPacket;

namespace {
QByteArray SACNTestPacket(uint16_t universe = 1)
{
    SACNWire::DataPacket p;
    p.universe = universe;
    return SACNWire::Bytes(p);
}
} // namespace

TEST(SACNPacketTest, UniverseIsConvertedFromNetworkOrderOnlyWhenAsked)
{
    QByteArray bytes = SACNTestPacket(1);
    // The universe lies at offsets 113 and 114, high byte first, so 1 travels as 00 01. Read
    // unconverted on a little-endian host it would be 256.
    ASSERT_EQ(uint8_t(bytes[113]), 0x00);
    ASSERT_EQ(uint8_t(bytes[114]), 0x01);
    SACNPacket network;
    network.Fill(bytes, false);
    EXPECT_EQ(+network.universe, 1);
    SACNPacket raw;
    raw.Fill(bytes, true);
    // Looking at the two bytes themselves gives the same answer on a host of either byte order,
    // which comparing the number would not.
    const auto *rawBytes = reinterpret_cast<const uint8_t *>(&raw) + 113;
    EXPECT_EQ(rawBytes[0], 0x00);
    EXPECT_EQ(rawBytes[1], 0x01);
}

TEST(SACNPacketTest, HeaderFieldsReadAsTheSenderWroteThem)
{
    SACNWire::DataPacket p;
    p.universe = 0x1234;
    p.priority = 200;
    p.sequence = 77;
    p.startCode = 221;
    p.levels = QByteArray(24, '\x05');
    SACNPacket packet;
    packet.Fill(SACNWire::Bytes(p));
    EXPECT_EQ(+packet.universe, 0x1234);
    EXPECT_EQ(+packet.priority, 200);
    EXPECT_EQ(+packet.sequence, 77);
    EXPECT_EQ(+packet.startCode, 221);
    // The count includes the start code: 24 levels and 1 make 25.
    EXPECT_EQ(+packet.propertyValueCount, 25);
    EXPECT_EQ(+packet.rootVector, 4u);
    EXPECT_EQ(+packet.framingVector, 2u);
    EXPECT_EQ(+packet.addressIncrement, 1);
    EXPECT_EQ(+packet.preambleSize, 0x10);
    // The low 12 bits are the length, the upper 4 are flags. The datagram has 126 + 24 = 150 bytes
    // and the length leaves out the first 16, so 134 is expected.
    EXPECT_EQ(+packet.rootFlagsLength & 0x0FFF, 150 - 16);
}

TEST(SACNPacketTest, ReservedBytesStayInWireOrder)
{
    QByteArray bytes = SACNTestPacket();
    // Two different bytes show a swap of the pair, which equal ones would hide.
    bytes[109] = char(0xAB);
    bytes[110] = char(0xCD);
    SACNPacket packet;
    packet.Fill(bytes);
    EXPECT_EQ(packet.reserved[0], 0xAB);
    EXPECT_EQ(packet.reserved[1], 0xCD);
}

TEST(SACNPacketTest, SourceNameEndsAtItsFirstNul)
{
    struct Case {
        QByteArray field;
        QString name;
    };
    const Case cases[] = {
        {QByteArray(64, 'x'), QString(64, QLatin1Char('x'))},
        {QByteArray(64, '\0'), QString()},
        {QByteArray("Lightdesk").leftJustified(64, '\0'), QStringLiteral("Lightdesk")},
        {QByteArray("B\xC3\xBChne").leftJustified(64, '\0'), QString::fromUtf8("B\xC3\xBChne")},
    };
    for (const Case &c : cases) {
        QByteArray bytes = SACNTestPacket();
        // The name field is 64 bytes from offset 44. The first case fills them all, so with no NUL
        // to stop at the reading has to stop at the field's end.
        bytes.replace(44, 64, c.field);
        SACNPacket packet;
        packet.Fill(bytes);
        EXPECT_EQ(packet.sourceName(), c.name) << c.field.toHex().toStdString();
    }
}

TEST(SACNPacketTest, DataKeepsZerosAndAll512Slots)
{
    SACNWire::DataPacket p;
    // The length is given because the literal starts with a NUL.
    p.levels = QByteArray("\x00\xFF\x00\x80", 4);
    SACNPacket packet;
    packet.Fill(SACNWire::Bytes(p));
    const QByteArray data = packet.data();
    ASSERT_EQ(data.size(), 512);
    EXPECT_EQ(data.left(4), QByteArray("\x00\xFF\x00\x80", 4));
    EXPECT_EQ(data.mid(4), QByteArray(508, '\0'));
    EXPECT_EQ(packet.Levels(), QByteArray("\x00\xFF\x00\x80", 4));
}

TEST(SACNPacketTest, ShortAndLongDatagramsFillTheRecordAlike)
{
    const QByteArray full = SACNTestPacket();
    SACNPacket header;
    header.Fill(full.left(126));
    EXPECT_EQ(header.data(), QByteArray(512, '\0'));
    EXPECT_EQ(+header.universe, 1);

    QByteArray longer = full;
    // 700 bytes are 62 more than the record holds; the surplus must change nothing.
    longer.append(QByteArray(700 - full.size(), '\x7F'));
    SACNPacket cut;
    cut.Fill(longer);
    SACNPacket exact;
    exact.Fill(longer.left(638));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&cut), 638),
              QByteArray(reinterpret_cast<const char *>(&exact), 638));
}

TEST(SACNPacketTest, EndianSwapTwiceChangesNothing)
{
    QByteArray bytes = SACNTestPacket(0x0203);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ char(i * 37)); // every byte different
    SACNPacket packet;
    packet.Fill(bytes, true);
    const QByteArray before(reinterpret_cast<const char *>(&packet), 638);
    packet.EndianSwap();
    // Without this check a swap that did nothing would pass the one after it.
    EXPECT_NE(QByteArray(reinterpret_cast<const char *>(&packet), 638), before);
    packet.EndianSwap();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&packet), 638), before);
}

TEST(SACNPacketTest, SlotCountStaysWithinTheRecord)
{
    const struct {
        // The count includes the start code, so 513 means 512 slots. 0 must not turn into -1, and
        // larger counts stop at 512.
        int count;
        int slotCount;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {513, 512}, {514, 512}, {0xFFFF, 512}};
    for (const auto &c : cases) {
        SACNWire::DataPacket p;
        p.propertyValueCount = c.count;
        SACNPacket packet;
        packet.Fill(SACNWire::Bytes(p));
        EXPECT_EQ(packet.SlotCount(), c.slotCount) << c.count;
        EXPECT_EQ(packet.Levels().size(), c.slotCount) << c.count;
    }
}

TEST(SACNPacketTest, OnlyDataPacketsAreDecoded)
{
    EXPECT_TRUE(SACNProtocol::DecodeDataPacket(SACNTestPacket()).has_value());
    EXPECT_TRUE(SACNProtocol::DecodeDataPacket(SACNTestPacket().left(126)).has_value());
    // One byte less than the 126 cuts off the start code.
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(SACNTestPacket().left(125)).has_value());
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(SACNWire::SyncBytes(1)).has_value());
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(SACNWire::DiscoveryBytes(1)).has_value());
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(QByteArray()).has_value());
    QByteArray wrongId = SACNTestPacket();
    wrongId[4] = 'X';
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(wrongId).has_value());
    SACNWire::DataPacket otherFraming;
    otherFraming.framingVector = 1;
    EXPECT_FALSE(SACNProtocol::DecodeDataPacket(SACNWire::Bytes(otherFraming)).has_value());
}
