/*
 * Checks how CueResource is read from and written to its byte record through the two StringValue
 * overloads, one taking bytes and one returning them. SmallCueRecord builds a record by hand, so
 * reading is compared with fixed bytes and not with the writer's own output; several tests cut or
 * extend that record. Stream cues follow a second layout, with the stream behind a front part of
 * 4096 bytes. The remaining tests cover channel lookup, file names, copies and the log lines for a
 * cue that cannot be written.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordBytes.h"
#include "core/MemoryBlockExtensions.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"

namespace {

// A 16-channel cue: fades 1.5 / 0.5 / 2 / 0, follow 3, link cue 2.00, channels 1 and 10 in the cue
// at levels 255 and 128, named "A", no action, one rule "R".
QByteArray SmallCueRecord()
{
    // The fixed part is 64 bytes with numbers stored low byte first; the mask starts at offset 64
    // and the levels follow it. Tests below index into this layout, so a byte added or dropped
    // here shifts their offsets.
    QByteArray r = Bytes({'C', '1', 0, 0});
    r += Bytes({0x00, 0x00, 0xC0, 0x3F});             // fadeUpTime 1.5
    r += Bytes({0x00, 0x00, 0x00, 0x3F});             // fadeUpDelay 0.5
    r += Bytes({0x00, 0x00, 0x00, 0x40});             // fadeDownTime 2
    r += Bytes({0x00, 0x00, 0x00, 0x00});             // fadeDownDelay 0
    r += Bytes({0x00, 0x00, 0x40, 0x40});             // followTime 3
    r += Bytes({0xC8, 0x00, 0x00, 0x00});             // linkCue 200
    r += Zeros(4);
    r += Bytes({0x10, 0x00, 0x00, 0x00});             // streamDuration 16
    r += Bytes({0x01, 0x00, 0x00, 0x00});             // streamTrimBegin 1
    r += Bytes({0x02, 0x00, 0x00, 0x00});             // streamTrimEnd 2
    r += Bytes({0x03});                               // streamMode 3
    r += Zeros(16);
    r += Bytes({0x01, 0x10, 0x00});                   // one rule, 16 channels
    // Mask bits run from the highest down: channel 10 has index 9, which is byte 1 and bit 0x80 >>
    // 1 = 0x40.
    r += Bytes({0x80, 0x40});                         // mask: channels 1 and 10
    QByteArray levels = Zeros(16);
    levels[0] = char(255);
    levels[9] = char(128);
    r += levels;
    // Zero-terminated strings in the order name, action, rules. The second zero is the empty
    // action; without it the reader would take "R" for the action.
    r += Bytes({'A', 0, 0, 'R', 0});
    return r;
}

} // namespace

TEST(CueResourceTest, NewCueWritesTheDefaultRecord)
{
    CueResource cue(150);
    QByteArray record = cue.StringValue();
    // A new cue has 2048 channels: 64 fixed bytes, 2048 / 8 = 256 mask bytes, 2048 levels, and the
    // terminators of an empty name and an empty action.
    ASSERT_EQ(record.size(), 64 + 256 + 2048 + 2);
    EXPECT_EQ(record.left(4), Bytes({'C', '1', 0, 0}));
    EXPECT_EQ(record.mid(24, 4), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(record.mid(62, 2), Bytes({0x00, 0x08}));
    EXPECT_EQ(record.mid(4, 20), Zeros(20));
    EXPECT_EQ(record.mid(28, 34), Zeros(34));
    EXPECT_EQ(record.right(2), Zeros(2));
    EXPECT_EQ(cue.Range(), Range(0, 24576));
}

TEST(CueResourceTest, ReadsAHandMadeRecordAndWritesTheSameBytes)
{
    CueResource cue;
    cue.StringValue(SmallCueRecord());
    ASSERT_TRUE(cue.valid);
    EXPECT_EQ(cue.type, CueResource::kCue);
    EXPECT_EQ(cue.channels, 16);
    EXPECT_EQ(cue.fadeUpTime, 1.5f);
    EXPECT_EQ(cue.fadeUpDelay, 0.5f);
    EXPECT_EQ(cue.fadeDownTime, 2.0f);
    EXPECT_EQ(cue.fadeDownDelay, 0.0f);
    EXPECT_EQ(cue.followTime, 3.0f);
    EXPECT_EQ(cue.linkCue, 200);
    EXPECT_EQ(cue.streamDuration, 16);
    EXPECT_EQ(cue.streamTrimBegin, 1);
    EXPECT_EQ(cue.streamTrimEnd, 2);
    EXPECT_EQ(cue.streamMode, 3);
    EXPECT_EQ(cue.name, QStringLiteral("A"));
    EXPECT_TRUE(cue.action.isEmpty());
    EXPECT_EQ(cue.rules, QStringList{QStringLiteral("R")});
    EXPECT_FALSE(cue.streamData.has_value());
    EXPECT_EQ(cue.mask, Bytes({0x80, 0x40}));
    EXPECT_EQ(cue.StringValue(), SmallCueRecord());

    ResourceExtensions::FadeTimes fades = cue.fadeTimes();
    EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(fades, {1.5f, 0.5f, 2.0f, 0.0f}));
    cue.fadeTimes({4, 3, 2, 1});
    EXPECT_EQ(cue.fadeUpTime, 4.0f);
    EXPECT_EQ(cue.fadeDownDelay, 1.0f);
}

TEST(CueResourceTest, ChannelValue)
{
    CueResource cue;
    cue.StringValue(SmallCueRecord());
    ZoneResource zone;
    // Bit indexes start at 0 while ChannelValue counts channels from 1, so index 1 is channel 2.
    MemoryBlockExtensions::BitSet(zone.mask, 1, true); // channel 2 only

    struct Case {
        int64_t channel;
        const ZoneResource *zone;
        int64_t expected;
    };
    // Without a zone, -1 means that the channel lies outside 1 to 16 or has no mask bit. With a
    // zone, channel 1 gives -1 because the zone lacks it, although the cue holds it, and channel 2
    // gives 0 because the zone has it and the cue does not. The out-of-range numbers 0 and 17 turn
    // from -1 to 0 once a zone is passed.
    for (auto c : {Case{1, nullptr, 255}, Case{10, nullptr, 128}, Case{2, nullptr, -1}, Case{0, nullptr, -1},
                   Case{17, nullptr, -1}, Case{0, &zone, 0}, Case{17, &zone, 0}, Case{1, &zone, -1},
                   Case{2, &zone, 0}}) {
        EXPECT_EQ(cue.ChannelValue(c.channel, c.zone), c.expected) << "channel " << c.channel;
    }

    cue.type = CueResource::kStream;
    EXPECT_EQ(cue.ChannelValue(1), -1);
}

TEST(CueResourceTest, ChannelsWithoutAMaskBitAreNotInTheCue)
{
    CueResource cue;
    cue.channels = 2047;
    // The division rounds down to 255 bytes, which hold 255 * 8 = 2040 channels. The last seven
    // channels have a level but no mask bit, so a lookup has to answer -1 for them.
    cue.mask = QByteArray(2047 / 8, char(0xFF));
    cue.levels = QByteArray(2047, char(9));
    CueResource back;
    back.StringValue(cue.StringValue());
    ASSERT_EQ(back.mask.size(), 255);
    EXPECT_EQ(back.ChannelValue(2040), 9);
    for (int64_t channel = 2041; channel <= 2047; ++channel)
        EXPECT_EQ(back.ChannelValue(channel), -1);
}

TEST(CueResourceTest, OlderActionBecomesTheFirstRule)
{
    QByteArray record = SmallCueRecord();
    record.chop(3);
    record += Bytes({'G', 'O', 0, 'R', 0});
    CueResource cue;
    cue.StringValue(record);
    // The reader wraps the old action text in a rule string and puts it before the stored rules.
    // It also empties the action, so the next write stores the text as a rule only.
    const QString converted = QStringLiteral("W:113") + QChar(0x1F) + QStringLiteral("0") + QChar(0x1D) + QChar(0x1D) +
                              QStringLiteral("T:901") + QChar(0x1F) + QStringLiteral("GO");
    EXPECT_EQ(cue.rules, (QStringList{converted, QStringLiteral("R")}));
    EXPECT_TRUE(cue.action.isEmpty());

    QByteArray rewritten = cue.StringValue();
    // The count at offset 61 has to grow with the converted rule; left at 1, it would make the
    // next read drop "R".
    EXPECT_EQ(uint8_t(rewritten[61]), 2);
    EXPECT_TRUE(rewritten.contains(QByteArray("A\0\0", 3) + converted.toUtf8() + QByteArray("\0R\0", 3)));
}

TEST(CueResourceTest, StreamCues)
{
    CueResource cue(100);
    cue.type = CueResource::kStream;
    cue.name = QStringLiteral("S");
    QByteArray empty = cue.StringValue();
    ASSERT_EQ(empty.size(), 4096);
    // A stream cue stores no levels: its strings come straight after the 256 mask bytes, and zeros
    // fill the record up to 4096, where the stream begins.
    EXPECT_EQ(empty.mid(64 + 256, 4), Bytes({'S', 0, 0, 0}));

    CueResource back;
    back.StringValue(empty);
    ASSERT_TRUE(back.streamData.has_value());
    EXPECT_TRUE(back.streamData->isEmpty());
    EXPECT_FALSE(back.PartiallyLoaded());

    cue.streamData = QByteArray("\x01\x02\x03", 3);
    QByteArray withStream = cue.StringValue();
    ASSERT_EQ(withStream.size(), 4099);
    EXPECT_EQ(withStream.right(3), QByteArray("\x01\x02\x03", 3));
    back.StringValue(withStream);
    EXPECT_EQ(back.streamData, cue.streamData);
    EXPECT_EQ(back.StringValue(), withStream);
}

TEST(CueResourceTest, StreamFillingTheLoadedRangeIsPartial)
{
    CueResource cue;
    cue.type = CueResource::kStream;
    cue.streamData = QByteArray(40000, char(7));
    QByteArray file = cue.StringValue();
    // Only the first 24576 bytes of the file are loaded.
    CueResource loaded;
    loaded.StringValue(file.left(24576));
    EXPECT_EQ(loaded.streamData->size(), 20480);
    EXPECT_TRUE(loaded.PartiallyLoaded());

    CueResource exact;
    // A load that fills all 24576 bytes counts as partial, since the file may go on. One byte less
    // leaves 20479 stream bytes, and the cue counts as fully loaded.
    exact.StringValue(file.left(24576 - 1));
    EXPECT_FALSE(exact.PartiallyLoaded());
}

TEST(CueResourceTest, FileNamesAndNumbers)
{
    QLocale previous;
    // German uses a decimal comma, so a name formatted with the default locale would become
    // "1,50.cue". The default applies to the whole process, which is why the previous one is saved
    // above and restored after the loop.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        int64_t id;
        int64_t type;
        const char *fileName;
        const char *idString;
    };
    for (auto c : {Case{150, 0, "1.50.cue", "1.5"}, Case{5, 0, "0.05.cue", "0.05"}, Case{1200, 1, "12.00.cue", "12"},
                   Case{-1, 0, "-0.01.cue", "-0.01"}, Case{150, 2, "150.preset", "150"},
                   Case{7, 2, "7.preset", "7"}}) {
        CueResource cue(c.id);
        cue.type = c.type;
        // These stay EXPECT checks: a failing ASSERT would return at once and skip restoring the
        // locale.
        EXPECT_EQ(cue.FileName(), QLatin1String(c.fileName));
        EXPECT_EQ(cue.IDString(), QLatin1String(c.idString));
    }
    QLocale::setDefault(previous);
}

TEST(CueResourceTest, ForeignOrDamagedRecordsLeaveTheCueAsItWas)
{
    for (const QByteArray &foreign :
         {QByteArray(), Bytes({'C'}), Bytes({'C', '2'}), Bytes({'c', '1'}), Bytes({'C', 1}), Bytes({'G', '1', 0, 0})}) {
        CueResource cue(300);
        cue.name = QStringLiteral("Kept");
        // Set by hand so that the false below can only come from the rejected read. The flag is
        // not part of the record, so the bytes still match after it changes.
        cue.valid = true;
        const QByteArray before = cue.StringValue();
        cue.StringValue(foreign);
        EXPECT_FALSE(cue.valid);
        EXPECT_EQ(cue.StringValue(), before);
    }
}

TEST(CueResourceTest, TruncatedRecordReadsShortWithoutReadingPastTheEnd)
{
    QByteArray record = SmallCueRecord();
    for (qsizetype length = 2; length < record.size(); ++length) {
        CueResource cue;
        cue.StringValue(record.left(length));
        ASSERT_TRUE(cue.valid);
        EXPECT_LE(cue.mask.size(), 2);
        EXPECT_LE(cue.levels.size(), 16);
        for (int64_t channel = 0; channel <= 17; ++channel)
            EXPECT_GE(cue.ChannelValue(channel), -1);
        // The count sits at offset 61 and can be read from a length of 62 on. From there the list
        // has one entry even while the rule's own text is cut off.
        EXPECT_EQ(cue.rules.size(), length >= 62 ? 1 : 0) << "rule count decides, present or not";
    }
    // Cut inside the levels: channel 10's bit is there, its level is not.
    CueResource cut;
    cut.StringValue(record.left(64 + 2 + 5));
    EXPECT_EQ(cut.ChannelValue(1), 255);
    EXPECT_EQ(cut.ChannelValue(10), -1);
}

TEST(CueResourceTest, WriterKeepsTheRecordReadable)
{
    // Buffers that don't match the channel count are fitted to it, so the strings stay where the reader looks.
    CueResource odd;
    odd.channels = 16;
    odd.mask = Bytes({0x80});
    odd.levels = QByteArray(40, char(1));
    odd.name = QStringLiteral("N");
    QByteArray record = odd.StringValue();
    // The one-byte mask is padded to two bytes and the 40 levels are cut to 16; the last three
    // bytes are "N", its terminator and the empty action.
    EXPECT_EQ(record.size(), 64 + 2 + 16 + 3);
    CueResource back;
    back.StringValue(record);
    EXPECT_EQ(back.name, QStringLiteral("N"));
    EXPECT_EQ(back.mask, Bytes({0x80, 0x00}));

    // The rule count is one byte: as many rules are written as it says.
    CueResource many;
    for (int i = 0; i < 300; ++i)
        many.rules.append(QString::number(i));
    back.StringValue(many.StringValue());
    // A count of 300 would wrap to 44 in one byte. It stops at 255 instead, so rules "0" to "254"
    // are kept.
    EXPECT_EQ(back.rules.size(), 255);
    EXPECT_EQ(back.rules.last(), QStringLiteral("254"));

    // A stream cue whose strings don't fit in front of the stream has no record.
    CueResource stream;
    stream.type = CueResource::kStream;
    stream.name = QString(5000, QLatin1Char('x'));
    stream.streamData = QByteArray(10, char(1));
    EXPECT_TRUE(stream.StringValue().isEmpty());

    CueResource unknown;
    unknown.type = 3;
    EXPECT_TRUE(unknown.StringValue().isEmpty());
}

// A cue that cannot be written says why in the model's log, not only by an empty record.
TEST(CueResourceTest, UnwritableCueIsLoggedInTheModelCategory)
{
    LogCapture log;
    CueResource stream;
    stream.type = CueResource::kStream;
    stream.name = QString(5000, QLatin1Char('x'));
    EXPECT_TRUE(stream.StringValue().isEmpty());
    CueResource unknown;
    unknown.type = 3;
    EXPECT_TRUE(unknown.StringValue().isEmpty());

    const auto lines = log.In("brevant.model");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_TRUE(lines[0].text.startsWith("Stream cue header too long")) << lines[0].text.toStdString();
    EXPECT_EQ(lines[1].text, "Unknown cue type 3");

    // Switching the warnings off silences the log but not the refusal: the record is still empty
    // and the line count stays at 2.
    log.SetRules(QStringLiteral("brevant.model.warning=false"));
    EXPECT_TRUE(unknown.StringValue().isEmpty());
    EXPECT_EQ(log.In("brevant.model").size(), 2);
}

TEST(CueResourceTest, CopiesGoThroughTheRecord)
{
    CueResource cue(250);
    cue.StringValue(SmallCueRecord());
    cue.directory = QStringLiteral("cues/");

    auto clone = std::dynamic_pointer_cast<CueResource>(cue.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsEqualTo(&cue));
    // Clone carries over the number and the directory, neither of which is in the record. The copy
    // constructor below keeps the number but leaves the directory empty.
    EXPECT_EQ(clone->Path(), QStringLiteral("cues/2.50.cue"));

    CueResource fromSource(cue);
    EXPECT_EQ(fromSource.resID, 250);
    EXPECT_TRUE(fromSource.directory.isEmpty());
    EXPECT_EQ(fromSource.StringValue(), cue.StringValue());
}
