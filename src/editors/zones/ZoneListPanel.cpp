/*
 * Keeps a list of zones in step with the folders under presets/ on the device, and creates and
 * deletes zones there. A pass begins in RefreshListing: the folder listing marks or adds rows, its
 * end removes the rows not seen, and RefreshDirtyZones then reads each marked zone in two steps,
 * first its folder to count presets, then its record. Each answer clears mStepUnderWay and calls
 * RefreshDirtyZones again, which is what moves the pass along. The row records, shared with the
 * list as row tags, carry the flags between these steps. Creating and deleting change the device
 * first and then start a new pass.
 */
#include "editors/zones/ZoneListPanel.h"

#include <QLabel>
#include <QPointer>
#include <functional>
#include <utility>

#include "base/Text.h"
#include "controls/ListControlFillerBar.h"
#include "controls/NewCueStackWindow.h"
#include "controls/RoundedRectLabel.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "model/ZoneResource.h"
#include "panels/DeviceCommand.h"
#include "panels/FolderListing.h"
#include "panels/ListRetry.h"
#include "panels/ObjectStore.h"
#include "panels/RecordListController.h"
#include "device/RequestReply.h"
#include "device/ShowWrite.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/ProgressWheel.h"
#include "support/DeferredNotice.h"

namespace {

// The closing slash belongs to the prefix, so what is left of a path after cutting it off begins
// with the zone's name.
const QString kZoneListPresetsFolder = QStringLiteral("presets/");

void PlaceZoneListControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
}

// A request owned by the window outlives this panel. The panel is the owner only when there is no
// window.
QObject *ZoneListRequestOwner(QObject *window, QObject *panel)
{
    return window ? window : panel;
}

} // namespace

ZoneListPanel::ZoneListPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("ZoneListPanel"));
    resize(620, 459);
    CreateControls();

    // The listing of presets/ and those of the zones' folders, each with its own handlers.
    QPointer<ZoneListPanel> self(this);
    // The file requests are looked up at each call instead of being stored, and the answer is null
    // once the panel is gone.
    const auto requests = [self]() -> ShowFileRequests * { return self ? self->showFiles() : nullptr; };
    mListing = new FolderListing(this);
    mListing->fileRequests = requests;
    // A show without presets/ gets one, and is then listed again.
    mListing->createMissingFolder = true;
    mListing->entryListed = [this](const QString &path, const QDateTime &, qint64, bool isFolder, const QVariant &) {
        ReceivePresetsDirectoryItem(path, isFolder);
    };
    // The end of the listing is passed on as an empty path, which closes the pass. mListingFailed
    // is cleared before that, because the caption and the "No zones" label are worked out from it
    // during the call.
    mListing->listingEnded = [this](const QVariant &) {
        mListingFailed = false;
        mRetry->Follow();
        ReceivePresetsDirectoryItem(QString(), false);
    };
    // Failures are already logged and told by the listings; the page asks again as a whole.
    mListing->asksAgain = false;
    // The rows stay as they are, since unseen rows are removed when a listing ends and not when it
    // fails. The exchange tells mRetry whether the listing before this one failed too: the first
    // failure passes false, a second in a row passes true.
    mListing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) {
        mRetry->Failed(std::exchange(mListingFailed, true));
        UpdateListCaption();
    };
    // The handlers above use mRetry only when they run, and no listing is started in this
    // constructor, so it can be made after them.
    mRetry = new ListRetry([this] { RefreshListing(); }, this);
    mRetry->deviceStatus = [self] { return self ? self->deviceStatus() : nullptr; };
    // A device back after it stopped answering may hold another card.
    mRetry->returned = [this] { RefreshListing(); };
    mZoneListing = new FolderListing(this);
    mZoneListing->fileRequests = requests;
    mZoneListing->asksAgain = false;
    // A zone's folder is never made by listing it: that would bring back a zone deleted meanwhile, or
    // elsewhere, without its record. Its absence drops the row.
    mZoneListing->tellMissingFolder = false;
    mZoneListing->entryListed = [this](const QString &path, const QDateTime &, qint64, bool, const QVariant &) {
        ReceiveZoneDirectoryItem(path);
    };
    mZoneListing->listingEnded = [this](const QVariant &) {
        mStepUnderWay = false;
        ReceiveZoneDirectoryItem(QString());
    };
    // The flag is cleared first because DropZone and SkipZoneThisPass both end in
    // RefreshDirtyZones, which does nothing while a step is under way. The folder is turned back
    // into a zone name: "presets/Hall/" loses its first 8 characters and the last slash, and
    // leaves "Hall".
    mZoneListing->listingFailed = [this](const RequestOutcome &outcome, const QString &folder, const QVariant &) {
        mStepUnderWay = false;
        QString zone = folder.mid(kZoneListPresetsFolder.size());
        if (zone.endsWith(QLatin1Char('/')))
            zone.chop(1);
        // A folder that is not there takes its row with it. After other failures the zone may
        // still exist, so its row stays and is counted as not read.
        if (outcome.refusedWith(DeviceCodes::NotFound))
            DropZone(zone);
        else
            SkipZoneThisPass(zone);
    };
    hide();
}

