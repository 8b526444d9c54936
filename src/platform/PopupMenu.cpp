/*
 * Adapts a combo box into a menu whose rows carry integer tags. Left presses and the opening keys
 * are first offered to Event_MouseDown, and the menu opens if that returns false. Index changes
 * from any source reach Event_Change.
 */
#include "platform/PopupMenu.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <cmath>

namespace platform {

// "12.9|Red" gives id 12 and label "Red"; "|Red" and "x|Red" keep defaultId; "1|a|b" has the label
// "a|b".
PopupMenu::ItemLine PopupMenu::ParseItemLine(const QString &line, int64_t defaultId)
{
    ItemLine item;
    item.id = defaultId;
    qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar >= 1) {
        bool ok = false;
        double value = line.left(bar).trimmed().toDouble(&ok);
        // The bound lies just under the int64_t limit of about 9.22e18; converting a larger value,
        // or one that is not finite, would be undefined.
        if (ok && std::isfinite(value) && std::abs(value) < 9.2e18)
            item.id = int64_t(std::trunc(value));
    }
    item.label = bar >= 0 ? line.mid(bar + 1) : line;
    return item;
}

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::TabFocus);
    // With a placeholder the combo box does not select its first row by itself: a menu shows no
    // choice until one is made.
    setPlaceholderText(QStringLiteral(" "));
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Event_Change(); });
}

void PopupMenu::AddRow(const QString &text, int64_t tag)
{
    addItem(text, QVariant::fromValue<qlonglong>(tag));
}

void PopupMenu::InsertRow(int index, const QString &text, int64_t tag)
{
    insertItem(index, text, QVariant::fromValue<qlonglong>(tag));
}

void PopupMenu::AddSeparatorRow(int64_t tag)
{
    InsertSeparatorRow(count(), tag);
}

void PopupMenu::InsertSeparatorRow(int index, int64_t tag)
{
    insertSeparator(index);
    // insertSeparator takes no tag, so it is set once the row exists.
    SetRowTag(index, tag);
}

int64_t PopupMenu::RowTag(int index) const
{
    return itemData(index, Qt::UserRole).toLongLong();
}

void PopupMenu::SetRowTag(int index, int64_t tag)
{
    setItemData(index, QVariant::fromValue<qlonglong>(tag), Qt::UserRole);
}

bool PopupMenu::IsSeparatorRow(int index) const
{
    // Qt marks the rows made by insertSeparator with this text.
    return itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

void PopupMenu::showEvent(QShowEvent *event)
{
    OpenControl();
    QComboBox::showEvent(event);
}

void PopupMenu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QPoint p = event->position().toPoint();
        if (Event_MouseDown(p.x(), p.y())) {
            event->accept();
            return;
        }
    }
    QComboBox::mousePressEvent(event);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
        // Keys open the menu as a press does, so the choice is always made in the open menu.
        if (!Event_MouseDown(0, 0))
            showPopup();
        event->accept();
        return;
    default:
        // Skips QComboBox, whose own handling would let typed letters change the choice while the
        // menu is closed.
        QWidget::keyPressEvent(event);
    }
}

void PopupMenu::wheelEvent(QWheelEvent *event)
{
    // QWidget ignores the wheel event, so it passes on to the parent, which may scroll.
    QWidget::wheelEvent(event);
}

} // namespace platform
