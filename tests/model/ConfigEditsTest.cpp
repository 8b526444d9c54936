// The user's changes to a settings file laid over the file as the card holds it now, read back by the
// real libconfig and compared, value by value, with the file written here by hand.
#include "model/ConfigEdits.h"
#include "model/LibConfig.h"
#include "LibconfigOracle.h"

#include <gtest/gtest.h>

using LibConfig::Config;
using LibconfigOracle::ReadWithLibconfig;

namespace {

std::shared_ptr<Config> Tree(const char *text)
{
    auto tree = std::make_shared<Config>();
    EXPECT_TRUE(tree->AddDataToConfig(QByteArray(text))) << text;
    return tree;
}

struct LaidCase {
    const char *name;
    const char *file;
    // What the page wrote from the file as it read it, what it writes now, and the card's file now.
    const char *base;
    const char *mine;
    const char *fresh;
    const char *expected;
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
    ConfigEdits::LayOver(*fresh, *Tree(c.base), *Tree(c.mine), QString::fromLatin1(c.file));
    const QByteArray written = fresh->StringValue(0);
    QByteArray error;
    const QByteArray laid = ReadWithLibconfig(written, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << written.toStdString();
    EXPECT_EQ(laid.toStdString(), ReadWithLibconfig(QByteArray(c.expected)).toStdString()) << written.toStdString();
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
    {"APositionGoesWhole", "/show.cfg", //
     "astro = { latitude = 1.5; longitude = 2.5; };", "astro = { latitude = 9.5; longitude = 2.5; };",
     "astro = { latitude = 1.5; longitude = 7.5; offset = 4; zone = \"x\"; };",
     "astro = { latitude = 9.5; longitude = 2.5; zone = \"x\"; };"},
    // A universe removed: the list, its count and the ports that name universes by place go together;
    // the other client's change of another group stays, and so do the ports' other settings.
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
     " ports = ( { universe = 1; direction = 0; }, { universe = 0; direction = 1; } ); };"
     " audio = { volume = 30; };"},
    {"APortsDirectionLeavesTheOtherClientsUniverses", "/show.cfg",
     "dmx = { universeCount = 1; universes = ( { channels = 512; } ); ports = ( { universe = 1; direction = 0; } ); };",
     "dmx = { universeCount = 1; universes = ( { channels = 512; } ); ports = ( { universe = 1; direction = 2; } ); };",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 1; } );"
     " ports = ( { universe = 2; direction = 0; } ); };",
     "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 1; } );"
     " ports = ( { universe = 2; direction = 2; } ); };"},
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
