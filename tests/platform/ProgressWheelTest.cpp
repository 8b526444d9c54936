#include <QImage>
#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/ProgressWheel.h"

using platform::ProgressWheel;

namespace {

// The wheel as it draws itself, on a clear picture of its size.
QImage Drawn(ProgressWheel &wheel)
{
    QImage image(wheel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    wheel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How opaque the wheel is halfway along the spoke pointing that many twelfths of a turn clockwise
// from the top.
int SpokeAlpha(const QImage &image, int spoke)
{
    const qreal side = std::min(image.width(), image.height());
    const qreal angle = qDegreesToRadians(spoke * 30.0);
    const qreal radius = side * 0.32;
    const QPoint at(qRound(image.width() / 2.0 + radius * std::sin(angle)),
                    qRound(image.height() / 2.0 - radius * std::cos(angle)));
    return qAlpha(image.pixel(at));
}

} // namespace

// The spoke of the step is the darkest and the one before it in the turn the palest; the next step
// darkens the next spoke, and a wheel made larger draws at its new size, not a picture of the old.
TEST(ProgressWheelTest, EachStepDarkensItsSpokeAtTheWheelsSize)
{
    ProgressWheel wheel;
    wheel.resize(40, 40);
    wheel.show();
    ASSERT_TRUE(waitUntil([&] { return wheel.IsSpinning(); }));
    wheel.hide();
    ASSERT_FALSE(wheel.IsSpinning());
    const int step = wheel.Step();

    QImage image = Drawn(wheel);
    EXPECT_GE(SpokeAlpha(image, step), 240);
    EXPECT_LE(SpokeAlpha(image, step + 1), 80) << "the spoke after the step is the one that faded most";
    EXPECT_GT(SpokeAlpha(image, step + 11), SpokeAlpha(image, step + 6)) << "the spoke just behind is darker";

    wheel.show();
    ASSERT_TRUE(waitUntil([&] { return wheel.Step() != step; }));
    wheel.hide();
    const int next = wheel.Step();
    image = Drawn(wheel);
    EXPECT_GE(SpokeAlpha(image, next), 240);
    EXPECT_LT(SpokeAlpha(image, step), SpokeAlpha(image, next)) << "the earlier step's spoke has faded";

    wheel.resize(90, 60);
    image = Drawn(wheel);
    EXPECT_GE(SpokeAlpha(image, next), 240);
    EXPECT_LE(SpokeAlpha(image, next + 1), 80);
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0);
}