ZoneListPanel::~ZoneListPanel() = default;

void ZoneListPanel::CreateControls()
{
    constexpr int L = platform::Anchors::Left;
    constexpr int T = platform::Anchors::Top;
    constexpr int R = platform::Anchors::Right;
    constexpr int B = platform::Anchors::Bottom;

    const RecordListController::Header header =
        RecordListController::MakeHeader(this, QStringLiteral("Nav_Resource_Zones"), QStringLiteral("Zone List"));
    mIconCanvas = header.icon;
    mTitleLabel = header.title;
    mLoadIndicator = header.loadIndicator;

    mObjectList = new SuperListBox(this);
    mObjectList->SetColumnCount(4);
    mObjectList->SetColumnWidths(QStringLiteral("20%,64,64"));
    mObjectList->SetHasHeading(true);
    mObjectList->SetHeading(0, QStringLiteral(" Name"));
    mObjectList->SetHeading(1, QStringLiteral("Presets"));
    mObjectList->SetHeading(2, QStringLiteral("Playback"));
    mObjectList->SetHeading(3, QStringLiteral("Channels"));
    PlaceZoneListControl(mObjectList, "ObjectList", 12, 36, 596, 383, L | T | R | B);

    const RecordListController::ListButtons buttons = RecordListController::MakeListButtons(this, 418, B);
    mNewButton = buttons.newButton;
    mDeleteButton = buttons.deleteButton;
    mSettingsButton = buttons.settingsButton;
    mListCaption = buttons.caption;
    mSettingsButton->setEnabled(false);

    // The label is made after the list because it lies within the list's area, and a later sibling
    // is stacked above an earlier one. It starts hidden; UpdateListCaption decides when it shows.
    mNoZonesLabel = new RoundedRectLabel(this);
    mNoZonesLabel->label = QStringLiteral("No zones.\rPress the \"+\" button below to add a zone.");
    PlaceZoneListControl(mNoZonesLabel, "NoZonesLabel", 50, 83, 523, 43, L | T | R);
    mNoZonesLabel->hide();

    mObjectList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return ObjectList_CellTextPaint(g, row, column, x, y);
    };
    mObjectList->SelectionWillChange = [](int, int) { return false; };
    connect(mObjectList, &SuperListBox::UserChanged, this, &ZoneListPanel::EnableControls);
    connect(mObjectList, &platform::ListBox::DoubleClick, this, &ZoneListPanel::ObjectList_DoubleClick);
    connect(mNewButton, &SuperSpriteButton::Action, this, &ZoneListPanel::DoNewZone);
    connect(mDeleteButton, &SuperSpriteButton::Action, this, &ZoneListPanel::DeleteSelectedZone);
    RecordListController::OfferFileNew(this, QStringLiteral("Zone"), [this] { DoNewZone(); });
}

// ---------------------------------------------------------------- rows

ZoneListRowDataPtr ZoneListPanel::RowRecord(int row) const
{
    // A row outside the list gives null, so -1 from GetRowForZoneName or from an empty selection
    // can be passed straight in. The pointer returned shares the record with the row's tag: a
    // change made through it is what the next paint shows.
    if (row < 0 || row >= mObjectList->ListCount())
        return nullptr;
    return mObjectList->RowTag(row).value<ZoneListRowDataPtr>();
}

