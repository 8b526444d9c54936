#include "editors/stations/StationsEditorPanel.h"

#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "base/Text.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "editors/stations/StationButtonFolder.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/writes/StationWrites.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "panels/FolderListing.h"
#include "panels/GoneFolders.h"
#include "panels/ListRetry.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/WindowControls.h"

// The page as a whole: its controls, its place in the panel protocol, Apply and Revert, File > New.

namespace {

using platform::Anchors;

void PlaceStationsControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

// The page's edits are the layout shown, which the user chose not to store over the card's.
bool StationsLayoutDeclined(const LayoutEditorPanel *layout, bool touched)
{
    return layout && touched && layout->Declined();
}

// The row holds what the user declined to store over what is there, its folder still on the card.
bool StationsHoldsDeclined(const QVResourceListRowDataPtr &record, const GoneFolders *gone)
{
    return RecordRowStates::HoldsDeclined(record) && !(gone && gone->IsGone(record->res->Path()));
}

SuperSpriteButton *StationsSpriteButton(QWidget *parent, const char *name, const char *sprite, QRect area, int locks)
{
    auto *button = new SuperSpriteButton(parent);
    button->sprite = platform::Pictures::Named(QString::fromLatin1(sprite));
    button->setFocusPolicy(Qt::NoFocus);
    PlaceStationsControl(button, name, area.x(), area.y(), area.width(), area.height(), locks);
    return button;
}


} // namespace

StationsEditorPanel::StationsEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("StationsEditorPanel"));
    resize(620, 430);
    mWrites = new StationWrites(*this, *this, *this, this);
    mRowReads.owner = this;
    mRowReads.arrived = [this](const std::shared_ptr<Resource> &res) { RowArrived(res); };
    mRowReads.editsKept = [this](const QVResourceListRowDataPtr &record) { RowEditsKept(record); };
    mRowReads.failed = [this](const RequestOutcome &outcome, const QString &path) { RowNotRead(outcome, path); };
    // A row of a station or page that has gone waits as it was: the others of the page's lists go on.
    mRowReads.held = [this](const QVResourceListRowDataPtr &) { CheckForDirtyRows(); };
    // A list that went on by itself past a row whose file had gone hands the run back at its end.
    mRowReads.noneLeft = [this] { CheckForDirtyRows(); };
    // The page's own light grey ground.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(ground);
    setAutoFillBackground(true);
    CreateControls();
    BindControls();
    hide();
}

StationsEditorPanel::~StationsEditorPanel()
{
    if (DeviceStatus *device = deviceStatus(); mRegistered && device)
        device->SystemStatusObserverRemove(this);
    // Its writes' progress window goes with the page.
    delete mWrites;
}

void StationsEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int LB = Anchors::Left | Anchors::Bottom;
    constexpr int RB = Anchors::Right | Anchors::Bottom;

    const RecordListController::Header header = RecordListController::MakeHeader(
        this, QStringLiteral("Nav_Trigger_Stations"), QStringLiteral("Stations"));
    mIconCanvas = header.icon;
    mIconCanvas->setFocusPolicy(Qt::NoFocus);
    mTitleLabel = header.title;
    mTitleLabel->resize(564, 20);
    mLoadIndicator = header.loadIndicator;

    mStationMenu = new QVStationMenu(this);
    mStationMenu->path = QStringLiteral("stations/");
    mStationMenu->selectIDAfterRefresh = -1;
    mStationMenu->specialSeparatorID = -1;
    PlaceStationsControl(mStationMenu, "StationMenu", 12, 40, 166, 20, LT);
    mStationAddButton = StationsSpriteButton(this, "StationAddButton", "Row_Add_Sprite", QRect(184, 42, 16, 16), LT);
    mStationDeleteButton =
        StationsSpriteButton(this, "StationDeleteButton", "Row_Delete_Sprite", QRect(204, 42, 16, 16), LT);

    mPageLabel = new QLabel(QStringLiteral("Page:"), this);
    QFont pageFont = mPageLabel->font();
    pageFont.setPixelSize(14);
    mPageLabel->setFont(pageFont);
    PlaceStationsControl(mPageLabel, "PageLabel", 12, 71, 40, 20, LT);
    mPageMenu = new QVPageMenu(this);
    mPageMenu->selectIDAfterRefresh = -1;
    mPageMenu->specialSeparatorID = -1;
    PlaceStationsControl(mPageMenu, "PageMenu", 56, 72, 122, 20, LT);
    mPageAddButton = StationsSpriteButton(this, "PageAddButton", "Row_Add_Sprite", QRect(184, 74, 16, 16), LT);
    mPageDeleteButton = StationsSpriteButton(this, "PageDeleteButton", "Row_Delete_Sprite", QRect(204, 74, 16, 16), LT);

    mNavigationList = new QVResourceListBox(this);
    mNavigationList->SetColumnCount(1);
    mNavigationList->SetHasHeading(false);
    mNavigationList->SetDefaultRowHeight(20);
    mNavigationList->SelectionType = platform::ListBox::SelectionTypes::Single;
    mNavigationList->SetScrollBarVertical(true);
    mNavigationList->EnableDrag = false;
    mNavigationList->EnableDragReorder = false;
    mNavigationList->path = QStringLiteral("stations/");
    mNavigationList->hoverColumn = -1;
    mNavigationList->columnToSort = 0;
    mNavigationList->selectIDAfterRefresh = -1;
    PlaceStationsControl(mNavigationList, "NavigationList", 12, 104, 208, 261, LT | Anchors::Bottom);
    mNavigationList->hide();

    mResourceAddButton = StationsSpriteButton(this, "ResourceAddButton", "List_Add_Sprite", QRect(12, 365, 26, 21), LB);
    mResourceDeleteButton =
        StationsSpriteButton(this, "ResourceDeleteButton", "List_Remove_Sprite", QRect(37, 365, 26, 21), LB);
    mResourceListCaption = new ListControlFillerBar(this);
    PlaceStationsControl(mResourceListCaption, "ResourceListCaption", 62, 365, 158, 21, LB);

    mScrollView = new ScrollContainer(this);
    mScrollView->contentHeight(0);
    mScrollView->scrollBarVisible(false);
    PlaceStationsControl(mScrollView, "ScrollView", 232, 40, 376, 346, LT | Anchors::Right | Anchors::Bottom);

    mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceStationsControl(mRevertButton, "RevertButton", 436, 398, 80, 20, RB);
    mRevertButton->setEnabled(false);
    mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceStationsControl(mApplyButton, "ApplyButton", 528, 398, 80, 20, RB);
    mApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(mApplyButton, mRevertButton);

    // Rows are left without storing here: the station menu and the list each decide.
    mRecords = new RecordListController(this, mNavigationList,
                                        {.touched = [this] { return touched(); },
                                         .apply = nullptr,
                                         .device = [this] { return deviceCommands(); }});
    mRecords->SetButtons(mApplyButton, mRevertButton);
}

