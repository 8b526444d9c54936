/*
 * Drives the single preferences window and checks that it mirrors the stored settings and writes
 * changes back while it is open. Each test begins with no open windows and fresh preferences;
 * controls are then clicked and the results read both from memory and from the file on disk.
 * Update checks go to a local address where they are refused, so the error path runs without a
 * real server.
 */
#include <QApplication>
#include <QFile>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/PreferencesWindow.h"
#include "support/VersionChecker.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "core/PreferencesModule.h"

namespace {

class PreferencesWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        UiTesting::FreshPreferences();
    }
    void TearDown() override { UiTesting::CloseAllWindows(); }
};

TEST_F(PreferencesWindowTest, OpensOnTheStoredSettings)
{
    struct Case {
        int updateAuto; // -1: not stored
        int updateType;
        bool checked;
        int row;
    };
    // With nothing stored the box is checked and the first row chosen. The stored 7 shows that the
    // box does not need exactly 1 to be checked.
    const Case cases[] = {{-1, -1, true, 0}, {7, 1, true, 1}, {0, 0, false, 0}};
    for (const Case &c : cases) {
        UiTesting::FreshPreferences();
        if (c.updateAuto >= 0)
            PreferencesModule::Preferences->SetIntegerValue("UpdateAuto", c.updateAuto);
        if (c.updateType >= 0)
            PreferencesModule::Preferences->SetIntegerValue("UpdateType", c.updateType);
        PreferencesWindow *window = PreferencesWindow::Instance();
        EXPECT_EQ(window->UpdatesCheckbox()->Value(), c.checked) << c.updateAuto;
        EXPECT_EQ(window->UpdatesTypeMenu()->ListIndex(), c.row) << c.updateType;
        EXPECT_TRUE(window->ToolbarObject()->UpdateItem->pushed());
        EXPECT_EQ(window->Panel()->currentIndex(), 0);
        window->close();
        // Runs the deletion still pending after close, since the next row's Instance call has to
        // give a window built from other settings.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PreferencesWindowTest, ChangesReachThePreferencesFileAtOnce)
{
    PreferencesWindow *window = PreferencesWindow::Instance();
    EXPECT_EQ(PreferencesWindow::Instance(), window) << "one window";
    QTest::mouseClick(window->UpdatesCheckbox(), Qt::LeftButton, {}, QPoint(8, 10));
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("UpdateAuto", 1), 0);
    // On the disk with the window still open: a crash now would not lose it.
    ASSERT_TRUE(waitUntil([] { return UiTesting::PreferencesOnDisk().value("UpdateAuto") == 0; }));
    QTest::mouseClick(window->UpdatesCheckbox(), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("UpdateAuto", 0), 1);
    ASSERT_TRUE(waitUntil([] { return UiTesting::PreferencesOnDisk().value("UpdateAuto") == 1; }));
    // The pushed pane button clicked again stays pushed.
    window->ToolbarObject_Action(window->ToolbarObject()->UpdateItem);
    EXPECT_TRUE(window->ToolbarObject()->UpdateItem->pushed());
    PreferencesModule::Preferences->SetStringValue("UpdateServer", "http://127.0.0.1:1");
    const int checks = VersionChecker::InFlight();
    QTest::mouseClick(window->CheckNowButton(), Qt::LeftButton);
    // A second click during the first check starts another one, so the count rises by two, not
    // one.
    QTest::mouseClick(window->CheckNowButton(), Qt::LeftButton);
    EXPECT_EQ(VersionChecker::InFlight() - checks, 2);
    // Each is refused, and says so.
    ASSERT_TRUE(waitUntil([&] { return VersionChecker::InFlight() == checks; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Brevant Studio could not check for updates.");
    window->close();
    // Read without waiting: the value has to be on the disk by the time close returns.
    EXPECT_EQ(UiTesting::PreferencesOnDisk().value("UpdateServer"), "http://127.0.0.1:1");
}

} // namespace