int ZoneListPanel::GetRowForZoneName(const QString &zoneName) const
{
    // Names are compared without regard to letter case, so "Hall" and "hall" are the same zone.
    // The first match wins, and -1 means there is none.
    for (int row = 0; row < mObjectList->ListCount(); ++row) {
        const ZoneListRowDataPtr record = RowRecord(row);
        if (record && platform::SameText(record->name, zoneName))
            return row;
    }
    return -1;
}

void ZoneListPanel::AddZone(const QString &path, const QString &name)
{
    // Only the name is stored as cell text. The other columns are painted from the record, so new
    // figures need a repaint and no change to the cells.
    mObjectList->AddRow(QStringList{name, QString(), QString(), QString()});
    auto record = std::make_shared<ZoneListRowData>();
    record->name = name;
    record->path = path;
    // The new row counts as visited, or RemoveUnvisitedZones would take it out again at the end of
    // the very listing that brought it. The two dirty flags queue both reading steps, and loading
    // shows dashes until the record has arrived.
    record->visited = record->dirtyDirectory = record->dirtyConfig = record->loading = true;
    mObjectList->SetRowTag(mObjectList->LastIndex(), QVariant::fromValue(record));
    if (CueStackList *stacks = cueStacks())
        stacks->RefreshCueStacks();
}

// ---------------------------------------------------------------- the pass

void ZoneListPanel::RefreshListing()
{
    // Every row starts the pass as unseen. The listing sets the mark again on the zones it finds,
    // and the rows still without it at the end are removed.
    for (int row = 0; row < mObjectList->ListCount(); ++row) {
        if (const ZoneListRowDataPtr record = RowRecord(row))
            record->visited = false;
    }
    // A pass asks for everything again: what failed is asked with the rest.
    mRetry->Settled();
    if (mListingFailed)
        mListing->ListAgain(kZoneListPresetsFolder);
    else
        mListing->List(kZoneListPresetsFolder);
}

void ZoneListPanel::MarkZoneDirty(const QString &zoneName)
{
    const ZoneListRowDataPtr record = RowRecord(GetRowForZoneName(zoneName));
    if (!record)
        return;
    // This only marks the row and sends nothing; the reading happens when RefreshDirtyZones next
    // runs. Setting loading puts dashes in place of the old figures until then. A name that is not
    // in the list is ignored.
    record->dirtyConfig = record->dirtyDirectory = record->loading = true;
    mObjectList->InvalidateAllCells();
}

void ZoneListPanel::ReceivePresetsDirectoryItem(const QString &path, bool isDirectory)
{
    // An empty path stands for the end of the listing. Rows of vanished zones go first, so that
    // RefreshDirtyZones does not ask the device about them.
    if (path.isEmpty()) {
        RemoveUnvisitedZones();
        RefreshDirtyZones();
        UpdateListCaption();
        return;
    }
    if (!path.startsWith(kZoneListPresetsFolder, Qt::CaseInsensitive))
        return;
    // "presets/Hall/" leaves "Hall" as the zone's name. The entry for presets/ itself leaves
    // nothing and is passed over, as are plain files, because a zone is a folder.
    QString rest = path.mid(kZoneListPresetsFolder.size());
    if (rest.isEmpty() || !isDirectory)
        return;
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    VisitZone(path, rest);
}

void ZoneListPanel::VisitZone(const QString &path, const QString &zoneName)
{
    // A zone already listed is queued for reading again, but loading is left alone, so its old
    // figures stay on show until new ones replace them.
    if (const ZoneListRowDataPtr record = RowRecord(GetRowForZoneName(zoneName))) {
        record->dirtyDirectory = record->dirtyConfig = record->visited = true;
        return;
    }
    AddZone(path, zoneName);
}

void ZoneListPanel::RemoveUnvisitedZones()
{
    // The rows are walked from the last to the first, because removing one moves those after it
    // up. With rows 0 to 3, removing row 2 turns row 3 into row 2, which has been looked at
    // already. The names are gathered for the navigation, which is told once the list is complete.
    QStringList gone;
    for (int row = mObjectList->LastIndex(); row >= 0; --row) {
        const ZoneListRowDataPtr record = RowRecord(row);
        if (!record || !record->visited) {
            if (record) {
                gone.append(record->name);
                mSkippedZones.removeAll(record->name);
            }
            mObjectList->RemoveRow(row);
        }
    }
    LeaveNavigation(gone);
    UpdateListCaption();
    EnableControls();
}

