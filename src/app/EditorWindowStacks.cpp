// The cue-stack children of "Cues" and the zone children of "Presets", kept in step with the
// show's folders "cues/" and "presets/" through the window's own listings.
#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/EditorWindow.h"
#include "app/EditorWindowPictures.h"
#include "base/Text.h"
#include "controls/NQSourceList.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "panels/GoneFolders.h"
#include "panels/QVEditorPanel.h"
#include "device/RequestReply.h"
#include "support/DeferredNotice.h"

namespace {

void SortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

bool RemoveName(QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (platform::SameText(names[i], name)) {
            names.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

void EditorWindow::RefreshCueStacks()
{
    if (mClosed)
        return;
    ++mCuesTag;
    mStackListArriving.clear();
    // Both numbers belong to this cycle before either listing is asked for.
    mPresetsTag = mCuesTag + kPresetsTagOffset;
    ListStackFolder(true, mCuesTag);
}

void EditorWindow::ListStackFolder(bool cues, int cycle)
{
    const QString folder = cues ? QStringLiteral("cues/") : QStringLiteral("presets/");
    // The window's record of what has gone hears every listing, of any cycle: a stack listed again
    // is found back, and a look for one is answered by this listing.
    const QPointer<GoneFolders> record(GoneFolders::Of(this));
    if (record)
        record->ListingStarted(folder);
    auto folders = std::make_shared<QStringList>();
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the listing of ") + folder);
    reply->entryListed = [this, cues, cycle, folders](const QString &path, const QDateTime &, qint64, bool isFolder) {
        if (isFolder)
            folders->append(path);
        StackFolderEntry(cues, cycle, path, isFolder);
    };
    reply->listingEnded = [this, cues, cycle, record, folder, folders] {
        StackFolderEntry(cues, cycle, QString(), false);
        if (record)
            record->Listed(folder, *folders);
    };
    reply->failed = [this, cues, cycle, record, folder](const RequestOutcome &outcome, const QString &path) {
        if (record)
            record->ListingFailed(folder, outcome);
        StackFolderListingFailed(cues, cycle, outcome, path);
    };
    GetDirectoryListingFromPath(folder, reply);
}

void EditorWindow::RemoveChild(const NQSourceListItem::Ptr &parent, const NQSourceListItem::Ptr &child,
                               bool leftTheCard)
{
    mSourceList->RemoveItem(child);
    if (mSelectedSourceListItem == child) {
        mSelectedSourceListItem = nullptr;
        mSelectedPath.clear();
    }
    DropChildPanel(parent->Name, child->Name, leftTheCard);
}

void EditorWindow::StackFolderEntry(bool cues, int cycle, const QString &path, bool isFolder)
{
    if (mClosed)
        return;
    const int n = cycle;
    // Only the cycle asked for last.
    if (n != (cues ? mCuesTag : mPresetsTag))
        return;
    const NQSourceListItem::Ptr parent = cues ? mCuesItem : mPresetsItem;
    if (!parent)
        return;
    // Names gather apart and replace the known ones when the listing ends, so that a page or the
    // Presets row asking meanwhile still finds what the navigation shows.
    QStringList &names = cues ? mStackListArriving : mZoneListArriving;
    const QString prefix = cues ? QStringLiteral("cues/") : QStringLiteral("presets/");
    bool changed = false;
    bool ended = false;

    if (!cues && !isFolder && !path.isEmpty()) {
        const qsizetype at = path.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at >= 0 && path.mid(at + prefix.size()).compare(QStringLiteral("0.zone"), Qt::CaseInsensitive) == 0)
            mDefaultZoneArriving = true;
    }
    if (isFolder) {
        QString name = path;
        const qsizetype at = name.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at >= 0)
            name.remove(at, prefix.size());
        if (name.endsWith(u'/') || name.endsWith(u'\\'))
            name.chop(1);
        if (name.isEmpty())
            return;
        if (NQSourceListItem::Ptr child = parent->ChildWithName(name)) {
            child->Tag = n;
        } else {
            child = NQSourceListItem::New();
            child->Name = name;
            child->Icon =
                EditorWindowPictures::Picture(cues ? QStringLiteral("Nav_Resource_Stack") : QStringLiteral("Nav_Resource_Zone"));
            child->Tag = n;
            mSourceList->AppendItemSorted(child, parent);
            parent->Expanded(true);
            changed = true;
        }
        names.append(name);
        SortNames(names);
    } else if (path.isEmpty()) {
        ended = true;
        mStackListingToldFailed[cues ? 0 : 1] = false;
        (cues ? mStackList : mZoneList) = names;
        if (!cues)
            mHasDefaultZone = std::exchange(mDefaultZoneArriving, false);
        const std::vector<NQSourceListItem::Ptr> children = parent->Children;
        for (const NQSourceListItem::Ptr &child : children) {
            if (child->Tag.toInt() != n) {
                RemoveChild(parent, child, true);
                changed = true;
            }
        }
    }

    if (changed)
        mSourceList->Rebuild();
    if (changed || ended)
        KeepSelection(ended ? parent : nullptr);
    if (ended && !selectStackAfterRefresh.isEmpty()) {
        bool selected = false;
        const std::vector<NQSourceListItem::Ptr> children = parent->Children;
        for (const NQSourceListItem::Ptr &child : children) {
            if (platform::SameText(child->Name, selectStackAfterRefresh)) {
                mSourceList->SelectRow(mSourceList->RowNumberOfItem(child));
                selected = true;
            }
        }
        if (selected)
            selectStackAfterRefresh.clear();
    }
    if (ended && !cues)
        selectStackAfterRefresh.clear();
    // The zones are listed once this call has finished with the stacks, so that an offline
    // project's nested zone listing cannot forget a stack to select before it was looked for.
    if (ended && cues && !mClosed)
        ListZones();
}

void EditorWindow::ListZones()
{
    mZoneListArriving.clear();
    mDefaultZoneArriving = false;
    ListStackFolder(false, mPresetsTag);
}

void EditorWindow::CueStackDeleted(bool cues, const QString &name)
{
    if (mClosed)
        return;
    RemoveName(cues ? mStackList : mZoneList, name);
    RemoveName(cues ? mStackListArriving : mZoneListArriving, name);
    const NQSourceListItem::Ptr parent = cues ? mCuesItem : mPresetsItem;
    if (!parent)
        return;
    if (NQSourceListItem::Ptr child = parent->ChildWithName(name)) {
        RemoveChild(parent, child);
        mSourceList->Rebuild();
        KeepSelection();
    }
}

void EditorWindow::StackFolderListingFailed(bool cues, int cycle, const RequestOutcome &outcome, const QString &path)
{
    if (mClosed || cycle != (cues ? mCuesTag : mPresetsTag))
        return;
    // A show without the folder has no stacks or zones: the listing ends empty.
    if (outcome.refusedWith(DeviceCodes::NotFound)) {
        StackFolderEntry(cues, cycle, QString(), false);
        return;
    }
    // The navigation keeps what it showed, zones and all, until a later listing ends; told once.
    const QString failure = QStringLiteral("The folder \"%1\" could not be listed.").arg(path);
    if (std::exchange(mStackListingToldFailed[cues ? 0 : 1], true))
        qCWarning(lcUi).noquote() << failure << "Failed again:" << DescribeOutcome(outcome);
    else
        DeferredNotice::TellFailure(mListingNotices, failure, outcome);
}

QString EditorWindow::SelectedItemName() const
{
    const NQSourceListItem::Ptr item = mSourceList->SelectedItem();
    return item ? item->Name : QString();
}

bool EditorWindow::IsCueStackSelected()
{
    const NQSourceListItem::Ptr item = mSourceList->SelectedItem();
    if (!item)
        return false;
    const NQSourceListItem::Ptr parent = item->Parent.lock();
    return parent && (parent == mCuesItem || parent == mPresetsItem);
}

void EditorWindow::MarkZoneDirty(const QString &zoneName)
{
    // The zone list page has the method when it has been made; a page without it ignores the call.
    if (QVEditorPanel *zones = mPanelCache.value(QStringLiteral("Zones")))
        QMetaObject::invokeMethod(zones, "MarkZoneDirty", Qt::DirectConnection, Q_ARG(QString, zoneName));
}

void EditorWindow::SelectRecentlyUsedZone()
{
    if (!mLastZoneName.isEmpty())
        SelectItemByName(mLastZoneName, QStringLiteral("Presets"));
    else if (mZoneList.isEmpty())
        SelectItemByName(QStringLiteral("Presets"), QStringLiteral("Resources"));
    else
        SelectItemByName(mZoneList.first(), QStringLiteral("Presets"));
}
