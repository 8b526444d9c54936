#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "HttpFixture.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "core/FileExtensions.h"
#include "core/PreferencesModule.h"
#include "platform/Pictures.h"
#include "support/PictureCanvas.h"
#include "support/SplashBackdrops.h"
#include "support/SplashWindow.h"
#include "support/VersionChecker.h"

namespace {

// The update server names the running version as the newest: the check tells nothing.
void ServeCurrentVersion(HttpFixture &server)
{
    server.Set("/_update/qvs2.version",
               HttpFixture::Reply::Body("availableVersion=3.1.5\nbetaVersion=3.1.5\n"
                                        "releaseURL=https://example.invalid/downloads\n"
                                        "betaURL=https://example.invalid/beta\n"));
}

struct SplashScene : SupportScene {
    explicit SplashScene(int second = 0)
        : SupportScene(QDateTime(QDate(2031, 5, 6), QTime(14, 30, second)))
    {
        SplashWindow::ResetStartup();
        FileExtensions::SetResourcesFolder(resources.path());
        auto &app = SupportSettings::App();
        app.buildDate = QDateTime(QDate(2026, 11, 2), QTime(9, 0));
        app.showNavigator = [this] { ++navigatorShown; };
    }
    ~SplashScene()
    {
        if (SplashWindow::Exists())
            delete SplashWindow::Instance();
        FileExtensions::SetResourcesFolder(QString());
    }
    void WritePage(const QByteArray &content)
    {
        QDir(resources.path()).mkpath("layouteditor");
        QFile page(resources.path() + "/layouteditor/merrow.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(content);
    }
    QTemporaryDir resources;
    int navigatorShown = 0;
};

} // namespace

TEST(SplashWindow, OpensOnTheBackdropOfTheClocksSecond)
{
    for (const auto &[second, index] : {std::pair{0, 0}, {22, 22}, {23, 0}, {59, 13}}) {
        SCOPED_TRACE(second);
        SplashScene scene(second);
        SplashWindow *window = SplashWindow::Instance();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Splash(), index);
        EXPECT_EQ(window->Backdrop(), QString("Splash_%1").arg(index + 1));
        const auto row = SplashBackdrops::At(index);
        EXPECT_EQ(window->ProjectCaption()->text(), row.installation + "\n" + row.place + "\n" + row.credit);
        EXPECT_EQ(window->pos(), QPoint(420, 250));
    }
}

TEST(SplashWindow, EveryBackdropHasItsOwnPictureAndThreeLines)
{
    SplashScene scene;
    SplashWindow *window = SplashWindow::Instance();
    QSet<QString> pictures;
    for (int index = 0; index < SplashBackdrops::kCount; ++index) {
        window->ShowSplashBackdrop(index);
        const QStringList lines = window->ProjectCaption()->text().split('\n');
        ASSERT_EQ(lines.size(), 3);
        for (const QString &line : lines)
            EXPECT_FALSE(line.isEmpty());
        pictures.insert(window->Backdrop());
        EXPECT_FALSE(platform::Pictures::Named(window->Backdrop()).isNull());
    }
    EXPECT_EQ(pictures.size(), 23);

    LogCapture log;
    const QString caption = window->ProjectCaption()->text();
    for (const auto &[index, number] : {std::pair{23, 24}, {-1, 0}}) {
        window->ShowSplashBackdrop(index);
        EXPECT_EQ(window->Splash(), index);
        EXPECT_EQ(window->Backdrop(), "Splash_23");
        EXPECT_EQ(window->ProjectCaption()->text(), caption);
        EXPECT_EQ(log.lines.last().text, QString("Missing backdrop %1").arg(number));
    }
}

TEST(SplashWindow, BannerByStageAndVersionLabel)
{
    for (int stage : {0, 1, 2, 3}) {
        SCOPED_TRACE(stage);
        SplashScene scene;
        SupportSettings::App().stageCode = stage;
        SplashWindow *window = SplashWindow::Instance();
        EXPECT_EQ(window->PreReleaseBanner()->isVisible(), stage != 3);
        // The banner's orange shows in the window's top-right corner only before a final release.
        const QImage shot = window->grab().toImage();
        const QColor corner = shot.pixelColor(shot.width() * 540 / 600, shot.height() * 10 / 400);
        EXPECT_EQ(corner == QColor(0xE0, 0x8A, 0x00), stage != 3) << qPrintable(corner.name());
        const QStringList lines = window->VersionLabel()->text().split('\n');
        EXPECT_EQ(lines[0], "Version 3.1.5 (" + QLocale().toString(QDate(2026, 11, 2), QLocale::ShortFormat) + ")");
        EXPECT_TRUE(lines[1].contains("2031")); // the clock's year, not the build's
        EXPECT_FALSE(window->VersionLabel()->text().contains('['));
    }
}

TEST(SplashWindow, FooterTextsFitTheirBoxes)
{
    // The wrapped text's height within the label's width, against the label's height: a taller text
    // has its last lines clipped at the window's bottom edge.
    const auto fits = [](const QLabel *label) {
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        return needed.height() <= label->height() && label->geometry().bottom() < 400;
    };
    SplashScene scene;
    SplashWindow *window = SplashWindow::Instance();
    EXPECT_TRUE(fits(window->VersionLabel())) << qPrintable(window->VersionLabel()->text());
    EXPECT_GE(window->VersionLabel()->font().pixelSize(), 8);
    EXPECT_TRUE(fits(window->ProjectLabel()));
    for (int index = 0; index < SplashBackdrops::kCount; ++index) {
        window->ShowSplashBackdrop(index);
        EXPECT_TRUE(fits(window->ProjectCaption())) << qPrintable(window->ProjectCaption()->text());
    }
}