void StationsEditorPanel::BindControls()
{
    connect(mApplyButton, &SuperPushButton::Action, this, &StationsEditorPanel::ApplyButton_Action);
    connect(mRevertButton, &SuperPushButton::Action, this, &StationsEditorPanel::RevertButton_Action);

    mStationMenu->GetRowText = [this](const std::shared_ptr<Resource> &res) { return StationMenu_GetRowText(res); };
    mStationMenu->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    connect(mStationMenu, &QVStationMenu::DirectoryUpdated, this, &StationsEditorPanel::StationMenu_DirectoryUpdated);
    connect(mStationMenu, &SuperPopupMenu::UserChanged, this, &StationsEditorPanel::StationMenu_UserChanged);
    // A station's or page's settings read again under edits have them laid over what the card holds;
    // only the new station waiting to be saved was never there.
    mStationMenu->IsResourceNew = [this](const std::shared_ptr<Resource> &res) {
        const QVResourceListRowDataPtr record = mStationMenu->rowData(mStationMenu->RowWithResource(res));
        return !record || record->newRecord;
    };
    mPageMenu->IsResourceNew = [](const std::shared_ptr<Resource> &) { return false; };
    mPageMenu->GetRowText = [this](const std::shared_ptr<Resource> &res) { return PageMenu_GetRowText(res); };
    mPageMenu->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    connect(mPageMenu, &QVPageMenu::DirectoryUpdated, this, &StationsEditorPanel::PageMenu_DirectoryUpdated);
    connect(mPageMenu, &SuperPopupMenu::UserChanged, this, &StationsEditorPanel::PageMenu_UserChanged);

    mNavigationList->GetCellText = [this](const std::shared_ptr<Resource> &res, int64_t) {
        return NavigationList_GetCellText(res);
    };
    mNavigationList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    // Every object of the list is on the card: the edits of one are laid over what its file holds
    // when it is read again.
    mNavigationList->IsResourceNew = [](const std::shared_ptr<Resource> &) { return false; };
    mNavigationList->RowGone = [this](const QVResourceListRowDataPtr &record) { NavigationRowGone(record); };
    // No row leaves the moment its file is found gone: the station's counts or its listing decide.
    mNavigationList->RowStaysWithoutFile = [this](const QVResourceListRowDataPtr &record) {
        return KeepRowWithoutFile(record);
    };
    mNavigationList->CellIconPaint = [this](platform::Graphics &g, int row, int column, int &x, int) {
        NavigationList_CellIconPaint(g, row, column, x);
    };
    mNavigationList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return NavigationList_CellTextPaint(g, row, column, x, y);
    };
    mNavigationList->EnableMenuItems = [this] { return NavigationList_EnableMenuItems(); };
    mNavigationList->PasteResource = [this](const std::shared_ptr<Resource> &res) {
        return NavigationList_PasteResource(res);
    };
    mNavigationList->HandleEditCut = [this] { return NavigationList_HandleEditCut(); };
    connect(mNavigationList, &SuperListBox::UserChanged, this, &StationsEditorPanel::NavigationList_UserChanged);
    connect(mStationMenu, &QVStationMenu::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    connect(mPageMenu, &QVPageMenu::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    connect(mNavigationList, &QVResourceListBox::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    // The buttons of the station shown are listed again as its list is built.
    mButtonRetry = new ListRetry(
        [this] {
            if (mButtonFolder->Failed())
                BuildNavigationList(CurrentStation(), true);
        },
        this);
    mButtonFolder = new StationButtonFolder(
        *mNavigationList,
        {.files = [this] { return showFiles(); },
         .gone = [this] { return GoneFolders::Of(showFiles()); },
         .category = [this] { return StationsCategory(); },
         .station = [this] { return CurrentStationID(); },
         .unsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); },
         .listed = [this](int64_t number) { mHighestButtonID = std::max(mHighestButtonID, number); },
         .rowGone = [this](const QVResourceListRowDataPtr &record) { NavigationRowGone(record); },
         .ended =
             [this] {
                 if (mLayoutPanel)
                     mLayoutPanel->nextButtonID(mHighestButtonID + 1);
                 if (!mCheckingRows)
                     CheckForDirtyRows();
             },
         .failuresChanged = [this] { UpdateFailureCaption(); },
         .failed = [this](bool again) { mButtonRetry->Failed(again); }},
        this);
    mButtonRetry->deviceStatus = [this] { return deviceStatus(); };
    // A device back, perhaps restarted on another card: the station shown is read as it holds it now,
    // but what holds edits the device has not taken; the record shown with edits has them laid over
    // what it holds, as at a rise of the counter. The menus name every station and page as the card
    // does, and the settings shown with edits have them laid over what it holds. The menus list
    // themselves again. A page out of sight does this once it is shown again.
    mButtonRetry->returned = [this] {
        for (int row = 0; row < mNavigationList->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
                record && record->res && !record->unstored && !IsGone(record->res->Path()))
                record->dirty = true;
        for (int row = 0; row < mStationMenu->ListCount(); ++row)
            StationNavigation::MarkSettingsToRead(mStationMenu->rowData(row), GoneFolders::Of(showFiles()));
        for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
            StationNavigation::MarkSettingsToRead(mPageMenu->rowData(row), GoneFolders::Of(showFiles()));
        qCInfo(lcUi) << "the device answers again: the stations and the station shown are read again";
        if (IsVariableButtonStation())
            BuildNavigationList(CurrentStation(), true);
        else if (!mCheckingRows)
            CheckForDirtyRows();
    };

    connect(mStationAddButton, &SuperSpriteButton::Action, this, [this] { DoNewStation(); });
    connect(mStationDeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedStation(); });
    connect(mPageAddButton, &SuperSpriteButton::Action, this, [this] { mWrites->DoNewPage(WritesShown()); });
    connect(mPageDeleteButton, &SuperSpriteButton::Action, this, [this] {
        const QString deleted = PagePath();
        const StationWrites::PageDeleted what = mWrites->DeleteSelectedPage(WritesShown());
        if (what == StationWrites::PageDeleted::None)
            return;
        // What the page held still to apply goes with it: the user chose to delete it.
        std::erase_if(mLeftEdits, [&](const QVResourceListRowDataPtr &record) {
            return !record->res || GoneFolders::Holds(deleted, record->res->Path());
        });
        if (what == StationWrites::PageDeleted::Page)
            ChangeNavigationToPage(CurrentPageID());
        UpdatePageDeleteEnable();
    });
    connect(mResourceAddButton, &SuperSpriteButton::Action, this, [this] { DoResourceAdd(); });
    connect(mResourceDeleteButton, &SuperSpriteButton::Action, this, [this] { DoResourceDelete(); });
    // Until a station is shown there is none to delete and no page row.
    DisplayPagesUI(false);
    mStationDeleteButton->setEnabled(false);

    RecordListController::OfferFileNew(this, QStringLiteral("Station"), [this] { DoNewStation(); });
}

