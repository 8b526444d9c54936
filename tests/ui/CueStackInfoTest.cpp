/*
 * Checks how device replies are decoded and how command texts are built. Replies are laid out by
 * the CueStackReplies builder, read by CueStackInfo::Decode and turned by LiveText into the
 * comma-separated playbacks of one cue or preset. Both Decode and the command functions answer
 * with an optional that is empty on refusal, so a test asserts it before reading the value.
 */
#include <QByteArray>
#include <gtest/gtest.h>

#include "CueStackReplies.h"
#include "editors/cues/CueStackInfo.h"

namespace {

using CueStackReplies::Pair;

TEST(CueStackInfoRecord, FieldsAtTheirOffsetsLittleEndian)
{
    CueStackReplies::Record record;
    record.recordType = 1;
    record.zonePlayback = 7;
    record.pairs = {{0x01020304, 0x0A0B0C0D}, {5, 2}};
    const QByteArray bytes = record.Bytes();
    // A 24-byte header (2 + 2 + 16 + 1 + 1 + 2) and 32 pairs of 8 bytes: 24 + 256 = 280. Unused
    // pairs are written as zeros, so the size does not depend on the number of pairs.
    ASSERT_EQ(bytes.size(), 280);
    const auto info = CueStackInfo::Decode(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->recordType, 1);
    EXPECT_EQ(info->zonePlayback, 7);
    EXPECT_EQ(info->pairCount, 2);
    EXPECT_EQ(info->data[0], 0x01020304u);
    EXPECT_EQ(info->data[1], 0x0A0B0C0Du);
    EXPECT_EQ(info->data[2], 5u);
    EXPECT_EQ(info->data[3], 2u);
    // The bytes are little-endian on the wire, whatever the machine.
    EXPECT_EQ(uchar(bytes[24]), 0x04);
    // The pair count follows the two single bytes at 20 and 21, so its low byte is at 22.
    EXPECT_EQ(uchar(bytes[22]), 2);
}

TEST(CueStackInfoRecord, SignatureInAnyCaseAndNothingElse)
{
    struct Case {
        QByteArray start;
        bool accepted;
    };
    for (const Case &c : {Case{"QV", true}, Case{"qv", true}, Case{"Qv", true}, Case{"QW", false},
                          Case{"VQ", false}, Case{"Q", false}, Case{"", false}}) {
        CueStackReplies::Record record;
        record.signature = c.start;
        QByteArray bytes = record.Bytes();
        // A start shorter than two bytes becomes the whole reply, so Decode really gets one byte
        // or none instead of a full-size record.
        if (c.start.size() < 2)
            bytes = c.start;
        EXPECT_EQ(CueStackInfo::Decode(bytes).has_value(), c.accepted) << c.start.constData();
    }
}

TEST(CueStackInfoRecord, AShortReplyReadsAsZerosWhereItEnds)
{
    CueStackReplies::Record record;
    record.pairs = {{100, 2}, {150, 5}, {200, 9}};
    // Cut inside the second pair's playback: the first pair is whole, the rest reads as zero.
    const QByteArray cut = record.Bytes().left(24 + 8 + 6);
    const auto info = CueStackInfo::Decode(cut);
    ASSERT_TRUE(info);
    // The count sits in the header, which survived the cut, so it still says 3 although only one
    // pair is whole.
    EXPECT_EQ(info->pairCount, 3);
    EXPECT_EQ(info->data[0], 100u);
    EXPECT_EQ(info->data[1], 2u);
    EXPECT_EQ(info->data[2], 150u);
    // Two of the four bytes are left, and the first of them is 5 in little-endian order. The
    // result is still 0, so a partial value is dropped and not pieced together.
    EXPECT_EQ(info->data[3], 0u) << "a value cut by the end reads as zero";
    EXPECT_EQ(info->data[4], 0u);
    EXPECT_EQ(info->data[5], 0u);
    EXPECT_EQ(info->LiveText(true, 200), QString()) << "a zero-filled pair names cue 0 only";

    // The signature alone is enough to be accepted; everything after it reads as zero.
    const auto bare = CueStackInfo::Decode("QV");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->pairCount, 0);
    EXPECT_EQ(bare->LiveText(true, 0), QString());
}

TEST(CueStackInfoRecord, AtMost32PairsAreReadWhateverTheCountSays)
{
    CueStackReplies::Record record;
    // All pairs name cue 100 but carry playbacks 1 to 32, so the live text shows exactly which
    // pairs were read.
    for (uint32_t k = 0; k < 32; ++k)
        record.pairs.append({100, k + 1});
    record.pairCountOverride = 1000;
    QByteArray bytes = record.Bytes();
    // Bytes past the record look like a 33rd pair for cue 1; they must not be taken.
    bytes += CueStackReplies::Bytes32({100, 77});
    const auto info = CueStackInfo::Decode(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->UsedPairs(), 32);
    const QStringList numbers = info->LiveText(true, 100).split(',');
    ASSERT_EQ(numbers.size(), 32);
    EXPECT_EQ(numbers.first(), "1");
    EXPECT_EQ(numbers.last(), "32");
}

