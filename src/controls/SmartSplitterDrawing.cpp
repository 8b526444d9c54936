/*
 * Paints the splitter's handle and turns Qt's mouse events into moves of the bar. A paint event
 * wraps a QPainter in a platform Graphics and goes through Event_Paint to drawHandle, which places
 * the marks chosen by setHandleType and leaves their pixels to drawBar or drawDimple. A left press
 * records where it began and claims the mouse; drags then go through moveDistance, and the release
 * ends the claim. With DisableLiveDrag the attached controls wait for the release and get the
 * whole distance at once.
 */
#include "controls/SmartSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>

#include "controls/SmartSplitterKinds.h"
#include "platform/WindowControls.h"

namespace {

// Rounds to the nearest of 256 levels: 0.58 gives 147.9, so 148. Clamping keeps a sum of base and
// shade within range.
QColor SplitterGrey(double value)
{
    int level = int(std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5));
    return QColor(level, level, level);
}

// Axis-aligned lines and single pixels, both ends included.
void SplitterLine(platform::Graphics &g, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 || y1 == y2) {
        g.FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
        return;
    }
    // Both coordinates differ here, so steps is at least 1 and the divisions below cannot be by
    // zero.
    int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i)
        g.FillRect(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, 1, 1);
}

// The large dimple, row by row from the top, in percent of white; -1 leaves the pixel as it is.
using DimpleShades = std::array<std::array<int, 5>, 5>;
constexpr DimpleShades kDimpleShades{{
    {-1, 49, 9, 48, -1},
    {48, 2, 22, 29, 56},
    {11, 37, 64, 75, 65},
    {57, 64, 100, 100, 83},
    {-1, 75, 96, 84, -1},
}};
constexpr DimpleShades kDimpleShadesDisabled{{
    {-1, 62, 42, 62, -1},
    {61, 38, 48, 51, 65},
    {44, 57, 71, 76, 72},
    {67, 70, 88, 89, 80},
    {-1, 77, 87, 81, -1},
}};

} // namespace

// ---- Drawing

void SmartSplitter::initializeColors()
{
    // drawDimple reads this to pick 0.68 instead of 0.8 for the square behind a small dimple.
    backgroundDark = true;
    colorLight = SplitterGrey(0.58);
    colorMedium = SplitterGrey(0.50);
    colorDark = SplitterGrey(0.42);
    colorLightDisabled = SplitterGrey(0.63);
    colorMediumDisabled = SplitterGrey(0.55);
    colorDarkDisabled = SplitterGrey(0.50);
}

// Type 0 chooses the handle from the window and the bar's size at the time of the call; 1 to 4 fix
// it. Other values set a count of 0, for which the loop in drawHandle does not run, so no marks
// appear.
void SmartSplitter::setHandleType(int64_t type)
{
    initializeSmartSplitter();
    switch (type) {
    case 0: {
        int thickness = isVertical ? width() : height();
        int length = isVertical ? height() : width();
        QWidget *parentControl = platform::WindowControls::ParentControl(this);
        // Frame type 9 is the framework's textured window; a window may say it is one.
        handleDimple = window()->property("frameType").toInt() == 9 &&
                       !(parentControl && SmartSplitterKinds::IsTabPanel(parentControl));
        handleLarge = false;
        if (handleDimple) {
            handleCount = 3;
            if (thickness > 5 && length > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else {
            // A thickness of 8 gives two thin lines, 11 gives three, and 14 gives two raised bars
            // if the length is over 120, else three thin lines.
            handleCount = 3;
            if (thickness > 12 && length > 120) {
                handleLarge = true;
                handleCount = 2;
            } else if (thickness < 10) {
                handleCount = 2;
            }
        }
        break;
    }
    case 1: handleDimple = false, handleLarge = false, handleCount = 3; break;
    case 2: handleDimple = false, handleLarge = true, handleCount = 2; break;
    case 3: handleDimple = true, handleLarge = false, handleCount = 3; break;
    case 4: handleDimple = true, handleLarge = true, handleCount = 1; break;
    default: handleCount = 0; break;
    }
    update();
}

// Chooses between normal and disabled shades. It is also true before initialization, so a bar not
// yet set up gets the normal ones.
bool SmartSplitter::Usable() const
{
    return (isActiveWindow() && isEnabled()) || !initializedSmartSplitter;
}

void SmartSplitter::drawHandle(platform::Graphics &g)
{
    if (conceal)
        return;
    int cx = width() / 2;
    int cy = height() / 2;
    // In such a drag the bar passes over controls that stay put, so it gets a cleared face and a
    // frame. This comes before the marks, which the clearing would wipe out.
    if (DisableLiveDrag && mouseDownTriggered) {
        g.SetDrawingColor(colorMedium);
        g.ClearRect(1, 1, width() - 2, height() - 2);
        g.DrawRect(0, 0, width(), height());
    }
    // s is half the distance between marks, and starting at s - n * s makes n marks straddle the
    // centre. Three small dimples (s = 3) fall at -6, 0 and 6, two thin lines at -1 and 1. Two
    // large bars (s = 1.5) fall at -1 and 2, since trunc turns -1.5 into -1.
    double n = double(handleCount);
    double s = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
    for (double o = std::trunc(s - n * s); o <= n * s; o = std::trunc(o + 2 * s)) {
        int offset = int(o);
        // Dimples are strung along the bar's length, while lines sit side by side across its
        // thickness, hence the swapped axes.
        if (handleDimple) {
            if (isVertical)
                drawDimple(g, cx, cy - offset);
            else
                drawDimple(g, cx - offset, cy);
        } else {
            if (isVertical)
                drawBar(g, cx + offset, cy);
            else
                drawBar(g, cx, cy + offset);
        }
    }
}

void SmartSplitter::drawBar(platform::Graphics &g, int x, int y)
{
    bool usable = Usable();
    const QColor &light = usable ? colorLight : colorLightDisabled;
    const QColor &medium = usable ? colorMedium : colorMediumDisabled;
    const QColor &dark = usable ? colorDark : colorDarkDisabled;
    // Half the mark's length without the middle pixel: 9 gives 19 pixels, 5 gives 11.
    int h = handleLarge ? 9 : 5;
    if (!handleLarge) {
        g.SetDrawingColor(dark);
        if (isVertical)
            SplitterLine(g, x, y - h, x, y + h);
        else
            SplitterLine(g, x - h, y, x + h, y);
        return;
    }
    g.SetDrawingColor(light);
    if (isVertical)
        SplitterLine(g, x, y - h, x, y + h);
    else
        SplitterLine(g, x - h, y, x + h, y);
    // Goes on after the light line because it overwrites that line's two end pixels to close the
    // shape.
    g.SetDrawingColor(medium);
    if (isVertical) {
        SplitterLine(g, x - 1, y - h, x - 1, y + h);
        SplitterLine(g, x - 1, y - h, x, y - h);
        SplitterLine(g, x - 1, y + h, x, y + h);
    } else {
        SplitterLine(g, x - h, y - 1, x + h, y - 1);
        SplitterLine(g, x - h, y - 1, x - h, y);
        SplitterLine(g, x + h, y - 1, x + h, y);
    }
}

void SmartSplitter::drawDimple(platform::Graphics &g, int x, int y)
{
    if (handleLarge) {
        const DimpleShades &shades = Usable() ? kDimpleShades : kDimpleShadesDisabled;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                const int percent = shades[r][c];
                if (percent < 0)
                    continue;
                g.SetDrawingColor(SplitterGrey(percent / 100.0));
                // Row 2, column 2 lands on x, y, so the pattern reaches two pixels to either side.
                g.FillRect(x + c - 2, y + r - 2, 1, 1);
            }
        }
        return;
    }
    double shade = ((!isActiveWindow() && isEnabled()) || !initializedSmartSplitter) ? 0.2 : 0.0;
    double base = backgroundDark ? 0.68 : 0.8;
    g.SetDrawingColor(SplitterGrey(base + shade));
    // Has to come first: the diagonals and the centre pixel are painted over parts of this square.
    g.FillRect(x - 1, y - 1, 3, 3);
    g.SetDrawingColor(SplitterGrey(0.44 + shade));
    SplitterLine(g, x - 1, y, x, y - 1);
    g.SetDrawingColor(SplitterGrey(0.6 + shade));
    SplitterLine(g, x, y + 1, x + 1, y);
    g.SetDrawingColor(SplitterGrey(0.3 + shade));
    g.FillRect(x, y, 1, 1);
}

