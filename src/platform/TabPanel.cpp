#include "platform/TabPanel.h"

#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

#include "platform/BlockingCalls.h"

namespace platform {

TabPanel::TabPanel(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int) { Event_Change(); });
}

QWidget *TabPanel::AddPage(const QString &caption)
{
    auto *page = new QWidget;
    addTab(page, caption);
    SyncPageGeometry();
    return page;
}

void TabPanel::RemovePage(int index)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    removeTab(index);
    // Out of the window at once, so that no walk of the window's controls still finds them, and
    // deleted at once too, unless a message or menu may be up over it now.
    page->hide();
    page->setParent(nullptr);
    BlockingCalls::Delete(page);
    SyncPageGeometry();
}

QPoint TabPanel::PageOrigin() const
{
    const_cast<TabPanel *>(this)->ensurePolished();
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

void TabPanel::Place(QWidget *control, int page, const QRect &bounds)
{
    QWidget *host = widget(page);
    if (!control || !host)
        return;
    SyncPageGeometry();
    control->setParent(host);
    control->setGeometry(bounds.translated(-pos() - PageOrigin()));
    control->show();
}

void TabPanel::SyncPageGeometry()
{
    auto *stack = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (!stack)
        return;
    ensurePolished();
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    stack->setGeometry(contents);
    // The stack sizes its pages only once it is shown; controls centred on a page need its width now.
    for (int i = 0; i < count(); ++i)
        widget(i)->setGeometry(QRect(QPoint(0, 0), contents.size()));
}

void TabPanel::showEvent(QShowEvent *event)
{
    OpenControl();
    QTabWidget::showEvent(event);
}

void TabPanel::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    SyncPageGeometry();
}

} // namespace platform
