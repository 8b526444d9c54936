#pragma once
#include <QSize>
#include <QVariant>
#include <QWidget>

// The size below which a live view cuts what it shows: a host that has less room scrolls the view.
// Kept apart from the toolkit's minimum size, which would stop a window of fixed size from fitting
// the view to itself.
namespace LeastSize {

inline void Set(QWidget *view, QSize size)
{
    view->setProperty("brevantLeastSize", size);
    // A shown host hears of it as of any change of a child's size limits.
    view->updateGeometry();
}

inline QSize Of(const QWidget *view)
{
    return view->property("brevantLeastSize").toSize();
}

} // namespace LeastSize
