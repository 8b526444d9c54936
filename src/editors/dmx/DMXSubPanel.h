#pragma once
#include "controls/SuperPopupMenu.h"
#include "model/LibConfig.h"
#include "panels/ConfigRefusal.h"
#include "panels/QVConfigEditorPanel.h"
#include "panels/QVEditorPanel.h"

// The sub-panels of the DMX page keep no configuration of their own: each operation takes the page's
// tree afresh, since the page replaces it when it loads or reverts the file.
namespace DMXSubPanel {

inline QVConfigEditorPanel *Page(const QVEditorPanel *panel)
{
    return panel ? qobject_cast<QVConfigEditorPanel *>(panel->parentPanel.data()) : nullptr;
}

inline LibConfig::Config *Tree(const QVEditorPanel *panel)
{
    QVConfigEditorPanel *page = Page(panel);
    return page && page->config ? page->config.get() : nullptr;
}

inline void Touch(const QVEditorPanel *panel)
{
    if (QVConfigEditorPanel *page = Page(panel))
        page->touched(true);
}

// Hands a value written into the page's tree while the page applies to the page, which stores
// nothing when one was refused; taken.
inline bool Took(const QVEditorPanel *panel, bool taken, const QString &keyPath)
{
    QVConfigEditorPanel *page = Page(panel);
    return page ? page->Took(taken, keyPath) : taken;
}

// Puts an edit made on a copy of the page's tree in place; when the tree refused a value of it,
// nothing of it is kept and the user is told.
inline bool Commit(const QVEditorPanel *panel, LibConfig::Change &change)
{
    if (change.Commit())
        return true;
    QVConfigEditorPanel *page = Page(panel);
    ConfigRefusal::Tell(page ? static_cast<QObject *>(page) : const_cast<QVEditorPanel *>(panel),
                        page ? page->path : QString(), change.refused());
    return false;
}

// Shows in menu the id stored at key: a key never stored shows no row and offers no "* Undefined *"
// row, which is kept for a value stored that no row offers.
inline void ShowStoredChoice(SuperPopupMenu *menu, const LibConfig::Config &tree, const QString &key)
{
    if (tree.GetValue(key, false).IsText())
        menu->itemIndex(tree.GetIntValue(key, -1));
    else
        menu->ClearSelection();
}

// Sub-panels store the page when they are left while it holds edits.
inline void ApplyPageIfTouched(const QVEditorPanel *panel)
{
    QVConfigEditorPanel *page = Page(panel);
    if (page && page->touched())
        page->ApplyChanges();
}

} // namespace DMXSubPanel
