// The cue list page's state, its making, and the activation protocol of its host.
#include "editors/cues/CuesEditorPanel.h"

#include <QPaintEvent>

#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"
#include "panels/CueZonePanel.h"
#include "panels/GoneFolders.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"

CuesEditorPanel::CuesEditorPanel(bool cueIdiom, QWidget *parent) : QVEditorPanel(parent), mCueIdiom(cueIdiom)
{
    setObjectName(QStringLiteral("CuesEditorPanel"));
    Layout();
    mLive = std::make_unique<CueStackLive>(this, mObjectList, mCueIdiom, [this] { return mStackName; });
    mStorer = std::make_unique<NumberedRecordStorer>(
        this, mObjectList, mPending,
        NumberedRecordStorer::Naming{.record = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset"),
                                     .reloadCommand = {},
                                     .reloadAfterDelete = false,
                                     .title = [this](int64_t number) { return RecordName(number); },
                                     .question = {},
                                     .copiedByDevice = true},
        NumberedRecordStorer::Hooks{
            .shown = [this] { return std::static_pointer_cast<Resource>(mCue); },
            // The tabs write into the record as the user edits: nothing is left in the fields.
            .readFields = [](const std::shared_ptr<Resource> &) {},
            .show = [this](const std::shared_ptr<Resource> &res, bool refresh) { CopyToFields(res, refresh); },
            .shownPathChanged =
                [this] {
                    if (mCue)
                        mViewPath = mCue->Path();
                },
            .fileGone = [this](const QString &path) { RecordDeleted(path); },
            .touchedShown =
                [this](bool value) {
                    if (!mTouchedOverride)
                        UpdateTouched(value);
                },
            .listAgain = [this] { ListAgain(); },
            .changed = [this] { MarkShownZoneDirty(); },
            .storeBegun = [this](ObjectStore *store) { mChanges.TrackStore(store); },
            .changeBegun = [this] { return mChanges.Begin(); },
            .afterStores = [this](std::function<void()> next) { mChanges.AfterStores(std::move(next)); },
            .copied = [this](int64_t newNumber) { RecordCopied(newNumber); },
            .storeFailed = [this](const QString &told, const RequestOutcome &outcome) {
                return StoreFailed(told, outcome);
            }});
    RecordListController::OfferFileNew(this, mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset"),
                                       [this] { DoNewCue(); });
    mRowReads.owner = this;
    mRowReads.arrived = [this](const std::shared_ptr<Resource> &object) { RowArrived(object); };
    mRowReads.editsKept = [this](const QVResourceListRowDataPtr &record) { RowEditsKept(record); };
    mRowReads.failed = [this](const RequestOutcome &outcome, const QString &path) {
        if (ObjectList())
            ReadFailed(outcome, path);
    };
    // A run the list ended by itself (a row kept with its edits, its file gone) ends here too.
    mRowReads.noneLeft = [this] { RequestNextRecord(); };
}

CuesEditorPanel::~CuesEditorPanel()
{
    Event_Close();
}

