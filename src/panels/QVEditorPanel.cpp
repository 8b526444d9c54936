#include "panels/QVEditorPanel.h"

#include "device/Brevant.h"
#include "panels/QVController.h"

QVEditorPanel::QVEditorPanel(QWidget *parent) : QWidget(parent) {}

Brevant *QVEditorPanel::brevant() const
{
    return mBrevant;
}

void QVEditorPanel::setBrevant(Brevant *device)
{
    mBrevant = device;
    for (QWidget *child : findChildren<QWidget *>()) {
        if (auto *controller = dynamic_cast<QVController *>(child))
            controller->setBrevant(device);
    }
}

void QVEditorPanel::ActivatePanel()
{
    if (mActive)
        return;
    mActive = true;
    Event_PanelDidBecomeActive();
}

void QVEditorPanel::DeactivatePanel()
{
    if (!mActive)
        return;
    mActive = false;
    Event_PanelDidBecomeInactive();
}
