/*
 * Checks the small bit, integer, byte-order, averaging and widget-geometry helpers with fixed
 * inputs and literal results. The buffer tests spell the expected bytes out in hex, so a change of
 * bit numbering shows as a different byte. The tests share no data and can run in any order.
 */
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "ArrayExtensions.h"
#include "RecordBytes.h"
#include "core/BinaryExtensions.h"
#include "core/IntegerExtensions.h"
#include "core/MemoryBlockExtensions.h"
#include "core/libc.h"
#include "platform/RectControlExtensions.h"

using namespace MemoryBlockExtensions;

TEST(MemoryBlockExtensionsTest, BitsAreNumberedMostSignificantFirst)
{
    QByteArray buffer(2, '\0');
    BitSet(buffer, 0, true);
    EXPECT_EQ(buffer, Bytes({0x80, 0x00}));
    // Bit 9 is the second bit from the top of byte 1: 0x80 >> 1 = 0x40.
    BitSet(buffer, 9, true);
    EXPECT_EQ(buffer, Bytes({0x80, 0x40}));
    BitSet(buffer, 0, false);
    EXPECT_EQ(buffer, Bytes({0x00, 0x40}));
    BitSet(buffer, 15, true);
    BitSet(buffer, 7, true);
    EXPECT_EQ(buffer, Bytes({0x01, 0x41}));

    EXPECT_TRUE(BitTest(buffer, 7));
    EXPECT_TRUE(BitTest(buffer, 9));
    EXPECT_FALSE(BitTest(buffer, 8));
}

TEST(MemoryBlockExtensionsTest, NothingOutsideTheBufferIsTouched)
{
    QByteArray buffer(2, '\0');
    BitSet(buffer, 16, true);
    BitSet(buffer, -1, true);
    // Cut to 32 bits this index would become 0 and set the first bit, so the call also catches a
    // narrowed index.
    BitSet(buffer, int64_t(1) << 40, true);
    EXPECT_EQ(buffer, Bytes({0x00, 0x00}));
    EXPECT_FALSE(BitTest(Bytes({0xFF, 0xFF}), 16));
    EXPECT_FALSE(BitTest(QByteArray(), 0));
    EXPECT_FALSE(BitTest(QByteArray(), 65535));
}

TEST(MemoryBlockExtensionsTest, BitCountAndStringValue)
{
    EXPECT_EQ(BitCount(Bytes({0xFF, 0x01, 0x00})), 9);
    EXPECT_EQ(BitCount(QByteArray()), 0);
    QByteArray all;
    for (int k = 0; k < 256; ++k)
        all.append(char(k));
    // Each of the 8 bits is set in half of the 256 byte values: 8 * 128 = 1024.
    EXPECT_EQ(BitCount(all), 1024);
    // The length 3 is needed: without it the QByteArray would end at the zero byte.
    EXPECT_EQ(StringValue(Bytes({0x41, 0x00, 0x42})), QByteArray("A\0B", 3));
}

TEST(IntegerExtensionsTest, BitTestOfThirtyTwoBits)
{
    EXPECT_TRUE(IntegerExtensions::BitTest(1, 31));
    EXPECT_FALSE(IntegerExtensions::BitTest(1, 0));
    EXPECT_TRUE(IntegerExtensions::BitTest(0x80000000, 0));
    // All bits of -1 are set, so false can only come from the range of the bit number.
    EXPECT_FALSE(IntegerExtensions::BitTest(-1, 32));
    EXPECT_FALSE(IntegerExtensions::BitTest(-1, 99));
    EXPECT_FALSE(IntegerExtensions::BitTest(-1, -1));
}

TEST(IntegerExtensionsTest, FromHexSAFE)
{
    EXPECT_EQ(IntegerExtensions::FromHexSAFE(QString()), 0);
    EXPECT_EQ(IntegerExtensions::FromHexSAFE(QStringLiteral("FF")), 255);
    EXPECT_EQ(IntegerExtensions::FromHexSAFE(QStringLiteral("0a")), 10);
    EXPECT_EQ(IntegerExtensions::FromHexSAFE(QStringLiteral("G1")), 0);
}

TEST(IntegerExtensionsTest, MakeAscending)
{
    struct Case {
        int64_t a, b, lo, hi;
    };
    for (auto c : {Case{5, 3, 3, 5}, Case{3, 5, 3, 5}, Case{4, 4, 4, 4}, Case{-1, -7, -7, -1}}) {
        IntegerExtensions::MakeAscending(c.a, c.b);
        EXPECT_EQ(c.a, c.lo);
        EXPECT_EQ(c.b, c.hi);
    }
}

TEST(BinaryExtensionsTest, BitmaskSet)
{
    // 10 is 1010 and 6 is 0110: setting gives 1110, clearing leaves 1000.
    EXPECT_EQ(BinaryExtensions::BitmaskSet(10, 6, true), 14);
    EXPECT_EQ(BinaryExtensions::BitmaskSet(10, 6, false), 8);
}

TEST(LibcTest, ByteOrder)
{
    EXPECT_EQ(libc::htonl(0x01020304u), 0x04030201u);
    EXPECT_EQ(libc::ntohl(0x04030201u), 0x01020304u);
    EXPECT_EQ(libc::htons(0x0102), 0x0201);
    EXPECT_EQ(libc::ntohs(0x0201), 0x0102);
}

TEST(ArrayExtensionsTest, Average)
{
    EXPECT_DOUBLE_EQ(ArrayExtensions::Average({1.0f, 2.0f}), 1.5);
    EXPECT_TRUE(std::isnan(ArrayExtensions::Average({})));
    // Summed in double: three floats near the float limit don't overflow.
    EXPECT_DOUBLE_EQ(ArrayExtensions::Average({3e38f, 3e38f, 3e38f}), double(3e38f));
}

TEST(RectControlExtensionsTest, BottomAndRight)
{
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    // The edges are position plus size, 20 + 40 and 10 + 30; QRect::bottom() would give one less,
    // 59.
    EXPECT_EQ(RectControlExtensions::Bottom(child), 60);
    EXPECT_EQ(RectControlExtensions::Right(child), 40);
}