void CuesEditorPanel::Event_PanelDidBecomeActive()
{
    mObjectList->DeleteAllRows();
    mObjectList->columnToSort = 1;
    mObjectList->hoverColumn = 0;
    ShowZoneSettingsTabForIdiom();
    if (!mCueIdiom) {
        QStringList widths = mObjectList->ColumnWidths().split(QLatin1Char(','));
        while (widths.size() < 5)
            widths.append(QStringLiteral("0"));
        widths[4] = QStringLiteral("0");
        mObjectList->SetColumnWidths(widths.join(QLatin1Char(',')));
    }
    mStackName = data.isNull() || !data.isValid() ? QString() : data.toString();
    if (mZonePanel)
        mZonePanel->stackName = mStackName;
    ShowFileRequests *files = showFiles();
    if (TakeZoneSettingsRequest())
        ShowTabPanel(kZoneSettingsTab);
    else
        ShowTabPanel(kGeneralTab);
    const QString stackFolder = mStackName.isEmpty() ? QString() : mStackName + QLatin1Char('/');
    if (!mCueIdiom && files) {
        auto zone = std::make_shared<ZoneResource>(-1);
        zone->resID = 0;
        zone->directory = QStringLiteral("presets/") + stackFolder;
        // A zone that cannot be read leaves the page as it was; nobody asked for it, so the log hears.
        auto *reply = RequestReply::ForObject(this, QStringLiteral("the zone of ") + zone->directory);
        reply->objectArrived = [this](const QVariant &data) {
            if (auto read = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>()))
                mZone = read;
        };
        files->RequestLoadResource(zone, reply);
    }
    mObjectList->path = (mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/")) + stackFolder;
    // Shown: what was found there is looked for again, and the page hears what the window finds gone.
    // A stack or zone found gone before is looked for again: the navigation shows what the card holds.
    if (GoneFolders *record = GoneFolders::Of(files)) {
        record->NewLook();
        connect(record, &GoneFolders::FolderFoundGone, this, &CuesEditorPanel::FolderFoundGone, Qt::UniqueConnection);
        connect(record, &GoneFolders::FolderFoundBack, this, &CuesEditorPanel::FolderFoundBack, Qt::UniqueConnection);
        record->LookAgainWithin(CueStackFolderPrefix());
    }
    // Only the default list's cues/ or presets/ is made by listing it: a stack's or zone's folder the
    // card no longer lists was taken away by another client, and the page is told it has gone.
    mObjectList->createMissingFolder(true);
    mObjectList->RefreshListing(-1);
    ClearRecordFields();
    UpdatePanelTitle();
    mRecords->RestoreSplitterPlace();
    mLastCueSeed = -1;
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverAdd(this, QWidget::window());
    if (!folderGone())
        mLive->Start();
}

void CuesEditorPanel::Event_PanelDidResume()
{
    // Shown again, the list shows what the card holds now, also from a device that keeps no change
    // counters.
    if (GoneFolders *record = GoneFolders::Of(showFiles()))
        record->NewLook();
    mObjectList->RefreshListing(-1);
    if (!folderGone())
        mLive->Start();
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverAdd(this, QWidget::window());
    ShowZoneSettingsTabForIdiom();
    if (TakeZoneSettingsRequest())
        ShowTabPanel(kZoneSettingsTab);
}

// The zone list's request is for a zone's presets page; a cue page leaves it for that page.
bool CuesEditorPanel::TakeZoneSettingsRequest()
{
    ZoneListLink *zoneList = zoneListLink();
    return !mCueIdiom && zoneList && zoneList->TakeSelectZoneSettings();
}

bool CuesEditorPanel::Event_PanelWillBeSuspended()
{
    mLive->Stop();
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverRemove(this);
    if (mCapturePanel)
        mCapturePanel->HandlePanelSuspended();
    // A page whose folder has gone is not kept: left, it closes, storing nothing.
    if (folderGone())
        return false;
    if (touched())
        StoreUnasked(mObjectList->selectedRow());
    return true;
}

void CuesEditorPanel::Event_PanelWillBecomeInactive()
{
    if (touched())
        StoreUnasked(mObjectList->selectedRow());
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverRemove(this);
}

void CuesEditorPanel::Event_Close()
{
    mLive->Stop();
}

void CuesEditorPanel::Event_TouchedChanged(bool value)
{
    mTouchedCache = value;
    if (!mTouchedOverride)
        UpdateTouched(value);
    QVEditorPanel::Event_TouchedChanged(value);
}

void CuesEditorPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    if (isActive) {
        const int64_t seed = status.resChangeSeed(mCueIdiom ? 0 : 4);
        if (seed != mLastCueSeed) {
            GoneFolders *record = GoneFolders::Of(showFiles());
            if (mLastCueSeed != -1 && record) {
                // The card changed: what was found there is looked for again, and a folder found
                // gone is looked for in the stacks' or zones' folder, to be found back.
                record->NewLook();
                if (folderGone())
                    record->LookAgain(StackFolder());
            }
            if (mLastCueSeed != -1 && !folderGone())
                ObjectList()->RefreshListing(-1);
            mLastCueSeed = seed;
        }
    }
    mLive->ShowColumn(isActive);
}