void ZoneListPanel::RefreshDirtyZones()
{
    // One request at a time, whatever starts a pass; a page left asks for nothing more.
    ShowFileRequests *files = showFiles();
    if (!files || mStepUnderWay || mStopped)
        return;
    // Each call sends at most one request, for the first row that still needs something, and a
    // row's folder comes before its record. With new zones A and B the order is folder A, record
    // A, folder B, record B. When no row is marked the loop runs out and the reading is over.
    for (int row = 0; row < mObjectList->ListCount(); ++row) {
        const ZoneListRowDataPtr record = RowRecord(row);
        if (!record)
            continue;
        if (record->dirtyDirectory) {
            // A listing that fails, sent or not, is reported to listingFailed.
            mStepUnderWay = true;
            const QString folder = kZoneListPresetsFolder + record->name + QLatin1Char('/');
            if (Skipped(record->name))
                mZoneListing->ListAgain(folder);
            else
                mZoneListing->List(folder);
            return;
        }
        if (record->dirtyConfig) {
            auto zone = std::make_shared<ZoneResource>(0);
            zone->directory = kZoneListPresetsFolder + record->name + QLatin1Char('/');
            // A zone whose record is missing or cannot be asked for is passed over.
            auto *reply = RequestReply::ForObject(this, QStringLiteral("the record of zone ") + record->name);
            // The name is captured and not the row number, since rows can be removed or moved
            // before the answer comes. TakeZoneRecord finds the row again by that name.
            reply->objectArrived = [this, name = record->name](const QVariant &data) {
                mStepUnderWay = false;
                TakeZoneRecord(name, data);
            };
            reply->failed = [this, name = record->name](const RequestOutcome &outcome, const QString &path) {
                mStepUnderWay = false;
                // A zone whose record cannot be read holds up no other.
                qCWarning(lcUi).noquote() << DescribeOutcome(outcome) << "reading" << path;
                SkipZoneThisPass(name);
            };
            // The flag is set before the request goes out. If an answer came within the call
            // itself, setting it afterwards would undo the handler's reset and the pass would
            // stand still.
            mStepUnderWay = true;
            files->RequestLoadResource(zone, reply);
            return;
        }
    }
}

void ZoneListPanel::SkipZoneThisPass(const QString &zoneName)
{
    // Its row keeps what it showed; the next pass tries it again.
    if (const ZoneListRowDataPtr record = RowRecord(GetRowForZoneName(zoneName))) {
        // Both flags have to go, or the RefreshDirtyZones call below would pick the same zone
        // again at once. The loading flag is not touched, so a row that has never been read keeps
        // its dashes.
        record->dirtyDirectory = false;
        record->dirtyConfig = false;
        // This is asked before the name is added, so it tells whether the zone was already marked
        // by an earlier failure. The first failure gives false and adds the name; a second one
        // gives true and adds nothing, which keeps each name in the list once.
        const bool again = Skipped(zoneName);
        if (!again)
            mSkippedZones.append(record->name);
        mRetry->Failed(again);
        UpdateListCaption();
    }
    RefreshDirtyZones();
}

bool ZoneListPanel::Skipped(const QString &zoneName) const
{
    return mSkippedZones.contains(zoneName, Qt::CaseInsensitive);
}

void ZoneListPanel::Unskip(const QString &zoneName)
{
    // The caption counts the zones that were not read, so it is renewed only when a name was
    // really taken out.
    if (mSkippedZones.removeIf([&](const QString &name) { return platform::SameText(name, zoneName); }) > 0)
        UpdateListCaption();
}

void ZoneListPanel::DropZone(const QString &zoneName)
{
    const int row = GetRowForZoneName(zoneName);
    Unskip(zoneName);
    if (row >= 0) {
        // The row goes at once instead of waiting for the next pass, and the navigation is told as
        // well. The pass then continues with the rows that remain, even when the zone had no row
        // any more.
        mObjectList->RemoveRow(row);
        UpdateListCaption();
        EnableControls();
        LeaveNavigation({zoneName});
    }
    RefreshDirtyZones();
}

