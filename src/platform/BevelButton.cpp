/*
 * A tool button that reports its use through event handlers and can carry a pop-up menu. A click
 * runs Event_Action at once when there are no menu rows; otherwise it opens the menu, and
 * Event_Action runs only after a choosable row is picked. Event_MouseDown sees a left press first
 * and can keep it from Qt, in which case no click follows and the release goes to Event_MouseUp.
 */
#include "platform/BevelButton.h"

#include <QMouseEvent>
#include <QPointer>

#include "platform/Ui.h"

namespace platform {

BevelButton::BevelButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Always checkable, so code can set the value of a plain push button too (Qt ignores setChecked
    // on a button that is not).
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mMenuRows.isEmpty())
            Event_Action();
        else
            ShowMenu();
    });
}

void BevelButton::showEvent(QShowEvent *event)
{
    OpenControl();
    QToolButton::showEvent(event);
}

void BevelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const QPoint p = event->position().toPoint();
        QPointer<BevelButton> self(this); // the handler may close the window that holds the button
        if (Event_MouseDown(p.x(), p.y()) || !self) {
            if (self)
                mPressHandled = true;
            event->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

void BevelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && mPressHandled) {
        // Cleared before the handler runs, so no member is touched after it, even if it deletes
        // the button.
        mPressHandled = false;
        const QPoint p = event->position().toPoint();
        Event_MouseUp(p.x(), p.y());
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

void BevelButton::nextCheckState()
{
    // Qt calls this on a click; unless mSticky is set the checked state stays put, and only code
    // changes it.
    if (mSticky)
        QToolButton::nextCheckState();
}

void BevelButton::AddMenuRow(const QString &text)
{
    mMenuRows.append(text);
}

void BevelButton::DeleteAllMenuRows()
{
    mMenuRows.clear();
    mMenuValue = -1;
}

bool BevelButton::IsChoosable(int row) const
{
    // With rows "A", "-", "B", rows 0 and 2 pass; 1, -1 and 3 do not.
    return row >= 0 && row < mMenuRows.size() && mMenuRows.at(row) != QLatin1String("-");
}

void BevelButton::SetMenuValue(int row)
{
    // Sets the value silently, without Event_Action; an unchoosable row clears it to -1.
    mMenuValue = IsChoosable(row) ? row : -1;
}

void BevelButton::ChooseMenuRow(int row)
{
    if (!IsChoosable(row))
        return;
    mMenuValue = row;
    Event_Action();
}

void BevelButton::ShowMenu()
{
    QList<PopupEntry> entries;
    // Separators are entered too, so entry positions match row numbers.
    for (int row = 0; row < mMenuRows.size(); ++row) {
        PopupEntry entry;
        entry.text = mMenuRows.at(row);
        entry.checked = row == mMenuValue;
        entries.append(entry);
    }
    QPointer<BevelButton> self(this);
    const int chosen = Ui::Current().PopupMenuEntries(entries, mapToGlobal(QPoint(0, height())));
    // The choice may have closed the window that holds the button.
    if (self)
        ChooseMenuRow(chosen);
}

} // namespace platform
