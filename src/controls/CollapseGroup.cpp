/*
 * Sorts the container's controls once, at Open, into those ending within the strip's rows and
 * those ending below them. Collapse then hides or shows the first list and shifts the second by
 * the strip's height.
 */
#include "controls/CollapseGroup.h"

#include "platform/RectControlExtensions.h"

CollapseGroup::CollapseGroup(QWidget *parent) : platform::Canvas(parent) {}

void CollapseGroup::Open()
{
    QWidget *container = parentWidget();
    if (!container)
        return;
    const int64_t top = y();
    const int64_t bottom = RectControlExtensions::Bottom(*this);
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->parentWidget() != container || control->isWindow())
            continue;
        if (control->y() < top)
            continue;
        // A control that starts inside the band but ends below it moves instead of hiding; one
        // that starts above the band is in neither list.
        if (RectControlExtensions::Bottom(*control) > bottom)
            mBelow.append(control);
        else
            mContained.append(control);
    }
}

void CollapseGroup::Collapse(bool collapse)
{
    // Without this test a repeated call would shift the lower controls a second time.
    if (collapse == mCollapsed)
        return;
    mCollapsed = collapse;
    const int shift = height();
    if (collapse) {
        for (const QPointer<QWidget> &control : mContained)
            if (control)
                control->setVisible(false);
        for (const QPointer<QWidget> &control : mBelow)
            if (control)
                control->move(control->x(), control->y() - shift);
    } else {
        for (const QPointer<QWidget> &control : mBelow)
            if (control)
                control->move(control->x(), control->y() + shift);
        for (const QPointer<QWidget> &control : mContained)
            if (control)
                control->setVisible(true);
    }
}
