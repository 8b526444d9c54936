/*
 * Draws the non-default states as swatches with names and opens one editing window on the state
 * clicked. Paint also records the pill's width and the left edge of each position, and the mouse
 * methods hit-test against those, so they depend on the last repaint. The flash tick keeps an off
 * flag per property, shared with the open window. That window edits propertyColors directly, so it
 * has to be detached before this button's lists go away.
 */
#include "controls/ColorPropertyButton.h"

#include <algorithm>

#include "controls/ColorPropertyWindow.h"
#include "controls/IndicatorColors.h"
#include "platform/Graphics.h"

namespace {
QString DefaultText()
{
    return QStringLiteral("Default");
}
} // namespace

ColorPropertyButton::ColorPropertyButton(QWidget *parent) : platform::Canvas(parent) {}

ColorPropertyButton::~ColorPropertyButton()
{
    // The window writes into this button's lists: it must let go of them and close with it.
    if (ColorPropertyWindow *window = mColorWindow) {
        // The pointer is cleared and the signals are cut first, so that closing the window cannot
        // call back into a button that is being destroyed.
        mColorWindow = nullptr;
        disconnect(window, nullptr, this, nullptr);
        window->Detach();
        window->CloseSelf();
    }
}

// A position without a valid index or colour reads as the default marker. Paint skips defaults, so
// it indexes propertyIndices just for positions that have an entry.
QColor ColorPropertyButton::ValueAt(int position) const
{
    if (position < 0 || position >= propertyIndices.size())
        return IndicatorColors::DefaultMarker();
    const int p = propertyIndices[position];
    return p >= 0 && p < propertyColors.size() ? propertyColors[p] : IndicatorColors::DefaultMarker();
}

void ColorPropertyButton::Open()
{
    // Without the internal timer the preview stands still until the owner calls
    // IndicatorUpdateAction itself.
    if (useInternalTimer && !mTimer) {
        mTimer = new QTimer(this);
        mTimer->setInterval(IndicatorColors::stepMilliseconds);
        connect(mTimer, &QTimer::timeout, this, [this] { TimerAction(); });
        mTimer->start();
    }
}

void ColorPropertyButton::Close()
{
    if (mTimer) {
        mTimer->stop();
        mTimer->deleteLater();
        mTimer = nullptr;
    }
    CloseColorEditor();
}

void ColorPropertyButton::CloseColorEditor()
{
    if (ColorPropertyWindow *window = mColorWindow) {
        window->CloseSelf(); // raises Closing, which drops it here
        window->Detach();
        mColorWindow = nullptr;
    }
}

void ColorPropertyButton::TimerAction()
{
    IndicatorUpdateAction();
}

void ColorPropertyButton::IndicatorUpdateAction()
{
    // The step runs from 0 to 7 and starts over, so a pattern repeats every eight ticks.
    mFlashStep = mFlashStep + 1 > 7 ? 0 : mFlashStep + 1;
    mBlink.resize(propertyColors.size(), false);
    bool changed = false;
    for (int i = 0; i < propertyColors.size(); ++i) {
        // The flags go by property index, not display position. A repaint is asked for only when
        // at least one flag flips, so steady colours cost none.
        const bool off = !IndicatorColors::IsOn(IndicatorColors::Pattern(propertyColors[i]), mFlashStep);
        if (off == mBlink[i])
            continue;
        mBlink[i] = off;
        if (mColorWindow)
            mColorWindow->IndicatorUpdate(i, off);
        changed = true;
    }
    if (changed)
        update();
}

