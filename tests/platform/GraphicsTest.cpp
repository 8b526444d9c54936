/*
 * Draws on small white images through the drawing context and reads single pixels back, so that
 * sizes, clipping, rounded corners and the text baseline are pinned to exact positions. In the
 * drawing tests the context lives in an inner block and is gone before the image is read. The
 * canvas tests go through a subclass that writes its mouse and key events to a list of strings, so
 * one comparison checks which events came, in what order and with what arguments. That subclass
 * also fills itself with red, which lets the last test tell painted pixels from untouched ones.
 */
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace {

QImage Blank(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without the fill, the checks for untouched white
    // would read garbage.
    image.fill(Qt::white);
    return image;
}

bool IsColor(const QImage &image, int x, int y, QColor color)
{
    // The match is exact, so a blended edge pixel counts as neither the drawing colour nor white.
    return image.pixelColor(x, y) == color;
}

} // namespace

TEST(Graphics, OutlineCoversExactlyItsSize)
{
    QImage image = Blank();
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::black);
        g.DrawRect(5, 5, 10, 8);
    }
    // Corners of the 10 x 8 outline are its first and last pixels; nothing outside is touched.
    EXPECT_TRUE(IsColor(image, 5, 5, Qt::black));
    // The last column is 5 + 10 - 1 = 14 and the last row 5 + 8 - 1 = 12. QPainter's own drawRect
    // with a thin pen would reach 15 and 13, the pixels expected white below.
    EXPECT_TRUE(IsColor(image, 14, 5, Qt::black));
    EXPECT_TRUE(IsColor(image, 5, 12, Qt::black));
    EXPECT_TRUE(IsColor(image, 14, 12, Qt::black));
    EXPECT_TRUE(IsColor(image, 15, 5, Qt::white));
    EXPECT_TRUE(IsColor(image, 5, 13, Qt::white));
    EXPECT_TRUE(IsColor(image, 4, 4, Qt::white));
    EXPECT_TRUE(IsColor(image, 9, 8, Qt::white)); // inside stays empty
}

TEST(Graphics, FillCoversExactlyItsSize)
{
    QImage image = Blank();
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::red);
        g.FillRect(2, 3, 4, 5);
    }
    EXPECT_TRUE(IsColor(image, 2, 3, Qt::red));
    // The last filled pixel is (2 + 4 - 1, 3 + 5 - 1) = (5, 7); the two checks after it step one
    // past in x, then in y.
    EXPECT_TRUE(IsColor(image, 5, 7, Qt::red));
    EXPECT_TRUE(IsColor(image, 6, 7, Qt::white));
    EXPECT_TRUE(IsColor(image, 5, 8, Qt::white));
}

TEST(Graphics, RoundedCornersUseArcSizes)
{
    QImage image = Blank();
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::blue);
        g.FillRoundRect(0, 0, 20, 20, 20, 20); // arc as wide as the box: a circle
    }
    EXPECT_TRUE(IsColor(image, 10, 10, Qt::blue));
    EXPECT_TRUE(IsColor(image, 0, 0, Qt::white));
    // The pixel's centre (1.5, 1.5) lies about 12 from the circle's centre (10, 10), outside the
    // radius of 10.
    EXPECT_TRUE(IsColor(image, 1, 1, Qt::white));
}

TEST(Graphics, ClippedContextHasItsOriginAtTheCorner)
{
    QImage image = Blank();
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::green);
        // The colour is set on the parent before this call, and the clipped context is expected to
        // draw with it.
        auto clip = g.Clip(10, 10, 5, 5);
        EXPECT_EQ(clip->Width(), 5);
        // Asks for far more than the 5 x 5 area, so only the clip can stop the fill after pixel
        // 14.
        clip->FillRect(0, 0, 50, 50);
    }
    EXPECT_TRUE(IsColor(image, 10, 10, Qt::green));
    EXPECT_TRUE(IsColor(image, 14, 14, Qt::green));
    EXPECT_TRUE(IsColor(image, 15, 15, Qt::white));
    EXPECT_TRUE(IsColor(image, 9, 10, Qt::white));

    // The parent context draws unclipped again once the clipped one is gone.
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::black);
        { auto clip = g.Clip(0, 0, 1, 1); }
        // Lies outside the 1 x 1 clip, so nothing would appear here if that clip outlived its
        // context.
        g.FillRect(30, 20, 2, 2);
    }
    EXPECT_TRUE(IsColor(image, 31, 21, Qt::black));
}

