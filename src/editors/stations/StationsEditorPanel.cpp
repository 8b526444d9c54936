#include "editors/stations/StationsEditorPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "device/FileQueueItem.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/OutputPropertiesPanel.h"
#include "editors/stations/PagePropertiesPanel.h"
#include "editors/stations/PortPropertiesPanel.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationPropertiesPanel.h"
#include "editors/stations/TriggerPropertiesPanel.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "panels/FolderListing.h"
#include "panels/ListRetry.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordListController.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"

// The page as a whole: its controls, its place in the panel protocol, Apply and Revert, File > New.

namespace {

using platform::Anchors;

void PlaceStationsControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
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
    mFileQueue = new StationFileQueue([this]() -> ShowFileRequests * { return showFiles(); }, this);
    mRowReads.owner = this;
    mRowReads.arrived = [this](const std::shared_ptr<Resource> &res) { RowArrived(res); };
    mRowReads.editsKept = [this](const QVResourceListRowDataPtr &record) { RowEditsKept(record); };
    mRowReads.failed = [this](const RequestOutcome &outcome, const QString &path) { RowNotRead(outcome, path); };
    CreateControls();
    BindControls();
    hide();
}

StationsEditorPanel::~StationsEditorPanel()
{
    if (DeviceStatus *device = deviceStatus(); mRegistered && device)
        device->SystemStatusObserverRemove(this);
    // Its progress window goes with the page.
    delete mFileQueue;
}

void StationsEditorPanel::AddQueue(std::shared_ptr<FileQueueItem> item)
{
    mFileQueue->Append(std::move(item));
}

void StationsEditorPanel::OpenFileProgressModal(const QString &caption)
{
    mFileQueue->OpenProgress(caption, this);
}

void StationsEditorPanel::ProcessFileQueue()
{
    mFileQueue->Start();
}

void StationsEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int LB = Anchors::Left | Anchors::Bottom;
    constexpr int RB = Anchors::Right | Anchors::Bottom;

    const RecordListController::Header header = RecordListController::MakeHeader(
        this, QStringLiteral("Nav_Trigger_Stations"), QStringLiteral("Stations"));
    IconCanvas = header.icon;
    IconCanvas->setFocusPolicy(Qt::NoFocus);
    TitleLabel = header.title;
    TitleLabel->resize(564, 20);
    LoadIndicator = header.loadIndicator;

    StationMenu = new QVStationMenu(this);
    StationMenu->path = QStringLiteral("stations/");
    StationMenu->selectIDAfterRefresh = -1;
    StationMenu->specialSeparatorID = -1;
    PlaceStationsControl(StationMenu, "StationMenu", 12, 40, 166, 20, LT);
    StationAddButton = StationsSpriteButton(this, "StationAddButton", "Row_Add_Sprite", QRect(184, 42, 16, 16), LT);
    StationDeleteButton =
        StationsSpriteButton(this, "StationDeleteButton", "Row_Delete_Sprite", QRect(204, 42, 16, 16), LT);

    PageLabel = new QLabel(QStringLiteral("Page:"), this);
    QFont pageFont = PageLabel->font();
    pageFont.setPixelSize(14);
    PageLabel->setFont(pageFont);
    PlaceStationsControl(PageLabel, "PageLabel", 12, 71, 40, 20, LT);
    PageMenu = new QVPageMenu(this);
    PageMenu->selectIDAfterRefresh = -1;
    PageMenu->specialSeparatorID = -1;
    PlaceStationsControl(PageMenu, "PageMenu", 56, 72, 122, 20, LT);
    PageAddButton = StationsSpriteButton(this, "PageAddButton", "Row_Add_Sprite", QRect(184, 74, 16, 16), LT);
    PageDeleteButton = StationsSpriteButton(this, "PageDeleteButton", "Row_Delete_Sprite", QRect(204, 74, 16, 16), LT);

    NavigationList = new QVResourceListBox(this);
    NavigationList->SetColumnCount(1);
    NavigationList->SetHasHeading(false);
    NavigationList->SetDefaultRowHeight(20);
    NavigationList->SelectionType = platform::ListBox::SelectionTypes::Single;
    NavigationList->SetScrollBarVertical(true);
    NavigationList->EnableDrag = false;
    NavigationList->EnableDragReorder = false;
    NavigationList->path = QStringLiteral("stations/");
    NavigationList->hoverColumn = -1;
    NavigationList->columnToSort = 0;
    NavigationList->selectIDAfterRefresh = -1;
    PlaceStationsControl(NavigationList, "NavigationList", 12, 104, 208, 261, LT | Anchors::Bottom);
    NavigationList->hide();

    ResourceAddButton = StationsSpriteButton(this, "ResourceAddButton", "List_Add_Sprite", QRect(12, 365, 26, 21), LB);
    ResourceDeleteButton =
        StationsSpriteButton(this, "ResourceDeleteButton", "List_Remove_Sprite", QRect(37, 365, 26, 21), LB);
    ResourceListCaption = new ListControlFillerBar(this);
    PlaceStationsControl(ResourceListCaption, "ResourceListCaption", 62, 365, 158, 21, LB);

    ScrollView = new ScrollContainer(this);
    ScrollView->contentHeight(0);
    ScrollView->scrollBarVisible(false);
    PlaceStationsControl(ScrollView, "ScrollView", 232, 40, 376, 346, LT | Anchors::Right | Anchors::Bottom);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceStationsControl(RevertButton, "RevertButton", 436, 398, 80, 20, RB);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceStationsControl(ApplyButton, "ApplyButton", 528, 398, 80, 20, RB);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    // Rows are left without storing here: the station menu and the list each decide.
    mRecords = new RecordListController(this, NavigationList,
                                        {.touched = [this] { return touched(); },
                                         .apply = nullptr,
                                         .device = [this] { return deviceCommands(); }});
    mRecords->SetButtons(ApplyButton, RevertButton);
}

