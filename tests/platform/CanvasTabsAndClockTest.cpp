#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

namespace {

class KeyCanvas : public platform::Canvas {
public:
    using platform::Canvas::Canvas;
    QStringList keys;

protected:
    bool KeyDown(const QString &key) override
    {
        keys << key;
        return true;
    }
};

class StoppedClock : public platform::Clock {
public:
    QDateTime LocalNow() const override { return QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)); }
    qint64 Ticks() const override { return 4242; }
};

} // namespace

TEST(CanvasTabs, TabReachesKeyDownOnlyWhenAccepted)
{
    QWidget window;
    auto *canvas = new KeyCanvas(&window);
    auto *next = new QLineEdit(&window);
    canvas->setFocusPolicy(Qt::StrongFocus);
    next->move(0, 50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, 2000));

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_TRUE(canvas->keys.isEmpty());
    EXPECT_TRUE(next->hasFocus());

    canvas->SetAcceptTabs(true);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Tab);
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(canvas->keys, (QStringList{QString(QChar(9)), QString(QChar(9))}));
    EXPECT_TRUE(canvas->hasFocus());
}

TEST(Clock, AnInstalledClockAnswersUntilRemoved)
{
    StoppedClock stopped;
    const platform::Clock *previous = platform::Clock::Install(&stopped);
    EXPECT_EQ(platform::Clock::Current().LocalNow(), QDateTime(QDate(2025, 2, 3), QTime(13, 5, 9)));
    platform::Clock::Install(previous);
    EXPECT_LT(std::abs(platform::Clock::Current().LocalNow().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(Clock, TicksCountSixtiethsOfASecondAndCanBeFixed)
{
    const platform::Clock &system = platform::Clock::Current();
    const qint64 before = system.Ticks();
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(waitUntil([&] { return waited.elapsed() >= 250; }, 2000));
    const qint64 after = system.Ticks();
    // A quarter of a second is 15 ticks; the event loop may add a little.
    EXPECT_GE(after - before, 14);
    EXPECT_LE(after - before, 60);

    StoppedClock stopped;
    const platform::Clock *previous = platform::Clock::Install(&stopped);
    EXPECT_EQ(platform::Clock::Current().Ticks(), 4242);
    platform::Clock::Install(previous);
}
