/*
 * Pins down the byte layout and the short-data rules of ByteReader, ByteWriter and the fixed-field
 * helpers. The reader walks a buffer from front to back; a read that needs more bytes than are
 * left is filled with zeros and turns WentShort true. The round-trip test hands the writer's
 * buffer to a reader, which must ask for the fields in the order they were written.
 */
#include <gtest/gtest.h>

#include "base/Bytes.h"

using platform::ByteReader;
using platform::ByteWriter;
using platform::FieldText;
using platform::FixedField;

TEST(ByteReader, ReadsLittleEndian)
{
    QByteArray data = QByteArray::fromHex("0102" "78563412" "0000c03f" "ff");
    ByteReader r(data);
    EXPECT_EQ(r.UInt16(), 0x0201);
    EXPECT_EQ(r.UInt32(), 0x12345678u);
    EXPECT_EQ(r.Float(), 1.5f);
    EXPECT_EQ(r.Int8(), -1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.WentShort());
}

TEST(ByteReader, ValuesThatCrossTheEndReadAsZero)
{
    QByteArray data = QByteArray::fromHex("aabbcc");
    ByteReader r(data);
    EXPECT_EQ(r.UInt16(), 0xbbaa);
    EXPECT_EQ(r.UInt16(), 0); // only one byte left
    EXPECT_TRUE(r.WentShort());
    EXPECT_EQ(r.UInt32(), 0u);
    // At reads at a given offset, whatever the sequential reads did: a negative offset gives 0,
    // offset 2 still gives the last byte, and two bytes from there would cross the end.
    EXPECT_EQ(r.At<uint32_t>(-4), 0u);
    EXPECT_EQ(r.At<uint8_t>(2), 0xcc);
    EXPECT_EQ(r.At<uint16_t>(2), 0);
}

TEST(ByteReader, StringsStopAtNulOrEnd)
{
    // The length is passed because a plain literal would end at its first NUL.
    QByteArray data("cue\0next\0tail", 13);
    ByteReader r(data);
    EXPECT_EQ(r.CString(), "cue");
    EXPECT_EQ(r.CString(), "next");
    EXPECT_EQ(r.CString(), "tail");
    // The buffer's end closes "tail" as a NUL would; only a string begun with nothing left counts
    // as short.
    EXPECT_FALSE(r.WentShort());
    EXPECT_EQ(r.CString(), "");
    EXPECT_TRUE(r.WentShort());

    QByteArray fixed("ab\0\0zz", 6);
    ByteReader f(fixed);
    // All four bytes are consumed although the text ends after two, so the next read starts at
    // "zz".
    EXPECT_EQ(f.FixedCString(4), "ab");
    EXPECT_EQ(f.Bytes(4), QByteArray("zz\0\0", 4));
    EXPECT_TRUE(f.WentShort());
}

TEST(ByteWriter, WritesWhatTheReaderReads)
{
    ByteWriter w;
    w.UInt8(0x51);
    w.Int16(-2);
    w.UInt32(0xDEADBEEF);
    w.Float(0.1f);
    w.Double(-2.5);
    w.Int64(-3);
    w.CString("name");
    w.FixedBytes("toolong", 4);
    w.FixedBytes("ab", 4);
    EXPECT_EQ(w.Data().left(7).toHex(), "51feffefbeadde");

    QByteArray data = w.Take();
    ByteReader r(data);
    EXPECT_EQ(r.UInt8(), 0x51);
    EXPECT_EQ(r.Int16(), -2);
    EXPECT_EQ(r.UInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.Float(), 0.1f);
    EXPECT_EQ(r.Double(), -2.5);
    EXPECT_EQ(r.Int64(), -3);
    EXPECT_EQ(r.CString(), "name");
    EXPECT_EQ(r.Bytes(4), "tool");
    EXPECT_EQ(r.FixedCString(4), "ab");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteWriter, PutAtGrowsWithZeros)
{
    ByteWriter w;
    // Offsets 0 to 3 are filled with zeros first; the second PutAt overwrites them and leaves the
    // size at 6.
    w.PutAt<uint16_t>(4, 0x0102);
    EXPECT_EQ(w.Data().toHex(), "000000000201");
    w.PutAt<int32_t>(0, -1);
    EXPECT_EQ(w.Data().toHex(), "ffffffff0201");
}

TEST(ByteWriter, CStringStopsAtEmbeddedNul)
{
    ByteWriter w;
    w.CString(QByteArray("a\0b", 3));
    EXPECT_EQ(w.Data(), QByteArray("a\0", 2));
}

TEST(FixedFields, AreCutOrPaddedToTheirSizeAndReadUpToTheFirstNul)
{
    struct Case {
        QByteArray bytes;
        qsizetype size;
        QByteArray field;
        QByteArray text;
    };
    const QList<Case> cases{
        {"toolong", 4, "tool", "tool"},
        {"ab", 4, QByteArray("ab\0\0", 4), "ab"},
        {QByteArray("a\0b", 3), 3, QByteArray("a\0b", 3), "a"},
        {"", 2, QByteArray(2, '\0'), ""},
        {"abc", 0, "", ""},
        {"abc", -1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " in " + std::to_string(c.size));
        EXPECT_EQ(FixedField(c.bytes, c.size), c.field);
        EXPECT_EQ(FieldText(FixedField(c.bytes, c.size)), c.text);
    }
}
