/*
 * Makes a clicked tab the only one on among the tab buttons below its parent.
 */
#include "controls/TabBevelButton.h"

TabBevelButton::TabBevelButton(const QString &text, QWidget *parent) : platform::BevelButton(text, parent)
{
    SetSticky(false);
}

void TabBevelButton::Event_Action()
{
    // Read before the loop turns this tab on; afterwards it could no longer tell a new choice from
    // a repeated click.
    const bool wasSelected = Value();
    QWidget *holder = parentWidget();
    if (holder) {
        for (TabBevelButton *tab : holder->findChildren<TabBevelButton *>())
            tab->SetValue(tab == this);
    } else {
        SetValue(true);
    }
    if (!wasSelected)
        emit UserSelected();
}
