#include "live/QVMonitorWindow.h"

#include <QCloseEvent>

#include "panels/QVEditorPanel.h"

QVMonitorWindow::QVMonitorWindow(QVEditorPanel *panel, bool deactivateOnClose)
    : QWidget(nullptr, Qt::Window), mPanel(panel), mDeactivateOnClose(deactivateOnClose)
{
    mPanel->setParent(this);
    resize(420, 300);
    mPanel->setGeometry(rect());
}

void QVMonitorWindow::closeEvent(QCloseEvent *event)
{
    if (mDeactivateOnClose)
        mPanel->NotifyPanelWillBecomeInactive();
    event->accept();
    deleteLater();
}

void QVMonitorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mPanel->setGeometry(rect());
}
