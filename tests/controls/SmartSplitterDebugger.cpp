/*
 * Draws debugging marks into two off-screen images of equal size, one holding colours and one
 * holding grey levels that decide opacity, and joins them with WithGreyMask when they are shown.
 * The mark methods choose mCurrent and then go through the private drawing helpers, which put each
 * shape into both images. Marking has no effect until clearP has made the images through createP
 * with debug on; the first Paint of a view that has a size does this, because the remembered size
 * starts at 0 by 0. Paint shows just the region that drawRect has widened.
 */
#include "SmartSplitterDebugger.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "controls/SmartSplitter.h"
#include "platform/Anchors.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {
// A darker grey makes a mark more opaque: 0x44 is 68 and gives an alpha of 255 - 68 = 187, 0x22 is
// 34 and gives 221, and white gives 0. Label boxes therefore cover what lies under them more
// strongly than lines do.
const QColor lineMask(0x44, 0x44, 0x44);
const QColor boxMask(0x22, 0x22, 0x22);
const QColor green(0, 150, 0);
const QColor blue(0, 0, 150);
const QColor red(200, 0, 0);

// The colour plane's pen and font; the opacity plane keeps a 1-pixel pen.
void SetUpColourPlane(platform::Graphics &g)
{
    g.SetPenSize(2);
    g.SetTextFont(QStringLiteral("Geneva"));
    g.SetTextSize(9);
    g.SetBold(true);
}
} // namespace

SmartSplitterDebugger::SmartSplitterDebugger(QWidget *parent) : platform::Canvas(parent)
{
    // The view covers the whole window, so mouse input has to pass through it to reach the
    // controls underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SmartSplitterDebugger::Open()
{
    platform::Anchors::Lock(this, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                      platform::Anchors::Bottom);
    if (QWidget *holder = parentWidget())
        setGeometry(0, 0, holder->width(), holder->height());
    boxHeight = 11;
}

QSize SmartSplitterDebugger::ScreenSize() const
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(1024, 768);
}

// Returns true when there is no picture to draw into and false when there is one. With debug off
// it makes none, but a picture made earlier still counts, so clearP can still wipe it.
bool SmartSplitterDebugger::createP()
{
    if (!debug || HasPicture())
        return !HasPicture();
    const QSize size = ScreenSize();
    mColour = QImage(size, QImage::Format_RGB32);
    mMask = QImage(size, QImage::Format_RGB32);
    // Both images are dropped if either could not be made, because HasPicture looks at mColour
    // alone and would otherwise accept half a picture.
    if (mColour.isNull() || mMask.isNull()) {
        mColour = QImage();
        mMask = QImage();
        if (!alreadyWarned) {
            alreadyWarned = true;
            platform::Ui::Current().Message(
                this, QStringLiteral("CanvasSmartSplitterDebugger can not be initialized.   Not enough available memory."));
        }
        return true;
    }
    // A new QImage has undefined pixels. White in the mask is what leaves unmarked places clear.
    mColour.fill(Qt::white);
    mMask.fill(Qt::white);
    return false;
}

void SmartSplitterDebugger::clearP()
{
    if (createP())
        return;
    {
        platform::Graphics colour(&mColour);
        colour.SetDrawingColor(Qt::white);
        colour.FillRect(0, 0, width(), height());
        platform::Graphics mask(&mMask);
        mask.SetDrawingColor(Qt::white);
        mask.FillRect(0, 0, width(), height());
    }
    // An empty region is stored inside out, so Paint computes a width and height that are not
    // above 0 and draws nothing. In a 400-pixel-wide view, a first box from x 100 to 106 turns the
    // pair 400 and 0 into 100 and 106.
    minXdrawn = width();
    minYdrawn = height();
    maxXdrawn = 0;
    maxYdrawn = 0;
}

QImage SmartSplitterDebugger::Marks() const
{
    if (!HasPicture())
        return QImage();
    return platform::Pictures::WithGreyMask(mColour, mMask, true);
}

void SmartSplitterDebugger::Paint(platform::Graphics &g)
{
    const int w = maxXdrawn - minXdrawn;
    const int h = maxYdrawn - minYdrawn;
    if (debug && HasPicture() && w > 0 && h > 0) {
        const QRect region(minXdrawn, minYdrawn, w, h);
        const QImage shown =
            platform::Pictures::WithGreyMask(mColour.copy(region), mMask.copy(region), true);
        g.DrawPicture(shown, minXdrawn, minYdrawn);
    }
    // This test follows the drawing, so after a resize the old marks appear once more before they
    // are wiped. The new size is stored even if clearP could make no picture, so later paints at
    // that size do not try again.
    if (width() != lastWidth || height() != lastHeight)
        clearP();
    lastWidth = width();
    lastHeight = height();
}

void SmartSplitterDebugger::drawRect(int x, int y, int w, int h)
{
    {
        platform::Graphics colour(&mColour);
        SetUpColourPlane(colour);
        colour.SetDrawingColor(mCurrent);
        colour.DrawRect(x, y, w, h);
        platform::Graphics mask(&mMask);
        mask.SetDrawingColor(lineMask);
        mask.DrawRect(x, y, w, h);
    }
    // The maxima are x + w and y + h, one past the last pixel. Lines and labels do not widen the
    // region, so whatever part of them lies outside it is present in Marks but is not painted.
    minXdrawn = std::min(minXdrawn, x);
    minYdrawn = std::min(minYdrawn, y);
    maxXdrawn = std::max(maxXdrawn, x + w);
    maxYdrawn = std::max(maxYdrawn, y + h);
}

