/*
 * Draws a text pill and turns a press and release on it into OpenEditor(). DrawPill stores the
 * drawn width, which the mouse code uses as its hit area, so nothing past the pill's right end
 * counts. The highlight set by a press carries the click to the release and stays on until
 * EditorClosed().
 */
#include "controls/PillButton.h"

#include <algorithm>

#include "platform/Graphics.h"

PillButton::PillButton(QWidget *parent) : platform::Canvas(parent) {}

QString PillButton::Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth) const
{
    if (g.TextWidth(text) <= maxWidth)
        return text;
    const QString ellipsis = QStringLiteral("\u2026");
    // Widths grow with the beginning's length, so halving finds the longest that fits.
    qsizetype fits = -1;
    qsizetype low = 0;
    // Ten characters search beginnings of 0 to 8; a single character skips the loop and leaves the
    // ellipsis alone.
    qsizetype high = text.size() - 2;
    while (low <= high) {
        const qsizetype n = low + (high - low) / 2;
        if (g.TextWidth(text.left(n) + ellipsis) <= maxWidth) {
            fits = n;
            low = n + 1;
        } else {
            high = n - 1;
        }
    }
    return fits >= 0 ? text.left(fits) + ellipsis : ellipsis;
}

void PillButton::EditorClosed()
{
    mHighlighted = false;
    update();
}

void PillButton::DrawPill(platform::Graphics &g, const QString &text, double hue, bool placeholder)
{
    const int64_t w = std::min<int64_t>(int64_t(g.TextWidth(text) + 20), width());
    mPreferredWidth = w;
    const bool enabled = isEnabled();
    const double saturation = (mHighlighted ? 0.6 : 0.15) * (placeholder ? 0.25 : 1);
    g.SetDrawingColor(enabled ? QColor::fromHsvF(hue, saturation, 1.0) : QColor::fromHsvF(0, 0, 0.9));
    g.FillRoundRect(0, 0, w, height(), 16, 16);
    g.SetDrawingColor(enabled ? QColor::fromHsvF(hue, saturation, 0.7) : QColor::fromHsvF(0, 0, 0.8));
    g.DrawRoundRect(0, 0, w, height(), 16, 16);
    // Text 100 wide makes a pill of 120 and a limit of 104, so it is cut only when the control's
    // width caps the pill.
    const QString shown = Truncate(g, text, w - 16);
    if (!enabled)
        g.SetDrawingColor(QColor::fromHsvF(0, 0, 0.7));
    else if (placeholder)
        g.SetDrawingColor(QColor::fromHsvF(hue, 0.15, 0.7));
    else
        g.SetDrawingColor(QColor::fromHsvF(hue, 1.0, 0.2));
    g.DrawText(shown, 8, int(g.TextAscent() + (height() - g.TextHeight()) / 2));
}

bool PillButton::Event_MouseDown(int x, int)
{
    if (x > mPreferredWidth)
        return false;
    if (!EditorOpen()) {
        mHighlighted = true;
        update();
    }
    return true;
}

void PillButton::Event_MouseUp(int, int)
{
    // Leaving the pill before release clears the highlight and cancels the click. With the editor
    // open the highlight is still on, so OpenEditor() must cope with a second call.
    if (mHighlighted) {
        OpenEditor();
        update();
    }
}

void PillButton::Event_MouseExit()
{
    if (mHighlighted && !EditorOpen()) {
        mHighlighted = false;
        update();
    }
}
