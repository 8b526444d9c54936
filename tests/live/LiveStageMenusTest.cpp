/*
 * Checks the drop-down menus of a StageEditorPanel without opening a real popup. A click on a menu
 * button reaches the installed StageMenuUi, which records the entries offered and returns a queued
 * answer. The tests then compare the recorded entries, the state of the view and the titles of the
 * menus. The fixture installs that Ui before a page exists and puts the previous one back after
 * the page is gone.
 */
#include <QTest>

#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "ScriptedUi.h"
#include "controls/QVMenuButton.h"
#include "live/StageEditorPanel.h"

namespace {

// A scripted Ui that keeps every menu it was asked to show and answers from a queue.
class StageMenuUi : public ScriptedUi {
public:
    // The answer is a position in the entries, separators included, not an entry's ID. With no
    // answer queued it returns -1, which stands for a dismissed menu.
    int PopupMenuEntries(const QList<platform::PopupEntry> &entries, const QPoint &) override
    {
        shown.append(entries);
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
    // An index past the recorded menus yields an empty list through value(), so a comparison fails
    // instead of reading out of range.
    QStringList Texts(qsizetype menu) const
    {
        QStringList texts;
        for (const platform::PopupEntry &e : shown.value(menu))
            texts << e.text;
        return texts;
    }
    // One element per popup, in the order of the clicks, so shown[1] belongs to the second click
    // of a test.
    QList<QList<platform::PopupEntry>> shown;
    QList<int> answers;
};

class LiveStageMenusTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        SetUpIdentity(device).ipAddress.clear(); // the menus need no replies
        mPrevious = platform::Ui::Install(&ui);
    }
    void TearDown() override
    {
        // The page was given plain pointers to the device and the window, so it goes first, while
        // both still exist and the scripted Ui is still installed.
        page.reset();
        platform::Ui::Install(mPrevious);
        LiveTest::TearDown();
    }
    void Open(const QByteArray &config)
    {
        window = std::make_unique<FakeEditorWindow>(config);
        page = std::make_unique<StageEditorPanel>();
        page->SetDevice(device.get());
        page->SetHost(window.get());
        page->show();
        page->NotifyPanelDidBecomeActive();
    }
    // Assigning the queue drops any answer left over from an earlier click. The popup is answered
    // during the click itself, so callers can check the result as soon as this returns.
    void Click(QVMenuButton *menu, int answer)
    {
        ui.answers = {answer};
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(10, 10));
    }

    StageMenuUi ui;
    std::unique_ptr<FakeEditorWindow> window;
    std::unique_ptr<StageEditorPanel> page;

private:
    platform::Ui *mPrevious = nullptr;
};

TEST_F(LiveStageMenusTest, AfterActivationTheMenusReadAllUniversesOutputAndTheDisplayTitle)
{
    Open("dmx = { playbackCount = 3; };");
    EXPECT_EQ(page->ViewMenu()->selectedID(), 0);
    EXPECT_EQ(page->ViewMenu()->StringForID(0), "All Universes");
    EXPECT_EQ(page->LayerMenu()->selectedID(), 255);
    EXPECT_EQ(page->LayerMenu()->StringForID(255), "Output");
    EXPECT_EQ(page->DisplayMenu_MenuTitle(), "Group, Local, %");
    EXPECT_EQ(page->View()->viewSource, 255);
}

TEST_F(LiveStageMenusTest, LayerMenuOffersTheShowsPlaybacksWithTheirColours)
{
    Open("dmx = { playbackCount = 3; };");
    // Position 3 is Playback 2, after Input, a separator and Playback 1. Its ID is 2, which is
    // what the view's source and the menu's selection must become.
    Click(page->LayerMenu(), 3);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.Texts(0), (QStringList{"Input", "-", "Playback 1", "Playback 2", "Playback 3", "-", "Output"}));
    const QImage icon = ui.shown[0][3].icon;
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // The mask drops the alpha byte, so only the colour at the icon's centre is compared. The
    // outline is then read at the middle of the top edge.
    EXPECT_EQ(icon.pixel(8, 8) & 0xFFFFFF, 0x56FF40u);
    EXPECT_GT(qAlpha(icon.pixel(8, 0)), 200);
    EXPECT_LT(qGray(icon.pixel(8, 0)), 40) << "black outline";
    EXPECT_FALSE(ui.shown[0][0].icon.isNull()) << "the input's picture";
    EXPECT_FALSE(ui.shown[0][6].icon.isNull()) << "the output's picture";
    EXPECT_EQ(page->View()->viewSource, 2);
    EXPECT_EQ(page->LayerMenu()->selectedID(), 2);
}

