// The navigation list: its sections and items, selection, the live items' buttons and jumping to
// an item by name.
#include "app/EditorWindow.h"
#include "app/EditorWindowPictures.h"
#include "controls/NQSourceList.h"
#include "core/Logging.h"
#include "device/BrevantExceptions.h"

namespace {

// Builds the navigation list from fixed tables and turns a choice in it into a page. Rebuilding
// replaces the item objects, so the selection is remembered twice: as a pointer and as a path of
// names taken when the item was chosen. KeepSelection uses the path to find the item again in the
// new list. SourceList_SelectedItem compares pointers to tell a new choice from the one already
// shown.
struct ItemRow {
    const char *name;
    const char *icon;
};

// Names are unique only within a section: "Zones" is here and in kResources, "DMX" in kTriggers
// and kSettings. Lookups therefore need the section or parent as well.
const ItemRow kLive[] = {{"Stage", "Nav_Live_Stage"}, {"Playbacks", "Nav_Live_Playback"}, {"Zones", "Nav_Live_Zones"}};
const ItemRow kResources[] = {{"Cues", "Nav_Resource_Cue"},          {"Groups", "Nav_Resource_Group"},
                              {"Zones", "Nav_Resource_Zones"},       {"Presets", "Nav_Resource_Preset"},
                              {"Macros", "Nav_Resource_Macro"},      {"Sounds", "Nav_Resource_Sound"},
                              {"Web Pages", "Nav_Resource_Web"},     {"Variables", "Nav_Resource_Variable"}};
const ItemRow kTriggers[] = {{"Stations", "Nav_Trigger_Stations"}, {"Timers", "Nav_Trigger_Timer"},
                             {"Timecode", "Nav_Trigger_Timecode"}, {"Global Rules", "Nav_Trigger_Rules"},
                             {"DMX", "Nav_Trigger_DMX"}};
const ItemRow kSettings[] = {{"Hardware", "Nav_Setting_Model"},  {"General", "Nav_Setting_General"},
                             {"DMX", "Nav_Setting_DMX"},         {"LCD Display", "Nav_Setting_LCD"},
                             {"Location", "Nav_Setting_Location"}, {"Notes", "Nav_Setting_Document"}};

NQSourceListItem::Ptr MakeItem(const ItemRow &row)
{
    auto item = NQSourceListItem::New();
    item->Name = QString::fromLatin1(row.name);
    item->Icon = EditorWindowPictures::Picture(QString::fromLatin1(row.icon));
    return item;
}

// The names from the item's section down; the invisible root has none.
QStringList PathOf(const NQSourceListItem::Ptr &item)
{
    QStringList names;
    // Walks up through the weak parent links and prepends each name, so a stack "Intro" gives
    // RESOURCES, Cues, Intro. A null item gives an empty list.
    for (NQSourceListItem::Ptr node = item; node; node = node->Parent.lock())
        if (!node->Parent.expired())
            names.prepend(node->Name);
    return names;
}

NQSourceListItem::Ptr ItemAtPath(NQSourceListItem::Ptr node, const QStringList &names)
{
    // Goes down one level per name and stops at the first that is missing, leaving node null.
    for (const QString &name : names) {
        if (!node)
            break;
        node = node->ChildWithName(name);
    }
    // An empty path means no item, not the root that the search started from.
    return names.isEmpty() ? nullptr : node;
}

} // namespace

void EditorWindow::BuildSourceList()
{
    NQSourceList *list = mSourceList;
    list->Clear();
    const auto append = [list](const NQSourceListItem::Ptr &item, const QString &section) {
        list->AppendItem(item, section, -1, -1);
        return item;
    };
    // The LIVE section exists only for the active show.
    if (mIsShowActive) {
        list->AppendSection(QStringLiteral("LIVE"), true, false);
        for (const ItemRow &row : kLive) {
            auto item = MakeItem(row);
            item->ButtonImage = EditorWindowPictures::Picture(QStringLiteral("Chevron_Gray"));
            item->ButtonHoverImage = EditorWindowPictures::Picture(QStringLiteral("Chevron_Normal"));
            item->Button = true;
            item->ButtonActive = true;
            append(item, QStringLiteral("LIVE"));
        }
        // Status is added apart from the table because it gets no button and is kept in a member.
        mStatusItem = append(MakeItem({"Status", "Nav_Live_Status"}), QStringLiteral("LIVE"));
    }
    list->AppendSection(QStringLiteral("RESOURCES"), true, false);
    for (const ItemRow &row : kResources) {
        auto item = append(MakeItem(row), QStringLiteral("RESOURCES"));
        // KeepSelection compares against these two pointers, so they must be renewed with each
        // rebuild.
        if (item->Name == QLatin1String("Cues"))
            mCuesItem = item;
        else if (item->Name == QLatin1String("Presets"))
            mPresetsItem = item;
    }
    list->AppendSection(QStringLiteral("TRIGGERS"), true, false);
    for (const ItemRow &row : kTriggers)
        append(MakeItem(row), QStringLiteral("TRIGGERS"));
    list->AppendSection(QStringLiteral("SETTINGS"), true, false);
    for (const ItemRow &row : kSettings) {
        auto item = append(MakeItem(row), QStringLiteral("SETTINGS"));
        // Only the DMX item under SETTINGS is remembered; its namesake under TRIGGERS is not.
        if (item->Name == QLatin1String("DMX"))
            mDMXItem = item;
    }
    // A new DMX item starts without the badge that the old one may have had.
    if (!mClosed)
        WarningsChanged(mObservers.WarningFlags());
}

