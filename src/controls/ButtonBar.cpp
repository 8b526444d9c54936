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
    group->setGeometry(int(left), 0, int(group->Width()), height());
    group->OpenControl();
    group->show();
    connect(group, &ButtonBarGroup::ButtonPressed, this,
            [this, group](const QString &data) { GroupButtonPressed(group, data); });
    connect(group, &ButtonBarGroup::ButtonReleased, this,
            [this, group](const QString &data) { GroupButtonReleased(group, data); });
    Groups.append(group);
    LayoutContainer();
}

void ButtonBar::LayoutContainer()
{
    int64_t total = 0;
    for (ButtonBarGroup *group : Groups)
        total += group->Width();
    int64_t x = 0;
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
