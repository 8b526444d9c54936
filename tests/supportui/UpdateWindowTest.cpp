/*
 * Drives the real update window and its web page: clicked links, wheel turns and the closing keys.
 * The page answers asynchronously, so two helpers turn its callbacks into plain return values by
 * waiting for them. Addresses the window opens are read back from ScriptedUi, and each test holds
 * a scene that removes the shared window at its end.
 */
#include <QTest>
#include <QWebEnginePage>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "platform/HTMLView.h"
#include "support/UpdateWindow.h"

namespace {

// What a script in the page answers, once it has run.
QVariant PageScript(platform::HTMLView *view, const QString &script)
{
    QVariant value;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &result) {
        value = result;
        done = true;
    });
    // The callback arrives through the event loop, so the wait is what lets it run. After ten
    // seconds a fixed text comes back, which fails the caller's comparison instead of hanging the
    // test.
    if (!waitUntil([&] { return done; }, 10000))
        return QStringLiteral("(no answer)");
    return value;
}

// The text as rendered, without tags. Callers poll it to learn that a page has loaded, since HTML
// is set before the page is ready to be read.
QString PageText(platform::HTMLView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    if (!waitUntil([&] { return done; }, 10000))
        return QStringLiteral("(no answer)");
    return text;
}

struct WindowScene : SupportScene {
    // Runs before the SupportScene destructor, so the window goes while the fixed clock and facts
    // are still in place. Exists is asked first because Instance would make a new window just to
    // delete it.
    ~WindowScene()
    {
        if (UpdateWindow::Exists())
            delete UpdateWindow::Instance();
    }
};

} // namespace

TEST(UpdateWindow, AClickedLinkGoesToTheBrowserAndThePageStays)
{
    WindowScene scene;
    UpdateWindow *window = UpdateWindow::Instance();
    EXPECT_FALSE(window->isVisible()); // made hidden
    EXPECT_EQ(window->windowTitle(), "Software Update");
    window->HTML("first body");
    // The second call replaces the first body rather than adding to it, as checked below once the
    // page has loaded.
    window->HTML("Get it from <a id=\"web\" href=\"https://example.invalid/dl\">here</a> or "
                 "<a id=\"file\" href=\"file:///shows/notes.txt\">there</a>.");
    window->show();
    ASSERT_TRUE(waitUntil([&] { return PageText(window->Viewer()).contains("Get it from"); }, 20000));
    EXPECT_FALSE(PageText(window->Viewer()).contains("first body"));

    auto &ui = ScriptedUi::Instance();
    window->Viewer()->page()->runJavaScript("document.getElementById('web').click();");
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("url") == 1; }, 10000));
    EXPECT_EQ(ui.calls.last().text, "https://example.invalid/dl");
    // Only web addresses leave; any other scheme opens nowhere.
    window->Viewer()->page()->runJavaScript("document.getElementById('file').click();");
    // A web link clicked after it is the marker: the page handles its clicks in order.
    window->Viewer()->page()->runJavaScript("document.getElementById('web').click();");
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("url") >= 2; }, 10000));
    EXPECT_EQ(ui.CountOf("url"), 2);
    // Together with the count this rules out the file link. Had it opened, it would either be a
    // third call or, if the wait ended early, the last of two.
    EXPECT_EQ(ui.calls.last().text, "https://example.invalid/dl");
    EXPECT_TRUE(PageText(window->Viewer()).contains("Get it from"));
}

TEST(UpdateWindow, TheWheelDoesNotScrollTheMessage)
{
    WindowScene scene;
    UpdateWindow *window = UpdateWindow::Instance();
    // Two hundred lines give the page something to scroll; with a short page the zero offsets
    // below would prove nothing.
    window->HTML(QString("line<br>").repeated(200));
    window->show();
    ASSERT_TRUE(waitUntil([&] { return PageText(window->Viewer()).count("line") == 200; }, 20000));
    // The web view hands its input to an inner widget that appears later, and the event has to be
    // sent to that one.
    ASSERT_TRUE(waitUntil([&] { return window->Viewer()->focusProxy() != nullptr; }, 10000));
    QWidget *surface = window->Viewer()->focusProxy();
    // The page counts every wheel turn that reaches it.
    ASSERT_EQ(PageScript(window->Viewer(), "window.wheels = 0;"
                                           "addEventListener('wheel', function () { window.wheels++; }); true"),
              QVariant(true));
    const QPointF at(100, 50);
    // An angle delta of -120 is one notch downwards.
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(0, -120), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &wheel);
    EXPECT_EQ(window->WheelTurnsTaken(), 1);
    // This script is run after the event was delivered, so it reads the counter and the offset as
    // they stand after the turn.
    const QVariantList seen = PageScript(window->Viewer(), "[window.wheels, window.scrollY]").toList();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].toInt(), 0) << "no wheel turn reached the page";
    EXPECT_EQ(seen[1].toInt(), 0);
    EXPECT_EQ(window->Viewer()->page()->scrollPosition().y(), 0);
}

TEST(UpdateWindow, ReturnAndEscapeClose)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        WindowScene scene;
        // Instance makes a window anew for each key. The guarded pointer turns null when the
        // window is deleted, so the wait below asks for deletion, not mere hiding.
        QPointer<UpdateWindow> window = UpdateWindow::Instance();
        window->show();
        QTest::keyClick(window.data(), key);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_FALSE(UpdateWindow::Exists());
    }
}
