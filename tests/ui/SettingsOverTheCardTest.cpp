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
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <tuple>

#include "DMXPageTesting.h"
#include "EditorWindowTesting.h"
#include "LibconfigOracle.h"
#include "OverTheCardWays.h"
#include "ScriptedUi.h"
#include "SettingsPagesTesting.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WithoutCapabilities.h"
#include "app/ClosingSheet.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "device/OfflineProject.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXPortsEditorPanel.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/settings/ModelEditorPanel.h"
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
                               "                  { direction = 0; universe = 1; }, { direction = 0; universe = 1; } ); };\n";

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

protected:
    void Open()
    {
        ScriptedUi::Instance().Reset();
        if (OnController()) {
            StartCard();
            Write("show.cfg", kShowConfig);
            Write("variables.cfg", kVariables);
            StartDevice();
            fake.Script("/set.cgi", QByteArray("OK"));
            ScriptCounters(1);
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            project.Write("show.cfg", kShowConfig);
            project.Write("variables.cfg", kVariables);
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
};

void TypeInto(SuperTextField *field, const char *text)
{
    ASSERT_TRUE(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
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
     [](SettingsOverTheCard &t) {
         auto *notes = t.Shown<DescriptionEditorPanel>();
         ASSERT_TRUE(notes);
         notes->DescriptionField->setFocus();
         notes->DescriptionField->selectAll();
         notes->DescriptionField->insertPlainText(QStringLiteral("Mine"));
     }},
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
     VariablesEditorPanel::kVariableSeedIndex},
};

TEST_P(SettingsOverTheCardTest, TheStoredFileHoldsWhatTheOtherClientWroteAndTheUsersChanges)
{
    const SettingsPage &page = Page();
    ASSERT_TRUE(ShowPage());
    const qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(over_the_card::Make(TheWay(), {
                                                          [&] { Write(page.file, page.theirs); },
                                                          [&] { page.edit(*this); },
                                                          [&] { return StopAnswering(status); },
                                                          [&] { status->Release(); },
                                                          [&] { ScriptCounters(2); },
                                                      }));
    if (over_the_card::ReadAgain(TheWay())) {
        // Read again, the edit laid over what the card holds, shown at once and still to apply.
        ASSERT_TRUE(waitUntil([&] { return Reads(page.file, mark) >= 1 && Quiet(); }, 15000));
        QVConfigEditorPanel *shown = ShownConfigPage();
        ASSERT_TRUE(shown && shown->config);
        ASSERT_TRUE(waitUntil([&] { return Values(shown->config->StringValue(0)) == Values(page.expected); }))
            << shown->config->StringValue(0).toStdString();
        EXPECT_TRUE(shown->touched());
        EXPECT_EQ(Values(Read(page.file)), Values(page.theirs)) << "nothing is stored before Apply";
    }
    if (TheWay() == Way::Leave)
        ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    else
        ASSERT_NO_FATAL_FAILURE(Apply());
    ASSERT_TRUE(waitUntil([&] { return Values(Read(page.file)) == Values(page.expected) && Quiet(); }, 15000))
        << Read(page.file).toStdString();
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    if (TheWay() != Way::Leave) {
        // What is stored is shown, and nothing is left to apply.
        QVConfigEditorPanel *shown = ShownConfigPage();
        ASSERT_TRUE(shown && shown->config);
        EXPECT_EQ(Values(shown->config->StringValue(0)), Values(page.expected));
        EXPECT_FALSE(shown->touched());
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const SettingsPage &page : kPages)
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
    ASSERT_TRUE(waitUntil([&] { return Values(shown->config->StringValue(0)) == Values(page.expected); }))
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
    ASSERT_TRUE(waitUntil([&] { return Values(Read(page.file)) == Values(page.expected) && Quiet(); }, 15000))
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

} // namespace
} // namespace settings_over_the_card
