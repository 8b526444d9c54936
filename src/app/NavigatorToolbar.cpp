/*
 * Builds the toolbar's eleven items in the order they appear, nine push buttons and two flexible
 * spaces, and keeps a pointer to each one in a member of the class. The constructor does this
 * through one helper, which creates an item, fills it in and appends it, so the order of the calls
 * is the order on screen. Nothing here reacts to a click.
 */
#include "app/NavigatorToolbar.h"

#include "app/AppPictures.h"

namespace {
using platform::ToolItem;

// The name is the item's identity to code that handles clicks, while the caption is just what the
// user reads: "EditItem" shows as "Open Show". Changing a caption is harmless to that code,
// changing a name is not.
ToolItem *Make(platform::Toolbar *bar, const char *name, ToolItem::Style style, const char *caption,
               const char *helpTag, const char *icon)
{
    auto *item = new ToolItem(QString::fromUtf8(name), style);
    item->setEnabled(true);
    item->setCaption(QString::fromUtf8(caption));
    item->setHelpTag(QString::fromUtf8(helpTag));
    // A null icon name leaves the item without a picture, as both flexible spaces do.
    if (icon)
        item->setIcon(AppPictures::Icon(QString::fromLatin1(icon)));
    bar->Append(item);
    return item;
}
} // namespace

NavigatorToolbar::NavigatorToolbar(QWidget *parent) : platform::Toolbar(parent)
{
    const auto push = ToolItem::Style::PushButton;
    const auto space = ToolItem::Style::FlexibleSpace;
    EditItem = Make(this, "EditItem", push, "Open Show", "Edits the selected Brevant", "Tool_Edit");
    OpenURLItem = Make(this, "OpenURLItem", push, "Open Web", "Opens the Web URL for the selected Brevant", "Tool_Web");
    AddRemoteItem = Make(this, "AddRemoteItem", push, "Add Remote", "Allows you to add a remote Brevant to the window",
                         "Tool_Remote");
    FlexSpaceItem1 = Make(this, "FlexSpaceItem1", space, "Untitled", "", nullptr);
    NewShowItem = Make(this, "NewShowItem", push, "New Show", "Creates a new show in the selected Brevant",
                       "Tool_Show_New");
    DeleteShowItem = Make(this, "DeleteShowItem", push, "Delete Show", "Removes the selected show", "Tool_Show_Delete");
    SetActiveItem = Make(this, "SetActiveItem", push, "Set Active",
                         "Makes the selected show the active show for the Brevant", "Tool_Show_Active");
    FlexSpaceItem2 = Make(this, "FlexSpaceItem2", space, "Untitled", "", nullptr);
    IdentifyItem = Make(this, "IdentifyItem", push, "Identify", "Flashes the display on the selected Brevant",
                        "Tool_Identify");
    NetworkItem = Make(this, "NetworkItem", push, "Network", "Changes the network settings for the selected Brevant",
                       "Tool_Network");
    ClockItem = Make(this, "ClockItem", push, "Clock", "Changes the date and time settings for the selected Brevant",
                     "Tool_Clock");
}
