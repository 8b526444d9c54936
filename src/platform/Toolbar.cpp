#include "platform/Toolbar.h"

#include <QAction>
#include <QWidget>
#include <QWidgetAction>

namespace platform {

ToolItem::ToolItem(const QString &name, Style style, QObject *parent) : QObject(parent), mStyle(style)
{
    setObjectName(name);
}

void ToolItem::setCaption(const QString &caption)
{
    mCaption = caption;
    Apply();
}

void ToolItem::setHelpTag(const QString &helpTag)
{
    mHelpTag = helpTag;
    Apply();
}

void ToolItem::setIcon(const QIcon &icon)
{
    mIcon = icon;
    Apply();
}

void ToolItem::setEnabled(bool enabled)
{
    mEnabled = enabled;
    Apply();
}

void ToolItem::setPushed(bool pushed)
{
    mPushed = pushed;
    Apply();
}

void ToolItem::Apply()
{
    if (!mAction || !IsButton())
        return;
    mAction->setText(mCaption);
    mAction->setToolTip(mHelpTag);
    mAction->setIcon(mIcon);
    mAction->setEnabled(mEnabled);
    mAction->setCheckable(mStyle == Style::ToggleButton);
    mAction->setChecked(mStyle == Style::ToggleButton && mPushed);
}

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QAction *Toolbar::MakeAction(ToolItem *item)
{
    if (!item->IsButton()) {
        auto *space = new QWidget;
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *action = new QWidgetAction(this);
        action->setDefaultWidget(space);
        return action;
    }
    auto *action = new QAction(this);
    // The item keeps its own pushed state: a toggle clicked while pushed is pushed again by its host.
    connect(action, &QAction::triggered, this, [this, item] {
        item->Apply();
        Click(item);
    });
    return action;
}

void Toolbar::Append(ToolItem *item)
{
    Insert(Count(), item);
}

void Toolbar::Insert(int index, ToolItem *item)
{
    index = std::clamp(index, 0, Count());
    item->setParent(this);
    item->mAction = MakeAction(item);
    item->mAction->setObjectName(item->name());
    QAction *before = index < Count() ? mItems[index]->mAction : nullptr;
    insertAction(before, item->mAction);
    mItems.insert(index, item);
    item->Apply();
}

void Toolbar::Remove(int index)
{
    ToolItem *item = Item(index);
    if (!item)
        return;
    mItems.removeAt(index);
    removeAction(item->mAction);
    item->mAction->deleteLater();
    item->mAction = nullptr;
    item->deleteLater();
}

ToolItem *Toolbar::Item(int index) const
{
    return index >= 0 && index < Count() ? mItems[index] : nullptr;
}

ToolItem *Toolbar::ItemNamed(const QString &name) const
{
    for (ToolItem *item : mItems) {
        if (item->name() == name)
            return item;
    }
    return nullptr;
}

void Toolbar::Click(ToolItem *item)
{
    if (item && item->IsButton() && item->enabled())
        emit Action(item);
}

void Toolbar::showEvent(QShowEvent *event)
{
    QToolBar::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}

} // namespace platform