// Zones the card no longer has leave the window's navigation too, with their pages.
void ZoneListPanel::LeaveNavigation(const QStringList &zones)
{
    CueStackList *stacks = cueStacks();
    if (!stacks)
        return;
    for (const QString &zone : zones)
        stacks->CueStackDeleted(false, zone);
}

void ZoneListPanel::ReceiveZoneDirectoryItem(const QString &path)
{
    // The end of a zone's listing moves the pass on. With its folder entry received, the zone no
    // longer has dirtyDirectory set and its record is next.
    if (path.isEmpty()) {
        RefreshDirtyZones();
        return;
    }
    if (!path.startsWith(kZoneListPresetsFolder, Qt::CaseInsensitive))
        return;
    const QString rest = path.mid(kZoneListPresetsFolder.size());
    // Two kinds of entry matter here. "presets/Hall/" is the folder itself and names zone "Hall";
    // in "presets/Hall/Warm.preset" the zone is what stands before the last slash, again "Hall". A
    // file directly in presets/ has no slash left and is ignored, and a deeper folder such as
    // "presets/Hall/Old/" gives "Hall/Old", which normally matches no row.
    const bool isFolderItem = rest.endsWith(QLatin1Char('/')) || rest.endsWith(QLatin1Char('\\'));
    const QString trimmed = isFolderItem ? rest.left(rest.size() - 1) : rest;
    const qsizetype slash = isFolderItem ? trimmed.size() : trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const ZoneListRowDataPtr record = RowRecord(GetRowForZoneName(trimmed.left(slash)));
    if (!record)
        return;
    if (isFolderItem) {
        // The count starts again at the folder's own entry; without this a second listing of 5
        // presets would show 10. The entry must therefore come before the files, whose count it
        // would otherwise wipe out. It also marks the folder step as done.
        record->presets = 0;
        record->dirtyDirectory = false;
    } else if (platform::SameText(StringExtensions::PathExtension(path), QStringLiteral("preset"))) {
        ++record->presets;
    }
}

void ZoneListPanel::TakeZoneRecord(const QString &zoneName, const QVariant &data)
{
    // The cast gives null when the answer holds no resource or one of another kind. A null row
    // record means that the zone left the list while its record was being read; SkipZoneThisPass
    // then changes no row and just moves on.
    const auto zone = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>());
    const int row = GetRowForZoneName(zoneName);
    const ZoneListRowDataPtr record = RowRecord(row);
    if (!zone || !record) {
        // The pass goes on with the others.
        SkipZoneThisPass(zoneName);
        return;
    }
    if (!zone->valid) {
        // Not a zone record: the row keeps what it showed, and the other zones are still read.
        qCWarning(lcUi).noquote() << "the record of zone" << record->name << "is not a zone record";
        SkipZoneThisPass(record->name);
        return;
    }
    // The index counts from zero and is shown from one, so 0 appears as 1. It is widened to 64
    // bits before the addition, so the largest value of a narrower type does not overflow.
    record->playback = int64_t(zone->playbackIndex) + 1;
    record->channels = StringConversions::GroupString(zone->mask, 1);
    // This must be cleared before RefreshDirtyZones is called below, which would otherwise ask for
    // the same record again. Clearing loading lets the figures take the place of the dashes.
    record->dirtyConfig = false;
    record->loading = false;
    Unskip(zoneName);
    mObjectList->InvalidateAllCells();
    RefreshDirtyZones();
}

// ---------------------------------------------------------------- page

void ZoneListPanel::Event_PanelDidBecomeActive()
{
    // The stop is lifted before the pass begins, because RefreshDirtyZones sends nothing while
    // mStopped is set and the zones would be listed but not read.
    mStopped = false;
    RefreshListing();
    EnableControls();
}

void ZoneListPanel::Event_PanelDidResume()
{
    mStopped = false;
    RefreshListing();
}

void ZoneListPanel::Invalidate(bool eraseBackground)
{
    Q_UNUSED(eraseBackground)
    QVEditorPanel::Invalidate(false);
}

