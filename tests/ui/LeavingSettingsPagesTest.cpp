// The settings pages made afresh at each visit (Variables, LCD Display, Location), left as the user
// leaves them: another page chosen, Ctrl+W, Ctrl+Q, on a controller (the fake device over a real
// WebDAV card) and in a project folder. What the user edited is stored as it is left and shown at the
// next visit; a page its file alone marks changed stores nothing.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "platform/Slider.h"

namespace leaving_settings_pages {
namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// Replaces the field's text as the user types it.
void Type(SuperTextField *field, const char *text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// A page, the file it edits as the show holds it, the user's edit of it and the file as that edit
// must leave it, written out by hand.
struct LeftPage {
    const char *name;
    const char *item;
    const char *section;
    const char *file;
    QByteArray before;
    std::function<void(QVEditorPanel *page)> edit;
    QByteArray after;
    // The page shows the edit.
    std::function<bool(QVEditorPanel *page)> shows;
    // A file the page would not write back as it is (a setting it does not write, a value it has no
    // choice for): a visit alone stores nothing of it.
    QByteArray unlike;
    // That file marks the page changed as it loads.
    bool marksChanged;
};

void PrintTo(const LeftPage &page, std::ostream *out)
{
    *out << page.name;
}

VariablesEditorPanel *Variables(QVEditorPanel *page)
{
    return qobject_cast<VariablesEditorPanel *>(page);
}

// "+", a name, Tab, a default value, Enter.
void NewVariable(QVEditorPanel *page)
{
    SuperListBox *list = Variables(page)->List;
    QTest::mouseClick(Variables(page)->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(list->ActiveCell());
    QTest::keyClicks(list->ActiveCell(), "Foo");
    QTest::keyClick(list->ActiveCell(), Qt::Key_Tab);
    ASSERT_TRUE(list->ActiveCell());
    QTest::keyClicks(list->ActiveCell(), "5");
    QTest::keyClick(list->ActiveCell(), Qt::Key_Enter);
}

bool ShowsNewVariable(QVEditorPanel *page)
{
    SuperListBox *list = Variables(page)->List;
    return list->ListCount() == 2 && list->Cell(1, 0) == "Foo" && list->Cell(1, 1) == "5";
}

// The variables file with one variable more, as the page writes it.
const char kWithNewVariable[] = "variables = (\n    {\n        name = \"Alpha\";\n        value = \"1\";\n    },\n"
                                "    {\n        name = \"Foo\";\n        value = \"5\";\n    }\n);\n";
// A variables file with a setting the page does not write.
const char kBesideAnotherSetting[] = "variables = ( { name = \"Alpha\"; value = \"1\"; } );\nother = 1;\n";

const LeftPage kLeftPages[] = {
    {"Variables", "Variables", "RESOURCES", "variables.cfg",
     "variables = (\n    {\n        name = \"Alpha\";\n        value = \"1\";\n    }\n);\n", NewVariable,
     kWithNewVariable, ShowsNewVariable, kBesideAnotherSetting, true},
    // Changed by its file, then edited: the edit is the user's, and what the page does not write goes
    // as Apply drops it.
    {"VariablesBesideAnotherSetting", "Variables", "RESOURCES", "variables.cfg", kBesideAnotherSetting, NewVariable,
     kWithNewVariable, ShowsNewVariable, kBesideAnotherSetting, true},
    {"LCDDisplay", "LCD Display", "SETTINGS", "show.cfg",
     "lcd = {\n    top-left = 1;\n    top-right = 2;\n    bottom-left = 0;\n    bottom-right = 0;\n"
     "    backlight = 255;\n};\n",
     [](QVEditorPanel *page) { Type(qobject_cast<LCDDisplayEditorPanel *>(page)->BrightnessField, "40"); },
     "lcd = {\n    top-left = 1;\n    top-right = 2;\n    bottom-left = 0;\n    bottom-right = 0;\n"
     "    backlight = 102;\n};\n",
     [](QVEditorPanel *page) {
         auto *lcd = qobject_cast<LCDDisplayEditorPanel *>(page);
         return lcd->BrightnessField->Text() == "40" && lcd->BrightnessSlider->Value() == 40;
     },
     "lcd = { top-left = 10; };\n", false},
    {"Location", "Location", "SETTINGS", "show.cfg",
     "astro = {\n    latitude = 10.5;\n    longitude = 20.25;\n};\n",
     [](QVEditorPanel *page) { Type(qobject_cast<LocationEditorPanel *>(page)->DecLatField, "-33.25"); },
     "astro = {\n    latitude = -33.25;\n    longitude = 20.25;\n};\n",
     [](QVEditorPanel *page) {
         auto *location = qobject_cast<LocationEditorPanel *>(page);
         return location->DecLatField->Text() == "-33.25" && location->DecLonField->Text() == "20.25";
     },
     "astro = { latitude = 1.5; longitude = 2.5; offset = 3; };\n", false},
};

enum class Place { Controller, ProjectFolder };
enum class Leaving { AnotherPage, CtrlW, CtrlQ };

void PrintTo(Place place, std::ostream *out)
{
    *out << (place == Place::Controller ? "a controller" : "a project folder");
}

void PrintTo(Leaving leaving, std::ostream *out)
{
    static const char *const ways[] = {"another page chosen", "Ctrl+W", "Ctrl+Q"};
    *out << ways[int(leaving)];
}

const char *PlaceName(Place place)
{
    return place == Place::Controller ? "OnAController" : "InAProjectFolder";
}

const char *LeavingName(Leaving leaving)
{
    switch (leaving) {
    case Leaving::AnotherPage:
        return "LeftForAnotherPage";
    case Leaving::CtrlW:
        return "ClosedByCtrlW";
    case Leaving::CtrlQ:
        break;
    }
    return "QuitByCtrlQ";
}

class LeavingSettingsTest : protected ShowOnFakeDevice {
protected:
    void Close()
    {
        // A quit that went on has closed the windows; the next test starts a program that is not quitting.
        TheApp().SetQuitting(false);
        CloseShow();
    }

    // The show opened with file as given, on the controller or in a project folder.
    void Open(Place place, const char *file, const QByteArray &bytes)
    {
        ScriptedUi::Instance().Reset();
        mOffline = place == Place::ProjectFolder;
        if (mOffline) {
            project.Write(QString::fromLatin1(file), bytes);
            window = OpenWindow(project.device, project.ShowPath());
        } else {
            StartCard();
            server.WriteFile("shows/Demo/" + QString::fromLatin1(file), bytes);
            StartDevice();
            fake.Script("/set.cgi", QByteArray("OK"));
            window = OpenWindow(device, "shows/Demo/");
        }
        ASSERT_TRUE(window);
        window->activateWindow();
    }

    // The page's item chosen as the user clicks it, and the page shown once its file has come.
    QVEditorPanel *Show(const LeftPage &page)
    {
        if (!waitUntil([&] { return Item(window, page.item, page.section) != nullptr; }, 15000) ||
            !ClickItem(window, page.item, page.section))
            return nullptr;
        QVEditorPanel *shown = CurrentPage(window);
        return shown && Settled() ? shown : nullptr;
    }

    // No request of the show's under way.
    bool Settled() const
    {
        if (mOffline)
            return OfflineSettled();
        return waitUntil([&] { return DeviceQuiet(); }, 15000);
    }

    QByteArray Stored(const char *file) const
    {
        if (!mOffline)
            return server.ReadFile("shows/Demo/" + QString::fromLatin1(file));
        QFile stored(project.dir.filePath(QString::fromLatin1(file)));
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }
    int Puts(const char *file) const
    {
        int puts = 0;
        for (const FakeDevice::Request &request : fake.requests)
            puts += request.method == "PUT" && request.target == "/sdcard/shows/Demo/" + QByteArray(file);
        return puts;
    }

    bool mOffline = false;
    EditorWindowTesting::Project project;
    QPointer<EditorWindow> window;
};

class LeavingWithAnEditTest : public testing::TestWithParam<std::tuple<LeftPage, Place>>,
                              protected LeavingSettingsTest {
protected:
    void TearDown() override { Close(); }
};

TEST_P(LeavingWithAnEditTest, StoresTheEditWhichTheNextVisitShows)
{
    const LeftPage &left = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Open(std::get<1>(GetParam()), left.file, left.before));
    QVEditorPanel *page = Show(left);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->touched(), left.before == left.unlike && left.marksChanged);
    ASSERT_NO_FATAL_FAILURE(left.edit(page));
    ASSERT_TRUE(page->touched());
    const bool variables = Variables(page) != nullptr;

    // Left, the page goes.
    ASSERT_TRUE(ClickItem(window, "Macros", "RESOURCES"));
    ASSERT_TRUE(waitUntil([&] { return Stored(left.file) == left.after && Settled(); }, 15000))
        << Stored(left.file).toStdString();
    if (!mOffline && variables)
        EXPECT_TRUE(fake.Targets().contains("/set.cgi?dst=var&volatile=Alpha,Foo&nonvolatile="))
            << "the device is told which variables keep their values";

    QVEditorPanel *again = Show(left);
    ASSERT_TRUE(again);
    EXPECT_TRUE(left.shows(again));
    EXPECT_FALSE(again->touched());
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, LeavingWithAnEditTest,
                         testing::Combine(testing::ValuesIn(kLeftPages),
                                          testing::Values(Place::Controller, Place::ProjectFolder)),
                         [](const testing::TestParamInfo<std::tuple<LeftPage, Place>> &info) {
                             return std::string(std::get<0>(info.param).name) + PlaceName(std::get<1>(info.param));
                         });

class ClosingOverAnOpenCellTest : public testing::TestWithParam<Place>, protected LeavingSettingsTest {
protected:
    void TearDown() override { Close(); }
};

// The window closed while a default value is still being typed in its cell: the value is taken as
// Enter takes it, and stored with the rest.
TEST_P(ClosingOverAnOpenCellTest, StoresTheValueTyped)
{
    const LeftPage &left = kLeftPages[0];
    ASSERT_NO_FATAL_FAILURE(Open(GetParam(), left.file, left.before));
    auto *page = Variables(Show(left));
    ASSERT_TRUE(page);
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(page->List->ActiveCell());
    QTest::keyClicks(page->List->ActiveCell(), "Foo");
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Tab);
    ASSERT_TRUE(page->List->ActiveCell());
    QTest::keyClicks(page->List->ActiveCell(), "5");

