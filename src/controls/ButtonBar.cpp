/*
 * Places groups in one row or, when Wraps is set, in several, and forwards their signals as its
 * own. AddGroup sizes and opens a group, connects it, and only then appends it and lays out. In a
 * single row LayoutContainer only moves the groups, so the size given in AddGroup stays; when
 * wrapping it sets their whole geometry from WrappedGroups.
 */
#include "controls/ButtonBar.h"

#include <cmath>

#include "controls/ButtonBarGroup.h"

ButtonBar::ButtonBar(QWidget *parent) : QWidget(parent)
{
    resize(300, 30);
    setFocusPolicy(Qt::NoFocus);
}

void ButtonBar::AddGroup(ButtonBarGroup *group)
{
    int64_t left = 0;
    for (ButtonBarGroup *placed : Groups)
        left += placed->Width();
    group->setParent(this);
    group->setGeometry(int(left), 0, int(group->Width()), Wraps ? int(RowHeight) : height());
    group->OpenControl();
    group->show();
    // With the bar as context object, Qt drops the connection when the bar is destroyed.
    connect(group, &ButtonBarGroup::ButtonPressed, this,
            [this, group](const QString &data) { GroupButtonPressed(group, data); });
    connect(group, &ButtonBarGroup::ButtonReleased, this,
            [this, group](const QString &data) { GroupButtonReleased(group, data); });
    Groups.append(group);
    LayoutContainer();
}

QList<QRect> ButtonBar::WrappedGroups(int64_t width) const
{
    QList<QRect> placed;
    int64_t x = 0;
    int64_t y = 0;
    for (ButtonBarGroup *group : Groups) {
        const int64_t w = group->Width();
        // The x > 0 test keeps a group wider than the bar from leaving an empty row before it. In
        // a bar of 100, groups of 60, 50 and 120 land at y 0, 32 and 64 with the default
        // RowHeight.
        if (x > 0 && x + w > width) {
            x = 0;
            y += RowHeight;
        }
        placed << QRect(int(x), int(y), int(w), int(RowHeight));
        x += w;
    }
    return placed;
}

void ButtonBar::LayoutContainer()
{
    if (Wraps) {
        const QList<QRect> placed = WrappedGroups(width());
        for (qsizetype i = 0; i < Groups.size(); ++i)
            Groups[i]->setGeometry(placed[i]);
        return;
    }
    int64_t total = 0;
    for (ButtonBarGroup *group : Groups)
        total += group->Width();
    int64_t x = 0;
    // A row wider than the bar gets a negative start: 140 in a bar of 100 starts at -20 when
    // centred and at -40 when aligned right.
    if (Alignment == ButtonBarAlignment::Center)
        x = int64_t(std::trunc((width() - total) / 2.0));
    else if (Alignment == ButtonBarAlignment::Right)
        x = width() - total;
    for (ButtonBarGroup *group : Groups) {
        group->move(int(x), group->y());
        x += group->Width();
    }
}

void ButtonBar::GroupButtonPressed(ButtonBarGroup *, const QString &data)
{
    emit ButtonPressed(data);
}

void ButtonBar::GroupButtonReleased(ButtonBarGroup *, const QString &data)
{
    emit ButtonReleased(data);
}

void ButtonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutContainer();
}