// The cursor follows the direction of travel: a vertical bar moves left and right, so it gets
// SplitHCursor.
void SmartSplitter::assignCursor()
{
    if (conceal || !isEnabled())
        unsetCursor();
    else
        setCursor(isVertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// Slots of Paint draw on top of the handle. When called from paintEvent, g lives on that method's
// stack, so a slot must not keep it.
void SmartSplitter::Event_Paint(platform::Graphics &g)
{
    drawHandle(g);
    emit Paint(g);
}

// ---- The mouse

bool SmartSplitter::Event_MouseDown(int x, int y)
{
    // A refused press makes mousePressEvent ignore the event, and Qt then offers it to the parent
    // widget.
    if (conceal)
        return false;
    // Attached controls or the window may have changed since the last move, so the limits are
    // worked out again before the drag relies on them.
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    positionAtMouseDown = position();
    refreshDebugCanvas(true);
    if (MouseDown)
        MouseDown(x, y);
    return true;
}

// x and y are relative to the bar, which moves along, so the difference is the step still to go
// and not the total. Pressed at 3 and now at 13, the bar moves 10 and the pointer is back at 3.
void SmartSplitter::Event_MouseDrag(int x, int y)
{
    moveDistance(isVertical ? x - mouseDownX : y - mouseDownY, false);
    emit MouseDrag(x, y);
}

void SmartSplitter::Event_MouseEnter()
{
    assignCursor();
    emit MouseEnter();
}

void SmartSplitter::Event_MouseUp(int x, int y)
{
    // Until now the bar has moved alone. Pressed at position 100 and released at 140, it passes 40
    // to the controls in one step.
    if (DisableLiveDrag) {
        int64_t distance = position() - positionAtMouseDown;
        adjustAttachedControls(distance, false);
        emit Moved(distance);
        if (mouseDownTriggered)
            emit UserMoved(distance);
    }
    // Cleared after the test above, which needs the flag to tell a user's move.
    mouseDownTriggered = false;
    if (DisableLiveDrag)
        window()->update();
    refreshDebugCanvas(true);
    emit MouseUp(x, y);
}

void SmartSplitter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    platform::Graphics g(&painter, width(), height());
    Event_Paint(g);
}

void SmartSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPoint p = event->position().toPoint();
    pressClaimed = Event_MouseDown(p.x(), p.y());
    if (!pressClaimed)
        event->ignore();
}

void SmartSplitter::mouseMoveEvent(QMouseEvent *event)
{
    // Without a claimed press there is no valid mouseDownX or mouseDownY to measure from.
    if (pressClaimed && (event->buttons() & Qt::LeftButton)) {
        QPoint p = event->position().toPoint();
        Event_MouseDrag(p.x(), p.y());
    }
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressClaimed)
        return;
    pressClaimed = false;
    QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void SmartSplitter::enterEvent(QEnterEvent *)
{
    Event_MouseEnter();
}
