// Every page that stores a settings file it read, on a controller's card and in a project folder,
// while another client or the card the device restarted on writes the same file: Apply, or leaving
// the page, stores what the other client wrote with the user's changes laid over it, and so does a
// page whose file is read again under edits (the device back, its change counter moved). The file
// stored is read by the real libconfig and compared, value by value, with the file written by hand.
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <tuple>

#include "AtScopeExit.h"
#include "BigShowConfig.h"
#include "DMXPageTesting.h"
#include "EditorWindowTesting.h"
#include "LibconfigOracle.h"
#include "LoopStallMeter.h"
#include "OverTheCardWays.h"
#include "ScriptedUi.h"
#include "SettingsPagesTesting.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "WithoutCapabilities.h"
#include "app/ClosingSheet.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "core/AwayFromTheWindow.h"
#include "device/OfflineProject.h"
#include "device/RequestReply.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXPlaybackEditorPanel.h"
#include "editors/dmx/DMXPortsEditorPanel.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/IndicatorsSettingsPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/settings/ModelEditorPanel.h"
#include "editors/settings/TimecodeSettingsPanel.h"
#include "editors/variables/DescriptionEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "panels/QVConfigEditorPanel.h"

namespace settings_over_the_card {
namespace {

using EditorWindowTesting::CurrentPage;

// The show's settings as it opens, and as the other client (or the other card) leaves them: the
// volume and the notes changed, a group added.
const QByteArray kShowConfig = "name = \"Demo\";\n"
                               "description = \"Seeded\";\n"
                               "preferredModel = 160;\n"
                               "audio = { volume = 80; };\n"
                               "lcd = { backlight = 255; };\n"
                               "astro = { latitude = 40.5; longitude = -73.25; offset = 2; };\n"
                               "dmx = { universeCount = 2; channelCount = 1024;\n"
                               "        universes = ( { channels = 512; }, { channels = 512; } );\n"
                               "        ports = ( { direction = 2; universe = 1; }, { direction = 1; universe = 2; },\n"
                               "                  { direction = 0; universe = 1; }, { direction = 0; universe = 1; } );\n"
                               "        playbackCount = 2; playbacks = ( { name = \"Main\"; }, { name = \"Effects\"; } ); };\n"
                               "smpte = { skipEnable = 0; skipSeconds = 300; };\n";

QByteArray TheirShowConfig(const QByteArray &volume = "50", const QByteArray &description = "Written by the other client",
                           const QByteArray &rest = {})
{
    QByteArray text = kShowConfig;
    text.replace("volume = 80", "volume = " + volume);
    text.replace("\"Seeded\"", '"' + description + '"');
    return text + "web2 = { kept = 1; };\n" + rest;
}

const QByteArray kVariables = "variables = ( { name = \"A1\"; value = \"1\"; } );\n";
const QByteArray kTheirVariables =
    "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"OtherVar\"; value = \"o\"; } );\n";

using over_the_card::Way;
using over_the_card::Where;

class SettingsOverTheCard;

struct SettingsPage {
    const char *name;
    const char *item;
    const char *section;
    QString file;
    QByteArray theirs;
    // theirs with the user's change, written by hand.
    QByteArray expected;
    // The user's change, made on the page shown as the user makes it.
    std::function<void(SettingsOverTheCard &)> edit;
    // The device's change counter the page follows; -1 for none.
    int counter = -1;
    // What the page shows of the stored file, where it is not expected as it stands (and so stores,
    // when the file laid over is read again before the store).
    QByteArray shown = {};
    // The file as the page reads it, where it is not the show's as it opens.
    QByteArray opened = {};

    const QByteArray &Shown() const { return shown.isEmpty() ? expected : shown; }
};

void PrintTo(const SettingsPage &page, std::ostream *out)
{
    *out << page.name;
}

// The shared show opened on the fake device or in a project folder, its page's item listed.
class SettingsOverTheCard : protected ShowOnFakeDevice {
public:
    virtual ~SettingsOverTheCard() = default;
    virtual const SettingsPage &Page() const = 0;
    virtual bool OnController() const = 0;

