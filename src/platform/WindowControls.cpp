#include "platform/WindowControls.h"

#include <QFrame>
#include <QGroupBox>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "platform/Canvas.h"
#include "platform/Openable.h"

namespace platform::WindowControls {

namespace {
// Marked containers, looked up on every walk of a window's controls: a hash, because a dynamic
// property lookup first searches every static property by name.
QSet<const QWidget *> &Containers()
{
    static QSet<const QWidget *> containers;
    return containers;
}

// The tab or page panel whose page widget is w, or nullptr.
QWidget *PanelOfPage(const QWidget *w)
{
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (!stack)
        return nullptr;
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
        return tabs;
    return stack;
}

// Whether the children of w are controls of a window; the children of other widgets are their
// own inner parts.
bool HoldsControls(const QWidget *w)
{
    if (w->isWindow() || IsContainer(w) || PanelOfPage(w))
        return true;
    if (qobject_cast<const QGroupBox *>(w) || qobject_cast<const platform::Canvas *>(w))
        return true;
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

void Collect(QWidget *holder, QList<QWidget *> &list)
{
    for (QObject *child : holder->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) {
            // A tab widget keeps its pages in an inner stack; their controls belong to the tab widget.
            if (qobject_cast<QStackedWidget *>(w) && qobject_cast<QTabWidget *>(holder))
                for (QObject *page : w->children())
                    if (auto *pw = qobject_cast<QWidget *>(page))
                        Collect(pw, list);
            continue;
        }
        if (PanelOfPage(w)) {
            Collect(w, list);
            continue;
        }
        list.append(w);
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (QObject *inner : tabs->children())
                if (auto *iw = qobject_cast<QWidget *>(inner))
                    if (qobject_cast<QStackedWidget *>(iw))
                        for (QObject *page : iw->children())
                            if (auto *pw = qobject_cast<QWidget *>(page))
                                Collect(pw, list);
        } else if (!IsContainer(w) && HoldsControls(w)) {
            Collect(w, list);
        }
    }
}
} // namespace

void MarkAsContainer(QWidget *widget)
{
    if (Containers().contains(widget))
        return;
    Containers().insert(widget);
    QObject::connect(widget, &QObject::destroyed, [widget] { Containers().remove(widget); });
}

bool IsContainer(const QWidget *widget)
{
    return Containers().contains(widget);
}

QWidget *WindowOf(const QWidget *control)
{
    if (!control || control->isWindow())
        return nullptr;
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || IsContainer(w))
            return w;
    return nullptr;
}

QList<QWidget *> ControlsOf(QWidget *window)
{
    QList<QWidget *> list;
    if (window)
        Collect(window, list);
    return list;
}

QWidget *ParentControl(const QWidget *control)
{
    QWidget *window = WindowOf(control);
    for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (QWidget *panel = PanelOfPage(w))
            return panel;
        if (qobject_cast<QStackedWidget *>(w) && w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        return w;
    }
    return nullptr;
}

int PageIndex(const QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        QWidget *panel = PanelOfPage(w);
        if (!panel)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(panel))
            return tabs->indexOf(w);
        return static_cast<QStackedWidget *>(panel)->indexOf(w);
    }
    return -1;
}

QRect Bounds(const QWidget *control)
{
    QWidget *window = WindowOf(control);
    if (!window)
        return control->geometry();
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

void SetLeft(QWidget *control, int left)
{
    control->move(control->x() + left - Bounds(control).left(), control->y());
}

void SetTop(QWidget *control, int top)
{
    control->move(control->x(), control->y() + top - Bounds(control).top());
}

void ClearFocus(QWidget *control)
{
    if (!control)
        return;
    QWidget *window = control->window();
    // Clearing the focus widget may hand the focus on within the window: clear until none holds it.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget *focus = window->focusWidget();
        if (!focus)
            return;
        focus->clearFocus();
        if (window->focusWidget() == focus)
            return;
    }
}

void OpenControls(QWidget *window)
{
    for (QWidget *control : ControlsOf(window))
        if (auto *openable = dynamic_cast<Openable *>(control))
            openable->OpenControl();
}

} // namespace platform::WindowControls
