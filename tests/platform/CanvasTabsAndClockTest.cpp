/*
 * Checks when Tab reaches a canvas's KeyDown instead of moving the focus, and how the current
 * Clock is replaced and counts its ticks. KeyCanvas records the keys it is handed, while
 * StoppedClock and HandClock give times the tests can predict. Install returns the clock that was
 * in force, and a test that installs its own puts that one back before its local clock goes out of
 * scope.
 */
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
    // A widget has the focus only in the active window, so the hasFocus checks below depend on
    // this wait.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, 2000));

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_TRUE(canvas->keys.isEmpty());
    EXPECT_TRUE(next->hasFocus());

    canvas->SetAcceptTabs(true);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Tab);
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab arrives as the same character 9 as Tab, so the key text alone does not tell the
    // direction.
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
    // The system clock's ticks, its milliseconds set by hand.
    class HandClock : public platform::Clock {
    public:
        qint64 ms = 0;

    protected:
        // Only the milliseconds are replaced, so the Ticks under test is the inherited one.
        qint64 ElapsedMs() const override { return ms; }
    } hand;
    // Ticks are ms * 60 / 1000 rounded down: 16 ms is 0.96 and gives 0, 17 ms is 1.02 and gives 1.
    // Thirty days are 2,592,000,000 ms, beyond a signed 32-bit integer.
    const std::pair<qint64, qint64> cases[] = {
        {0, 0}, {16, 0}, {17, 1}, {33, 1}, {34, 2}, {250, 15}, {999, 59}, {1000, 60}, {1001, 60},
        // Thirty days on, still counted exactly.
        {30LL * 24 * 3600 * 1000, 30LL * 24 * 3600 * 60},
    };
    for (const auto &[ms, ticks] : cases) {
        hand.ms = ms;
        EXPECT_EQ(hand.Ticks(), ticks) << ms << " ms";
    }

    // The real one never goes back.
    const platform::Clock &system = platform::Clock::Current();
    qint64 last = system.Ticks();
    EXPECT_GE(last, 0);
    for (int k = 0; k < 1000; ++k) {
        const qint64 now = system.Ticks();
        // Equal readings are allowed, since many rounds of the loop can fall within one tick.
        EXPECT_GE(now, last);
        last = now;
    }

    StoppedClock stopped;
    const platform::Clock *previous = platform::Clock::Install(&stopped);
    EXPECT_EQ(platform::Clock::Current().Ticks(), 4242);
    platform::Clock::Install(previous);
}
