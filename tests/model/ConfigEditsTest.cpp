// The user's changes to a settings file laid over the file as the card holds it now, read back by the
// real libconfig and compared, value by value, with the file written here by hand.
#include "model/ConfigEdits.h"
#include "model/LibConfig.h"
#include "LibconfigOracle.h"

#include <gtest/gtest.h>

using LibConfig::Config;
using LibconfigOracle::ReadWithLibconfig;

namespace {

std::shared_ptr<Config> Tree(const QByteArray &text)
{
    auto tree = std::make_shared<Config>();
    EXPECT_TRUE(tree->AddDataToConfig(text)) << text.toStdString();
    return tree;
}

// text with each of the pairs' first texts replaced by the second, each of which must be there.
QByteArray With(QByteArray text, std::initializer_list<std::pair<const char *, const char *>> changes)
{
    for (const auto &[from, to] : changes) {
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
    }
    return text;
}

// The show's DMX settings as the page writes them from the fake device's show: two universes, four
// ports and two playbacks.
const QByteArray kDmx = "dmx = { universeCount = 2; channelCount = 1024;\n"
                        "  universes = ( { channels = 512; name = \"Stage\"; }, { channels = 512; name = \"House\"; } );\n"
                        "  ports = ( { direction = 2; universe = 1; speed = 0; }, { direction = 1; universe = 2; speed = 0; },\n"
                        "            { direction = 0; universe = 1; speed = 0; }, { direction = 0; universe = 1; speed = 0; } );\n"
                        "  playbackCount = 2; playbacks = ( { name = \"Main\"; mode = 0; }, { name = \"Effects\"; mode = 0; } ); };\n"
                        "audio = { volume = 80; };\n";

// A four-button station's settings as the page writes them.
const QByteArray kStation = "name = \"Lobby\"; style = \"Marlowen\"; driverID = 1; hubID = 1; station = 1; color = 0;\n"
                            "buttons = 4; contacts = 0; outputs = 0; ports = 0; hasPages = 0; zone = \"\";\n"
                            "viewportWidth = 640; viewportHeight = 400; viewportScaleMode = 4;\n";

// The show's indicator palette and the timecode's skip as the page writes them.
const QByteArray kPalette = "station = { user1 = \"00FF00\"; user2 = \"FF0000\"; user3 = \"00FFFF01\"; user4 = \"FF00FF03\";\n"
                            "  onColor = \"FFFFFF\"; offColor = \"00003F\"; mixedColor = \"FFFF00\"; lockedColor = \"3F0000\"; };\n"
                            "smpte = { skipEnable = 0; skipSeconds = 300; };\n";

struct LaidCase {
    const char *name;
    const char *file;
    // What the page wrote from the file as it read it, what it writes now, and the card's file now.
    QByteArray base;
    QByteArray mine;
    QByteArray fresh;
    QByteArray expected;
    // The file as the page read it, where it is not base.
    QByteArray asRead = {};
};

void PrintTo(const LaidCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigEditsTest : public testing::TestWithParam<LaidCase> {};

TEST_P(ConfigEditsTest, TheUsersChangesGoOverTheFileAsTheCardHoldsIt)
{
    const LaidCase &c = GetParam();
    auto fresh = Tree(c.fresh);
    ConfigEdits::LayOver(*fresh, *Tree(c.base), *Tree(c.mine), QString::fromLatin1(c.file),
                         c.asRead.isEmpty() ? nullptr : Tree(c.asRead).get());
    const QByteArray written = fresh->StringValue(0);
    QByteArray error;
    const QByteArray laid = ReadWithLibconfig(written, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << written.toStdString();
    EXPECT_EQ(laid.toStdString(), ReadWithLibconfig(c.expected).toStdString()) << written.toStdString();
}

const LaidCase kLaidCases[] = {
    {"AKeyTheOtherClientAddedStays", "/show.cfg", //
     "lcd = { backlight = 100; };", "lcd = { backlight = 40; };",
     "lcd = { backlight = 100; }; description = \"Written by the other client\";",
     "lcd = { backlight = 40; }; description = \"Written by the other client\";"},
    {"AKeyBothChangedTakesTheUsersValue", "/show.cfg", //
     "audio = { volume = 80; };", "audio = { volume = 20; };", "audio = { volume = 50; };",
     "audio = { volume = 20; };"},
    {"AKeyOnlyTheOtherClientChangedTakesTheirs", "/show.cfg", //
     "audio = { volume = 80; }; lcd = { backlight = 100; };", "audio = { volume = 80; }; lcd = { backlight = 40; };",
     "audio = { volume = 50; }; lcd = { backlight = 100; };", "audio = { volume = 50; }; lcd = { backlight = 40; };"},
    // The page writes a default for a key the file lacked: that is no change of the user's.
    {"ADefaultThePageWritesIsNoChange", "/show.cfg", //
     "web = { cors = \"\"; }; lcd = { backlight = 100; };", "web = { cors = \"\"; }; lcd = { backlight = 40; };",
     "lcd = { backlight = 100; };", "lcd = { backlight = 40; };"},
    {"AGroupTheOtherClientRemovedStaysRemoved", "/show.cfg", //
     "web = { cors = \"*\"; }; lcd = { backlight = 100; };", "web = { cors = \"*\"; }; lcd = { backlight = 40; };",
     "lcd = { backlight = 100; };", "lcd = { backlight = 40; };"},
    {"AGroupTheOtherClientRemovedHoldsTheUnitsTheUserChanged", "/show.cfg", //
     "web = { cors = \"*\"; port = 80; };", "web = { cors = \"a.b\"; port = 80; };", "volume = 3;",
     "volume = 3; web = { cors = \"a.b\"; };"},
    {"AKeyTheUserRemovedGoes", "/show.cfg", //
     "astro = { latitude = 1.5; longitude = 2.5; offset = 3; };", "astro = { latitude = 1.5; longitude = 2.5; };",
     "astro = { latitude = 1.5; longitude = 2.5; offset = 3; }; other = 1;",
     "astro = { latitude = 1.5; longitude = 2.5; }; other = 1;"},
    // Both coordinates and the offset go together: one coordinate changed takes the other with it.
    // An offset neither the file as read nor the page held is the card's.
    {"APositionGoesWhole", "/show.cfg", //
     "astro = { latitude = 1.5; longitude = 2.5; };", "astro = { latitude = 9.5; longitude = 2.5; };",
     "astro = { latitude = 1.5; longitude = 7.5; offset = 4; zone = \"x\"; };",
     "astro = { latitude = 9.5; longitude = 2.5; offset = 4; zone = \"x\"; };"},
    // An offset the file held that the page drops goes with the position the user changed.
    {"APositionGoesWithoutTheOffsetThePageDrops", "/show.cfg", //
     "astro = { latitude = 1.5; longitude = 2.5; };", "astro = { latitude = 9.5; longitude = 2.5; };",
     "astro = { latitude = 1.5; longitude = 7.5; offset = 4; zone = \"x\"; };",
     "astro = { latitude = 9.5; longitude = 2.5; zone = \"x\"; };", "astro = { latitude = 1.5; longitude = 2.5; offset = 3; };"},
    // A universe removed: the list, its count and the ports that name universes by place go together,
    // each port whole; the other client's change of another group stays.
    {"ARemovedUniverseTakesItsCountAndPortsWithIt", "/show.cfg",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 64; } );"
     " ports = ( { universe = 2; direction = 2; }, { universe = 1; direction = 1; } ); };"
     " audio = { volume = 80; };",
     "dmx = { universeCount = 1; universes = ( { channels = 64; } );"
     " ports = ( { universe = 1; direction = 2; }, { universe = 0; direction = 1; } ); };"
     " audio = { volume = 80; };",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 64; } );"
     " ports = ( { universe = 2; direction = 0; }, { universe = 1; direction = 1; } ); };"
     " audio = { volume = 30; };",
     "dmx = { universeCount = 1; universes = ( { channels = 64; } );"
     " ports = ( { universe = 1; direction = 2; }, { universe = 0; direction = 1; } ); };"
     " audio = { volume = 30; };"},
    // A list whose length the user left alone goes element by element.
    {"AListOfUnchangedLengthGoesByElement", "/show.cfg",
     "dmx = { playbacks = ( { name = \"A\"; }, { name = \"B\"; } ); };",
     "dmx = { playbacks = ( { name = \"Mine\"; }, { name = \"B\"; } ); };",
     "dmx = { playbacks = ( { name = \"A\"; }, { name = \"Theirs\"; } ); };",
     "dmx = { playbacks = ( { name = \"Mine\"; }, { name = \"Theirs\"; } ); };"},
    {"AnArrayIsOneUnit", "/show.cfg", //
     "levels = [ 1, 2, 3 ];", "levels = [ 1, 2, 4 ];", "levels = [ 9, 2, 3 ];", "levels = [ 1, 2, 4 ];"},
    {"AnEditOfAGroupWhereTheCardHoldsASetting", "/show.cfg", //
     "web = { cors = \"\"; };", "web = { cors = \"a\"; };", "web = 5;", "web = { cors = \"a\"; };"},
    {"NothingChangedLeavesTheCardsFile", "/show.cfg", //
     "a = 1; b = { c = 2; };", "a = 1; b = { c = 2; };", "a = 5; b = { c = 6; d = 7; };",
     "a = 5; b = { c = 6; d = 7; };"},
    // Variables are records by name: the user's additions, changes and removals over the card's list.
    {"AVariableEachAddedStays", "/variables.cfg",
     "variables = ( { name = \"A1\"; value = \"1\"; } );",
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"MyVar\"; value = \"m\"; } );",
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"OtherVar\"; value = \"o\"; } );",
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"OtherVar\"; value = \"o\"; },"
     " { name = \"MyVar\"; value = \"m\"; } );"},
    {"AVariableTheUserRemovedStaysRemoved", "/variables.cfg",
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"B2\"; value = \"2\"; } );",
     "variables = ( { name = \"B2\"; value = \"2\"; } );",
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"B2\"; value = \"22\"; },"
     " { name = \"C3\"; value = \"3\"; } );",
     "variables = ( { name = \"B2\"; value = \"22\"; }, { name = \"C3\"; value = \"3\"; } );"},
    {"ARenameIsARemovalAndAnAddition", "/variables.cfg",
     "variables = ( { name = \"Old\"; value = \"1\"; } );", "variables = ( { name = \"New\"; value = \"1\"; } );",
     "variables = ( { name = \"Old\"; value = \"1\"; }, { name = \"X\"; value = \"x\"; } );",
     "variables = ( { name = \"X\"; value = \"x\"; }, { name = \"New\"; value = \"1\"; } );"},
    // Names are compared as the page compares them, letter case aside; the variable keeps its place.
    {"AChangedVariableTakesTheCardsOneOfAnyCase", "/variables.cfg",
     "variables = ( { name = \"Speed\"; value = \"1\"; } );",
     "variables = ( { name = \"Speed\"; value = \"2\"; non-volatile = true; } );",
     "variables = ( { name = \"Z\"; value = \"z\"; }, { name = \"SPEED\"; value = \"5\"; } );",
     "variables = ( { name = \"Z\"; value = \"z\"; }, { name = \"Speed\"; value = \"2\"; non-volatile = true; } );"},
    // The file holds the variables alone, as the page writes it.
    {"AnotherSettingOfTheVariablesFileIsDropped", "/variables.cfg", //
     "", "variables = ( { name = \"A\"; value = \"1\"; } );", "other = 5;",
     "variables = ( { name = \"A\"; value = \"1\"; } );"},
    {"TheLastVariableRemovedLeavesAnEmptyFile", "/variables.cfg", //
     "variables = ( { name = \"A\"; value = \"1\"; } );", "", "variables = ( { name = \"a\"; value = \"1\"; } );",
     ""},
};