void SmartSplitterDebugger::drawLine(int x1, int y1, int x2, int y2)
{
    platform::Graphics colour(&mColour);
    SetUpColourPlane(colour);
    colour.SetDrawingColor(mCurrent);
    colour.DrawLine(x1, y1, x2, y2);
    platform::Graphics mask(&mMask);
    mask.SetDrawingColor(lineMask);
    mask.DrawLine(x1, y1, x2, y2);
}

void SmartSplitterDebugger::drawBox(QWidget *control)
{
    const QRect bounds = platform::WindowControls::Bounds(control);
    drawRect(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    if (control->isHidden())
        drawX(control);
}

void SmartSplitterDebugger::drawX(QWidget *control)
{
    const QRect b = platform::WindowControls::Bounds(control);
    // For a 30 by 20 control at (200, 40) the diagonals end at x 228 and y 58 and cross at (214,
    // 49).
    drawLine(b.x(), b.y(), b.x() + b.width() - 2, b.y() + b.height() - 2);
    drawLine(b.x(), b.y() + b.height() - 2, b.x() + b.width() - 2, b.y());
}

void SmartSplitterDebugger::drawBoxedString(const QString &text, int x, int y, int alignment)
{
    platform::Graphics colour(&mColour);
    SetUpColourPlane(colour);
    // The box leaves one pixel on each side of the text. Alignment 1 centres it on x, 2 makes it
    // end at x, and other values make it start at x.
    const int w = int(colour.TextWidth(text) + 2);
    if (alignment == 1)
        x = int(std::trunc(x - double(w) / 2));
    else if (alignment == 2)
        x = x - w;
    colour.SetDrawingColor(mCurrent);
    colour.FillRect(x, y, w, boxHeight);
    {
        platform::Graphics mask(&mMask);
        mask.SetDrawingColor(boxMask);
        mask.FillRect(x, y, w, boxHeight);
    }
    colour.SetDrawingColor(platform::ColorFromHSV(0, 0, 0.94));
    colour.DrawText(text, x + 1, y + 9);
}

void SmartSplitterDebugger::markControl(QWidget *control)
{
    // The picture is tested here rather than debug, so marks made before there is a picture are
    // lost, not kept for later.
    if (!HasPicture() || !control)
        return;
    mCurrent = red;
    drawBox(control);
}

void SmartSplitterDebugger::markSplitter(SmartSplitter *splitter, int a, int b, bool vertical)
{
    if (!HasPicture() || !splitter)
        return;
    const QRect bounds = platform::WindowControls::Bounds(splitter);
    const int L = bounds.x(), T = bounds.y(), W = bounds.width(), H = bounds.height();
    const int mo = int(splitter->MinLimitOffset);
    const int Mo = int(splitter->MaxLimitOffset);
    const int bh = boxHeight;
    auto half = [](int start, int extent) { return int(std::trunc(start + double(extent) / 2)); };
    const QString minOffset = QStringLiteral("minLOffset=") + QString::number(mo);
    const QString maxOffset = QStringLiteral("maxLOffset=") + QString::number(Mo);
    const QString minLimit = QStringLiteral("minLimit=") + QString::number(a);
    const QString maxLimit = QStringLiteral("maxLimit=") + QString::number(b);

    mCurrent = green;
    drawBox(splitter);
    mCurrent = blue;
    if (vertical) {
        // Here a and b are x positions. With a = 50, b = 300 and offsets of 20 and 30 the lines
        // fall at 70 and 270. With T = 0 and H = 400 the first label has its top at 200 - 11 = 189
        // and the second at 200, so they cannot overlap even when the lines are close.
        drawLine(a + mo, T, a + mo, T + H - 2);
        drawBoxedString(minOffset, a + mo, half(T, H) - bh, 0);
        drawLine(b - Mo, T, b - Mo, T + H - 2);
        drawBoxedString(maxOffset, b - Mo, half(T, H), 2);
        mCurrent = green;
        drawRect(a, T, b - a, H);
        drawLine(a + 20, T, b - 22, T + H - 2);
        drawBoxedString(minLimit, a, T, 0);
        drawBoxedString(maxLimit, b, T + H - bh, 2);
    } else {
        drawLine(L, a + mo, L + W - 2, a + mo);
        drawBoxedString(minOffset, half(L, W), a + mo, 1);
        drawLine(L, b - Mo, L + W - 2, b - Mo);
        // In this direction both offset labels are centred, the first starting on its line and
        // this one ending just past its own, so each lies towards the middle of the travel.
        drawBoxedString(maxOffset, half(L, W), b - Mo - bh + 2, 1);
        mCurrent = green;
        drawRect(L, a, W, b - a);
        drawLine(L + 20, a, L + W - 22, b - 2);
        drawBoxedString(minLimit, L, a, 0);
        drawBoxedString(maxLimit, L + W, b - bh, 2);
    }
}