TEST(CueStackInfoRecord, LiveTextOfCuesAndPresets)
{
    // Bit 30. In a cue pair it is set on the cue id, and LiveText moves it to the playback: 150
    // with the mark and playback 5 give 5 + 1073741824 = 1073741829.
    constexpr uint32_t marked = 0x40000000;
    struct Case {
        const char *what;
        bool cueIdiom;
        // Matters to presets only, where it is the number shown for a preset that is on; a cue
        // pair brings its playback as its second value.
        uint8_t zonePlayback;
        QList<Pair> pairs;
        int resID;
        QString text;
    };
    const Case cases[] = {
        {"live on two playbacks", true, 0, {{150, 2}, {300, 1}, {150, 5}}, 150, "2,5"},
        {"a marked pair adds the mark to its playback", true, 0, {{150, 2}, {150 | marked, 5}}, 150,
         QString("2,%1").arg(5 + marked)},
        {"a marked pair still names its cue", true, 0, {{100 | marked, 3}}, 100, QString::number(3 + marked)},
        {"no pair names the row", true, 0, {{150, 2}}, 100, ""},
        {"pairCount 0", true, 0, {}, 150, ""},
        {"preset on", false, 3, {{4, 1}}, 4, "3"},
        {"preset on and marked", false, 3, {{4, 2}}, 4, QString::number(3 + marked)},
        {"preset state above 2 is marked too", false, 3, {{4, 9}}, 4, QString::number(3 + marked)},
        {"preset off", false, 3, {{4, 0}}, 4, ""},
        {"another preset", false, 3, {{5, 1}}, 4, ""},
        {"presets take the first value whole", false, 3, {{4 | marked, 1}}, 4, ""},
    };
    // For cues the mark bit is ignored when matching the id, and each match adds an entry. For
    // presets the first value must match as it stands, so 4 with the mark is not preset 4; state 0
    // gives nothing, 1 the plain playback, and 2 or more the marked one.
    for (const Case &c : cases) {
        CueStackReplies::Record record;
        record.recordType = c.cueIdiom ? 0 : 1;
        record.zonePlayback = c.zonePlayback;
        record.pairs = c.pairs;
        const auto info = CueStackInfo::Decode(record.Bytes());
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->LiveText(c.cueIdiom, c.resID), c.text) << c.what;
    }
}

TEST(CueStackCommandTexts, CueAndPresetCommands)
{
    struct Case {
        std::optional<QString> got;
        QString expected;
    };
    // Cue ids count hundredths and lose trailing zeros: 150 becomes 1.5, 1000 becomes 10 and 5
    // becomes 0.05. A playback of 0 or less leaves out the P prefix. A preset at 100 is written as
    // ON, the other levels as @ and the number.
    const Case cases[] = {
        {CueStackCommands::PlayCue("Main", 150, 2), "P2 STACK \"Main\" Q1.5G"},
        {CueStackCommands::PlayCue("Main", 1000, 0), "STACK \"Main\" Q10G"},
        {CueStackCommands::PlayCue("", 1025, 12), "P12 STACK \"\" Q10.25G"},
        {CueStackCommands::PlayCue("Main", 5, 1), "P1 STACK \"Main\" Q0.05G"},
        {CueStackCommands::PlayCue("Main", 1210, -1), "STACK \"Main\" Q12.1G"},
        {CueStackCommands::PlayPreset("Front", 3, 100), "ZONE \"Front\" PR3ON"},
        {CueStackCommands::PlayPreset("Front", 3, 0), "ZONE \"Front\" PR3@0"},
        {CueStackCommands::PlayPreset("", 12, 50), "ZONE \"\" PR12@50"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.got) << c.expected.toStdString();
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(CueStackCommandTexts, ANameThatWouldEndTheCommandSendsNothing)
{
    // The name stands between quotes in a one-line command, so a quote or a line break would end
    // it early; each is refused wherever it stands in the name.
    for (const QString &name : {QString("Ma\"in"), QString("Main\nGO"), QString("Main\r"), QString("\"")}) {
        EXPECT_FALSE(CueStackCommands::PlayCue(name, 100, 1)) << name.toStdString();
        EXPECT_FALSE(CueStackCommands::PlayPreset(name, 1, 100)) << name.toStdString();
    }
    // An apostrophe, a space and digits do not end the quoted name, so they pass.
    EXPECT_TRUE(CueStackCommands::PlayCue("Main 2'x", 100, 1));
}

} // namespace
