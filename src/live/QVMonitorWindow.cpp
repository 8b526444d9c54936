#include "live/QVMonitorWindow.h"

#include <QCloseEvent>
#include <QShortcut>

#include "panels/QVEditorPanel.h"
#include "platform/MenuDispatcher.h"

QVMonitorWindow::QVMonitorWindow(QVEditorPanel *panel, bool deactivateOnClose)
    : QWidget(nullptr, Qt::Window), mPanel(panel), mDeactivateOnClose(deactivateOnClose)
{
    mPanel->setParent(this);
    resize(420, 300);
    mPanel->setGeometry(rect());
    // File > Close is the one command a monitor window answers; it has no menu bar of its own.
    platform::MenuDispatcher::Register(this, QStringLiteral("FileClose"), [this] { return close(); });
    auto *closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this,
            [this] { platform::MenuDispatcher::Dispatch(QStringLiteral("FileClose"), this); });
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
