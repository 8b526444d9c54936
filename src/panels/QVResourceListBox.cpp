#include "panels/QVResourceListBox.h"

#include "app/EditorWindow.h"
#include "device/Brevant.h"

QVResourceListBox::QVResourceListBox(QWidget *parent) : SuperListBox(parent) {}

QVResourceListBox::~QVResourceListBox() = default;

Brevant *QVResourceListBox::brevant() const
{
    return mBrevant;
}

void QVResourceListBox::brevant(Brevant *device)
{
    mBrevant = device;
}

EditorWindow *QVResourceListBox::editorWindow() const
{
    return mEditorWindow;
}

void QVResourceListBox::editorWindow(EditorWindow *window)
{
    mEditorWindow = window;
}
