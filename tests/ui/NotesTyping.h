#pragma once
#include <QApplication>
#include <QTest>

#include "EditorWindowTesting.h"
#include "WaitUntil.h"
#include "controls/SuperTextArea.h"
#include "editors/variables/DescriptionEditorPanel.h"

// The window's Notes page chosen, as a click chooses it, and notes typed over what it held without
// applying them; the page, once it holds them as edits not applied, else null.
inline DescriptionEditorPanel *TypeNotes(EditorWindow *window, const QString &notes)
{
    window->activateWindow();
    if (!EditorWindowTesting::ClickItem(window, "Notes", "SETTINGS"))
        return nullptr;
    auto *page = qobject_cast<DescriptionEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    if (!page || !waitUntil([&] { return page->configBackup && !page->DescriptionField->isReadOnly(); }))
        return nullptr;
    page->DescriptionField->setFocus();
    page->DescriptionField->selectAll();
    QTest::keyClicks(page->DescriptionField, notes);
    return page->touched() ? page : nullptr;
}