TEST(Graphics, TextIsPlacedByItsBaseline)
{
    QImage image = Blank(60, 40);
    double ascent = 0;
    {
        platform::Graphics g(&image);
        g.SetDrawingColor(Qt::black);
        g.SetTextSize(20);
        // Read while the context exists and after the size is set, since the check on the top row
        // comes after the block.
        ascent = g.TextAscent();
        g.DrawText("HH", 5, 30);
        EXPECT_GT(g.TextWidth("HH"), g.TextWidth("H"));
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // Rows are scanned downwards, so the first dark pixel fixes the top, while the
                // bottom is overwritten until the last dark row.
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Has to stop the test: a bottom still at -1 would pass the "at most 30" check.
    ASSERT_GE(top, 0) << "no text drawn";
    EXPECT_LE(bottom, 30); // capitals sit on the baseline
    EXPECT_GE(bottom, 28);
    EXPECT_GT(top, 30 - ascent - 1);
}

TEST(Graphics, ContextOnAnImageHandsOutItsPainterWithTheTwelvePixelFont)
{
    QImage image = Blank(60, 40);
    {
        platform::Graphics g(&image);
        EXPECT_EQ(g.Font().pixelSize(), 12);
        EXPECT_EQ(g.Painter()->font().pixelSize(), 12);
        EXPECT_EQ(g.TextSize(), 12);
    }
    {
        // A change of style starts from that font, not from an empty one.
        platform::Graphics g(&image);
        g.SetBold(true);
        EXPECT_EQ(g.Painter()->font().pixelSize(), 12);
        EXPECT_TRUE(g.Painter()->font().bold());
    }
    {
        // Text drawn by the context, or measured, uses the font even when the painter was only
        // asked for to draw shapes.
        platform::Graphics g(&image);
        g.ShapePainter()->fillRect(0, 0, 2, 2, Qt::red);
        EXPECT_EQ(g.TextHeight(), QFontMetricsF(g.Font()).height());
        g.SetDrawingColor(Qt::black);
        g.DrawText(QStringLiteral("H"), 5, 30);
        EXPECT_EQ(g.Painter()->font().pixelSize(), 12);
    }
}

namespace {
class ProbeCanvas : public platform::Canvas {
public:
    // The answer MouseDown gives; true claims the press, and the canvas then delivers the drag and
    // the release.
    bool claim = false;
    QStringList events;

protected:
    void Paint(platform::Graphics &g) override
    {
        g.SetDrawingColor(Qt::red);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    bool MouseDown(int x, int y) override
    {
        events << QStringLiteral("down %1,%2").arg(x).arg(y);
        return claim;
    }
    void MouseDrag(int x, int y) override { events << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void MouseUp(int x, int y) override { events << QStringLiteral("up %1,%2").arg(x).arg(y); }
    bool KeyDown(const QString &key) override
    {
        // Logs the character's number because arrow and Return keys arrive as control characters.
        // Needs a text that is not empty.
        events << QStringLiteral("key %1").arg(int(key.at(0).unicode()));
        return true;
    }
};
} // namespace

TEST(Canvas, OnlyAClaimedPressIsFollowedByDragAndUp)
{
    for (bool claim : {false, true}) {
        ProbeCanvas canvas;
        canvas.resize(50, 50);
        canvas.claim = claim;
        canvas.show();
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(5, 6));
        // A move has no button of its own, so the held left button is given only in the set of
        // pressed buttons.
        QMouseEvent move(QEvent::MouseMove, QPointF(9, 9), QPointF(9, 9), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(9, 9));
        QStringList expected{"down 5,6"};
        if (claim)
            expected << "drag 9,9" << "up 9,9";
        EXPECT_EQ(canvas.events, expected);
    }
}

TEST(Canvas, KeysArriveAsOneCharacterTexts)
{
    ProbeCanvas canvas;
    canvas.show();
    QTest::keyClick(&canvas, Qt::Key_Up);
    QTest::keyClick(&canvas, Qt::Key_Return);
    // Up arrives as character 30 and Return as character 13.
    EXPECT_EQ(canvas.events, (QStringList{"key 30", "key 13"}));
}

TEST(Canvas, RendersItsPaint)
{
    ProbeCanvas canvas;
    canvas.resize(8, 6);
    QImage image = canvas.Render();
    EXPECT_EQ(image.size(), QSize(8, 6));
    // The far corner of 8 x 6 is (7, 5); red there shows that the width and height Paint sees
    // cover the whole image, though the canvas was never shown.
    EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::red));
}
