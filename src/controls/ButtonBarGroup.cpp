/*
 * Owns the actions and the canvas that shows them. The canvas calls DownAction or UpAction with a
 * segment's index, and these emit the matching data string. Event_Open has to run before the
 * canvas reacts, since it sets the canvas's link back to this group.
 */
#include "controls/ButtonBarGroup.h"

#include <QMetaMethod>

#include "controls/ButtonBarGroupCanvas.h"

ButtonBarGroup::ButtonBarGroup(QWidget *parent) : QWidget(parent)
{
    resize(96, 28);
    setFocusPolicy(Qt::NoFocus);
    mCanvas = new ButtonBarGroupCanvas(this);
    mCanvas->setObjectName(QStringLiteral("GroupCanvas"));
    mCanvas->setGeometry(0, 0, 96, 28);
    mCanvas->setFocusPolicy(Qt::NoFocus);
}

void ButtonBarGroup::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    mCanvas->update();
}

void ButtonBarGroup::AddAction(const std::shared_ptr<ButtonBarAction> &action)
{
    Actions.append(action);
    mCanvas->update();
}

void ButtonBarGroup::DownAction(int index)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&ButtonBarGroup::ButtonPressed)))
        return;
    // An index out of range or an empty pointer in the list is ignored.
    if (index >= 0 && index < Actions.size() && Actions[index])
        emit ButtonPressed(Actions[index]->DownActionData);
}

void ButtonBarGroup::UpAction(int index)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&ButtonBarGroup::ButtonReleased)))
        return;
    if (index >= 0 && index < Actions.size() && Actions[index])
        emit ButtonReleased(Actions[index]->UpActionData);
}

int64_t ButtonBarGroup::Width() const
{
    // Three actions at the default sizes ask for 3 * 28 + 2 * 5 = 94.
    return int64_t(Actions.size()) * ItemWidth + 2 * Margin;
}

void ButtonBarGroup::Event_Open()
{
    mCanvas->ParentGroup = this;
}

void ButtonBarGroup::showEvent(QShowEvent *event)
{
    // Covers a group used without a ButtonBar, whose AddGroup calls OpenControl itself.
    OpenControl();
    QWidget::showEvent(event);
}

void ButtonBarGroup::resizeEvent(QResizeEvent *event)
{
    // The canvas is locked to all four edges.
    mCanvas->setGeometry(rect());
    QWidget::resizeEvent(event);
}