void StationsEditorPanel::BindControls()
{
    connect(ApplyButton, &SuperPushButton::Action, this, &StationsEditorPanel::ApplyButton_Action);
    connect(RevertButton, &SuperPushButton::Action, this, &StationsEditorPanel::RevertButton_Action);

    StationMenu->GetRowText = [this](const std::shared_ptr<Resource> &res) { return StationMenu_GetRowText(res); };
    StationMenu->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    connect(StationMenu, &QVStationMenu::DirectoryUpdated, this, &StationsEditorPanel::StationMenu_DirectoryUpdated);
    connect(StationMenu, &SuperPopupMenu::UserChanged, this, &StationsEditorPanel::StationMenu_UserChanged);
    PageMenu->GetRowText = [this](const std::shared_ptr<Resource> &res) { return PageMenu_GetRowText(res); };
    PageMenu->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    connect(PageMenu, &QVPageMenu::DirectoryUpdated, this, &StationsEditorPanel::PageMenu_DirectoryUpdated);
    connect(PageMenu, &SuperPopupMenu::UserChanged, this, &StationsEditorPanel::PageMenu_UserChanged);

    NavigationList->GetCellText = [this](const std::shared_ptr<Resource> &res, int64_t column) {
        return NavigationList_GetCellText(res, column);
    };
    NavigationList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return IsUnsaved(res); };
    // Every object of the list is on the card: the edits of one are laid over what its file holds
    // when it is read again.
    NavigationList->IsResourceNew = [](const std::shared_ptr<Resource> &) { return false; };
    NavigationList->RowGone = [this](const QVResourceListRowDataPtr &record) { NavigationRowGone(record); };
    // No row leaves the moment its file is found gone: the station's counts or its listing decide.
    NavigationList->RowStaysWithoutFile = [this](const QVResourceListRowDataPtr &record) {
        return KeepRowWithoutFile(record);
    };
    NavigationList->CellIconPaint = [this](platform::Graphics &g, int row, int column, int &x, int y) {
        NavigationList_CellIconPaint(g, row, column, x, y);
    };
    NavigationList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return NavigationList_CellTextPaint(g, row, column, x, y);
    };
    NavigationList->EnableMenuItems = [this] { return NavigationList_EnableMenuItems(); };
    NavigationList->PasteResource = [this](const std::shared_ptr<Resource> &res) {
        return NavigationList_PasteResource(res);
    };
    NavigationList->HandleEditCut = [this] { return NavigationList_HandleEditCut(); };
    connect(NavigationList, &SuperListBox::UserChanged, this, &StationsEditorPanel::NavigationList_UserChanged);
    connect(StationMenu, &QVStationMenu::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    connect(PageMenu, &QVPageMenu::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    connect(NavigationList, &QVResourceListBox::FailuresChanged, this, &StationsEditorPanel::UpdateFailureCaption);
    // The buttons of the station shown are listed again as its list is built.
    mButtonRetry = new ListRetry(
        [this] {
            if (!mButtonFailedFolder.isEmpty() && mButtonFailedFolder == mButtonListingFolder)
                BuildNavigationList(CurrentStation(), true);
        },
        this);
    mButtonRetry->deviceStatus = [this] { return deviceStatus(); };

    connect(StationAddButton, &SuperSpriteButton::Action, this, [this] { DoNewStation(); });
    connect(StationDeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedStation(); });
    connect(PageAddButton, &SuperSpriteButton::Action, this, [this] { DoNewPage(); });
    connect(PageDeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedPage(); });
    connect(ResourceAddButton, &SuperSpriteButton::Action, this, [this] { DoResourceAdd(); });
    connect(ResourceDeleteButton, &SuperSpriteButton::Action, this, [this] { DoResourceDelete(); });
    // Until a station is shown there is none to delete and no page row.
    DisplayPagesUI(false);
    StationDeleteButton->setEnabled(false);

    platform::MenuDispatcher::Register(this, QStringLiteral("FileNew"), [this] { return FileNew_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

void StationsEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
}

void StationsEditorPanel::Event_EnableMenuItems()
{
    platform::MenuModel::Shared().SetEnabled(QStringLiteral("FileNew"), true);
    platform::MenuModel::Shared().SetText(QStringLiteral("FileNew"), QStringLiteral("New Station\u2026"));
}

QString StationsEditorPanel::FailureCaption() const
{
    if (StationMenu->Failures().listingFailed)
        return QStringLiteral("Stations could not be listed");
    if (PageMenu->Failures().listingFailed)
        return QStringLiteral("Pages could not be listed");
    if (!mButtonFailedFolder.isEmpty() && mButtonFailedFolder == mButtonListingFolder)
        return QStringLiteral("Buttons could not be listed");
    const int notRead =
        StationMenu->Failures().notRead + PageMenu->Failures().notRead + NavigationList->Failures().notRead;
    if (notRead > 0)
        return QStringLiteral("%1 could not be read").arg(notRead);
    return {};
}

void StationsEditorPanel::UpdateFailureCaption()
{
    const QString caption = FailureCaption();
    ResourceListCaption->Text(caption);
    ResourceListCaption->setVisible(IsVariableButtonStation() || !caption.isEmpty());
}

bool StationsEditorPanel::FileNew_Action()
{
    DoNewStation();
    return true;
}

// ---------------------------------------------------------------- the panel protocol

void StationsEditorPanel::Event_PanelDidBecomeActive()
{
    // Where the station menu lies in the window, for those who drive the program from outside.
    if (lcUi().isInfoEnabled() && isVisible()) {
        const QPoint at = StationMenu->mapTo(window(), StationMenu->rect().center());
        qCInfo(lcUi).noquote() << QStringLiteral("station menu at %1,%2").arg(at.x()).arg(at.y());
        const std::pair<const char *, QWidget *> buttons[] = {
            {"add", StationAddButton}, {"revert", RevertButton}, {"apply", ApplyButton}};
        for (const auto &[name, button] : buttons) {
            const QPoint centre = button->mapTo(window(), button->rect().center());
            qCInfo(lcUi).noquote()
                << QStringLiteral("station %1 button at %2,%3").arg(QLatin1String(name)).arg(centre.x()).arg(centre.y());
        }
    }
    StationMenu->xDeleteAllRows();
    StationMenu->RefreshListing(-1);
    PageClearFields();
    mLastTriggerSeed = -1;
    if (DeviceStatus *device = deviceStatus()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, windowObject());
    }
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

void StationsEditorPanel::Event_TouchedChanged(bool value)
{
    const QVResourceListRowDataPtr station = StationMenu->SelectedRowData();
    const bool savedCopy = station && station->resCopy;
    mRecords->ShowTouched(value, mNewResource >= 0, savedCopy);
    QVEditorPanel::Event_TouchedChanged(value);
}

// ---------------------------------------------------------------- Apply and Revert

void StationsEditorPanel::ApplyButton_Action()
{
    DoApply(CurrentRowData(), false);
}

void StationsEditorPanel::StorePendingEdits()
{
    // What the device refused and the user was told of goes again only when changed or applied.
    if (touched() && !ObjectStore::RefusedAsIs(CurrentRowData()))
        ApplyButton_Action();
}

QStringList StationsEditorPanel::StoresUnderWay() const
{
    QStringList stores;
    if (mFileQueue->Busy())
        stores << QStringLiteral("the stations' files");
    if (layoutPanel && layoutPanel->SaveAwaited())
        stores << QStringLiteral("the layout of page %1.%2").arg(layoutPanel->station()).arg(layoutPanel->page());
    return stores;
}

void StationsEditorPanel::RevertButton_Action()
{
    // The shown panel first undoes what it sent to the device while editing.
    if (stationPanel) {
        stationPanel->DoRevert();
    } else if (triggerPanel) {
        triggerPanel->DoRevert();
    } else if (layoutPanel) {
        // The layout editor reloads its page and reports itself untouched; that is all.
        layoutPanel->DoRevert();
        return;
    }

    if (mNewResource >= 0) {
        // The new station's own row goes, whichever station the menu shows now; it was never stored.
        const int64_t abandoned = mNewResource;
        mNewResource = -1;
        // Not the row of a station another client stored under its number meanwhile.
        int row = StationMenu->RowWithID(abandoned, QString(), 0);
        for (int at = 0; at < StationMenu->ListCount(); ++at) {
            const QVResourceListRowDataPtr record = StationMenu->rowData(at);
            if (record && record->newRecord && record->resID == abandoned)
                row = at;
        }
        StationMenu->DeleteRow(row);
        qCInfo(lcUi) << "new station" << abandoned << "dropped unsaved";
        if (StationMenu->ListCount() <= int(StationMenu->rowOffset())) {
            ShowNoStation();
            qCInfo(lcUi) << "no station to show";
        } else {
            const int64_t back = StationMenu->RowWithID(mRevertStationID, QString(), 0) >= 0 ? mRevertStationID : 0;
            StationMenu->itemIndex(back);
            ShowStation(back);
        }
    } else {
        QVResourceListRowDataPtr record;
        if (stationPanel)
            record = StationMenu->SelectedRowData();
        else if (pagePanel)
            record = PageMenu->SelectedRowData();
        else if (triggerPanel || outputPanel || portPanel)
            record = NavigationList->rowData(NavigationList->selectedRow());
        // A row never read has no saved copy: there is nothing to go back to.
        if (record && record->res && record->resCopy) {
            const int64_t kind = record->res->resType;
            record->res = record->resCopy->Clone();
            record->res->resType = kind;
            PageCopyToFields(QVariant::fromValue(record->res), false);
            if (stationPanel)
                StationMenu->RefreshRowWithResource(record->res, false);
            else if (pagePanel)
                PageMenu->RefreshRowWithResource(record->res, false);
            else
                NavigationList->RefreshRowWithResource(record->res, false);
            // The saved copy is what the card held when it was last read: the card is read again,
            // and what it holds now replaces it.
            touched(false);
            ReadShownRecordAgain(record);
        } else if (record && record->res && !record->unstored && NavigationList->RowOfRecord(record) >= 0) {
            // A place without a file goes back to empty, and the card is read for a file another
            // client may have given it since.
            EmptyPlace(record);
            touched(false);
            record->dirty = true;
            ReadShownRecordAgain(record);
        }
    }
    touched(false);
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
}
