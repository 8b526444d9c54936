/*
 * Turns presses into either a click or a pop-up menu choice, with mHighlighted as the state both
 * share. A press sets it, and a release raises Action only if it is still set. Leaving the button
 * or finishing a menu clears it, which is what cancels the click.
 */
#include "controls/SuperSpriteButton.h"

#include "platform/Ui.h"

SuperSpriteButton::SuperSpriteButton(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SuperSpriteButton::Invalidate(bool)
{
    update();
}

bool SuperSpriteButton::Event_MouseDown(int, int)
{
    mHighlighted = true;
    Invalidate(false);
    std::optional<platform::MenuItem> menu = BuildMenu ? BuildMenu() : std::nullopt;
    if (!menu)
        return true;
    // The entries keep the order of the menu's children, so the index that comes back also picks
    // the child. A negative index matches none.
    QList<platform::PopupEntry> entries;
    for (const platform::MenuItem &item : menu->children)
        entries.append(platform::PopupEntry{item.text, item.enabled, item.checked, {}});
    int chosen = platform::Ui::Current().PopupMenuEntries(entries, mapToGlobal(QPoint(0, height())));
    // A disabled row is shown, never chosen.
    if (chosen >= 0 && chosen < menu->children.size() && !menu->children[chosen].IsSeparator() &&
        menu->children[chosen].enabled)
        emit MenuAction(menu->children[chosen]);
    // Cleared once the menu is done, so that a release arriving afterwards does not raise Action
    // as well.
    mHighlighted = false;
    Invalidate(false);
    return false;
}

void SuperSpriteButton::MouseDrag(int x, int y)
{
    // Qt tells a pressed widget nothing when the pointer leaves it; leaving cancels the press.
    if (!rect().contains(x, y))
        Event_MouseExit();
}

void SuperSpriteButton::Event_MouseExit()
{
    if (mHighlighted) {
        mHighlighted = false;
        Invalidate(false);
    }
}

void SuperSpriteButton::Event_MouseUp(int, int)
{
    if (!mHighlighted)
        return;
    emit Action();
    mHighlighted = false;
    Invalidate(false);
}

void SuperSpriteButton::Event_Paint(platform::Graphics &g)
{
    if (sprite.isNull())
        return;
    // Picks the frame by its place in the stack; disabled wins over pressed. For a button 20 high,
    // the pressed frame starts at row 20 and the disabled one at row 40.
    int frame = !isEnabled() ? 2 : mHighlighted ? 1 : 0;
    g.DrawPicture(sprite, 0, 0, width(), height(), 0, frame * height(), width(), height());
}
