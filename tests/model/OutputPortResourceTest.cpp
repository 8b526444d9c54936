/*
 * Checks how output and port records are written and read, and when such an object counts as
 * empty. Both have a 32-byte header followed by a NUL-terminated name, and they differ in their
 * first byte, which keeps one from being read as the other. Port numbers are stored low byte
 * first, so the expected bytes run from least to most significant.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"

TEST(OutputResourceTest, Records)
{
    OutputResource output(2);
    EXPECT_EQ(output.FileName(), QStringLiteral("2.output"));
    EXPECT_EQ(output.StringValue(), Bytes({0x4F, 0x31}) + Zeros(30) + Zeros(1));
    EXPECT_TRUE(output.IsEmpty());
    output.name = QStringLiteral("A");
    EXPECT_FALSE(output.IsEmpty());

    OutputResource back;
    // Header bytes after the two leading ones are filled with 0xFF to show that reading an output
    // ignores them.
    back.StringValue(Bytes({0x4F, 0x31}) + QByteArray(30, char(0xFF)) + Bytes({'L', 'a', 'm', 'p', 0}));
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.name, QStringLiteral("Lamp"));
}

TEST(PortResourceTest, NewPortIsEmpty)
{
    PortResource port;
    // The bytes 00 C2 01 00 are 0x0001C200, a baud of 115200 in a default port.
    EXPECT_EQ(port.StringValue(), Bytes({0x50, 0x31, 0x00, 0xC2, 0x01, 0x00}) + Zeros(26) + Zeros(1));
    EXPECT_TRUE(port.IsEmpty());
    EXPECT_EQ(port.FileExtension(), QStringLiteral(".port"));

    // A numbered port starts with baud 0 instead of 115200, so it is not empty even before
    // anything is set.
    PortResource numbered(2);
    EXPECT_EQ(numbered.baud, 0);
    EXPECT_FALSE(numbered.IsEmpty());

    using Change = void (*)(PortResource &);
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. A fresh port per change proves that one differing field is enough.
    for (Change change : {+[](PortResource &p) { p.baud = 9600; }, +[](PortResource &p) { p.flags = 1; },
                          +[](PortResource &p) { p.format = 1; }, +[](PortResource &p) { p.rxProtocol = 1; },
                          +[](PortResource &p) { p.name = QStringLiteral("x"); }}) {
        PortResource changed;
        change(changed);
        EXPECT_FALSE(changed.IsEmpty());
    }
}

TEST(PortResourceTest, HeaderFields)
{
    PortResource port;
    port.baud = 250000;
    port.format = 12;
    port.rxProtocol = 2;
    port.flags = 3;
    port.name = QStringLiteral("COM1");
    QByteArray record = port.StringValue();
    // 250000 is 0x0003D090, hence 90 D0 03 00. Format, rxProtocol and flags sit at offsets 7, 9
    // and 10.
    EXPECT_EQ(record.left(11), Bytes({0x50, 0x31, 0x90, 0xD0, 0x03, 0x00, 0x00, 0x0C, 0x00, 0x02, 0x03}));
    EXPECT_EQ(record.mid(11, 21), Zeros(21));
    EXPECT_EQ(record.mid(32), QByteArray("COM1\0", 5));

    // Offsets 6 and 8 are written as zero and must be ignored on reading; if format took in a
    // neighbour, it would no longer be 12.
    record[6] = char(0xFF);
    record[8] = char(0xFF);
    PortResource back;
    back.StringValue(record);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.baud, 250000);
    EXPECT_EQ(back.format, 12);
    EXPECT_EQ(back.rxProtocol, 2);
    EXPECT_EQ(back.flags, 3);
    EXPECT_EQ(back.name, QStringLiteral("COM1"));

    // Bit rates above 2^31 are unsigned in the record.
    back.StringValue(Bytes({0x50, 0x31, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Read as a signed 32-bit number, these four bytes would give -1.
    EXPECT_EQ(back.baud, 4294967295LL);
}

TEST(PortResourceTest, AnOutputRecordIsNotAPort)
{
    OutputResource output;
    output.name = QStringLiteral("O");
    PortResource port;
    port.baud = 9600;
    port.StringValue(output.StringValue());
    EXPECT_FALSE(port.valid);
    EXPECT_EQ(port.baud, 9600);
    EXPECT_TRUE(port.name.isEmpty());
}
