#pragma once
#include "model/LibConfig.h"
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

// Sub-panels store the page when they are left while it holds edits.
inline void ApplyPageIfTouched(const QVEditorPanel *panel)
{
    QVConfigEditorPanel *page = Page(panel);
    if (page && page->touched())
        page->ApplyChanges();
}

} // namespace DMXSubPanel
