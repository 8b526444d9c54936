/*
 * Checks the 2084-byte zone record: a 32-byte header with the playback index at offset 2, a
 * 2048-byte channel mask and a 4-byte trailer. Zones are written with StringValue(), read back
 * with StringValue(record), and given masks and records of the wrong length.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "core/MemoryBlockExtensions.h"
#include "model/ZoneResource.h"

TEST(ZoneResourceTest, NewZoneRecord)
{
    ZoneResource zone;
    EXPECT_EQ(zone.StringValue(), Bytes({'Z', '1', 0}) + Zeros(29 + 2048 + 4));
    zone.resID = 0;
    zone.directory = QStringLiteral("presets/Stage/");
    EXPECT_EQ(zone.Path(), QStringLiteral("presets/Stage/0.zone"));
}

TEST(ZoneResourceTest, ChannelsAtTheirBits)
{
    ZoneResource zone;
    MemoryBlockExtensions::BitSet(zone.mask, 0, true);     // channel 1
    MemoryBlockExtensions::BitSet(zone.mask, 8, true);     // channel 9
    // Bits count from the high end of each byte: bit 0 is 0x80 of record byte 32, and bit 16383 is
    // 0x01 of mask byte 2047, at 32 + 2047 = 2079.
    MemoryBlockExtensions::BitSet(zone.mask, 16383, true); // channel 16384
    zone.playbackIndex = 255;
    QByteArray record = zone.StringValue();
    ASSERT_EQ(record.size(), 2084);
    EXPECT_EQ(uint8_t(record[2]), 255);
    EXPECT_EQ(record.mid(32, 2), Bytes({0x80, 0x80}));
    EXPECT_EQ(record.mid(34, 2079 - 34), Zeros(2079 - 34));
    EXPECT_EQ(uint8_t(record[2079]), 0x01);

    ZoneResource back;
    back.StringValue(record);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.playbackIndex, 255);
    EXPECT_EQ(back.mask, zone.mask);
}

TEST(ZoneResourceTest, ShortMaskIsPaddedAndLongOneCut)
{
    ZoneResource zone;
    zone.mask = Bytes({0x40});
    ZoneResource back;
    back.StringValue(zone.StringValue());
    EXPECT_EQ(back.mask, Bytes({0x40}) + Zeros(2047));

    zone.mask = QByteArray(3000, char(0xFF));
    EXPECT_EQ(zone.StringValue().size(), 2084);
}

TEST(ZoneResourceTest, ReadingIgnoresTheTrailerAndPadsShortRecords)
{
    QByteArray record = Bytes({'Z', '1', 4}) + Zeros(29) + Bytes({0x20}) + Zeros(2047) + Bytes({1, 2, 3, 4, 5});
    ZoneResource zone;
    zone.StringValue(record);
    EXPECT_TRUE(zone.valid);
    EXPECT_EQ(zone.playbackIndex, 4);
    EXPECT_EQ(zone.mask.size(), 2048);
    EXPECT_EQ(uint8_t(zone.mask[0]), 0x20);

    // The two-byte mark is enough for a valid record. The zone still holds index 4 and a mask from
    // the reading above, so both must be reset.
    zone.StringValue(Bytes({'Z', '1'}));
    EXPECT_TRUE(zone.valid);
    EXPECT_EQ(zone.playbackIndex, 0);
    EXPECT_EQ(zone.mask, Zeros(2048));
}

TEST(ZoneResourceTest, ForeignRecordsLeaveTheZoneAsItWas)
{
    // The 9 would be the playback index if a wrong version or a small 'z' were let through. The
    // one-byte mask must not even be padded.
    for (const QByteArray &foreign : {QByteArray(), Bytes({'Z'}), Bytes({'Z', '2', 9}), Bytes({'z', '1', 9})}) {
        ZoneResource zone;
        zone.playbackIndex = 7;
        zone.mask = Bytes({0x01});
        zone.StringValue(foreign);
        EXPECT_FALSE(zone.valid);
        EXPECT_EQ(zone.playbackIndex, 7);
        EXPECT_EQ(zone.mask, Bytes({0x01}));
    }
}

TEST(ZoneResourceTest, CloneHasAFullMask)
{
    ZoneResource zone(0);
    zone.mask = Bytes({0x80});
    auto copy = std::dynamic_pointer_cast<ZoneResource>(zone.Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->valid);
    // Cloning fills the mask up to 2048 bytes, and the copy still counts as equal to a zone given
    // one byte.
    EXPECT_EQ(copy->mask.size(), 2048);
    EXPECT_TRUE(copy->IsEqualTo(&zone));
}