void StationsEditorPanel::UpdateFailureCaption()
{
    QString caption;
    const int notRead =
        mStationMenu->Failures().notRead + mPageMenu->Failures().notRead + mNavigationList->Failures().notRead;
    if (mStationMenu->Failures().listingFailed)
        caption = QStringLiteral("Stations could not be listed");
    else if (mPageMenu->Failures().listingFailed)
        caption = QStringLiteral("Pages could not be listed");
    else if (mButtonFolder->Failed())
        caption = QStringLiteral("Buttons could not be listed");
    else if (notRead > 0)
        caption = QStringLiteral("%1 could not be read").arg(notRead);
    mResourceListCaption->Text(caption);
    mResourceListCaption->setVisible(IsVariableButtonStation() || !caption.isEmpty());
}

// ---------------------------------------------------------------- the panel protocol

void StationsEditorPanel::Event_PanelDidBecomeActive()
{
    // Where the station menu lies in the window, for those who drive the program from outside.
    if (lcUi().isInfoEnabled() && isVisible()) {
        const QPoint at = mStationMenu->mapTo(window(), mStationMenu->rect().center());
        qCInfo(lcUi).noquote() << QStringLiteral("station menu at %1,%2").arg(at.x()).arg(at.y());
        const std::pair<const char *, QWidget *> buttons[] = {
            {"add", mStationAddButton}, {"delete", mStationDeleteButton}, {"revert", mRevertButton},
            {"apply", mApplyButton}};
        for (const auto &[name, button] : buttons) {
            const QPoint centre = button->mapTo(window(), button->rect().center());
            qCInfo(lcUi).noquote()
                << QStringLiteral("station %1 button at %2,%3").arg(QLatin1String(name)).arg(centre.x()).arg(centre.y());
        }
    }
    // The page hears the window's record of what has gone, and lists its menus for the record's looks:
    // the same listing shows what the card holds.
    if (GoneFolders *record = GoneFolders::Of(showFiles()); record && record != mRecord) {
        mRecord = record;
        connect(record, &GoneFolders::FolderFoundGone, this, &StationsEditorPanel::FolderFoundGone);
        connect(record, &GoneFolders::FolderFoundBack, this, &StationsEditorPanel::FolderFoundBack);
        record->ListWith(this, [this](const QString &folder) {
            if (platform::SameText(folder, mStationMenu->path))
                mStationMenu->RefreshListing(-1);
            else if (!mPageMenu->isHidden() && platform::SameText(folder, mPageMenu->path))
                mPageMenu->RefreshListing(-1);
            else
                return false;
            return true;
        });
    }
    mStationMenu->xDeleteAllRows();
    mStationMenu->RefreshListing(-1);
    PageClearFields();
    mLastTriggerSeed = -1;
    if (DeviceStatus *device = deviceStatus()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, windowObject());
    }
}

