#include "live/MonitorWindowParts.h"

#include <QAction>
#include <QWidget>

#include "platform/Graphics.h"
#include "platform/ListBox.h"

namespace MonitorParts {

void SetUpWindow(QWidget *window, const QString &title, QSize size, QSize minimum)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(size);
    window->setMinimumSize(minimum);
    window->setMaximumSize(32000, 32000);
}

void SetUpList(platform::ListBox *list)
{
    list->SetHasHeading(true);
    list->SetDefaultRowHeight(18);
    list->MouseDown = [](int, int y) { return y <= 16; };
    list->HeaderPressed = [](int) { return true; };
}

void AddCloseShortcut(QWidget *window)
{
    auto *closeAction = new QAction(window);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(closeAction, &QAction::triggered, window, &QWidget::close);
    window->addAction(closeAction);
}

void DrawLamp(platform::Graphics &g, const QColor &colour)
{
    g.SetAntiAlias(true);
    g.SetDrawingColor(colour);
    g.FillOval(2, 2, 12, 12);
    g.SetDrawingColor(Qt::black);
    g.SetPenSize(2);
    g.DrawOval(1, 1, 14, 14);
}

} // namespace MonitorParts
