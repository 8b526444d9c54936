#include "controls/WarningIconCanvas.h"

#include <QPointer>

#include "controls/WarningListCanvas.h"

WarningIconCanvas::WarningIconCanvas(QWidget *parent) : platform::Canvas(parent) {}

void WarningIconCanvas::SetShow(bool show)
{
    setVisible(show);
    QWidget *holder = parentWidget();
    if (!holder)
        return;
    // Every list of the icon's own window or container, in control order; a list may go while we
    // walk.
    const QString text = toolTip();
    const QList<WarningListCanvas *> found = holder->findChildren<WarningListCanvas *>();
    const QList<QPointer<WarningListCanvas>> lists(found.begin(), found.end());
    for (const QPointer<WarningListCanvas> &list : lists) {
        if (!list)
            continue;
        if (show)
            list->AddWarning(text);
        else
            list->RemoveWarning(text);
    }
}