void EditorWindow::SourceList_SelectedItem(const NQSourceListItem::Ptr &item)
{
    // Choosing the same item object again does not open its page a second time.
    if (item == mSelectedSourceListItem)
        return;
    mSelectedSourceListItem = item;
    // Taken now, while the parent links are whole; after a rebuild the old item may no longer lead
    // to its section.
    mSelectedPath = PathOf(item);
    if (item) {
        const auto parent = item->Parent.lock();
        const QString name = (parent ? parent->Name + u'/' : QString()) + item->Name;
        qCInfo(lcUi).noquote() << "chose navigation item" << name
                               << QStringLiteral("(row %1 of %2)")
                                      .arg(mSourceList->RowNumberOfItem(item))
                                      .arg(mSourceList->ListCount());
    }
    // Opening a page can reveal that the show is gone, which closes the window; other exceptions
    // pass through to the caller.
    try {
        DisplayPanelForSourceListItem(item);
    } catch (const BrevantExceptions::ShowNoLongerAvailable &) {
        close();
    }
}

// Restores the selection after the list changed; listed is the parent whose children have just
// been listed. Say "Intro" under Cues was selected: after a rebuild Cues has no children yet, so a
// call with another parent or null leaves the selection waiting. Once called with Cues and "Intro"
// still missing, its panel is dropped and the selection forgotten.
void EditorWindow::KeepSelection(const NQSourceListItem::Ptr &listed)
{
    // The test for an empty path also guards the shortening by one name below.
    if (mClosed || !mSelectedSourceListItem || mSelectedPath.isEmpty())
        return;
    const NQSourceListItem::Ptr root = mSourceList->Root();
    const NQSourceListItem::Ptr same = ItemAtPath(root, mSelectedPath);
    if (!same) {
        // A stack or zone is back once its parent's listing ends; any other item went with its section.
        const NQSourceListItem::Ptr parent = ItemAtPath(root, mSelectedPath.first(mSelectedPath.size() - 1));
        // A path of one name leaves an empty parent path, so parent is null and the item is not
        // waited for.
        const bool listedLater = parent && (parent == mCuesItem || parent == mPresetsItem);
        if (listedLater && parent != listed)
            return;
        if (listedLater)
            DropChildPanel(parent->Name, mSelectedPath.last());
        mSelectedSourceListItem = nullptr;
        mSelectedPath.clear();
        return;
    }
    // Set before the list is told, so that a selection event arriving from ShowSelected finds the
    // item unchanged and does not open the page again.
    mSelectedSourceListItem = same;
    if (mSourceList->SelectedItem() != same)
        mSourceList->ShowSelected(same);
}

void EditorWindow::SourceList_ClickedButton(const NQSourceListItem::Ptr &item)
{
    if (!item || !mBrevant)
        return;
    // The bare name is enough here, since BuildSourceList gives buttons only to items of the LIVE
    // section.
    if (item->Name == QLatin1String("Stage"))
        mBrevant->ShowStageWindow();
    else if (item->Name == QLatin1String("Playbacks"))
        mBrevant->ShowPlaybacksWindow();
    else if (item->Name == QLatin1String("Zones"))
        mBrevant->ShowZonesWindow();
}

void EditorWindow::SourceList_GotFocus()
{
    // The hand-back keeps a click into the list from ending a command being typed; a keyboard user
    // who tabs into the list means to go there.
    if (!mSourceListTabbedTo)
        DontStealFocusFromCommandLine();
}

bool EditorWindow::SelectItemByName(const QString &name, const QString &parentName)
{
    if (mClosed)
        return false;
    // The parent name settles which of two namesakes is meant, such as "DMX" under TRIGGERS or
    // SETTINGS.
    const NQSourceList::Item item = mSourceList->ChildWithParent(name, parentName);
    if (!item)
        return false;
    mSourceList->SelectItem(item);
    // True says that the item was found and its selection requested, not that a page was opened
    // for it.
    return true;
}