void StationsEditorPanel::Event_PanelDidResume()
{
    // Shown again: what was found there is looked for again, the menus show what the card holds
    // (also from a device that keeps no change counters), and the station or page shown is looked
    // for in those same listings, or found back there.
    GoneFolders *record = GoneFolders::Of(showFiles());
    if (record)
        record->NewLook();
    mStationMenu->RefreshListing(-1);
    if (!mPageMenu->isHidden() && !IsGone(mPageMenu->path))
        mPageMenu->RefreshListing(-1);
    if (!record || mShownFolder.isEmpty() || (mNewResource >= 0 && CurrentStationID() == mNewResource))
        return;
    if (IsGone(mShownFolder))
        record->LookAgain(mShownFolder);
    else
        record->Look(mShownFolder, this, [](const GoneFolders::Result &) {});
}

bool StationsEditorPanel::Event_PanelWillBeSuspended()
{
    // Hidden with everything it holds, unsaved edits included, and still hearing the device's status.
    return true;
}

void StationsEditorPanel::Event_PanelWillBecomeInactive()
{
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
}

bool StationsEditorPanel::CanRevert(const QVResourceListRowDataPtr &record) const
{
    if (!record || !record->res)
        return false;
    // A saved copy to go back to, or a place without a file, which goes back to empty.
    return record->resCopy || ((!record->unstored || record->withoutFile) && record->storing == 0 &&
                               mNavigationList->RowOfRecord(record) >= 0);
}

void StationsEditorPanel::Event_TouchedChanged(bool value)
{
    // Revert follows the record it would go back on, whatever station or page holds it.
    mRecords->ShowTouched(value, NewStationShown(), mLayoutPanel != nullptr || CanRevert(CurrentRowData()));
    // Nothing is stored into a station or page that has gone.
    if (IsGone(mViewPath))
        mApplyButton->setEnabled(false);
    QVEditorPanel::Event_TouchedChanged(value);
}

// ---------------------------------------------------------------- Apply and Revert

void StationsEditorPanel::ApplyButton_Action()
{
    // The user's own Apply: a choice that waited for the layout's save waits no more.
    mMenuAfterLayoutSave = nullptr;
    DoApply(CurrentRowData(), false);
}

void StationsEditorPanel::StorePendingEdits()
{
    // What the device refused and the user was told of, or a layout the user chose not to store over
    // the card's, goes again only when changed or applied.
    if (touched() && !ObjectStore::RefusedAsIs(CurrentRowData()) &&
        !StationsLayoutDeclined(mLayoutPanel, touched()))
        ApplyButton_Action();
}

bool StationsEditorPanel::HasPendingEdits() const
{
    return PendingEdits(true);
}

QStringList StationsEditorPanel::DeclinedRecords() const
{
    QStringList names;
    const auto add = [&](const QVResourceListRowDataPtr &record) {
        if (StationsHoldsDeclined(record, GoneFolders::Of(showFiles())))
            if (const QString name = StationNavigation::TitleInItsFolder(*record->res, *mStationMenu);
                !names.contains(name))
                names << name;
    };
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        add(mNavigationList->rowData(row));
    std::for_each(mLeftEdits.begin(), mLeftEdits.end(), add);
    if (StationsLayoutDeclined(mLayoutPanel, touched()))
        names << mLayoutPanel->LayoutTitle(mLayoutPanel->page());
    return names;
}

bool StationsEditorPanel::HasPendingEditsBesidesDeclined() const
{
    return PendingEdits(false);
}

QStringList StationsEditorPanel::UnstoredNames() const
{
    QStringList names;
    const GoneFolders *gone = GoneFolders::Of(showFiles());
    const auto add = [&](const QVResourceListRowDataPtr &record, bool edited) {
        if (!record || !record->res || StationsHoldsDeclined(record, gone) ||
            !(edited || (record->unstored && record->storing == 0)))
            return;
        if (const QString name = StationNavigation::TitleInItsFolder(*record->res, *mStationMenu);
            !names.contains(name))
            names << name;
    };
    add(CurrentRowData(), touched() && !StationsLayoutDeclined(mLayoutPanel, touched()));
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        add(mNavigationList->rowData(row), false);
    for (const QVResourceListRowDataPtr &record : mGoneEdits)
        add(record, false);
    for (const QVResourceListRowDataPtr &record : mLeftEdits)
        add(record, false);
    for (int row = 0; row < mStationMenu->ListCount(); ++row)
        add(mStationMenu->rowData(row), false);
    for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
        add(mPageMenu->rowData(row), false);
    return names;
}