TEST_F(LiveStageMenusTest, LayerMenuWithFortyPlaybacksOrNone)
{
    Open("dmx = { playbackCount = 40; };");
    Click(page->LayerMenu(), -1);
    // Forty playbacks plus Input, Output and two separators make 44. Playback n is at position n +
    // 1, so position 33 is playback 32, the last one checked to have an icon.
    ASSERT_EQ(ui.shown[0].size(), 44);
    EXPECT_EQ(ui.shown[0][41].text, "Playback 40");
    EXPECT_FALSE(ui.shown[0][33].icon.isNull()) << "playback 32";
    EXPECT_TRUE(ui.shown[0][34].icon.isNull()) << "playback 33 has no colour";
    EXPECT_EQ(page->View()->viewSource, 255) << "dismissed";

    // With no configuration the playback group goes together with its separator. A configuration
    // lacking a playback count keeps both separators, with nothing between them.
    window->hasConfig = false;
    Click(page->LayerMenu(), -1);
    EXPECT_EQ(ui.Texts(1), (QStringList{"Input", "-", "Output"}));
    window->hasConfig = true;
    window->ChangeConfig("audio = { volume = 1; };");
    Click(page->LayerMenu(), -1);
    EXPECT_EQ(ui.Texts(2), (QStringList{"Input", "-", "-", "Output"})) << "no playback count";
}

TEST_F(LiveStageMenusTest, ViewMenuChoosesOneDisplayUniverse)
{
    // B has no channels, so it is not offered and the numbering closes up: C becomes Universe 2
    // and the unnamed one Universe 3.
    Open("dmx = { universeCount = 4; universes = ( { channels = 512; name = \"A\"; }, { channels = 0; name = \"B\"; }, "
         "{ channels = 100; name = \"C\"; }, { channels = 8; } ); };");
    Click(page->ViewMenu(), 3);
    EXPECT_EQ(ui.Texts(0), (QStringList{"All Universes", "-", "Universe 1 (A)", "Universe 2 (C)", "Universe 3"}))
        << "an unnamed universe has no empty brackets";
    StageView *view = page->View();
    EXPECT_EQ(view->universe, 2);
    // C starts after A's 512 channels and B's none. Choosing All Universes later resets start and
    // length to 0.
    EXPECT_EQ(view->universeStart, 512);
    EXPECT_EQ(view->universeLength, 100);
    EXPECT_EQ(page->ViewMenu()->selectedID(), 2);
    Click(page->ViewMenu(), 0);
    EXPECT_EQ(view->universe, 0);
    EXPECT_EQ(view->universeStart, 0);
    EXPECT_EQ(view->universeLength, 0);
}

TEST_F(LiveStageMenusTest, DisplayMenuTogglesAndChecksWithoutMovingItsSelection)
{
    Open("dmx = { universeCount = 1; };");
    StageView *view = page->View();
    Click(page->DisplayMenu(), 0); // Universe Groups, checked: turns grouping off
    // The entries were recorded before the answer took effect, so they show the marks as they
    // stood when the menu opened: grouping is still checked here, though the view has already
    // turned it off.
    const QList<platform::PopupEntry> first = ui.shown[0];
    EXPECT_TRUE(first[0].checked);
    EXPECT_TRUE(first[1].checked && first[1].enabled);
    EXPECT_TRUE(first[3].checked) << "percent";
    EXPECT_FALSE(view->showUniverseGroups);
    EXPECT_EQ(page->DisplayMenu_MenuTitle(), "All, %");

    Click(page->DisplayMenu(), 5); // Hexadecimal
    const QList<platform::PopupEntry> second = ui.shown[1];
    EXPECT_FALSE(second[1].enabled) << "local numbers need groups";
    EXPECT_TRUE(second[1].checked) << "but keep their mark";
    EXPECT_EQ(view->displayMode, 2);
    EXPECT_EQ(page->DisplayMenu_MenuTitle(), "All, Hex");
    EXPECT_EQ(page->DisplayMenu()->selectedID(), 0);

    // Two toggles: the first turns grouping back on, the second turns local numbers off, so the
    // title ends without "Local".
    Click(page->DisplayMenu(), 0);
    Click(page->DisplayMenu(), 1);
    EXPECT_TRUE(ui.shown[2][5].checked) << "the mark follows the format";
    EXPECT_EQ(page->DisplayMenu_MenuTitle(), "Group, Hex");
}

} // namespace