    ASSERT_NO_FATAL_FAILURE(PressCtrl(window, Qt::Key_W));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Stored(left.file), left.after);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, ClosingOverAnOpenCellTest, testing::Values(Place::Controller, Place::ProjectFolder),
                         [](const testing::TestParamInfo<Place> &info) { return std::string(PlaceName(info.param)); });

class VisitAloneTest : public testing::TestWithParam<std::tuple<LeftPage, Place, Leaving>>,
                       protected LeavingSettingsTest {
protected:
    void TearDown() override { Close(); }
};

TEST_P(VisitAloneTest, StoresNothing)
{
    const auto &[left, place, leaving] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(place, left.file, left.unlike));
    QVEditorPanel *page = Show(left);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->touched(), left.marksChanged);

    switch (leaving) {
    case Leaving::AnotherPage:
        ASSERT_TRUE(ClickItem(window, "Macros", "RESOURCES"));
        ASSERT_TRUE(Settled());
        break;
    case Leaving::CtrlW:
        // Nothing to store: the window closes at once, asking nothing.
        ASSERT_NO_FATAL_FAILURE(PressCtrl(window, Qt::Key_W));
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        break;
    case Leaving::CtrlQ:
        ASSERT_NO_FATAL_FAILURE(PressCtrl(window, Qt::Key_Q));
        ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }));
        break;
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Stored(left.file), left.unlike);
    EXPECT_EQ(Puts(left.file), 0);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, VisitAloneTest,
                         testing::Combine(testing::ValuesIn(kLeftPages),
                                          testing::Values(Place::Controller, Place::ProjectFolder),
                                          testing::Values(Leaving::AnotherPage, Leaving::CtrlW, Leaving::CtrlQ)),
                         [](const testing::TestParamInfo<std::tuple<LeftPage, Place, Leaving>> &info) {
                             return std::string(std::get<0>(info.param).name) + PlaceName(std::get<1>(info.param)) +
                                    LeavingName(std::get<2>(info.param));
                         });

