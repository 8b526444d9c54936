#pragma once
#include "platform/Toolbar.h"

// The navigator window's toolbar: nine commands in three groups between two flexible spaces. The
// window acts on a click by the item's name and enables the items itself.
class NavigatorToolbar : public platform::Toolbar {
    Q_OBJECT
public:
    explicit NavigatorToolbar(QWidget *parent = nullptr);

    platform::ToolItem *EditItem = nullptr;
    platform::ToolItem *OpenURLItem = nullptr;
    platform::ToolItem *AddRemoteItem = nullptr;
    platform::ToolItem *FlexSpaceItem1 = nullptr;
    platform::ToolItem *NewShowItem = nullptr;
    platform::ToolItem *DeleteShowItem = nullptr;
    platform::ToolItem *SetActiveItem = nullptr;
    platform::ToolItem *FlexSpaceItem2 = nullptr;
    platform::ToolItem *IdentifyItem = nullptr;
    platform::ToolItem *NetworkItem = nullptr;
    platform::ToolItem *ClockItem = nullptr;
};
