/*
 * Turns mouse positions into segment indexes and draws the segments from the group's list. A press
 * changes the Down flags first and then calls the group's DownAction or UpAction, so listeners
 * already see the new state. Those calls run outside code that may delete the canvas or the group,
 * hence the guarded pointers checked after them.
 */
#include "controls/ButtonBarGroupCanvas.h"

#include <algorithm>
#include <cmath>

#include "controls/ButtonBarGroup.h"

ButtonBarGroupCanvas::ButtonBarGroupCanvas(QWidget *parent) : platform::Canvas(parent) {}

int ButtonBarGroupCanvas::HitTest(int x) const
{
    if (!ParentGroup || ParentGroup->ItemWidth <= 0)
        return -1;
    // With Margin 5 and ItemWidth 28, x 40 gives 35 / 28 = 1.25 and so segment 1. With three
    // actions, x 90 gives 3, which is past the end and answers -1.
    const double q = std::trunc(double(x - ParentGroup->Margin) / double(ParentGroup->ItemWidth));
    if (!(q >= 0 && q < double(ParentGroup->Actions.size())))
        return -1;
    return int(q);
}

bool ButtonBarGroupCanvas::MouseDown(int x, int)
{
    ButtonBarGroup *group = ParentGroup;
    if (!group || !group->Enabled())
        return true;
    const int index = HitTest(x);
    if (index < 0)
        return true;
    QPointer<ButtonBarGroupCanvas> self(this);
    auto &actions = group->Actions;
    switch (group->Mode) {
    case ButtonBarGroupMode::Momentary:
        actions[index]->Down = true;
        group->DownAction(index);
        break;
    case ButtonBarGroupMode::Exclusive:
        // The other segments are let go before the pressed one goes down, and each gets an
        // UpAction even if it was already up: pressing 1 of three calls UpAction(0), UpAction(2),
        // DownAction(1).
        for (int i = 0; i < actions.size(); ++i) {
            if (i == index)
                continue;
            actions[i]->Down = false;
            group->UpAction(i);
            // actions refers to the list inside the group, so the loop must stop once a listener
            // has deleted the group or this canvas.
            if (!self || !ParentGroup)
                return true;
        }
        actions[index]->Down = true;
        group->DownAction(index);
        break;
    case ButtonBarGroupMode::Latching:
        // Each press flips the flag; MouseUp leaves it alone in this mode, so it lasts until the
        // next press.
        if (actions[index]->Down) {
            actions[index]->Down = false;
            group->UpAction(index);
        } else {
            actions[index]->Down = true;
            group->DownAction(index);
        }
        break;
    default: break;
    }
    if (self)
        update();
    return true;
}

void ButtonBarGroupCanvas::MouseUp(int x, int)
{
    ButtonBarGroup *group = ParentGroup;
    if (!group || !group->Enabled())
        return;
    const int index = HitTest(x);
    if (index < 0)
        return;
    QPointer<ButtonBarGroupCanvas> self(this);
    if (group->Mode == ButtonBarGroupMode::Momentary) {
        group->Actions[index]->Down = false;
        group->UpAction(index);
    }
    if (self)
        update();
}

void ButtonBarGroupCanvas::MouseExit()
{
    ButtonBarGroup *group = ParentGroup;
    // In the other modes Down is a lasting choice and must survive the pointer leaving.
    if (!group || !group->Enabled() || group->Mode != ButtonBarGroupMode::Momentary)
        return;
    for (auto &action : group->Actions)
        action->Down = false;
    update();
}

void ButtonBarGroupCanvas::MouseMove(int x, int)
{
    const int index = HitTest(x);
    // An index of 0 or more also proves that ParentGroup is set, because HitTest answers -1
    // without it.
    if (index >= 0)
        setToolTip(ParentGroup->Actions[index]->Caption);
}

void ButtonBarGroupCanvas::Paint(platform::Graphics &g)
{
    ButtonBarGroup *group = ParentGroup;
    if (!group)
        return;
    const int h = g.Height();
    const double itemWidth = double(group->ItemWidth);
    const double margin = double(group->Margin);
    const int n = int(group->Actions.size());
    const double arc = h / 4.0;
    g.SetTransparency(group->Enabled() ? 0 : 80);
    g.SetDrawingColor(QColor(0x70, 0x70, 0x70));
    for (int i = 0; i < n; ++i) {
        const ButtonBarAction &action = *group->Actions[i];
        const double x = margin + i * itemWidth;
        if (action.Down && itemWidth > 0) {
            // The whole group's box is drawn shifted left, and the clip shows only this segment's
            // part, so the end segments get the outline's round corners. For the last of three at
            // 28, the box runs from -56 to 28, the clip's right edge.
            auto clipped = g.Clip(x, 0, itemWidth, h);
            clipped->SetDrawingColor(QColor(0x80, 0x80, 0x80));
            clipped->FillRoundRect(-(i * itemWidth), 2, n * itemWidth, h - 4, arc, arc);
        }
        // The icon is scaled into a square 4 pixels smaller than the tighter dimension: 24 for an
        // item 28 wide and 30 high.
        const int side = int(std::min<double>(itemWidth, h) - 4);
        if (!action.Icon.isNull() && side > 0) {
            const int left = int(x + (itemWidth - side) / 2);
            const int top = int((h - side) / 2.0);
            g.DrawPicture(action.Icon, left, top, side, side, 0, 0, action.Icon.width(), action.Icon.height());
        }
        // Dividers stand only between segments; the outline drawn last closes the two ends.
        if (i > 0)
            g.DrawLine(x, 2, x, h - 4);
    }
    if (itemWidth >= 0)
        g.DrawRoundRect(margin, 2, n * itemWidth, h - 4, arc, arc);
}