    QVEditorPanel *Shown() const { return CurrentPage(window); }
    template <class Panel> Panel *Shown() const { return qobject_cast<Panel *>(CurrentPage(window)); }
    QVConfigEditorPanel *ShownConfigPage() const { return Shown<QVConfigEditorPanel>(); }
    DMXPortsEditorPanel *ShownPorts() const
    {
        auto *dmx = Shown<DMXEditorPanel>();
        if (!dmx)
            return nullptr;
        SettingsPagesTesting::ClickListRow(dmx->UniverseListBox, 3);
        return qobject_cast<DMXPortsEditorPanel *>(dmx->ScrollView->CurrentPanel());
    }
    // The cell of the variable named name typed over, as the user types into it.
    void EditVariable(const QString &name, int column, const char *text)
    {
        auto *variables = Shown<VariablesEditorPanel>();
        ASSERT_TRUE(variables);
        const int row = variables->RowForVariable(name);
        ASSERT_GE(row, 0);
        variables->ListboxEditCell(row, column, false);
        ASSERT_TRUE(variables->List->ActiveCell());
        variables->List->ActiveCell()->selectAll();
        QTest::keyClicks(variables->List->ActiveCell(), text);
        QTest::keyClick(variables->List->ActiveCell(), Qt::Key_Enter);
        ASSERT_TRUE(variables->touched());
    }

protected:
    void Open()
    {
        ScriptedUi::Instance().Reset();
        const auto opened = [&](const char *file, const QByteArray &standard) {
            return Page().file == QLatin1String(file) && !Page().opened.isEmpty() ? Page().opened : standard;
        };
        if (OnController()) {
            StartCard();
            Write("show.cfg", opened("show.cfg", kShowConfig));
            Write("variables.cfg", opened("variables.cfg", kVariables));
            StartDevice();
            fake.Script("/set.cgi", QByteArray("OK"));
            ScriptCounters(1);
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            project.Write("show.cfg", opened("show.cfg", kShowConfig));
            project.Write("variables.cfg", opened("variables.cfg", kVariables));
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        }
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, Page().item, Page().section) && Quiet(); },
                              15000));
    }
    void Close()
    {
        if (status)
            status->Release();
        CloseShow();
    }

    void Write(const QString &file, const QByteArray &bytes)
    {
        OtherClientWrite(OnController(), project, file, bytes);
        QFile written(OtherClientPath(OnController(), project, file));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(++mTimeStep * 10),
                                        QFileDevice::FileModificationTime));
    }
    QByteArray Read(const QString &file) const
    {
        QFile read(OtherClientPath(OnController(), project, file));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<missing>");
    }
    int Reads(const QString &file, qsizetype from) const
    {
        int count = 0;
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            count += fake.requests[i].method == "GET" && fake.requests[i].target == "/sdcard/shows/Demo/" + file.toUtf8();
        return count;
    }
    bool Quiet() const
    {
        if (!OnController())
            return OfflineProject::PendingRepliesOfAll() == 0;
        return DeviceQuiet();
    }
    [[nodiscard]] bool ShowPage()
    {
        if (!window->SelectItemByName(Page().item, Page().section))
            return false;
        return waitUntil([&] { return ShownConfigPage() && ShownConfigPage()->config && Quiet(); }, 15000);
    }
    void Apply()
    {
        auto *apply = Shown()->findChild<SuperPushButton *>(QStringLiteral("ApplyButton"));
        ASSERT_TRUE(apply);
        ASSERT_TRUE(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
    }
    static QByteArray Values(const QByteArray &text) { return LibconfigOracle::ReadWithLibconfig(text); }

    EditorWindowTesting::Project project;
    QPointer<EditorWindow> window;
    std::unique_ptr<FakeDevice::Held> status;
    int mTimeStep = 0;
};

// The cases of a page on a transport, and how its file comes to differ.
template <class How>
class PageCases : public testing::TestWithParam<std::tuple<SettingsPage, Where, How>>, public SettingsOverTheCard {
public:
    const SettingsPage &Page() const override { return std::get<0>(this->GetParam()); }
    bool OnController() const override { return std::get<1>(this->GetParam()) == Where::Controller; }
    How TheHow() const { return std::get<2>(this->GetParam()); }
};

using Case = std::tuple<SettingsPage, Where, Way>;

class SettingsOverTheCardTest : public PageCases<Way> {
public:
    Way TheWay() const { return TheHow(); }

protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
    void TearDown() override { Close(); }
    // The other client's change and the user's, in the order of the way.
    void MakeTheChanges()
    {
        const SettingsPage &page = Page();
        over_the_card::Make(TheWay(), {
                                          [&] { Write(page.file, page.theirs); },
                                          [&] { page.edit(*this); },
                                          [&] { return StopAnswering(status); },
                                          [&] { status->Release(); },
                                          [&] { ScriptCounters(2); },
                                      });
    }
};