bool StationsEditorPanel::PendingEdits(bool declinedToo) const
{
    const GoneFolders *gone = GoneFolders::Of(showFiles());
    const auto counts = [&](const QVResourceListRowDataPtr &record) {
        return declinedToo || !StationsHoldsDeclined(record, gone);
    };
    // A new station is never on the card until saved, shown or not.
    const bool layoutKept = !declinedToo && StationsLayoutDeclined(mLayoutPanel, touched());
    if ((touched() && counts(CurrentRowData()) && !layoutKept) || mNewResource >= 0)
        return true;
    // A record whose store was refused or failed, also one whose row the list has left for another
    // page or station, and one left with its edits in a station or page that has gone.
    const auto unstored = [&](const QVResourceListRowDataPtr &record) {
        return record && record->res && record->unstored && record->storing == 0 && counts(record);
    };
    bool listed = false;
    for (int row = 0; row < mNavigationList->ListCount() && !listed; ++row)
        listed = unstored(mNavigationList->rowData(row));
    if (listed || std::any_of(mGoneEdits.begin(), mGoneEdits.end(), unstored) ||
        std::any_of(mLeftEdits.begin(), mLeftEdits.end(), unstored))
        return true;
    for (int row = 0; row < mStationMenu->ListCount(); ++row)
        if (unstored(mStationMenu->rowData(row)))
            return true;
    for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
        if (unstored(mPageMenu->rowData(row)))
            return true;
    return false;
}

QStringList StationsEditorPanel::StoresUnderWay() const
{
    QStringList stores;
    if (mWrites->Queue().Busy())
        stores << QStringLiteral("the stations' files");
    if (mLayoutPanel && mLayoutPanel->SaveAwaited())
        stores << mLayoutPanel->LayoutTitle(mLayoutPanel->page());
    return stores;
}

void StationsEditorPanel::RevertButton_Action()
{
    // The shown panel first undoes what it sent to the device while editing.
    if (mStationPanel) {
        mStationPanel->DoRevert();
    } else if (mTriggerPanel) {
        mTriggerPanel->DoRevert();
    } else if (mLayoutPanel) {
        // The layout editor reloads its page and reports itself untouched; that is all.
        mMenuAfterLayoutSave = nullptr;
        mLayoutPanel->DoRevert();
        return;
    }

    if (NewStationShown()) {
        // The new station's own row goes; it was never stored.
        const int64_t abandoned = mNewResource;
        mNewResource = -1;
        // Not the row of a station another client stored under its number meanwhile.
        int row = mStationMenu->RowWithID(abandoned, QString(), 0);
        for (int at = 0; at < mStationMenu->ListCount(); ++at) {
            const QVResourceListRowDataPtr record = mStationMenu->rowData(at);
            if (record && record->newRecord && record->resID == abandoned)
                row = at;
        }
        mStationMenu->DeleteRow(row);
        qCInfo(lcUi) << "new station" << abandoned << "dropped unsaved";
        if (mStationMenu->ListCount() <= int(mStationMenu->rowOffset())) {
            ShowNoStation();
            qCInfo(lcUi) << "no station to show";
        } else {
            const int64_t back = mStationMenu->RowWithID(mRevertStationID, QString(), 0) >= 0 ? mRevertStationID : 0;
            mStationMenu->itemIndex(back);
            ShowStation(back);
        }
    } else {
        const QVResourceListRowDataPtr record = CurrentRowData();
        // A row never read has no saved copy: there is nothing to go back to.
        if (record && RecordRowStates::Revert(*record)) {
            PageCopyToFields(QVariant::fromValue(record->res), false);
            if (mStationPanel)
                mStationMenu->RefreshRowWithResource(record->res, false);
            else if (mPagePanel)
                mPageMenu->RefreshRowWithResource(record->res, false);
            else
                mNavigationList->RefreshRowWithResource(record->res, false);
            // The saved copy is what the card held when it was last read: the card is read again,
            // and what it holds now replaces it.
            touched(false);
            ReadShownRecordAgain(record);
        } else if (CanRevert(record)) {
            // A place without a file goes back to empty, its refused edits with it, and the card is
            // read for a file another client may have given it since.
            EmptyPlace(record);
            record->unstored = false;
            touched(false);
            record->dirty = true;
            ReadShownRecordAgain(record);
        }
    }
    touched(false);
    platform::WindowControls::ClearFocus(this);
}
