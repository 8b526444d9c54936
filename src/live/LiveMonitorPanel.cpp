#include "live/LiveMonitorPanel.h"

#include <QScrollBar>

#include "live/LiveContainer.h"
#include "panels/HostInterfaces.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"

LiveMonitorPanel::LiveMonitorPanel(QWidget *parent) : QVEditorPanel(parent), mScrollView(new ScrollContainer(this))
{
    resize(620, 400);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);
    PlaceScrollView(12, 12, 596, 376);
}

void LiveMonitorPanel::PlaceScrollView(int x, int y, int w, int h)
{
    mScrollView->setGeometry(x, y, w, h);
    // Margins kept to each edge of the page, so the scroll area follows the page's size.
    mScrollMargins = QRect(x, y, width() - x - w, height() - y - h);
}

void LiveMonitorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    mScrollView->setGeometry(mScrollMargins.x(), mScrollMargins.y(),
                             std::max(0, width() - mScrollMargins.x() - mScrollMargins.width()),
                             std::max(0, height() - mScrollMargins.y() - mScrollMargins.height()));
    // The live view is placed for the view's new size below: the view's controls follow it first.
    platform::Anchors::FollowPendingResize(mScrollView);
    // The scroll view keeps the widths of what it holds; the live view follows the page's.
    if (panel) {
        const int bar = mScrollView->scrollBarVisible() ? mScrollView->ScrollBarV()->width() : 0;
        panel->resize(std::max(0, mScrollView->width() - bar), panel->height());
    }
}

void LiveMonitorPanel::Event_PanelDidBecomeActive()
{
    CloseContainer();
    LiveContainer *container = MakeContainer();
    panel = container;
    container->device(deviceLink());
    container->configuration(hostFace<ShowConfiguration>());
    connect(container, &LiveContainer::SizeChanged, this, &LiveMonitorPanel::DoPanelSizeChanged);
    mScrollView->EmbedPanel(container, 0, 0, true);
    container->Open();
    ContainerOpened();
    // Inside an editor window the command line keeps the keyboard.
    if (auto *line = dynamic_cast<CommandLine *>(this->window()))
        line->CommandFieldSetFocus();
}

void LiveMonitorPanel::Event_PanelWillBecomeInactive()
{
    CloseContainer();
}

void LiveMonitorPanel::CloseContainer()
{
    if (panel)
        panel->Close();
    panel = nullptr;
}

void LiveMonitorPanel::DoPanelSizeChanged(LiveContainer *)
{
    if (panel)
        mScrollView->contentHeight(panel->height());
}