// What the device reads together goes together, and no more: a list with its count, a setting with
// the ones one choice of the user writes with it; and a change of letter case is a change.
const LaidCase kTogetherCases[] = {
    // A list goes element by element only where it has one length as read, on the page and on the card.
    {"AListTheUserChangedOverAShorterCardListGoesWhole", "/show.cfg", //
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } );", "outputs = ( { name = \"A\"; }, { name = \"Mine\"; } );",
     "outputs = ( { name = \"Theirs\"; } );", "outputs = ( { name = \"A\"; }, { name = \"Mine\"; } );"},
    {"AListTheUserChangedOverALongerCardListGoesWhole", "/show.cfg", //
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } );", "outputs = ( { name = \"A\"; }, { name = \"Mine\"; } );",
     "outputs = ( { name = \"Theirs\"; }, { name = \"B\"; }, { name = \"C\"; } );",
     "outputs = ( { name = \"A\"; }, { name = \"Mine\"; } );"},
    {"AListTheUserLeftAloneIsTheCards", "/show.cfg", //
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } ); x = 1;",
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } ); x = 2;", "outputs = ( { name = \"Theirs\"; } ); x = 1;",
     "outputs = ( { name = \"Theirs\"; } ); x = 2;"},
    {"AListTheUserLeftAloneOverALongerCardListIsTheCards", "/show.cfg", //
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } ); x = 1;",
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } ); x = 2;",
     "outputs = ( { name = \"A\"; }, { name = \"Theirs\"; }, { name = \"C\"; } ); x = 1;",
     "outputs = ( { name = \"A\"; }, { name = \"Theirs\"; }, { name = \"C\"; } ); x = 2;"},
    // The user's list lengthened over a card list of the length read but another element: the user's.
    {"AListTheUserLengthenedGoesWholeOverACardListOfTheLengthRead", "/show.cfg", //
     "outputs = ( { name = \"A\"; }, { name = \"B\"; } );",
     "outputs = ( { name = \"A\"; }, { name = \"B\"; }, { name = \"Mine\"; } );",
     "outputs = ( { name = \"Theirs\"; }, { name = \"B\"; } );",
     "outputs = ( { name = \"A\"; }, { name = \"B\"; }, { name = \"Mine\"; } );"},

    // A playback renamed over another client's lowered count and shorter list: the user's list with
    // its count, not a second playback past a count of one.
    {"APlaybackRenamedOverAShorterCardListTakesItsCount", "/show.cfg", kDmx,
     With(kDmx, {{"\"Effects\"", "\"FX2\""}}),
     With(kDmx, {{"playbackCount = 2", "playbackCount = 1"}, {", { name = \"Effects\"; mode = 0; }", ""}}),
     With(kDmx, {{"\"Effects\"", "\"FX2\""}})},
    {"APlaybackRenamedOverALongerCardListTakesItsCount", "/show.cfg", kDmx,
     With(kDmx, {{"\"Effects\"", "\"FX2\""}}),
     With(kDmx, {{"playbackCount = 2", "playbackCount = 3"}, {"\"Effects\"; mode = 0; }", "\"Effects\"; mode = 0; }, { name = \"Third\"; }"}}),
     With(kDmx, {{"\"Effects\"", "\"FX2\""}})},
    // The other client lowered the count and kept the names past it, as the Resources section does.
    {"APlaybackRenamedOverALoweredCountTakesItsCount", "/show.cfg", kDmx,
     With(kDmx, {{"\"Effects\"", "\"FX2\""}}), With(kDmx, {{"playbackCount = 2", "playbackCount = 1"}}),
     With(kDmx, {{"\"Effects\"", "\"FX2\""}})},
    {"ALoweredCountWithItsNamesKeptStaysWhereTheUserLeftThePlaybacks", "/show.cfg", kDmx,
     With(kDmx, {{"volume = 80", "volume = 20"}}), With(kDmx, {{"playbackCount = 2", "playbackCount = 1"}}),
     With(kDmx, {{"playbackCount = 2", "playbackCount = 1"}, {"volume = 80", "volume = 20"}})},
    // One length everywhere and the count as read: each playback alone, the count the user's.
    {"PlaybacksOfOneLengthGoByElement", "/show.cfg", kDmx,
     With(kDmx, {{"\"Effects\"", "\"FX2\""}, {"playbackCount = 2", "playbackCount = 1"}}),
     With(kDmx, {{"\"Main\"", "\"Theirs\""}}),
     With(kDmx, {{"\"Effects\"", "\"FX2\""}, {"playbackCount = 2", "playbackCount = 1"}, {"\"Main\"", "\"Theirs\""}})},
    // A universe another client added, with its count, while the user changed another group: the
    // card's list with the card's count.
    {"AUniverseAnotherClientAddedKeepsItsCount", "/show.cfg", kDmx, With(kDmx, {{"volume = 80", "volume = 20"}}),
     With(kDmx, {{"universeCount = 2", "universeCount = 3"}, {"name = \"House\"; }", "name = \"House\"; }, { channels = 64; }"}}),
     With(kDmx, {{"universeCount = 2", "universeCount = 3"}, {"name = \"House\"; }", "name = \"House\"; }, { channels = 64; }"},
                 {"volume = 80", "volume = 20"}})},
    // The user's count raised with a universe added, over another client's rename of one: the user's
    // list with its count, and the patch with them.
    {"AUniverseTheUserAddedTakesItsCountOverAnotherClientsRename", "/show.cfg", kDmx,
     With(kDmx, {{"universeCount = 2", "universeCount = 3"}, {"name = \"House\"; }", "name = \"House\"; }, { channels = 64; }"}}),
     With(kDmx, {{"\"Stage\"", "\"Front\""}, {"direction = 2;", "direction = 0;"}}),
     With(kDmx, {{"universeCount = 2", "universeCount = 3"}, {"name = \"House\"; }", "name = \"House\"; }, { channels = 64; }"}})},
    // A port re-patched over another client's change of the universes takes the user's patch whole:
    // the universe it names is the one the user saw.
    {"APortRepatchedOverAnotherUniverseListTakesThePatch", "/show.cfg", kDmx,
     With(kDmx, {{"{ direction = 0; universe = 1; speed = 0; }, { direction = 0", "{ direction = 0; universe = 2; speed = 0; }, { direction = 0"}}),
     With(kDmx, {{"universeCount = 2", "universeCount = 1"}, {"{ channels = 512; name = \"Stage\"; }, ", ""}}),
     With(kDmx, {{"{ direction = 0; universe = 1; speed = 0; }, { direction = 0", "{ direction = 0; universe = 2; speed = 0; }, { direction = 0"}})},
    // The last port made an input over another client's shorter ports list: the whole port, with its
    // universe and speed.
    {"APortSetOverAShorterPortsListTakesThePatch", "/show.cfg", kDmx,
     With(kDmx, {{"{ direction = 0; universe = 1; speed = 0; } );", "{ direction = 1; universe = 2; speed = 0; } );"}}),
     With(kDmx, {{", { direction = 0; universe = 1; speed = 0; } );", " );"}, {"direction = 2;", "direction = 1;"}}),
     With(kDmx, {{"{ direction = 0; universe = 1; speed = 0; } );", "{ direction = 1; universe = 2; speed = 0; } );"}})},
    // A patch laid from a tree without ports leaves the card's ports.
    {"APatchWithoutPortsKeepsTheCardsPorts", "/show.cfg", //
     "dmx = { universeCount = 1; universes = ( { channels = 512; } ); };",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 256; } ); };",
     "dmx = { universeCount = 1; universes = ( { channels = 512; } ); ports = ( { direction = 2; universe = 1; } ); };",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 256; } );"
     " ports = ( { direction = 2; universe = 1; } ); };"},
    // The indicator palette is one choice; so is the skip with its seconds.
    {"OneIndicatorColourTakesThePalette", "/show.cfg", kPalette,
     With(kPalette, {{"onColor = \"FFFFFF\"", "onColor = \"0000FF\""}}),
     With(kPalette, {{"offColor = \"00003F\"", "offColor = \"FF8000\""}, {"mixedColor = \"FFFF00\"", "mixedColor = \"FF8000\""}}),
     With(kPalette, {{"onColor = \"FFFFFF\"", "onColor = \"0000FF\""}})},
    {"TheSkipTakesItsSeconds", "/show.cfg", kPalette, With(kPalette, {{"skipEnable = 0", "skipEnable = 1"}}),
     With(kPalette, {{"skipSeconds = 300", "skipSeconds = 5"}}), With(kPalette, {{"skipEnable = 0", "skipEnable = 1"}})},

    // A hub, an address or a count typed alone goes alone while the card's style is the one read.
    {"AHubTypedAloneLeavesTheOtherClientsCount", "stations/1/station.cfg", kStation,
     With(kStation, {{"hubID = 1", "hubID = 2"}}), With(kStation, {{"buttons = 4", "buttons = 2"}}),
     With(kStation, {{"hubID = 1", "hubID = 2"}, {"buttons = 4", "buttons = 2"}})},
    {"AnAddressTypedAloneLeavesTheOtherClientsCount", "stations/1/station.cfg", kStation,
     With(kStation, {{"station = 1", "station = 3"}}), With(kStation, {{"buttons = 4", "buttons = 2"}}),
     With(kStation, {{"station = 1", "station = 3"}, {"buttons = 4", "buttons = 2"}})},
    {"ACountTypedAloneLeavesTheOtherClientsHub", "stations/1/station.cfg", kStation,
     With(kStation, {{"buttons = 4", "buttons = 8"}}), With(kStation, {{"hubID = 1", "hubID = 5"}}),
     With(kStation, {{"buttons = 4", "buttons = 8"}, {"hubID = 1", "hubID = 5"}})},
    // Lowered while the other client raised it: the user's count; the other's hub stays.
    {"ACountLoweredUnderAHigherCardCountIsTheUsers", "stations/1/station.cfg", kStation,
     With(kStation, {{"buttons = 4", "buttons = 2"}}), With(kStation, {{"buttons = 4", "buttons = 8"}, {"hubID = 1", "hubID = 5"}}),
     With(kStation, {{"buttons = 4", "buttons = 2"}, {"hubID = 1", "hubID = 5"}})},
    // Over another style, what the user typed goes with the style and counts the user saw.
    {"ACountTypedOverAnotherStyleTakesTheStyleRead", "stations/1/station.cfg", kStation,
     With(kStation, {{"buttons = 4", "buttons = 8"}}),
     With(kStation, {{"\"Marlowen\"", "\"Tavel\""}, {"buttons = 4", "buttons = 6"}, {"hubID = 1", "hubID = 5"}, {"color = 0", "color = 2"}}),
     With(kStation, {{"buttons = 4", "buttons = 8"}, {"color = 0", "color = 2"}})},
    {"AnAddressTypedOverAnotherStyleTakesTheStyleRead", "stations/1/station.cfg", kStation,
     With(kStation, {{"station = 1", "station = 3"}}),
     With(kStation, {{"\"Marlowen\"", "\"Tavel\""}, {"buttons = 4", "buttons = 6"}}),
     With(kStation, {{"station = 1", "station = 3"}})},
    // A Type chosen writes its row and its viewport: all of it goes, pages apart.
    {"ATypeChosenGoesWhole", "stations/1/station.cfg", kStation,
     With(kStation, {{"\"Marlowen\"", "\"Tessel\""}, {"driverID = 1", "driverID = 4"}, {"contacts = 0", "contacts = 2"},
                     {"outputs = 0", "outputs = 2"}, {"viewportWidth = 640", "viewportWidth = 1024"},
                     {"viewportHeight = 400", "viewportHeight = 768"}}),
     With(kStation, {{"hubID = 1", "hubID = 5"}, {"viewportScaleMode = 4", "viewportScaleMode = 2"}, {"hasPages = 0", "hasPages = 1"},
                     {"name = \"Lobby\"", "name = \"Foyer\""}}),
     With(kStation, {{"\"Marlowen\"", "\"Tessel\""}, {"driverID = 1", "driverID = 4"}, {"contacts = 0", "contacts = 2"},
                     {"outputs = 0", "outputs = 2"}, {"viewportWidth = 640", "viewportWidth = 1024"},
                     {"viewportHeight = 400", "viewportHeight = 768"}, {"hasPages = 0", "hasPages = 1"},
                     {"name = \"Lobby\"", "name = \"Foyer\""}})},
    {"PagesGoAlone", "stations/1/station.cfg", kStation, With(kStation, {{"hasPages = 0", "hasPages = 1"}}),
     With(kStation, {{"buttons = 4", "buttons = 2"}}), With(kStation, {{"hasPages = 0", "hasPages = 1"}, {"buttons = 4", "buttons = 2"}})},

    // Letter case the user changes in a variable's name or value is a change; the name still finds
    // the card's variable whatever its case.
    {"AVariableRenamedInLetterCase", "/variables.cfg", //
     "variables = ( { name = \"Ff\"; value = \"1\"; } );", "variables = ( { name = \"ff\"; value = \"1\"; } );",
     "variables = ( { name = \"Ff\"; value = \"1\"; }, { name = \"Other\"; value = \"o\"; } );",
     "variables = ( { name = \"ff\"; value = \"1\"; }, { name = \"Other\"; value = \"o\"; } );"},
    {"ADefaultValueChangedInLetterCaseBesideAnotherEdit", "/variables.cfg", //
     "variables = ( { name = \"Door\"; value = \"open\"; } );",
     "variables = ( { name = \"Door\"; value = \"Open\"; }, { name = \"New\"; value = \"n\"; } );",
     "variables = ( { name = \"DOOR\"; value = \"open\"; }, { name = \"Other\"; value = \"o\"; } );",
     "variables = ( { name = \"Door\"; value = \"Open\"; }, { name = \"Other\"; value = \"o\"; },"
     " { name = \"New\"; value = \"n\"; } );"},
    // The card's own change of letter case stays under an edit of another setting.
    {"AValueTheCardChangedInLetterCaseStays", "/variables.cfg", //
     "variables = ( { name = \"Door\"; value = \"open\"; }, { name = \"B\"; value = \"1\"; } );",
     "variables = ( { name = \"Door\"; value = \"open\"; }, { name = \"B\"; value = \"2\"; } );",
     "variables = ( { name = \"Door\"; value = \"OPEN\"; }, { name = \"B\"; value = \"1\"; } );",
     "variables = ( { name = \"Door\"; value = \"OPEN\"; }, { name = \"B\"; value = \"2\"; } );"},
    {"ANoteTheCardChangedInLetterCaseStays", "/show.cfg", //
     "description = \"notes\"; audio = { volume = 80; };", "description = \"notes\"; audio = { volume = 20; };",
     "description = \"NOTES\"; audio = { volume = 80; };", "description = \"NOTES\"; audio = { volume = 20; };"},
    {"ANoteChangedInLetterCase", "/show.cfg", //
     "description = \"notes\"; audio = { volume = 80; };", "description = \"Notes\"; audio = { volume = 80; };",
     "description = \"notes\"; audio = { volume = 50; };", "description = \"Notes\"; audio = { volume = 50; };"},
};

INSTANTIATE_TEST_SUITE_P(Together, ConfigEditsTest, testing::ValuesIn(kTogetherCases),
                         [](const testing::TestParamInfo<LaidCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, ConfigEditsTest, testing::ValuesIn(kLaidCases),
                         [](const testing::TestParamInfo<LaidCase> &info) { return std::string(info.param.name); });

// The card's own layout stays where the user changed nothing: the file is written by the same writer,
// the card's settings in their order, the user's new one after them.
TEST(ConfigEditsLayoutTest, TheCardsSettingsKeepTheirOrder)
{
    auto fresh = Tree("b = 2; a = { y = 1; x = 2; }; c = 3;");
    ConfigEdits::LayOver(*fresh, *Tree("a = { x = 2; };"), *Tree("a = { x = 5; z = 6; };"), QStringLiteral("show.cfg"));
    EXPECT_EQ(fresh->StringValue(0).toStdString(), "b = 2;\n"
                                                   "a = {\n"
                                                   "    y = 1;\n"
                                                   "    x = 5;\n"
                                                   "    z = 6;\n"
                                                   "};\n"
                                                   "c = 3;\n");
}

} // namespace
