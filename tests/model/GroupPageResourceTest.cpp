/*
 * Pins the binary records of groups and pages byte by byte, and how reading copes with short,
 * foreign and oversized data. Expected bytes are built by hand with Bytes and Zeros; objects write
 * with StringValue() and a second object reads the result with StringValue(bytes), which also sets
 * valid. Both kinds start with 0x47 0x31. Another start is refused and leaves the fields as they
 * were, while a right start with missing data is accepted and the missing fields read empty.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "core/MemoryBlockExtensions.h"
#include "model/GroupResource.h"
#include "model/PageResource.h"

TEST(GroupResourceTest, Records)
{
    GroupResource group(7);
    EXPECT_EQ(group.FileName(), QStringLiteral("7.group"));
    // An empty group takes 17 bytes: 4 of header, 12 zeros and the zero that ends the empty name.
    // Header bytes 2 and 3 hold the mask length, low byte first.
    EXPECT_EQ(group.StringValue(), Bytes({0x47, 0x31, 0x00, 0x00}) + Zeros(12) + Zeros(1));

    QByteArray mask(2, '\0');
    MemoryBlockExtensions::BitSet(mask, 0, true); // channel 1
    MemoryBlockExtensions::BitSet(mask, 9, true); // channel 10
    group.mask(mask);
    group.name = QStringLiteral("A");
    // Bits count from the top of each byte: index 0 gives 0x80 in the first byte, and index 9 is
    // the second bit of the next byte, 0x40. The name follows the mask directly.
    const QByteArray record = Bytes({0x47, 0x31, 0x02, 0x00}) + Zeros(12) + Bytes({0x80, 0x40, 0x41, 0x00});
    EXPECT_EQ(group.StringValue(), record);

    GroupResource back;
    back.StringValue(record);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.maskBytes(), 2);
    EXPECT_EQ(back.mask(), Bytes({0x80, 0x40}));
    EXPECT_EQ(back.name, QStringLiteral("A"));
}

TEST(GroupResourceTest, MaskIsReplacedAsAWhole)
{
    GroupResource group;
    QByteArray mask = group.mask();
    EXPECT_TRUE(mask.isEmpty());
    // Changes only the caller's array: the group still reports 0 mask bytes until the array is
    // handed back through mask(mask).
    mask.resize(4);
    MemoryBlockExtensions::BitSet(mask, 3, true);
    EXPECT_EQ(group.maskBytes(), 0);
    EXPECT_EQ(group.StringValue().size(), 17);

    // More than the 16-bit length can say: the header and the bytes written still agree.
    group.mask(QByteArray(70000, char(0xFF)));
    // The name sits right behind the mask and so exposes a wrong length. If 70000 were merely
    // wrapped to 16 bits, the header would say 4464 and the name would be read from mask bytes;
    // instead the mask is cut to 65535.
    group.name = QStringLiteral("Big");
    GroupResource back;
    back.StringValue(group.StringValue());
    EXPECT_EQ(back.maskBytes(), 65535);
    EXPECT_EQ(back.name, QStringLiteral("Big"));
}

TEST(GroupResourceTest, ShortAndForeignRecords)
{
    GroupResource group;
    // The header announces 4 mask bytes but only 2 follow. The mask takes what is there, and
    // nothing remains for the name.
    group.StringValue(Bytes({0x47, 0x31, 0x04, 0x00}) + Zeros(12) + Bytes({0x01, 0x02}));
    EXPECT_TRUE(group.valid);
    EXPECT_EQ(group.maskBytes(), 2);
    EXPECT_EQ(group.mask(), Bytes({0x01, 0x02}));
    EXPECT_TRUE(group.name.isEmpty());

    // A page record is accepted as a group: nothing in it says otherwise.
    PageResource page;
    page.name = QStringLiteral("Main");
    // Page bytes 2 and 3 are zero, which a group reads as mask length 0. It then looks for its
    // name at offset 16, finds a zero there, and never reaches "Main" at offset 32. The 2-byte
    // mask from the previous read must be gone as well.
    group.StringValue(page.StringValue());
    EXPECT_TRUE(group.valid);
    EXPECT_EQ(group.maskBytes(), 0);
    EXPECT_TRUE(group.name.isEmpty());

    // One record is empty, one differs in the second byte and one in the first, so both leading
    // bytes have to be checked.
    for (const QByteArray &foreign : {QByteArray(), Bytes({'G', '2'}), Bytes({'D', '1'})}) {
        GroupResource kept;
        kept.name = QStringLiteral("Kept");
        kept.mask(Bytes({0x80}));
        kept.StringValue(foreign);
        EXPECT_FALSE(kept.valid);
        EXPECT_EQ(kept.name, QStringLiteral("Kept"));
        EXPECT_EQ(kept.mask(), Bytes({0x80}));
    }
}

TEST(PageResourceTest, Records)
{
    PageResource page(5);
    page.directory = QStringLiteral("stations/1/pages/5/");
    EXPECT_EQ(page.Path(), QStringLiteral("stations/1/pages/5/0.page"));
    page.pin = QStringLiteral("1234");
    page.name = QStringLiteral("Main");
    // The PIN starts at offset 8 and is padded with zeros to 8 bytes, the rule count is at 31 and
    // the name starts at 32. With "Main" and its closing zero that makes 37.
    const QByteArray record = Bytes({0x47, 0x31}) + Zeros(6) + QByteArray("1234") + Zeros(4) + Zeros(15) +
                              Bytes({0x00}) + Bytes({0x4D, 0x61, 0x69, 0x6E, 0x00});
    ASSERT_EQ(record.size(), 37);
    EXPECT_EQ(page.StringValue(), record);

    page.rules = {QStringLiteral("r1"), QStringLiteral("r2")};
    PageResource back;
    back.StringValue(page.StringValue());
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.pin, QStringLiteral("1234"));
    EXPECT_EQ(back.name, QStringLiteral("Main"));
    EXPECT_EQ(back.rules, page.rules);
}

TEST(PageResourceTest, PinField)
{
    PageResource page;
    page.pin = QStringLiteral("1234567890");
    QByteArray record = page.StringValue();
    EXPECT_EQ(record.mid(8, 8), QByteArray("12345678"));
    PageResource back;
    back.StringValue(record);
    EXPECT_EQ(back.pin, QStringLiteral("12345678"));

    // Unlike a refused record, this one has the right start and merely ends early, so the old PIN
    // is cleared rather than kept.
    back.pin = QStringLiteral("9");
    back.StringValue(Bytes({0x47, 0x31}));
    EXPECT_TRUE(back.pin.isEmpty());
}

// A PIN longer than its field is cut at a character boundary, so storing it again changes nothing.
TEST(PageResourceTest, LongPinIsCutBetweenCharacters)
{
    struct Case {
        QString pin;
        QByteArray field; // the 8 bytes stored
        QString readBack;
    };
    const Case cases[] = {
        {QStringLiteral("1234567\u00e9"), QByteArray("1234567\0", 8), QStringLiteral("1234567")},
        {QStringLiteral("123456\u00e9"), QByteArray("123456\xc3\xa9", 8), QStringLiteral("123456\u00e9")},
        {QStringLiteral("12345\u20ac9"), QByteArray("12345\xe2\x82\xac", 8), QStringLiteral("12345\u20ac")},
        {QStringLiteral("123456\u20ac"), QByteArray("123456\0\0", 8), QStringLiteral("123456")},
        {QStringLiteral("1234567\U0001F600"), QByteArray("1234567\0", 8), QStringLiteral("1234567")},
        {QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9"), QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 8),
         QStringLiteral("\u00e9\u00e9\u00e9\u00e9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pin.toStdString());
        PageResource page;
        page.pin = c.pin;
        const QByteArray record = page.StringValue();
        EXPECT_EQ(record.mid(PageResource::kPinOffset, PageResource::kPinSize), c.field);
        PageResource back;
        back.StringValue(record);
        EXPECT_EQ(back.pin, c.readBack);
        EXPECT_EQ(back.StringValue(), record); // stored again: the same bytes
    }
}

TEST(PageResourceTest, MissingRulesReadEmpty)
{
    // The count at offset 31 promises two rules, but the record ends after the name. The list
    // still gets two entries, both empty.
    QByteArray record = Bytes({0x47, 0x31}) + Zeros(29) + Bytes({2}) + Bytes({'P', 0});
    PageResource page;
    page.StringValue(record);
    EXPECT_EQ(page.name, QStringLiteral("P"));
    EXPECT_EQ(page.rules, (QStringList{QString(), QString()}));

    PageResource kept;
    kept.name = QStringLiteral("Kept");
    kept.StringValue(Bytes({0x47, 0x32}));
    EXPECT_FALSE(kept.valid);
    EXPECT_EQ(kept.name, QStringLiteral("Kept"));
}
