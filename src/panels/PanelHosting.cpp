#include "panels/PanelHosting.h"

#include "panels/PageHost.h"
#include "panels/QVEditorPanel.h"

namespace PanelHosting {

bool IsUnchanged(const QVEditorPanel *current, const QVEditorPanel *panel, const QVariant &data)
{
    return panel == current && (!current || data == current->data);
}

void SuspendOrClose(QVEditorPanel *leaving, const QVEditorPanel *coming,
                    const std::function<bool(QVEditorPanel *)> &keep)
{
    if (!leaving)
        return;
    if (leaving->NotifyPanelWillBeSuspended()) {
        leaving->Visible(false);
        leaving->suspended = true;
        return;
    }
    leaving->NotifyPanelWillBecomeInactive();
    // The current panel shown again with new data stays: it is activated anew with that data
    // instead of being shown after its close.
    if (leaving == coming)
        return;
    // Kept, it is resumed when shown again: its fields still hold what the device lacks.
    if (keep && leaving->StaysWhenLeft() && keep(leaving)) {
        leaving->Visible(false);
        leaving->suspended = true;
        return;
    }
    leaving->close();
    leaving->deleteLater();
}

void FillLinks(QVEditorPanel *panel, const DeviceLink &device, PageHost *window, QVEditorPanel *parentPanel)
{
    if (!panel->deviceLink() && device)
        panel->SetDevice(device);
    // A host inside a page hands on that page's window; only the window itself hands itself.
    if (!panel->hasHost() && window)
        panel->SetHost(window);
    else if (!panel->hasHost() && parentPanel)
        panel->ShareHostOf(*parentPanel);
    if (!panel->parentPanel && parentPanel)
        panel->parentPanel = parentPanel;
}

void ResumeOrActivate(QVEditorPanel *panel, const QVariant &data)
{
    if (panel->suspended) {
        panel->suspended = false;
        panel->NotifyPanelDidResume();
        return;
    }
    panel->data = data;
    panel->NotifyPanelDidBecomeActive();
    panel->CopyToFields(data, false);
}

} // namespace PanelHosting
