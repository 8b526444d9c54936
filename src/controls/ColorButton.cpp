/*
 * Follows a press as the pointer leaves and re-enters, and on a release inside runs the colour
 * picker, stores the result and announces it. The highlight doubles as the record that the pointer
 * is inside.
 */
#include "controls/ColorButton.h"

#include <QPointer>

#include "platform/Ui.h"

ColorButton::ColorButton(QWidget *parent) : platform::Canvas(parent) {}

bool ColorButton::MouseDown(int, int)
{
    mTracking = true;
    mHighlighted = true;
    update();
    return true;
}

void ColorButton::MouseExit()
{
    // mTracking stays set, so coming back with the press still held lights the button again, while
    // a release outside opens nothing.
    if (mTracking && mHighlighted) {
        mHighlighted = false;
        update();
    }
}

void ColorButton::MouseEnter()
{
    if (mTracking && !mHighlighted) {
        mHighlighted = true;
        update();
    }
}

void ColorButton::MouseUp(int, int)
{
    if (mHighlighted) {
        // The picker or a slot on ValueChanged may destroy the button, so self is tested before
        // members are touched again.
        QPointer<ColorButton> self(this);
        const std::optional<QColor> chosen = platform::Ui::Current().ChooseColor(this, value, QStringLiteral("Select a Color"));
        if (!self)
            return;
        if (chosen) {
            value = *chosen;
            emit ValueChanged();
            if (!self)
                return;
        }
        mHighlighted = false;
        update();
    }
    mTracking = false;
}

void ColorButton::Paint(platform::Graphics &g)
{
    const int w = g.Width();
    const int h = g.Height();
    g.SetDrawingColor(QColor(0x99, 0x99, 0x99));
    g.DrawRect(0, 0, w, h);
    g.SetDrawingColor(mHighlighted ? QColor(0xAA, 0xAA, 0xAA) : QColor(0xEE, 0xEE, 0xEE));
    g.FillRect(1, 1, w - 2, h - 2);
    g.SetDrawingColor(value);
    g.FillRect(4, 4, w - 8, h - 8);
    setToolTip(QStringLiteral("#%1%2%3")
                   .arg(value.red(), 2, 16, QLatin1Char('0'))
                   .arg(value.green(), 2, 16, QLatin1Char('0'))
                   .arg(value.blue(), 2, 16, QLatin1Char('0'))
                   .toUpper());
}