void ZoneListPanel::EnableControls()
{
    mNewButton->setEnabled(true);
    // Deleting needs a selected row. Since removing rows can take the selection away, this is also
    // called after each removal and not only when the user selects something.
    mDeleteButton->setEnabled(mObjectList->selectedRow() >= 0);
}

void ZoneListPanel::UpdateListCaption()
{
    // The caption depends on the number of rows, on mListingFailed and on mSkippedZones, so a
    // change to one of them has to be followed by a call to this method.
    const int count = mObjectList->ListCount();
    ListFailures failures;
    failures.listingFailed = mListingFailed;
    for (int row = 0; row < count; ++row) {
        if (const ZoneListRowDataPtr record = RowRecord(row); record && Skipped(record->name))
            ++failures.notRead;
    }
    // An empty list that could not be listed is no list without zones.
    mNoZonesLabel->setVisible(count == 0 && !mListingFailed);
    const QString plural = QStringLiteral("Zones");
    mListCaption->Text(RecordListController::CaptionText(
        RecordListController::CaptionText(count, QStringLiteral("Zone"), plural), plural, count, failures));
}

bool ZoneListPanel::ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    // False is returned where nothing was drawn, for a row without a record or an unknown column.
    const ZoneListRowDataPtr record = RowRecord(row);
    if (!record)
        return false;
    QString text;
    switch (column) {
    case 0:
        text = record->name;
        break;
    case 1:
        text = record->loading ? QStringLiteral("-") : QString::number(record->presets);
        break;
    case 2:
        text = record->loading ? QStringLiteral("-") : QString::number(record->playback);
        break;
    case 3:
        text = record->loading ? QStringLiteral("-") : record->channels;
        break;
    default:
        return false;
    }
    // The grey covers the whole row while it loads, the name included, though only the other three
    // columns show a dash.
    if (record->loading)
        g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
    g.DrawText(text, x, y);
    return true;
}

void ZoneListPanel::ObjectList_DoubleClick()
{
    // All three are checked before the settings request is left with zoneList, so that it is not
    // left behind when there is no navigation to open the page.
    const ZoneListRowDataPtr record = RowRecord(mObjectList->selectedRow());
    ZoneListLink *zoneList = zoneListLink();
    NavigationChoice *navigation = this->navigation();
    if (!record || !zoneList || !navigation)
        return;
    // The zone's presets page opens on the zone's settings.
    zoneList->SelectZoneSettingsNext();
    // Taken back when no page opened, so that it reaches no page shown later.
    if (!navigation->SelectItemByName(record->name, QStringLiteral("Presets")) && zoneList->TakeSelectZoneSettings())
        qCWarning(lcUi).noquote() << "zone" << record->name << "has no presets item to open";
}

// ---------------------------------------------------------------- creating and deleting

void ZoneListPanel::DoNewZone()
{
    // The dialog deletes itself when closed, and open() returns at once, so the name arrives later
    // through the signal. The panel is the context of the connection, which ends with the panel.
    auto *dialog = new NewCueStackWindow(false, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &NewCueStackWindow::CreateNewCueStack, this,
            [this, dialog](const QString &name) { CreateNewZoneHandler(dialog, name); });
    dialog->open();
}

void ZoneListPanel::CreateNewZoneHandler(NewCueStackWindow *dialog, const QString &name)
{
    Q_UNUSED(dialog)
    ShowFileRequests *files = showFiles();
    if (name.isEmpty() || !files)
        return;
    // An offline project creates a folder that exists without a word, and the empty record would
    // then replace the zone's own.
    if (GetRowForZoneName(name) >= 0) {
        DeferredNotice::Tell(this, QStringLiteral("There is already a zone called \"%1\".").arg(name),
                             QStringLiteral("Names of zones are told apart without regard to letter case. "
                                            "Choose another name."));
        return;
    }
    const QString folder = kZoneListPresetsFolder + name + QLatin1Char('/');
    // The folder was made by an earlier attempt, but its record was not stored. Only the record is
    // still needed, so the folder is not asked for again. The entry is taken out here, and
    // CreateEmptyZone puts it back if storing fails once more.
    if (mFoldersWithoutRecord.removeAll(folder) > 0) {
        CreateEmptyZone(folder);
        return;
    }
    // It lives with the editor window: what must follow does not depend on the page still being there.
    auto *request = RequestReply::ForChange(ZoneListRequestOwner(windowObject(), this), QStringLiteral("the creation of ") + folder,
                                      DeviceCodes::Ack::FolderCreated);
    // The request can outlive the panel, so the handlers hold a guarded pointer, which turns null
    // when the panel is destroyed.
    QPointer<ZoneListPanel> self(this);
    request->acknowledged = [self](const QString &path) {
        if (self)
            self->CreateEmptyZone(path);
    };
    request->failed = [self, name](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(self, QStringLiteral("The zone \"%1\" could not be created.").arg(name), outcome);
        // The card holds a zone of that name the list did not show: listed, it shows.
        if (self && ObjectStore::FoundFileThere(outcome))
            self->RefreshListing();
    };
    ShowWrite::MakeFolder(folder).Send(files, request);
}

