#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "core/DebugExtensions.h"
#include "core/PreferencesModule.h"
#include "platform/TextArea.h"
#include "support/DebugWindow.h"

namespace {

// The debug log sent to the window, as a build with the window switched on does; preferences of
// the test's own.
struct DebugScene : SupportScene {
    DebugScene() : SupportScene(QDateTime(QDate(2026, 1, 2), QTime(7, 8, 9)))
    {
        mPrevious = std::move(PreferencesModule::Preferences);
        PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2 Debug Tests"));
        DebugExtensions::SetLineSink(&DebugWindow::Log);
    }
    ~DebugScene()
    {
        DebugExtensions::SetLineSink(nullptr);
        if (DebugWindow::Exists())
            delete DebugWindow::Instance();
        PreferencesModule::Preferences = std::move(mPrevious);
    }
    std::unique_ptr<PreferencesModule::Prefs> mPrevious;
};

} // namespace

TEST(DebugWindow, ThisBuildHasTheWindowSwitchedOff)
{
    EXPECT_FALSE(DebugWindow::SwitchedOn());
    DebugWindow::InstallIfSwitchedOn();
    DebugExtensions::Log("nobody sees this");
    EXPECT_FALSE(DebugWindow::Exists());
}

TEST(DebugWindow, LinesArriveStampedAndTheTextIsCutAt32768)
{
    DebugScene scene;
    DebugExtensions::Log("first");
    ASSERT_TRUE(DebugWindow::Exists());
    DebugWindow *window = DebugWindow::Instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->DebugField()->Text(), "\n07:08:09: first");

    window->DebugField()->SetText(QString(40000, 'a') + "b");
    DebugExtensions::Log("next");
    EXPECT_EQ(window->DebugField()->Text(), QString(32767, 'a') + "b\n07:08:09: next");

    // Unchecked: the line is lost for good.
    window->EnabledCheckbox()->setChecked(false);
    DebugExtensions::Log("lost");
    window->EnabledCheckbox()->setChecked(true);
    EXPECT_FALSE(window->DebugField()->Text().contains("lost"));

    window->ClearButton()->click();
    EXPECT_EQ(window->DebugField()->Text(), "");
    window->ClearButton()->click();
    EXPECT_EQ(window->DebugField()->Text(), "");
    window->MarkButton()->click();
    EXPECT_EQ(window->DebugField()->Text(), "\n07:08:09: " + QString(64, '-'));
    window->EnabledCheckbox()->setChecked(false);
    window->MarkButton()->click(); // the mark is a line like any other
    EXPECT_EQ(window->DebugField()->Text(), "\n07:08:09: " + QString(64, '-'));
}

TEST(DebugWindow, BoundsAreRestoredOnlyWhenAllAreAboveZero)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, int>> stored;
        std::optional<QPoint> position;
        QSize size;
    };
    const Case cases[] = {
        {"all stored", {{"DebugWindowTop", 120}, {"DebugWindowLeft", 90}, {"DebugWindowWidth", 700}, {"DebugWindowHeight", 410}},
         QPoint(90, 120), QSize(700, 410)},
        {"top 0", {{"DebugWindowTop", 0}, {"DebugWindowLeft", 200}}, std::nullopt, QSize(600, 336)},
        {"left below 0", {{"DebugWindowTop", 50}, {"DebugWindowLeft", -300}}, std::nullopt, QSize(600, 336)},
        {"width without height", {{"DebugWindowWidth", 800}}, std::nullopt, QSize(600, 336)},
        {"outside every screen", {{"DebugWindowTop", 5000}, {"DebugWindowLeft", 9000}}, QPoint(9000, 5000),
         QSize(600, 336)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DebugScene scene;
        for (const auto &[key, value] : c.stored)
            PreferencesModule::Preferences->SetIntegerValue(key, value);
        DebugWindow *window = DebugWindow::Instance();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->size(), c.size);
        if (c.position) {
            EXPECT_EQ(window->pos(), *c.position);
        }
    }
}

TEST(DebugWindow, ClosingStoresTheBoundsAndANewWindowStartsEmptyAndEnabled)
{
    DebugScene scene;
    DebugExtensions::Log("line");
    DebugWindow *window = DebugWindow::Instance();
    window->move(140, 160);
    window->resize(650, 350);
    window->EnabledCheckbox()->setChecked(false);
    QPointer<DebugWindow> gone(window);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }));
    auto &prefs = *PreferencesModule::Preferences;
    EXPECT_EQ(prefs.IntegerValue("DebugWindowTop", -1), 160);
    EXPECT_EQ(prefs.IntegerValue("DebugWindowLeft", -1), 140);
    EXPECT_EQ(prefs.IntegerValue("DebugWindowWidth", -1), 650);
    EXPECT_EQ(prefs.IntegerValue("DebugWindowHeight", -1), 350);
    DebugWindow *again = DebugWindow::Instance();
    EXPECT_EQ(again->DebugField()->Text(), "");
    EXPECT_TRUE(again->EnabledCheckbox()->isChecked());
    EXPECT_EQ(again->pos(), QPoint(140, 160));
    EXPECT_EQ(again->size(), QSize(650, 350));
}

TEST(DebugWindow, SaveWritesTheTextAndCancelNothing)
{
    DebugScene scene;
    auto &ui = ScriptedUi::Instance();
    QTemporaryDir folder;
    DebugWindow *window = DebugWindow::Instance();
    window->SaveButton()->click();
    ASSERT_EQ(ui.CountOf("save"), 1);
    EXPECT_EQ(ui.calls.last().detail, "Debug Log.txt");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    for (const QString &text : {QString(), QString::fromUtf8("typed \u00e9\nand more")}) {
        window->DebugField()->SetText(text);
        ui.fileAnswers.enqueue(folder.filePath("log.txt"));
        window->SaveButton()->click();
        QFile saved(folder.filePath("log.txt"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), text.toUtf8());
    }
}
