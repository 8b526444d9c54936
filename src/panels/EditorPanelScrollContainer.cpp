#include "panels/EditorPanelScrollContainer.h"

#include "panels/PageHost.h"
#include "panels/PanelHosting.h"
#include "panels/QVEditorPanel.h"
#include "platform/Anchors.h"

EditorPanelScrollContainer::EditorPanelScrollContainer(QWidget *parent) : ScrollContainer(parent) {}

EditorPanelScrollContainer::~EditorPanelScrollContainer() = default;

void EditorPanelScrollContainer::NotifyCopyFromFields(const QVariant &data)
{
    if (mCurrentPanel)
        mCurrentPanel->CopyFromFields(data);
}

void EditorPanelScrollContainer::NotifyCopyToFields(const QVariant &data, bool refresh)
{
    if (mCurrentPanel)
        mCurrentPanel->CopyToFields(data, refresh);
}

void EditorPanelScrollContainer::NotifyPanelDidBecomeActive()
{
    if (mCurrentPanel)
        mCurrentPanel->NotifyPanelDidBecomeActive();
}

void EditorPanelScrollContainer::NotifyPanelWillBecomeInactive()
{
    if (mCurrentPanel)
        mCurrentPanel->NotifyPanelWillBecomeInactive();
}

void EditorPanelScrollContainer::ShowPanel(QVEditorPanel *panel, const QVariant &data, int64_t left, int64_t top)
{
    if (PanelHosting::IsUnchanged(mCurrentPanel, panel, data))
        return;
    PanelHosting::SuspendOrClose(mCurrentPanel, panel);
    // Once suspended or closed the old panel is no longer named, whatever the new one raises.
    mCurrentPanel = nullptr;
    if (panel) {
        panel->Visible(false);
        // It follows the canvas's width, not its height.
        platform::Anchors::Lock(panel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
        PanelHosting::FillLinks(panel, device, editorWindow, parentPanel);
        EmbedPanel(panel, left, top, true);
        panel->Visible(true);
        PanelHosting::ResumeOrActivate(panel, data);
    }
    mCurrentPanel = panel;
}
