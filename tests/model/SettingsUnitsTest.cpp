// Which files of a station's folder follow what the user changed in its settings, as the station's
// writes ask the settings files' table.
#include "model/LibConfig.h"
#include "model/SettingsUnits.h"

#include <gtest/gtest.h>

using SettingsUnits::Files;

namespace {

// The cases edit this text by search and replace, so each text they look for has to stand here
// exactly as written, and once, since a replacement changes every occurrence.
const QByteArray kStation = "name = \"Lobby\"; style = \"Marlowen\"; driverID = 1; hubID = 1; station = 1; color = 0;\n"
                            "buttons = 4; contacts = 0; outputs = 0; ports = 0; hasPages = 0; webAccess = 1;\n"
                            "userName = \"front\"; password = \"desk\"; viewportWidth = 640;\n";

// One row of the table: what the user changed and which files have to follow.
struct FollowCase {
    const char *name;
    // kStation with the user's change.
    std::vector<std::pair<const char *, const char *>> change;
    // Compared as a list, so the order counts too: web access, buttons, contacts, outputs, ports,
    // layouts.
    QList<Files> follow;
};

// GoogleTest finds this by the argument's type and prints the row's name when a case fails, in
// place of the raw bytes of the struct.
void PrintTo(const FollowCase &c, std::ostream *os)
{
    *os << c.name;
}

class SettingsUnitsFollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(SettingsUnitsFollowTest, TheFilesOfWhatTheUserChangedFollowAndNoOthers)
{
    const FollowCase &c = GetParam();
    QByteArray mine = kStation;
    for (const auto &[from, to] : c.change) {
        // A replacement that finds nothing changes nothing without a word, and a row that expects
        // no files would then pass for the wrong reason.
        ASSERT_TRUE(mine.contains(from)) << from;
        mine.replace(from, to);
    }
    // The same text before and after the change, each parsed into a tree of its own.
    LibConfig::Config base;
    LibConfig::Config edited;
    ASSERT_TRUE(base.AddDataToConfig(kStation));
    ASSERT_TRUE(edited.AddDataToConfig(mine));
    const QString file = QStringLiteral("stations/3/station.cfg");
    EXPECT_EQ(SettingsUnits::Following(file, base, edited), c.follow);
    // The single question must agree with the list for each of the six kinds, for those that
    // follow and for those that don't.
    for (Files files : {Files::WebAccess, Files::Buttons, Files::Contacts, Files::Outputs, Files::Ports, Files::Layouts})
        EXPECT_EQ(SettingsUnits::Follows(file, files, base, edited), c.follow.contains(files)) << int(files);
}

// For example, buttons going from 4 to 8 brings the button files and the layouts, while contacts
// going from 0 to 2 brings the contact files alone. A newly chosen type brings outputs and ports
// as well, though their counts stay 0 in that row.
const FollowCase kFollowCases[] = {
    {"NothingChanged", {}, {}},
    {"AName", {{"\"Lobby\"", "\"Foyer\""}}, {}},
    {"AHubOrAnAddress", {{"hubID = 1", "hubID = 2"}, {"station = 1", "station = 4"}}, {}},
    {"PagesOrTheViewport", {{"hasPages = 0", "hasPages = 1"}, {"viewportWidth = 640", "viewportWidth = 800"}}, {}},
    {"TheLogin", {{"\"front\"", "\"stage\""}}, {Files::WebAccess}},
    // A password is compared exactly: one that changed its letter case is another password.
    {"APasswordInLetterCase", {{"\"desk\"", "\"Desk\""}}, {Files::WebAccess}},
    {"TheWebAccessTurnedOff", {{"webAccess = 1", "webAccess = 0"}}, {Files::WebAccess}},
    {"TheButtonCount", {{"buttons = 4", "buttons = 8"}}, {Files::Buttons, Files::Layouts}},
    {"TheContactCount", {{"contacts = 0", "contacts = 2"}}, {Files::Contacts}},
    {"TheHousingColour", {{"color = 0", "color = 2"}}, {Files::Layouts}},
    {"ATypeChosen",
     {{"\"Marlowen\"", "\"Tessel\""}, {"driverID = 1", "driverID = 4"}, {"contacts = 0", "contacts = 2"}},
     {Files::Buttons, Files::Contacts, Files::Outputs, Files::Ports, Files::Layouts}},
};

// The row's name becomes the end of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, SettingsUnitsFollowTest, testing::ValuesIn(kFollowCases),
                         [](const testing::TestParamInfo<FollowCase> &info) { return std::string(info.param.name); });

// Only a station's folder has files that follow its settings, the same keys elsewhere make none.
TEST(SettingsUnitsTableTest, OnlyAStationsSettingsHaveFilesThatFollow)
{
    LibConfig::Config base;
    LibConfig::Config mine;
    ASSERT_TRUE(base.AddDataToConfig("buttons = 4; webAccess = 0;"));
    ASSERT_TRUE(mine.AddDataToConfig("buttons = 8; webAccess = 1;"));
    // The file name is matched without regard to letter case.
    EXPECT_EQ(SettingsUnits::Following(QStringLiteral("stations/1/STATION.CFG"), base, mine),
              (QList<Files>{Files::WebAccess, Files::Buttons, Files::Layouts}));
    // The same two trees at the show's root, and below in a page's folder inside a station, give
    // nothing: the path decides before the keys do.
    EXPECT_TRUE(SettingsUnits::Following(QStringLiteral("/show.cfg"), base, mine).isEmpty());
    EXPECT_TRUE(SettingsUnits::Following(QStringLiteral("stations/1/p2/page.cfg"), base, mine).isEmpty());
}

} // namespace
