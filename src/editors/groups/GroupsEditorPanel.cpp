#include "editors/groups/GroupsEditorPanel.h"

#include "controls/SuperSpriteButton.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "model/GroupResource.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"

namespace {

NumberedRecordPage::Kind GroupsPageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("Group"), QStringLiteral("Groups"),
                                  QStringLiteral("Nav_Resource_Group"), QStringLiteral("Channels"),
                                  QStringLiteral("30,72,40%"));
    kind.title = QStringLiteral("Group List");
    kind.applyDefaultAtStart = false;
    return kind;
}

} // namespace

GroupsEditorPanel::GroupsEditorPanel(QWidget *parent) : NumberedPageOf(GroupsPageKind(), parent)
{
    for (SuperSpriteButton *button : {NewButton, DeleteButton, SettingsButton})
        button->setFocusPolicy(Qt::NoFocus);
}

GroupsEditorPanel::~GroupsEditorPanel() = default;

std::shared_ptr<Resource> GroupsEditorPanel::ShownRecord() const
{
    return propertiesPanel ? propertiesPanel->mGroup : nullptr;
}

void GroupsEditorPanel::MakePanes()
{
    if (propertiesPanel)
        return;
    propertiesPanel = new GroupPropertiesPanel;
    connect(propertiesPanel, &GroupPropertiesPanel::DataChanged, this, &GroupsEditorPanel::DataChangedHandler);
    AddPane(propertiesPanel, 0, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
}



void GroupsEditorPanel::AdjustLayout()
{
    // The pane keeps its own height and takes the area's width; the area scrolls when it is taller.
    if (!propertiesPanel)
        return;
    propertiesPanel->resize(ScrollView->ScrollCanvas()->width(), propertiesPanel->height());
    ScrollView->contentHeight(propertiesPanel->height());
}

void GroupsEditorPanel::Event_PanelDidBecomeActive()
{
    // The first status report after the activation only sets the counter: the listing is fresh.
    mLastGroupSeed = -1;
    NumberedRecordPage::Event_PanelDidBecomeActive();
}
