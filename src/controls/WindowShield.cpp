/*
 * Shows a veil with a message over a target's area and keeps input from going further. Show stores
 * the message and takes the target's size before it makes the shield visible. The press and key
 * handlers report everything as handled, and a lost focus is fetched back as long as the shield is
 * visible. Paint works the box out anew each time from the message and the present size.
 */
#include "controls/WindowShield.h"

#include <QKeyEvent>
#include <QTimer>

#include "core/Logging.h"
#include "platform/Anchors.h"
#include "platform/Colors.h"

WindowShield::WindowShield(QWidget *parent) : platform::Canvas(parent)
{
    // Tab stays with the shield like every other key.
    SetAcceptTabs(true);
}

void WindowShield::Show(const QString &text, QWidget *target)
{
    if (!target) {
        qCWarning(lcControls) << "window shield shown without a target";
        return;
    }
    message = text;
    move(0, 0);
    resize(target->size());
    // Right and Bottom are added to the locks already set, so those stay in force.
    platform::Anchors::Lock(this, platform::Anchors::Locks(this) | platform::Anchors::Right | platform::Anchors::Bottom);
    setVisible(true);
}

void WindowShield::Hide()
{
    setVisible(false);
}

bool WindowShield::KeyDown(const QString &)
{
    return true;
}

void WindowShield::keyPressEvent(QKeyEvent *event)
{
    // Qt passes an ignored key event on to the parent widget. Accepting after the base call
    // overrides whatever the base left in the event; the other order would let its decision stand.
    platform::Canvas::keyPressEvent(event);
    event->accept(); // keys without a text of their own do not pass either
}

void WindowShield::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

// The focus change is still under way here, so the shield waits for the event loop and tests its
// state only then. As the timer's context object it also cancels the call if it is destroyed
// first.
void WindowShield::LostFocus()
{
    // Take the focus back, but only while up: a hidden shield must not hold it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && focusPolicy() != Qt::NoFocus && !hasFocus())
            setFocus(Qt::OtherFocusReason);
    });
}

bool WindowShield::MouseDown(int, int)
{
    return true;
}

void WindowShield::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(platform::ColorFromRGBT(0, 0, 0, 102));
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetTextSize(18);
    g.SetBold(true);
    const int textWidth = int(g.TextWidth(message));
    const int lineHeight = int(g.TextHeight());
    const int boxWidth = textWidth + 36;
    const int boxHeight = lineHeight + 24;
    // Centred across, with its middle a third of the way down. Text 100 wide and 22 high gives a
    // box of 136 by 46; on 400 by 300 that starts at 132, 77.
    const int boxLeft = int(g.Width() / 2.0 - boxWidth / 2.0);
    const int boxTop = int(g.Height() / 3.0 - boxHeight / 2.0);
    const int arc = boxHeight / 2;
    mBox = QRect(boxLeft, boxTop, boxWidth, boxHeight);
    g.SetDrawingColor(platform::ColorFromRGBT(0xFF, 0, 0, 170));
    g.FillRoundRect(boxLeft, boxTop, boxWidth, boxHeight, arc, arc);
    g.SetDrawingColor(QColor(0xFF, 0, 0));
    g.DrawRoundRect(boxLeft, boxTop, boxWidth, boxHeight, arc, arc);
    g.SetDrawingColor(platform::ColorFromRGBT(0, 0, 0, 170));
    // The dark copy goes first, 2 right and 2 down, so the red text lies over it and it reads as a
    // shadow. The red copy's 18 and 12 are half the box's extra width and height.
    g.DrawText(message, boxLeft + 20, boxTop + 14 + g.TextAscent());
    g.SetDrawingColor(QColor(0xFF, 0, 0));
    g.DrawText(message, boxLeft + 18, boxTop + 12 + g.TextAscent());
}