// Two pages of show.cfg: the page shown while the store of the one left is on its way reads the file
// that store leaves, so its own store keeps the other's edit. The device writes the file only as it
// answers the store, which it holds.
class SharedFileTest : public testing::Test, protected LeavingSettingsTest {
protected:
    void TearDown() override { Close(); }
};

TEST_F(SharedFileTest, APageShownWhileTheOneLeftStoresTheirFileKeepsThatEdit)
{
    const QByteArray before = "lcd = {\n    backlight = 255;\n};\nastro = {\n    latitude = 10.5;\n"
                              "    longitude = 20.25;\n};\n";
    ASSERT_NO_FATAL_FAILURE(Open(Place::Controller, "show.cfg", before));
    const LeftPage &lcd = kLeftPages[2];
    const LeftPage &location = kLeftPages[3];
    QVEditorPanel *page = Show(lcd);
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(lcd.edit(page));

    const QByteArray file = "/sdcard/shows/Demo/show.cfg";
    fake.ScriptPut(file, FakeDevice::Reply(QByteArray(), 204));
    std::optional<FakeDevice::Held> store = fake.Hold(file, "PUT");
    ASSERT_TRUE(ClickItem(window, location.item, location.section));
    ASSERT_TRUE(waitUntil([&] { return store->Waiting() == 1; }, 15000));
    const FakeDevice::Request put = *std::find_if(fake.requests.crbegin(), fake.requests.crend(),
                                                  [&](const FakeDevice::Request &r) { return r.method == "PUT"; });
    // Nothing on its way but the store.
    ASSERT_TRUE(waitUntil(
        [&] {
            int inFlight = 0;
            for (const int count : fake.inFlight)
                inFlight += count;
            return inFlight == 1 && device->BusyWebDAVSockets() == 1;
        },
        15000));
    server.WriteFile(QStringLiteral("shows/Demo/show.cfg"), put.body);
    store->Release();
    fake.UnscriptPuts();
    ASSERT_TRUE(Settled());
    page = CurrentPage(window);
    ASSERT_TRUE(qobject_cast<LocationEditorPanel *>(page));
    ASSERT_NO_FATAL_FAILURE(location.edit(page));
    ASSERT_TRUE(ClickItem(window, "Macros", "RESOURCES"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Stored("show.cfg"), "lcd = {\n    backlight = 102;\n};\nastro = {\n    latitude = -33.25;\n"
                                  "    longitude = 20.25;\n};\n");
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

} // namespace
} // namespace leaving_settings_pages