TEST(SplashWindow, DeveloperLabelByTheLayoutEditorsPage)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> page;
        bool shown;
    };
    const Case cases[] = {
        {"no page", std::nullopt, true},
        {"page with the word", QByteArray("<title>bREVANT layout</title>"), false},
        {"page without it", QByteArray("<title>layout</title>"), true},
        {"empty page", QByteArray(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SplashScene scene;
        if (c.page)
            scene.WritePage(*c.page);
        EXPECT_EQ(SplashWindow::Instance()->DeveloperLabel()->isVisible(), c.shown);
    }
}

TEST(SplashWindow, StartupTickChecksOnlyWhenReachableAndShowsTheNavigator)
{
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable);
        SplashScene scene;
        HttpFixture server;
        const AtScopeExit restorePreferences(
            [previous = std::move(PreferencesModule::Preferences)]() mutable {
                PreferencesModule::Preferences = std::move(previous);
            });
        PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2 Splash Tests"));
        PreferencesModule::Preferences->SetStringValue("UpdateServer", server.Url());
        ServeCurrentVersion(server);
        SupportSettings::App().internetIsReachable = reachable;
        QPointer<SplashWindow> window = SplashWindow::Instance();
        EXPECT_TRUE(window->Timer()->isSingleShot());
        EXPECT_EQ(window->Timer()->interval(), 3000);
        window->TimerAction();
        EXPECT_EQ(scene.navigatorShown, 1);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        ASSERT_TRUE(waitUntil([] { return VersionChecker::InFlight() == 0; }));
        EXPECT_EQ(server.requestLines.size(), reachable ? 1 : 0);
    }
}

TEST(SplashWindow, TheHandOverWaitsWithTheSplashUpUntilTheInternetCheckHasAnswered)
{
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable);
        SplashScene scene;
        HttpFixture server;
        const AtScopeExit restorePreferences(
            [previous = std::move(PreferencesModule::Preferences)]() mutable {
                PreferencesModule::Preferences = std::move(previous);
            });
        PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2 Splash Tests"));
        PreferencesModule::Preferences->SetStringValue("UpdateServer", server.Url());
        ServeCurrentVersion(server);
        QList<std::function<void()>> waiting;
        SupportSettings::App().afterInternetCheck = [&](std::function<void()> next) { waiting << std::move(next); };
        QPointer<SplashWindow> window = SplashWindow::Instance();
        window->TimerAction();
        window->TimerAction();
        // The splash's time is up but the answer is not in: the splash stays and asked once.
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(scene.navigatorShown, 0);
        EXPECT_TRUE(window->isVisible());
        SupportSettings::App().internetIsReachable = reachable;
        waiting.takeFirst()();
        EXPECT_EQ(scene.navigatorShown, 1);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        ASSERT_TRUE(waitUntil([] { return VersionChecker::InFlight() == 0; }));
        EXPECT_EQ(server.requestLines.size(), reachable ? 1 : 0);
    }
    // Taken over by the About box meanwhile: the answer brings the navigator, and the box stays.
    SplashScene scene;
    std::function<void()> waiting;
    SupportSettings::App().afterInternetCheck = [&](std::function<void()> next) { waiting = std::move(next); };
    QPointer<SplashWindow> window = SplashWindow::Instance();
    window->TimerAction();
    window->aboutMode(true);
    ASSERT_TRUE(waiting);
    waiting();
    EXPECT_EQ(scene.navigatorShown, 1);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_FALSE(window.isNull());
}

TEST(SplashWindow, AboutTicksFrom22To0AndClosesOnAClickOrDeactivation)
{
    SplashScene scene(22);
    SplashWindow *window = SplashWindow::Instance();
    window->TimerAction(); // the start-up hand-over, already done before About
    ASSERT_EQ(scene.navigatorShown, 1);
    ASSERT_TRUE(waitUntil([] { return !SplashWindow::Exists(); }));

    // About makes a new window; clicks and deactivation close it only in About mode.
    QPointer<SplashWindow> about = SplashWindow::Instance();
    QTest::mouseClick(about.data(), Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_FALSE(about.isNull());
    about->aboutMode(true);
    EXPECT_FALSE(about->Timer()->isSingleShot());
    EXPECT_EQ(about->Timer()->interval(), 5000);
    EXPECT_EQ(about->Splash(), 22);
    about->TimerAction();
    EXPECT_EQ(about->Splash(), 0);
    about->TimerAction();
    EXPECT_EQ(about->Splash(), 1);
    EXPECT_EQ(scene.navigatorShown, 1); // no second hand-over
    QTest::mouseClick(about.data(), Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_TRUE(waitUntil([&] { return about.isNull(); }));

    QPointer<SplashWindow> again = SplashWindow::Instance();
    again->aboutMode(true);
    again->activateWindow();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(waitUntil([&] { return again.isNull(); }));
}

TEST(SplashWindow, AboutDuringTheSplashStillHandsOverAtItsTime)
{
    SplashScene scene;
    SupportSettings::Timing().splashMs = 300;
    QPointer<SplashWindow> window = SplashWindow::Instance();
    window->aboutMode(true); // the About item chosen while the splash shows
    ASSERT_TRUE(waitUntil([&] { return scene.navigatorShown == 1; }));
    EXPECT_FALSE(window.isNull()); // the About box stays
    EXPECT_TRUE(window->aboutMode());
    // Even when the About box closes before the time is up.
    SplashWindow::ResetStartup();
    delete window.data();
    QPointer<SplashWindow> second = SplashWindow::Instance();
    second->aboutMode(true);
    second->close();
    ASSERT_TRUE(waitUntil([&] { return scene.navigatorShown == 2; }));
}