void ZoneListPanel::CreateEmptyZone(const QString &folderPath)
{
    ShowFileRequests *files = showFiles();
    if (!files)
        return;
    auto zone = std::make_shared<ZoneResource>(-1);
    zone->resID = 0;
    zone->directory = folderPath;
    auto *store = new ObjectStore(
        files, QStringLiteral("The record of the zone \"%1\"").arg(StringExtensions::PathLeaf(folderPath)), this);
    store->ReloadWith(deviceCommands(), QStringLiteral("LOAD ZONES"));
    QPointer<ZoneListPanel> self(this);
    store->stored = [self] {
        if (self)
            self->RefreshListing();
    };
    // The folder exists by now but has no record. It is remembered, once at most, so that creating
    // a zone with the same name again goes straight to storing the record.
    store->failed = [self, folderPath](const RequestOutcome &outcome) {
        if (!self)
            return;
        // Another client's zone of that name has its record there: listed, the zone shows.
        if (ObjectStore::FoundFileThere(outcome)) {
            self->RefreshListing();
            return;
        }
        if (!self->mFoldersWithoutRecord.contains(folderPath))
            self->mFoldersWithoutRecord.append(folderPath);
    };
    // One the device left unanswered: the list shows what it holds once it answers again.
    store->ReadBackWith(deviceStatus());
    store->readBack = [self, folderPath](const ObjectStore::ReadBack &held) {
        // Without a record the folder stays one to complete, as after any failed store.
        if (!self || !held.found)
            return;
        self->mFoldersWithoutRecord.removeAll(folderPath);
        self->RefreshListing();
    };
    // A record another client stored in that folder meanwhile is kept.
    store->StoreNewResource(zone);
}

void ZoneListPanel::DeleteSelectedZone()
{
    const int row = mObjectList->selectedRow();
    // The record is held through the question, so its path stays valid even if a pass removes the
    // row meanwhile. The deletion goes by this path and not by the row number, which may belong to
    // another zone by then.
    const ZoneListRowDataPtr record = RowRecord(row);
    if (!record || !showFiles())
        return;
    const QString name = mObjectList->Cell(row, 0);
    if (!RecordListController::ConfirmDelete(this, QStringLiteral("Do you want to delete zone \"%1\"?").arg(name)))
        return;
    // The window may have gone while the question was up.
    ShowFileRequests *files = showFiles();
    if (!files)
        return;
    auto *request = RequestReply::ForChange(ZoneListRequestOwner(windowObject(), this),
                                      QStringLiteral("the deletion of ") + record->path, DeviceCodes::Ack::Deleted);
    QPointer<ZoneListPanel> self(this);
    // This handle is held apart from the panel, so the navigation is still refreshed when the
    // deletion is confirmed after the panel has gone.
    const auto stacks = hostFace<CueStackList>();
    // The row is not removed here. The new pass no longer finds the folder, and
    // RemoveUnvisitedZones then takes out the row and tells the navigation.
    request->acknowledged = [self, stacks](const QString &) {
        if (self)
            self->RefreshListing();
        if (stacks.data())
            stacks->RefreshCueStacks();
    };
    request->failed = [self, name](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(self, QStringLiteral("The zone \"%1\" could not be deleted.").arg(name), outcome);
    };
    ShowWrite::Delete(record->path).Send(files, request);
}
