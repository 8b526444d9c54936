/*
 * Sets up one list panel for whichever kind of object it is given, with the differences between
 * kinds held in a table. The constructor hands the list its folder, columns and callbacks for
 * filtering files, making objects and filling cells. Becoming active settles the folder and then
 * goes through the resume step, which refreshes the listing. Once the directory is updated, the
 * panel asks the list for the next row that needs reading.
 */
#include "panels/ResourceListPanel.h"

#include <QResizeEvent>

#include "core/StringExtensions.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"
#include "platform/Text.h"

namespace {

// Answers whether res is of this class, not whether it has a name: an empty name still gives true
// and ends the chain in ObjectName.
template <typename Kind> bool NameOf(const Resource &res, QString &name)
{
    if (auto *object = dynamic_cast<const Kind *>(&res)) {
        name = object->name;
        return true;
    }
    return false;
}

QString ObjectName(const Resource &res)
{
    QString name;
    NameOf<CueResource>(res, name) || NameOf<MacroResource>(res, name) || NameOf<TimerResource>(res, name) ||
        NameOf<GroupResource>(res, name) || NameOf<RuleResource>(res, name) ||
        NameOf<DMXTrigResource>(res, name) || NameOf<TimecodeResource>(res, name);
    return name;
}

constexpr int kIndicatorSize = 16;

} // namespace

const QList<ResourceListPanel::Kind> &ResourceListPanel::Kinds()
{
    // Each row needs as many widths as headings, since the column count is taken from the headings
    // alone. Column indexes count from 0: for cues 1 is "Number" and 2 is "Name", while timecode
    // has its number column at 0. The list is static and const, so pointers from KindOfClass stay
    // valid.
    static const QList<Kind> kinds = {
        {"cues/", "CueResource", "Cue", "cue", {" ", "Number", "Name", "Timing", "Link", "Extras"},
         "20,80,*,80,60,60", 1, 2, true},
        {"macros/", "MacroResource", "Macro", "macro", {" ", "Number", "Name", "Script"}, "20,80,*,*", 1, 2, true},
        {"timers/", "TimerResource", "Timer", "timer", {" ", "Number", "Name", "Details"}, "20,80,*,*", 1, 2, true},
        {"groups/", "GroupResource", "Group", "group", {" ", "Number", "Name", "Channels"}, "20,80,*,*", 1, 2, true},
        {"rules/", "RuleResource", "Rule", "rule", {" ", "Number", "Name", "Details"}, "20,80,*,*", 1, 2, true},
        {"dmxtriggers/", "DMXTrigResource", "DMX Trigger", "dmxtrig", {"Number", "Name", "Details"}, "80,*,*", 0, 1,
         false},
        {"timecode/", "TimecodeResource", "Timecode Event", "tcevent", {"Timecode", "Name", "Action"}, "100,*,*", 0,
         1, false},
    };
    return kinds;
}

const ResourceListPanel::Kind *ResourceListPanel::KindOfClass(const QString &className)
{
    for (const Kind &kind : Kinds())
        if (kind.className == className)
            return &kind;
    return nullptr;
}

QString ResourceListPanel::SortKey(const Resource &res)
{
    // Zeros pad the number to eight digits so that text order follows number order: 12 gives
    // "00000012" and 100 gives "00000100", where unpadded "100" would come before "12". The
    // pending number after the slash parts rows that share a number.
    return QStringLiteral("%1").arg(res.resID, 8, 10, QLatin1Char('0')) + u'/' + QString::number(res.newResID);
}

ResourceListPanel::ResourceListPanel(const Kind &kind, QWidget *parent) : QVEditorPanel(parent), mKind(kind)
{
    ObjectList = new QVResourceListBox(this);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    ObjectList->path = kind.path;
    ObjectList->className = kind.className;
    ObjectList->resourceName = kind.resourceName;
    ObjectList->SetColumnCount(int(kind.headings.size()));
    ObjectList->SetColumnWidths(kind.columnWidths);
    ObjectList->SetHasHeading(true);
    for (int column = 0; column < kind.headings.size(); ++column)
        ObjectList->SetHeading(column, kind.headings[column]);
    ObjectList->columnToSort = 0;

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setObjectName(QStringLiteral("LoadIndicator"));
    LoadIndicator->resize(kIndicatorSize, kIndicatorSize);
    LoadIndicator->hide();

    // Copied into the callback by value, as className is below, so neither depends on the kind
    // reference after the constructor returns.
    const QString extension = kind.extension;
    ObjectList->ValidateFilePath = [extension](const QString &relative) {
        return platform::SameText(StringExtensions::PathExtension(relative), extension);
    };
    const QString className = kind.className;
    ObjectList->MakeNewResource = [className](int64_t number, int64_t resType) {
        std::shared_ptr<Resource> res = Resource::FromClassName(className);
        if (res) {
            res->resID = number;
            res->resType = resType;
        }
        return res;
    };
    ObjectList->GetCellText = [this](const std::shared_ptr<Resource> &res, int64_t column) {
        return ObjectList_GetCellText(res, column);
    };
    connect(ObjectList, &QVResourceListBox::Loading, this, &ResourceListPanel::ObjectList_Loading);
    connect(ObjectList, &QVResourceListBox::DirectoryUpdated, this, &ResourceListPanel::ObjectList_DirectoryUpdated);
}

ResourceListPanel::~ResourceListPanel() = default;

void ResourceListPanel::Event_PanelDidBecomeActive()
{
    if (!stackFolder.isEmpty()) {
        // With stackFolder "stacks/" and data "Main" the path is "stacks/Main/"; stackFolder has
        // to bring its own closing slash. The path must be set before the resume step lists it.
        const QString name = data.toString();
        ObjectList->path = name.isEmpty() ? stackFolder : stackFolder + name + QLatin1Char('/');
    }
    Event_PanelDidResume();
}

void ResourceListPanel::Event_PanelDidResume()
{
    if (mKind.sortByNumber)
        ObjectList->columnToSort = mKind.numberColumn;
    ObjectList->RefreshListing(-1);
}

void ResourceListPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    ObjectList->setGeometry(0, 0, width(), height());
    // At width 400 the indicator sits at x 380, 4 pixels from the right edge. It is raised because
    // the list fills the whole panel and could cover it.
    LoadIndicator->move(width() - kIndicatorSize - 4, 2);
    LoadIndicator->raise();
}

void ResourceListPanel::ObjectList_Loading(bool isLoading)
{
    LoadIndicator->setVisible(isLoading);
}

void ResourceListPanel::ObjectList_DirectoryUpdated()
{
    // The list files each object as it arrives and asks for the next itself.
    ObjectList->RequestNextDirtyRow(nullptr);
}

QString ResourceListPanel::ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const
{
    if (!res)
        return {};
    // Answered before the valid check, so a row can be sorted by number even while its record is
    // not valid.
    if (column == mKind.numberColumn)
        return SortKey(*res);
    if (!res->valid)
        return {};
    if (column == mKind.nameColumn)
        return ObjectName(*res);
    return {};
}