void ColorPropertyButton::Paint(platform::Graphics &g)
{
    const int h = g.Height();
    const int d = h - 6;
    const int positions = int(propertyNames.size());
    mBlink.resize(propertyColors.size(), false);
    mXOrigin.resize(std::max(propertyColors.size(), qsizetype(positions)) + 1, 0);

    double t = 0;
    // This must add the same advance as the drawing loop: d + 4 + text + 12. With a height of 20,
    // d is 14; one name 30 wide gives 60, and a pill 65 wide.
    for (int j = 0; j < positions; ++j) {
        if (!IndicatorColors::IsDefault(ValueAt(j)))
            t = int(t + d + 16 + g.TextWidth(propertyNames[j]));
    }
    t = t == 0 ? int(g.TextWidth(DefaultText()) + 20) : t + 5;
    mPreferredWidth = int(t);

    g.SetDrawingColor(mHighlighted ? QColor(0xAA, 0xAA, 0xAA) : QColor(0xDD, 0xDD, 0xDD));
    g.FillRoundRect(0, 0, mPreferredWidth, h, h, h);
    g.SetDrawingColor(mHighlighted ? QColor(0x88, 0x88, 0x88) : QColor(0xBB, 0xBB, 0xBB));
    g.DrawRoundRect(0, 0, mPreferredWidth, h, h, h);

    int x = 5;
    bool drawn = false;
    for (int j = 0; j < positions; ++j) {
        // A hidden position gets the origin of the next drawn one. With the middle of three states
        // hidden and each drawn one taking 60, the origins are -1, 65, 65, and the end is 125.
        mXOrigin[j] = x < 11 ? -1 : x;
        const QColor v = ValueAt(j);
        if (IndicatorColors::IsDefault(v))
            continue;
        const int p = propertyIndices[j];
        const QColor fill = Blink(p) ? offColor : v;
        g.SetDrawingColor(fill);
        g.FillOval(x, 3, d, d);
        g.SetDrawingColor(QColor(fill.red() / 2, fill.green() / 2, fill.blue() / 2));
        g.DrawOval(x, 3, d, d);
        g.SetDrawingColor(QColor(0, 0, 0));
        g.DrawText(propertyNames[j], x + d + 4, 15);
        x = int(x + d + 4 + g.TextWidth(propertyNames[j]) + 12);
        drawn = true;
    }
    mXOrigin[positions] = mPreferredWidth;
    if (!drawn) {
        g.SetItalic(true);
        g.SetDrawingColor(mHighlighted ? QColor(0x88, 0x88, 0x88) : QColor(0xAA, 0xAA, 0xAA));
        g.DrawText(DefaultText(), x + 4, 15);
        g.SetItalic(false);
        // With nothing drawn, an origin at the full width makes a click on the pill select
        // position 0 instead of the last one.
        mXOrigin[0] = g.Width();
    }
}

bool ColorPropertyButton::MouseDown(int x, int)
{
    // A press to the right of the pill is declined, since the canvas can be wider than what is
    // drawn.
    if (x > mPreferredWidth)
        return false;
    if (!mColorWindow) {
        mHighlighted = true;
        update();
    }
    return true;
}

void ColorPropertyButton::MouseExit()
{
    // While the window is open the highlight stays, to show which button it belongs to.
    if (mHighlighted && !mColorWindow) {
        mHighlighted = false;
        update();
    }
}

void ColorPropertyButton::MouseUp(int x, int)
{
    if (!mHighlighted)
        return;
    int hit = 0;
    // The first origin beyond x ends the clicked position. With origins -1, 65, 65, 125, x 30
    // gives position 0 and x 70 gives position 2, passing over the hidden state.
    for (int j = 0; j < mXOrigin.size(); ++j) {
        if (mXOrigin[j] > x) {
            hit = std::max(j - 1, 0);
            break;
        }
    }
    OpenColorEditor(hit);
    update();
}

void ColorPropertyButton::OpenColorEditor(int index)
{
    if (mColorWindow) {
        mColorWindow->Popup();
        return;
    }
    auto *window = new ColorPropertyWindow(this, propertyNames, propertyColors, propertyIndices, allowsDefault,
                                           disableFlash, 0, 0, -1, -1);
    mColorWindow = window;
    connect(window, &platform::PopupWindow::Closing, this, [this, window] { ColorEditorClosingHandler(window); });
    connect(window, &ColorPropertyWindow::ChangeColors, this,
            [this, window](const QList<QColor> &colors) { ChangeColorsHandler(window, colors); });
    window->SelectProperty(index);
    window->offColor = offColor;
    window->Popup();
}

void ColorPropertyButton::ChangeColorsHandler(QObject *, const QList<QColor> &colors)
{
    // The window emits the very list it edits, which is this one, so the copy is needed only when
    // a caller passes another list.
    if (&colors != &propertyColors)
        propertyColors = colors;
    update();
    emit UserChanged();
}

void ColorPropertyButton::ColorEditorClosingHandler(ColorPropertyWindow *window)
{
    // A closing signal from an earlier window must not drop the one now open.
    if (window != mColorWindow && mColorWindow)
        return;
    mHighlighted = false;
    mColorWindow = nullptr;
    update();
}
