/*
 * Checks a station's settings, which live in a configuration tree behind typed getters and
 * setters. Text goes in through StringValue() and is parsed into a new tree, getters look up keys
 * and fall back to defaults, setters change the tree, and writing turns it into text again.
 * Several tests look at the tree itself beside the getter, because the two may differ by design,
 * as with the fixed counts of driver 0.
 */
#include <gtest/gtest.h>

#include "model/StationResource.h"

namespace {
// Parses the text into a new station. A syntax error does not stop it: the caller sees it in the
// station's valid flag.
StationResource StationFrom(const char *text)
{
    StationResource station;
    station.StringValue(QByteArray(text));
    return station;
}
} // namespace

TEST(StationResourceTest, NewStationAnswersTheDefaults)
{
    StationResource station;
    EXPECT_EQ(station.resID, -1);
    // A new station writes what an empty tree writes, so the defaults below come from the getters
    // and are not stored as keys.
    EXPECT_EQ(station.StringValue(), LibConfig::Config().StringValue(0));
    EXPECT_EQ(station.driverID(), -1);
    EXPECT_EQ(station.hubID(), -1);
    EXPECT_EQ(station.station(), -1);
    EXPECT_EQ(station.buttons(), 0);
    EXPECT_EQ(station.contacts(), 0);
    EXPECT_EQ(station.outputs(), 0);
    EXPECT_EQ(station.ports(), 0);
    EXPECT_EQ(station.viewportWidth(), 640);
    EXPECT_EQ(station.viewportHeight(), 400);
    EXPECT_EQ(station.viewportScaleMode(), 4);
    EXPECT_FALSE(station.hasPages());
    EXPECT_FALSE(station.webAccess());
    EXPECT_TRUE(station.name().isEmpty());
    EXPECT_TRUE(station.style().isEmpty());
    EXPECT_TRUE(station.zone().isEmpty());
    EXPECT_TRUE(station.userName().isEmpty());
    EXPECT_TRUE(station.password().isEmpty());
    for (int i = 0; i < StationResource::kIndicatorCount; ++i) {
        EXPECT_EQ(station.colors(i), 0xFF000000u) << "black and clear";
    }
}

TEST(StationResourceTest, FileNameAndPath)
{
    StationResource station(3);
    station.directory = QStringLiteral("stations/3/");
    EXPECT_EQ(station.Path(), QStringLiteral("stations/3/station.cfg"));
    EXPECT_EQ(station.IDString(), QStringLiteral("3"));
    // Made with a number only: the tree comes on first use.
    EXPECT_EQ(station.StringValue(), LibConfig::Config().StringValue(0));
    // Asking for the tree is enough to have one, even though no text was ever read in.
    EXPECT_TRUE(station.config());
}

TEST(StationResourceTest, BuiltInStationHasFixedCounts)
{
    // Driver 0 marks the built-in station: the stored 3 is passed over and the fixed 8 is
    // answered.
    StationResource builtIn = StationFrom("driverID = 0;\nbuttons = 3;\n");
    EXPECT_EQ(builtIn.buttons(), 8);
    // The setter still stores its value, so the tree holds 5 while the getter goes on answering 8.
    builtIn.buttons(5);
    EXPECT_EQ(builtIn.config()->GetIntValue(QStringLiteral("buttons"), 0), 5);
    EXPECT_EQ(builtIn.buttons(), 8);
    EXPECT_EQ(builtIn.contacts(), 8);
    EXPECT_EQ(builtIn.outputs(), 8);
    EXPECT_EQ(builtIn.ports(), 2);

    // With no driverID the driver reads as -1, not 0, so the stored count is used.
    EXPECT_EQ(StationFrom("ports = 2;\n").ports(), 2);
    EXPECT_EQ(StationFrom("driverID = 1;\n").ports(), 0);
}

TEST(StationResourceTest, BooleansAreStoredAsIntegers)
{
    StationResource station;
    station.hasPages(true);
    EXPECT_TRUE(station.StringValue().contains("hasPages = 1;"));
    station.webAccess(false);
    EXPECT_TRUE(station.StringValue().contains("webAccess = 0;"));
    // Any integer other than 0 counts as true.
    EXPECT_TRUE(StationFrom("hasPages = 5;\n").hasPages());
    // The word true is a boolean in the configuration format and not an integer, so the getter
    // falls back to false.
    EXPECT_FALSE(StationFrom("hasPages = true;\n").hasPages());
}

