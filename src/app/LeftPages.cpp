/*
 * Looks a page's row up by searching the hash for the pointer, so Keep works only on pages that
 * Made has recorded. Take and DropIfSettled each end the keeping. Both hashes hold guarded
 * pointers, so a page deleted elsewhere reads as null.
 */
#include "app/LeftPages.h"

#include "panels/QVEditorPanel.h"

QVEditorPanel *LeftPages::Take(const QString &row)
{
    return mKept.take(row).data();
}

void LeftPages::Made(const QString &row, QVEditorPanel *panel)
{
    mMade.insert(row, panel);
}

bool LeftPages::Keep(QVEditorPanel *panel)
{
    const QString row = mMade.key(panel);
    if (row.isEmpty())
        return false;
    mKept.insert(row, panel);
    return true;
}

void LeftPages::DropIfSettled(QVEditorPanel *panel, const QVEditorPanel *shown)
{
    const QString row = mKept.key(panel);
    // key() gives a null string for a page that isn't kept, which ends the call before the panel
    // is asked anything.
    if (row.isNull() || panel->StaysWhenLeft() || panel == shown)
        return;
    mKept.remove(row);
    // It may be the page whose store's outcome led here: it goes once that call has returned.
    panel->close();
    panel->deleteLater();
}

QString LeftPages::RowOf(QVEditorPanel *panel) const
{
    return mKept.key(panel);
}

QList<QVEditorPanel *> LeftPages::Kept() const
{
    QList<QVEditorPanel *> kept;
    for (const QPointer<QVEditorPanel> &panel : mKept)
        if (panel)
            kept << panel.data();
    return kept;
}