void TypeInto(SuperTextField *field, const char *text)
{
    ASSERT_TRUE(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// The Notes page's text replaced as the user types it.
void WriteNote(SettingsOverTheCard &t, const char *text)
{
    auto *notes = t.Shown<DescriptionEditorPanel>();
    ASSERT_TRUE(notes);
    notes->DescriptionField->setFocus();
    notes->DescriptionField->selectAll();
    notes->DescriptionField->insertPlainText(QString::fromUtf8(text));
}

const SettingsPage kPages[] = {
    {"LCDDisplay", "LCD Display", "SETTINGS", "show.cfg", TheirShowConfig(),
     TheirShowConfig().replace("backlight = 255", "backlight = 102"),
     [](SettingsOverTheCard &t) {
         auto *lcd = t.Shown<LCDDisplayEditorPanel>();
         ASSERT_TRUE(lcd);
         TypeInto(lcd->BrightnessField, "40");
     }},
    // The position goes whole: the other coordinate as shown, the offset gone.
    {"Location", "Location", "SETTINGS", "show.cfg", TheirShowConfig(),
     TheirShowConfig().replace("latitude = 40.5; longitude = -73.25; offset = 2;", "latitude = 12.5; longitude = -73.25;"),
     [](SettingsOverTheCard &t) {
         auto *location = t.Shown<LocationEditorPanel>();
         ASSERT_TRUE(location);
         TypeInto(location->DecLatField, "12.5");
     }},
    // A key both changed takes the user's value.
    {"Notes", "Notes", "SETTINGS", "show.cfg", TheirShowConfig(), TheirShowConfig("50", "Mine"),
     [](SettingsOverTheCard &t) { WriteNote(t, "Mine"); }},
    {"Hardware", "Hardware", "SETTINGS", "show.cfg", TheirShowConfig(),
     TheirShowConfig().replace("preferredModel = 160", "preferredModel = 176"),
     [](SettingsOverTheCard &t) {
         auto *hardware = t.Shown<ModelEditorPanel>();
         ASSERT_TRUE(hardware);
         SettingsPagesTesting::ClickListRow(hardware->ModelList, 1, 200);
     }},
    {"GeneralAudio", "General", "SETTINGS", "show.cfg", TheirShowConfig(), TheirShowConfig("65"),
     [](SettingsOverTheCard &t) {
         auto *general = t.Shown<GeneralEditorPanel>();
         ASSERT_TRUE(general);
         SettingsPagesTesting::ClickListRow(general->SettingListBox, 0);
         auto *audio = qobject_cast<AudioEditorPanel *>(general->mPanel.data());
         ASSERT_TRUE(audio);
         TypeInto(audio->VolumeField, "65");
     }},
    {"DMXPorts", "DMX", "SETTINGS", "show.cfg", TheirShowConfig(),
     TheirShowConfig().replace("{ direction = 1; universe = 2; }", "{ direction = 2; universe = 2; }"),
     [](SettingsOverTheCard &t) {
         auto *dmx = t.Shown<DMXEditorPanel>();
         ASSERT_TRUE(dmx);
         SettingsPagesTesting::ClickListRow(dmx->UniverseListBox, 3);
         auto *ports = qobject_cast<DMXPortsEditorPanel *>(dmx->ScrollView->CurrentPanel());
         ASSERT_TRUE(ports);
         DMXPageTesting::ChooseRow(ports->PortDirection[1], 2);
         ASSERT_TRUE(dmx->touched());
     }},
    // Variables are records by name: the user's new one joins the other client's.
    {"Variables", "Variables", "RESOURCES", "variables.cfg", kTheirVariables,
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"OtherVar\"; value = \"o\"; },"
     " { name = \"MyVar\"; value = \"m\"; } );\n",
     [](SettingsOverTheCard &t) {
         auto *variables = t.Shown<VariablesEditorPanel>();
         ASSERT_TRUE(variables);
         QTest::mouseClick(variables->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
         ASSERT_TRUE(variables->List->ActiveCell());
         QTest::keyClicks(variables->List->ActiveCell(), "MyVar");
         QTest::keyClick(variables->List->ActiveCell(), Qt::Key_Enter);
         const int row = variables->RowForVariable(QStringLiteral("MyVar"));
         ASSERT_GE(row, 0);
         variables->ListboxEditCell(row, VariablesEditorPanel::kDefaultColumn, false);
         ASSERT_TRUE(variables->List->ActiveCell());
         QTest::keyClicks(variables->List->ActiveCell(), "m");
         QTest::keyClick(variables->List->ActiveCell(), Qt::Key_Enter);
         ASSERT_TRUE(variables->touched());
     },
     VariablesEditorPanel::kVariableSeedIndex,
     // The rows by name, as the list's heading says.
     "variables = ( { name = \"A1\"; value = \"1\"; }, { name = \"MyVar\"; value = \"m\"; },"
     " { name = \"OtherVar\"; value = \"o\"; } );\n"},
};

// What the device reads together goes together, and no more: a list with its count, the settings one
// choice writes, and letter case.
const SettingsPage kTogetherPages[] = {
    // A playback renamed over another client's lowered count and shorter list: the user's list with
    // its count, so that the renamed playback is one the device reads.
    {"DMXPlaybackOverALoweredCount", "DMX", "SETTINGS", "show.cfg",
     TheirShowConfig().replace("playbackCount = 2", "playbackCount = 1").replace(", { name = \"Effects\"; }", ""),
     TheirShowConfig().replace("\"Effects\"", "\"FX2\""),
     [](SettingsOverTheCard &t) {
         auto *dmx = t.Shown<DMXEditorPanel>();
         ASSERT_TRUE(dmx);
         ASSERT_EQ(dmx->UniverseListBox->Cell(7, 0), "  2 - Effects");
         SettingsPagesTesting::ClickListRow(dmx->UniverseListBox, 7);
         auto *playback = qobject_cast<DMXPlaybackEditorPanel *>(dmx->ScrollView->CurrentPanel());
         ASSERT_TRUE(playback);
         TypeInto(playback->NameField, "FX2");
         ASSERT_TRUE(dmx->touched());
     }},
    // The last port made an input over another client's shorter ports list: the user's patch, every
    // port whole with its universe.
    {"DMXPortOverAShorterPortsList", "DMX", "SETTINGS", "show.cfg",
     TheirShowConfig().replace("{ direction = 0; universe = 1; }, { direction = 0; universe = 1; } )",
                               "{ direction = 0; universe = 1; } )"),
     TheirShowConfig().replace("{ direction = 0; universe = 1; }, { direction = 0; universe = 1; } )",
                               "{ direction = 0; universe = 1; }, { direction = 1; universe = 2; } )"),
     [](SettingsOverTheCard &t) {
         auto *ports = t.ShownPorts();
         ASSERT_TRUE(ports);
         DMXPageTesting::ChooseRow(ports->PortDirection[3], 1);
         DMXPageTesting::ChooseRow(ports->PortUniverse[3], 2);
     }},
    // A port re-patched while another client put a universe in front of the others: the port names
    // the universe the user saw, in the list the user saw.
    {"DMXPortRepatchedOverAnotherUniverseList", "DMX", "SETTINGS", "show.cfg",
     TheirShowConfig().replace("universeCount = 2;", "universeCount = 3;")
         .replace("universes = ( {", "universes = ( { channels = 64; name = \"New\"; }, {"),
     TheirShowConfig().replace("{ direction = 2; universe = 1; }", "{ direction = 2; universe = 2; }"),
     [](SettingsOverTheCard &t) {
         auto *ports = t.ShownPorts();
         ASSERT_TRUE(ports);
         DMXPageTesting::ChooseRow(ports->PortUniverse[0], 2);
     }},
    // One indicator colour set while another client set two others: the palette the user saw.
    {"GeneralIndicators", "General", "SETTINGS", "show.cfg",
     TheirShowConfig("50", "Written by the other client", "station = { offColor = \"FF8000\"; mixedColor = \"FF8000\"; };\n"),
     TheirShowConfig("50", "Written by the other client",
                     "station = { offColor = \"00003F\"; mixedColor = \"FFFF00\"; user1 = \"00FF00\"; user2 = \"FF0000\";"
                     " user3 = \"00FFFF01\"; user4 = \"FF00FF03\"; onColor = \"0000FF\"; lockedColor = \"3F0000\"; };\n"),
     [](SettingsOverTheCard &t) {
         auto *general = t.Shown<GeneralEditorPanel>();
         ASSERT_TRUE(general);
         SettingsPagesTesting::ClickListRow(general->SettingListBox, 2);
         auto *indicators = qobject_cast<IndicatorsSettingsPanel *>(general->mPanel.data());
         ASSERT_TRUE(indicators);
         UserChoices::KeyColour(indicators->Indicator(4), 0, {Qt::Key_B});
         ASSERT_TRUE(general->touched());
     }},
    // Skipping turned on while another client shortened the seconds: the seconds the user saw.
    {"GeneralTimecodeSkip", "General", "SETTINGS", "show.cfg", TheirShowConfig().replace("skipSeconds = 300", "skipSeconds = 5"),
     TheirShowConfig().replace("skipEnable = 0", "skipEnable = 1"),
     [](SettingsOverTheCard &t) {
         auto *general = t.Shown<GeneralEditorPanel>();
         ASSERT_TRUE(general);
         SettingsPagesTesting::ClickListRow(general->SettingListBox, 3);
         auto *timecode = qobject_cast<TimecodeSettingsPanel *>(general->mPanel.data());
         ASSERT_TRUE(timecode);
         QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
         ASSERT_TRUE(general->touched());
     }},
    // A rename in letter case alone is a change, stored over the other client's list.
    {"VariableRenamedInLetterCase", "Variables", "RESOURCES", "variables.cfg", kTheirVariables,
     "variables = ( { name = \"a1\"; value = \"1\"; }, { name = \"OtherVar\"; value = \"o\"; } );\n",
     [](SettingsOverTheCard &t) { t.EditVariable("A1", VariablesEditorPanel::kNameColumn, "a1"); },
     VariablesEditorPanel::kVariableSeedIndex},
    // What the user changed is told against what the page writes from the file, not the file's text:
    // the page writes a Boolean of the file in its own case, which alone keeps the other client's
    // value of that variable.
    {"VariablesOverThePagesOwnWriting", "Variables", "RESOURCES", "variables.cfg",
     "variables = ( { name = \"A1\"; value = \"5\"; non-volatile = TRUE; }, { name = \"B2\"; value = \"2\"; } );\n",
     "variables = ( { name = \"A1\"; value = \"5\"; non-volatile = TRUE; }, { name = \"B2\"; value = \"3\"; } );\n",
     [](SettingsOverTheCard &t) { t.EditVariable("B2", VariablesEditorPanel::kDefaultColumn, "3"); },
     VariablesEditorPanel::kVariableSeedIndex, {},
     "variables = ( { name = \"A1\"; value = \"1\"; non-volatile = TRUE; }, { name = \"B2\"; value = \"2\"; } );\n"},
};


TEST_P(SettingsOverTheCardTest, TheStoredFileHoldsWhatTheOtherClientWroteAndTheUsersChanges)
{
    const SettingsPage &page = Page();
    ASSERT_TRUE(ShowPage());
    const qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(MakeTheChanges());
    if (over_the_card::ReadAgain(TheWay())) {
        // Read again, the edit laid over what the card holds, shown at once and still to apply.
        ASSERT_TRUE(waitUntil([&] { return Reads(page.file, mark) >= 1 && Quiet(); }, 15000));
        QVConfigEditorPanel *shown = ShownConfigPage();
        ASSERT_TRUE(shown && shown->config);
        ASSERT_TRUE(waitUntil([&] { return Values(shown->config->StringValue(0)) == Values(page.Shown()); }))
            << shown->config->StringValue(0).toStdString();
        EXPECT_TRUE(shown->touched());
        EXPECT_EQ(Values(Read(page.file)), Values(page.theirs)) << "nothing is stored before Apply";
    }
    if (TheWay() == Way::Leave)
        ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    else
        ASSERT_NO_FATAL_FAILURE(Apply());
    // Laid over at the read, what the page shows goes as it is.
    const QByteArray &stored = over_the_card::ReadAgain(TheWay()) ? page.Shown() : page.expected;
    ASSERT_TRUE(waitUntil([&] { return Values(Read(page.file)) == Values(stored) && Quiet(); }, 15000))
        << Read(page.file).toStdString();
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    if (TheWay() != Way::Leave) {
        // What is stored is shown, and nothing is left to apply.
        QVConfigEditorPanel *shown = ShownConfigPage();
        ASSERT_TRUE(shown && shown->config);
        EXPECT_EQ(Values(shown->config->StringValue(0)), Values(page.Shown()));
        EXPECT_FALSE(shown->touched());
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const auto &pages : {std::cref(kPages), std::cref(kTogetherPages)})
        for (const SettingsPage &page : pages.get())
            for (Where where : {Where::Controller, Where::Project})
                for (Way way : over_the_card::kWays)
                    // A page follows only its own change counter.
                    if (over_the_card::Possible(where, way, page.counter >= 0))
                        cases.emplace_back(page, where, way);
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    return std::get<0>(info.param).name + over_the_card::Name(std::get<1>(info.param), std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsOverTheCardTest, testing::ValuesIn(Cases()), CaseName);

// ---------------------------------------------------------------- a file another client deleted

// A page's file deleted by another client after the page read it, and what the store leaves on the
// card, written by hand: the show's settings as the page shows them, the variables only with the
// user's own.
struct DeletedFile {
    const char *page;
    QByteArray stored;
};

void PrintTo(const DeletedFile &deleted, std::ostream *out)
{
    *out << deleted.page;
}

const DeletedFile kDeletedFiles[] = {
    {"LCDDisplay", QByteArray(kShowConfig).replace("backlight = 255", "backlight = 102")},
    {"Location", QByteArray(kShowConfig).replace("latitude = 40.5; longitude = -73.25; offset = 2;",
                                                 "latitude = 12.5; longitude = -73.25;")},
    {"Notes", QByteArray(kShowConfig).replace("\"Seeded\"", "\"Mine\"")},
    {"Hardware", QByteArray(kShowConfig).replace("preferredModel = 160", "preferredModel = 176")},
    {"GeneralAudio", QByteArray(kShowConfig).replace("volume = 80", "volume = 65")},
    {"DMXPorts", QByteArray(kShowConfig).replace("{ direction = 1; universe = 2; }", "{ direction = 2; universe = 2; }")},
    {"Variables", "variables = ( { name = \"MyVar\"; value = \"m\"; } );\n"},
};

using DeletedCase = std::tuple<DeletedFile, Where, Way>;

class DeletedFileTest : public testing::TestWithParam<DeletedCase>, public SettingsOverTheCard {
public:
    const SettingsPage &Page() const override
    {
        for (const SettingsPage &page : kPages)
            if (qstrcmp(page.name, std::get<0>(GetParam()).page) == 0)
                return page;
        return kPages[0];
    }
    bool OnController() const override { return std::get<1>(GetParam()) == Where::Controller; }

protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
    void TearDown() override { Close(); }
};

// The store finds the file gone: the show's settings go whole, as the page shows them, the variables
// with the user's alone; each as a new file, and the user is told once what was stored.
TEST_P(DeletedFileTest, TheStoreMakesTheFileAgainAndSaysWhatItHolds)
{
    const SettingsPage &page = Page();
    const ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(ShowPage());
    ASSERT_NO_FATAL_FAILURE(page.edit(*this));
    ASSERT_TRUE(QFile::remove(OtherClientPath(OnController(), project, page.file)));
    const qsizetype mark = fake.requests.size();
    if (std::get<2>(GetParam()) == Way::Leave)
        ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    else
        ASSERT_NO_FATAL_FAILURE(Apply());
    ASSERT_TRUE(waitUntil([&] { return Read(page.file) != "<missing>" && !ui.messages.isEmpty() && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(Values(Read(page.file)), Values(std::get<0>(GetParam()).stored)) << Read(page.file).toStdString();

    const bool show = page.file == "show.cfg";
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message,
              "The settings file \"" + page.file + "\" of \"" +
                  (OnController() ? QStringLiteral("Demo") : QDir(project.dir.path()).dirName()) + "\" was no longer " +
                  (OnController() ? "on the card." : "in the show's folder."));
    EXPECT_EQ(ui.messages.first().explanation,
              show ? "It was stored again as the page showed it: every setting it had read, with your changes."
                   : "Only the variables you changed were stored, in a new file: the others went with the old one.");
    if (OnController()) {
        // Made as a new file, which keeps one another client makes meanwhile; the device takes it up.
        const auto put = std::find_if(fake.requests.cbegin() + mark, fake.requests.cend(), [&](const FakeDevice::Request &r) {
            return r.method == "PUT" && r.target.endsWith("/" + page.file.toUtf8());
        });
        ASSERT_NE(put, fake.requests.cend());
        EXPECT_EQ(put->headers.value("if-none-match"), "*");
        EXPECT_EQ(fake.Targets().mid(int(mark)).contains("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"), show);
    }
    if (std::get<2>(GetParam()) == Way::Apply) {
        // What is stored is shown, and nothing is left to apply.
        QVConfigEditorPanel *shown = ShownConfigPage();
        ASSERT_TRUE(shown && shown->config);
        EXPECT_EQ(Values(shown->config->StringValue(0)), Values(Read(page.file)));
        EXPECT_FALSE(shown->touched());
    }
}

std::vector<DeletedCase> DeletedCases()
{
    std::vector<DeletedCase> cases;
    for (const DeletedFile &deleted : kDeletedFiles)
        for (Where where : {Where::Controller, Where::Project})
            for (Way way : {Way::Apply, Way::Leave})
                cases.emplace_back(deleted, where, way);
    return cases;
}

std::string DeletedCaseName(const testing::TestParamInfo<DeletedCase> &info)
{
    return std::get<0>(info.param).page + over_the_card::Name(std::get<1>(info.param), std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Pages, DeletedFileTest, testing::ValuesIn(DeletedCases()), DeletedCaseName);

// ---------------------------------------------------------------- a store on leaving that fails

// How the store made as the page is left fails, and fails again as the window closes: the device
// refuses it (a project folder that takes no file), the connection is cut before it is answered, or
// another client has left the file readable only in part.
enum class LeaveFault { Refused, Cut, FileReadInPart };

// The page's settings as the messages name them, written by hand.
QString SettingsNamed(const QString &item)
{
    static const QHash<QString, QString> named = {
        {"LCD Display", "LCD Display settings"}, {"Location", "Location settings"}, {"Notes", "notes"},
        {"Hardware", "Hardware settings"},       {"General", "General settings"},   {"DMX", "DMX settings"},
        {"Variables", "variables"},
    };
    return named.value(item);
}

using KeptCase = std::tuple<SettingsPage, Where, LeaveFault>;

class KeptEditTest : public PageCases<LeaveFault> {
public:
    LeaveFault Fault() const { return TheHow(); }

protected:
    void TearDown() override
    {
        Mend();
        Close();
    }

    // The page's file as another client leaves it: whole up to a line that cannot be read.
    QByteArray InPart() const { return (Page().file == "show.cfg" ? kShowConfig : kVariables) + "cut short = 1;\n"; }
    int LineReadInPartAt() const { return int(InPart().count('\n')); }
    QString Show() const { return OnController() ? QStringLiteral("Demo") : QDir(project.dir.path()).dirName(); }

    void Break()
    {
        switch (Fault()) {
        case LeaveFault::Refused:
            if (OnController()) {
                ScriptStores(FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));
            } else {
                // The folder takes no new file, and a store writes a new one in place of the old.
                ASSERT_TRUE(QFile::setPermissions(project.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            }
            break;
        case LeaveFault::Cut:
            ScriptStores(FakeDevice::Reply::CutRequest());
            break;
        case LeaveFault::FileReadInPart:
            ASSERT_NO_FATAL_FAILURE(Write(Page().file, InPart()));
            break;
        }
    }
    void Mend()
    {
        fake.UnscriptPuts();
        if (!OnController())
            QFile::setPermissions(project.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (Fault() == LeaveFault::FileReadInPart && window)
            ASSERT_NO_FATAL_FAILURE(Write(Page().file, Page().theirs));
    }
    void ScriptStores(const FakeDevice::Reply &reply)
    {
        const QByteArray file = Page().file.toUtf8();
        fake.ScriptPut("/sdcard/shows/Demo/" + file, reply);
        fake.ScriptPut("/sdcard/shows/Demo//" + file, reply);
    }

    // The messages a failed store tells, written by hand: the failure, and for a store cut before its
    // answer what the device was found to hold.
    QList<std::pair<QString, QString>> Told() const
    {
        const QString what = QStringLiteral("The %1 of \"%2\"").arg(SettingsNamed(Page().item), Show());
        switch (Fault()) {
        case LeaveFault::Refused:
            return {{what + " could not be stored.",
                     OnController() ? "An internal error occurred on the device."
                                    : "It was refused (error 403): the card or folder may be read-only or full."}};
        case LeaveFault::Cut:
            return {{what + " may or may not have been stored: no answer came from the device.",
                     "The connection to the device was lost."},
                    {what + " were not stored.", "The device answered again: it does not hold what was sent."}};
        case LeaveFault::FileReadInPart:
            break;
        }
        return {{what + " could not be stored.",
                 QStringLiteral("The file as %1 holds it now could be read only up to an error (line %2: ")
                     .arg(OnController() ? "the card" : "the show's folder")
                     .arg(LineReadInPartAt())}};
    }
    // Told once more since the first from messages.
    void ExpectTold(qsizetype from) const
    {
        const ScriptedUi &ui = ScriptedUi::Instance();
        const auto told = Told();
        ASSERT_EQ(ui.messages.size(), from + told.size()) << ui.LastMessage().toStdString();
        for (qsizetype i = 0; i < told.size(); ++i) {
            const platform::MessageDialog &message = ui.messages[from + i];
            EXPECT_EQ(message.message, told[i].first);
            if (Fault() == LeaveFault::FileReadInPart) {
                EXPECT_TRUE(message.explanation.startsWith(told[i].second)) << message.explanation.toStdString();
                EXPECT_TRUE(message.explanation.endsWith("), so storing over it would lose every setting after that "
                                                         "point: nothing was stored."))
                    << message.explanation.toStdString();
            } else {
                EXPECT_EQ(message.explanation, told[i].second);
            }
        }
    }
    bool Asking(const QString &question) const
    {
        return window && window->closingSheet() && window->closingSheet()->asking() &&
               window->closingSheet()->MessageLabel()->text() == question;
    }
};

// Left for another page, the page's store fails: the edit stays with the window, counted, and the
// page shown again reads its file and shows the edit laid over it, still to apply. Closing stores it
// again and, failing, asks; once the card takes it, Apply stores it.
TEST_P(KeptEditTest, TheEditStaysToApplyAndIsAskedAboutAtClosing)
{
    // Root writes into a folder that allows no writing: the test runs where that holds.
    if (!OnController() && Fault() == LeaveFault::Refused && !RunsWithoutCapabilities())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    const ScriptedUi &ui = ScriptedUi::Instance();
    const SettingsPage &page = Page();
    ASSERT_TRUE(ShowPage());
    ASSERT_NO_FATAL_FAILURE(page.edit(*this));
    ASSERT_TRUE(ShownConfigPage()->touched());

    ASSERT_NO_FATAL_FAILURE(Break());
    ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= Told().size() && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectTold(0));
    EXPECT_EQ(window->PagesWithUnappliedEdits(), QStringList{page.item}) << "counted while out of sight";

    // Another client changes the file meanwhile: shown again, the page reads it and lays the edit over it.
    ASSERT_NO_FATAL_FAILURE(Write(page.file, page.theirs));
    ASSERT_TRUE(ShowPage());
    QVConfigEditorPanel *shown = ShownConfigPage();
    ASSERT_TRUE(waitUntil([&] { return Values(shown->config->StringValue(0)) == Values(page.Shown()); }))
        << shown->config->StringValue(0).toStdString();
    EXPECT_TRUE(shown->touched());
    auto *apply = shown->findChild<SuperPushButton *>(QStringLiteral("ApplyButton"));
    ASSERT_TRUE(apply);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(window->PagesWithUnappliedEdits(), QStringList{page.item});
    EXPECT_EQ(Values(Read(page.file)), Values(page.theirs)) << "nothing was stored meanwhile";

    // Closing stores it first: failing again, the sheet asks, naming it.
    if (Fault() == LeaveFault::FileReadInPart)
        ASSERT_NO_FATAL_FAILURE(Write(page.file, InPart()));
    const qsizetype before = ui.messages.size();
    ASSERT_NO_FATAL_FAILURE(EditorWindowTesting::PressCtrl(window, Qt::Key_W));
    const QString question = "Close \"" + Show() + "\" without the changes that could not be stored?";
    ASSERT_TRUE(waitUntil([&] { return Asking(question) || !window; }, 15000)) << ui.LastMessage().toStdString();
    ASSERT_TRUE(window) << "the window closed without asking";
    EXPECT_EQ(window->closingSheet()->ExplanationLabel()->text(),
              "The " + SettingsNamed(page.item) +
                  " could not be stored. They are lost when the window closes. Don't Close keeps it open, with the "
                  "changes still to apply.");
    QTest::mouseClick(window->closingSheet()->KeepButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window && !window->isClosing() && Quiet(); }, 15000));
    ASSERT_NO_FATAL_FAILURE(ExpectTold(before));
    EXPECT_EQ(Values(Read(page.file)), Values(Fault() == LeaveFault::FileReadInPart ? InPart() : page.theirs));

    // Once the card takes it, Apply stores it, and the page shows what is stored.
    ASSERT_NO_FATAL_FAILURE(Mend());
    ASSERT_EQ(ShownConfigPage(), shown);
    ASSERT_NO_FATAL_FAILURE(Apply());
    // Laid over when shown again, what the page shows goes.
    ASSERT_TRUE(waitUntil([&] { return Values(Read(page.file)) == Values(page.Shown()) && Quiet(); }, 15000))
        << Read(page.file).toStdString();
    EXPECT_FALSE(shown->touched());
    EXPECT_TRUE(window->PagesWithUnappliedEdits().isEmpty());
    EXPECT_EQ(ui.messages.size(), before + Told().size()) << ui.LastMessage().toStdString();
}

std::vector<KeptCase> KeptCases()
{
    std::vector<KeptCase> cases;
    for (const SettingsPage &page : kPages)
        for (Where where : {Where::Controller, Where::Project})
            for (LeaveFault fault : {LeaveFault::Refused, LeaveFault::Cut, LeaveFault::FileReadInPart})
                // A project has no connection to cut.
                if (where == Where::Controller || fault != LeaveFault::Cut)
                    cases.emplace_back(page, where, fault);
    return cases;
}

std::string KeptCaseName(const testing::TestParamInfo<KeptCase> &info)
{
    static const char *const faults[] = {"Refused", "Cut", "FileReadInPart"};
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Where::Controller ? "OnAController" : "InAProject") +
           faults[int(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Pages, KeptEditTest, testing::ValuesIn(KeptCases()), KeptCaseName);

// A big show's settings, of 1.2 MB, as the page reads them and as another client leaves them: one
// fixture renamed, half way down.
const QByteArray &BigShow()
{
    static const QByteArray text = [] {
        QByteArray show;
        for (int lines = 30000; show.size() < 1200 * 1024; lines += 2000)
            show = BigShowConfig(lines);
        return show;
    }();
    return text;
}

QByteArray TheirBigShow()
{
    return QByteArray(BigShow()).replace("\"Fixture 1000 moving head wash\"", "\"Fixture 1000 renamed\"");
}

// The lay-over of a big file waits on its worker until let go, so that what the window does meanwhile
// is seen.
class HeldLayOver {
public:
    HeldLayOver()
    {
        AwayFromTheWindow::SetGate([this] {
            ++mEntered;
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mReleased; });
        });
    }
    ~HeldLayOver()
    {
        Release();
        AwayFromTheWindow::SetGate(nullptr);
    }
    int Entered() const { return mEntered.load(); }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mReleased = true;
        }
        mWake.notify_all();
    }

private:
    std::atomic<int> mEntered{0};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mReleased = false;
};

// Paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) : mWidget(widget) { widget->installEventFilter(this); }
    ~PaintCount() override { mWidget->removeEventFilter(this); }
    int paints = 0;

private:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    QWidget *mWidget;
};

const SettingsPage kBigPages[] = {
    {"NotesOfABigShow", "Notes", "SETTINGS", "show.cfg", TheirBigShow(),
     TheirBigShow().replace("description = \"A big show\";", "description = \"Mine\";"),
     [](SettingsOverTheCard &t) { WriteNote(t, "Mine"); },
     -1, {}, BigShow()},
};

class SettingsBigFileTest : public SettingsOverTheCardTest {};

// A big file another client changed is read and laid over away from the window: while that goes,
// the window answers (its timers run, it redraws, a device's poll goes out and comes back), and
// once done the file stored, or shown, is the other client's with the user's change.
TEST_P(SettingsBigFileTest, TheWindowAnswersWhileABigFileIsLaidOver)
{
    const SettingsPage &page = Page();
    ASSERT_TRUE(ShowPage());
    HeldLayOver held;
    ASSERT_NO_FATAL_FAILURE(MakeTheChanges());
    if (!over_the_card::ReadAgain(TheWay()))
        ASSERT_NO_FATAL_FAILURE(Apply());
    ASSERT_TRUE(waitUntil([&] { return held.Entered() == 1; }, 60000)) << "the lay-over went away from the window";
    // Held there, the window goes on.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    PaintCount painted(Shown());
    Shown()->update();
    const qsizetype requests = fake.requests.size();
    // Another page's read of the file waits for the store's write, and reads what was stored.
    std::optional<QByteArray> readMeanwhile;
    if (!over_the_card::ReadAgain(TheWay())) {
        auto *read = RequestReply::ForObject(window, QStringLiteral("another page's read of show.cfg"));
        read->objectArrived = [&](const QVariant &data) { readMeanwhile = data.toByteArray(); };
        window->RequestLoadFile(QStringLiteral("/show.cfg"), read);
    }
    EXPECT_TRUE(waitUntil([&] { return ticks >= 20 && painted.paints >= 1; }, 15000));
    if (OnController())
        EXPECT_TRUE(waitUntil([&] { return fake.Targets().mid(requests).contains("/get.cgi?req=ss"); }, 15000))
            << "the device's poll goes on";
    EXPECT_TRUE(Read(page.file) == page.theirs) << "nothing is stored before the lay-over is done";
    EXPECT_FALSE(readMeanwhile.has_value()) << "read before the store's write";
    // The file is written as the program writes it, so its bytes are compared: libconfig's own reader
    // takes minutes over a file of 1.2 MB under the sanitizer. Each once it has come.
    QVConfigEditorPanel *shown = ShownConfigPage();
    ASSERT_TRUE(shown);
    const LibConfig::Config *before = shown->config.get();
    held.Release();
    if (over_the_card::ReadAgain(TheWay())) {
        ASSERT_TRUE(waitUntil([&] { return shown->config.get() != before && shown->touched(); }, 60000));
        EXPECT_TRUE(shown->config->StringValue(0) == page.expected) << "the file laid over is shown";
        ASSERT_NO_FATAL_FAILURE(Apply());
    } else {
        EXPECT_EQ(held.Entered(), 1) << "laid over once";
    }
    ASSERT_TRUE(waitUntil([&] { return Read(page.file) != page.theirs && !shown->touched() && Quiet(); }, 60000));
    EXPECT_TRUE(Read(page.file) == page.expected) << "the other client's file with the user's note is stored";
    if (!over_the_card::ReadAgain(TheWay())) {
        ASSERT_TRUE(waitUntil([&] { return readMeanwhile.has_value(); }, 15000));
        EXPECT_TRUE(*readMeanwhile == page.expected) << "the read waited for the write";
    }
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

// The processor time of the calling thread taken by work.
double ThreadMs(const std::function<void()> &work)
{
    timespec from{}, to{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
    work();
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
    return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6;
}

// How long the window's thread may work between two turns of its loop, as reads of the file itself on
// this thread: an optimised build reads the 1.2 MB file in about 13 ms, so four reads are the 50 ms the
// window answers within, and a sanitized build, some twenty times slower at both, is held to the same.
constexpr double kLongestTurnInReads = 4;

// From the user's Apply, or the device's return under the note, until the file laid over is stored or
// shown, the window's event loop keeps turning: it turns while the lay-over runs, and what the window's
// thread does of its own between two turns stays short. The thread's processor time is what is
// bounded, since on a loaded machine the time it waits for the processor is not the program's; and
// it is bounded by the read of the same file on the same thread, so that the bound is this build's.
TEST_P(SettingsBigFileTest, NoTurnOfTheWindowWaitsLongWhileABigFileIsLaidOver)
{
    const SettingsPage &page = Page();
    ASSERT_TRUE(ShowPage());
    // The lay-over, once started, goes on only after the window's loop has turned a few times.
    std::mutex mutex;
    std::condition_variable woken;
    std::atomic<bool> entered{false};
    int turnsWhileLaying = 0;
    AwayFromTheWindow::SetGate([&] {
        entered = true;
        std::unique_lock<std::mutex> lock(mutex);
        woken.wait_for(lock, std::chrono::seconds(60), [&] { return turnsWhileLaying >= 5; });
    });
    AtScopeExit ungate([] { AwayFromTheWindow::SetGate(nullptr); });
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (!entered)
            return;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ++turnsWhileLaying;
        }
        woken.notify_all();
    });
    turns.start(1);
    // The read of the file on this thread, the middle of three.
    std::vector<double> reads;
    for (int i = 0; i < 3; ++i)
        reads.push_back(ThreadMs([&] { LibConfig::Config().AddDataToConfig(page.theirs); }));
    std::sort(reads.begin(), reads.end());
    const double longestTurnMs = kLongestTurnInReads * reads[1];
    LoopStallMeter meter;
    QVConfigEditorPanel *shown = ShownConfigPage();
    ASSERT_TRUE(shown);
    const LibConfig::Config *before = shown->config.get();
    if (over_the_card::ReadAgain(TheWay())) {
        meter.Start();
        ASSERT_NO_FATAL_FAILURE(MakeTheChanges());
        ASSERT_TRUE(waitUntil([&] { return shown->config.get() != before && shown->touched(); }, 120000));
    } else {
        ASSERT_NO_FATAL_FAILURE(MakeTheChanges());
        meter.Start();
        ASSERT_NO_FATAL_FAILURE(Apply());
        ASSERT_TRUE(waitUntil([&] { return Read(page.file) != page.theirs && !shown->touched() && Quiet(); }, 120000));
    }
    meter.Stop();
    turns.stop();
    EXPECT_TRUE(entered) << "laid over away from the window";
    EXPECT_GE(turnsWhileLaying, 5) << "the window's loop turned while the lay-over ran";
    EXPECT_LE(meter.LongestCpuMs(), longestTurnMs)
        << "the window's thread worked " << meter.LongestCpuMs() << " ms between two turns (" << meter.LongestMs()
        << " ms by the clock), where a read of the file takes it " << reads[1] << " ms";
    RecordProperty("longest_turn_cpu_ms", std::to_string(meter.LongestCpuMs()));
    RecordProperty("longest_turn_clock_ms", std::to_string(meter.LongestMs()));
    RecordProperty("read_ms", std::to_string(reads[1]));
}

std::vector<Case> BigCases()
{
    return {{kBigPages[0], Where::Controller, Way::Apply},
            {kBigPages[0], Where::Project, Way::Apply},
            {kBigPages[0], Where::Controller, Way::NewCard}};
}

INSTANTIATE_TEST_SUITE_P(Big, SettingsBigFileTest, testing::ValuesIn(BigCases()), CaseName);

} // namespace
} // namespace settings_over_the_card