TEST(StationResourceTest, KeysAsTheDeviceReadsThem)
{
    StationResource station;
    // Stored under the key "color", unlike its method's name. The checks below find 3 under that
    // key and nothing under "colorID".
    station.colorID(3);
    // The quotes inside the name have to be escaped in the text for the name to come back whole.
    EXPECT_TRUE(station.name(QStringLiteral("Lobby \"East\"")));
    station.driverID(4);
    station.viewportScaleMode(1);
    StationResource back;
    back.StringValue(station.StringValue());
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.config()->GetIntValue(QStringLiteral("color"), -1), 3);
    EXPECT_EQ(back.config()->GetIntValue(QStringLiteral("colorID"), -1), -1);
    EXPECT_EQ(back.colorID(), 3);
    EXPECT_EQ(back.name(), QStringLiteral("Lobby \"East\""));
    EXPECT_EQ(back.driverID(), 4);
    EXPECT_EQ(back.viewportScaleMode(), 1);
}

TEST(StationResourceTest, IndicatorColours)
{
    StationResource station;
    // Index 4 is the key "onColor". A top byte of 0 is left out of the text, which gives six
    // digits.
    station.colors(4, 0x00FF0000u);
    EXPECT_EQ(station.config()->GetStringValue(QStringLiteral("onColor"), QString()), QStringLiteral("FF0000"));
    // A top byte other than 0 moves to the end: 0x80FF0000 is stored as FF000080, and the getter
    // puts the 80 back in front.
    station.colors(4, 0x80FF0000u);
    EXPECT_EQ(station.config()->GetStringValue(QStringLiteral("onColor"), QString()), QStringLiteral("FF000080"));
    EXPECT_EQ(station.colors(4), 0x80FF0000u);

    // Indexes run from 0 to 7. Writing outside them is ignored, and reading there answers the
    // default colour.
    station.colors(8, 0x0000FF00u);
    station.colors(-1, 0x0000FF00u);
    EXPECT_EQ(station.colors(8), 0xFF000000u);
    // One colour key in the whole text: the second write to index 4 replaced the first, and the
    // two outside the range added none.
    EXPECT_EQ(station.StringValue().count("Color"), 1);

    StationResource damaged = StationFrom("user1Color = \"ZZ00GG\";\n");
    // The top byte is masked off, so the check is on red, green and blue alone.
    EXPECT_EQ(damaged.colors(0) & 0xFFFFFF, 0u) << "a damaged colour reads as black, it does not stop the program";
}

TEST(StationResourceTest, AssigningTextReplacesTheTree)
{
    StationResource station = StationFrom("viewportWidth = 800;\nname = \"A\";\n");
    EXPECT_EQ(station.viewportWidth(), 800);
    // Holds on to the old tree, so that it can still be read after the station has moved to a new
    // one.
    LibConfig::ConfigPtr before = station.config();
    station.StringValue(QByteArray("name = \"B\";\n"));
    EXPECT_NE(station.config(), before);
    // The new text has no such key, so the default returns: the text replaces the old settings and
    // is not merged into them.
    EXPECT_EQ(station.viewportWidth(), 640);
    EXPECT_EQ(station.name(), QStringLiteral("B"));
    EXPECT_EQ(before->GetIntValue(QStringLiteral("viewportWidth"), 0), 800) << "the old tree is not changed";
}

TEST(StationResourceTest, TextThatStopsAtAnErrorIsNotValid)
{
    // The second line has no value. What stood before the error is kept, so the name can be read
    // although the station is not valid.
    StationResource station = StationFrom("name = \"A\";\nbuttons = ;\nports = 3;\n");
    EXPECT_FALSE(station.valid);
    EXPECT_EQ(station.name(), QStringLiteral("A"));
    EXPECT_TRUE(StationFrom("name = \"A\";\nports = 3;\n").valid);
}

TEST(StationResourceTest, CloneHasItsOwnTree)
{
    StationResource station(2);
    station.directory = QStringLiteral("stations/2/");
    EXPECT_TRUE(station.name(QStringLiteral("Hall")));
    // Not part of the record, so the copy must come without it.
    station.conflictWarning = true;
    auto copy = std::dynamic_pointer_cast<StationResource>(station.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), QStringLiteral("Hall"));
    EXPECT_EQ(copy->resID, 2);
    EXPECT_EQ(copy->directory, station.directory);
    EXPECT_FALSE(copy->conflictWarning);
    EXPECT_NE(copy->config(), station.config());
    // Changing the copy must leave the source alone, which would fail if both shared one tree.
    EXPECT_TRUE(copy->name(QStringLiteral("Other")));
    EXPECT_EQ(station.name(), QStringLiteral("Hall"));
    EXPECT_FALSE(copy->IsEqualTo(&station));
}
