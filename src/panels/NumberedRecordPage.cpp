#include "panels/NumberedRecordPage.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <optional>
#include <utility>

#include "base/Text.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/DebugExtensions.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/SystemStatus.h"
#include "model/Resource.h"
#include "panels/FolderListing.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "panels/ResourceViewDelegate.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "platform/ProgressWheel.h"

namespace {

using platform::Anchors;

void PlaceNumberedPageControl(QWidget *control, int left, int top, int width, int height, int locks)
{
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

void ClearNumberedPageFocus(QWidget *page)
{
    if (QWidget *focus = page->window() ? page->window()->focusWidget() : nullptr)
        focus->clearFocus();
}

} // namespace

NumberedRecordPage::Kind::Kind(const QString &record, const QString &plural, const QString &iconName,
                               const QString &lastHeading, const QString &widths)
    : pageName(plural + QStringLiteral("EditorPanel")), title(plural), icon(iconName),
      className(record + QStringLiteral("Resource")), recordName(record), pluralName(plural),
      folder(plural.toLower() + u'/'), extension(record.toLower()), detailHeading(lastHeading), columnWidths(widths),
      splitterKey(QStringLiteral("SplitterPosition") + record)
{
}

NumberedRecordPage::NumberedRecordPage(Kind kind, QWidget *parent) : QVEditorPanel(parent), mKind(std::move(kind))
{
    setObjectName(mKind.pageName);
    resize(620, 389);
    CreateControls();
    ConnectControls();
    hide();
}

NumberedRecordPage::~NumberedRecordPage()
{
    if (mRegistered && deviceStatus())
        deviceStatus()->SystemStatusObserverRemove(this);
}

void NumberedRecordPage::CreateControls()
{
    constexpr int LTR = Anchors::Left | Anchors::Top | Anchors::Right;

    const RecordListController::Header header = RecordListController::MakeHeader(this, mKind.icon, mKind.title);
    IconCanvas = header.icon;
    TitleLabel = header.title;
    LoadIndicator = header.loadIndicator;

    ObjectList = new QVResourceListBox(this);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    // The list ends where its buttons begin, whatever its top.
    PlaceNumberedPageControl(ObjectList, 12, mKind.listTop, 596, 157 - mKind.listTop, LTR);
    Columns = std::make_unique<NumberedListColumns>(
        ObjectList,
        NumberedListColumns::Layout{.live = mKind.liveColumn,
                                    .liveRuns = mKind.liveRuns,
                                    .numberHeading = mKind.numberHeading,
                                    .detailHeading = mKind.detailHeading,
                                    .widths = mKind.columnWidths},
        NumberedListColumns::Hooks{
            .name = [this](const std::shared_ptr<Resource> &res) { return RecordName(res); },
            .detail = [this](const std::shared_ptr<Resource> &res) { return DetailText(res); },
            .number = [this](int64_t number) { return NumberText(number); },
            .paintDetail = [this](platform::Graphics &g, int row, int x, int y) { return PaintDetail(g, row, x, y); }});
    ObjectList->className = mKind.className;
    ObjectList->resourceName = mKind.recordName;
    ObjectList->path = mKind.folder;
    ObjectList->hoverColumn = -1;
    ObjectList->hoverRow = -1;
    ObjectList->selectIDAfterRefresh = -1;
    ObjectList->columnToSort = 0;
    ObjectList->hide();

    const RecordListController::ListButtons buttons = RecordListController::MakeListButtons(this, 156, Anchors::Top);
    NewButton = buttons.newButton;
    DeleteButton = buttons.deleteButton;
    SettingsButton = buttons.settingsButton;
    ListCaption = buttons.caption;
    Splitter = RecordListController::MakeSplitter(this, 178);

    ScrollView = new ScrollContainer(this);
    ScrollView->setObjectName(QStringLiteral("ScrollView"));
    ScrollView->setFocusPolicy(Qt::TabFocus);
    PlaceNumberedPageControl(ScrollView, 12, 189, 596, 156,
                             Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    RevertButton->setObjectName(QStringLiteral("RevertButton"));
    PlaceNumberedPageControl(RevertButton, 436, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    PlaceNumberedPageControl(ApplyButton, 528, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    if (mKind.applyDefaultAtStart)
        ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    setTabOrder(ApplyButton, ObjectList);
    setTabOrder(ObjectList, RevertButton);
    setTabOrder(RevertButton, ScrollView);
}

void NumberedRecordPage::ConnectControls()
{
    Records = new RecordListController(this, ObjectList,
                                       {.touched = [this] { return touched(); },
                                        .apply = [this](int row) { StoreUnasked(row); },
                                        .device = [this] { return deviceCommands(); }});
    Records->SetButtons(ApplyButton, RevertButton, mKind.applyAlwaysDefault);
    Records->KeepSplitterPlace(Splitter, mKind.splitterKey);
    ObjectList->ValidateFilePath = [extension = mKind.extension](const QString &path) {
        return platform::SameText(StringExtensions::PathExtension(path), extension);
    };
    ObjectList->MakeNewResource = [this](int64_t number, int64_t) { return ListedRecord(number); };
    // The pending new record is never read from the device, nor the record whose edits are shown: a
    // read goes into the object itself and would wipe them.
    ObjectList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return res && (Pending.Is(res) || (touched() && res == ShownRecord()));
    };
    // The edits of a record read before are laid over what its file holds when it is read again.
    ObjectList->IsResourceNew = [this](const std::shared_ptr<Resource> &res) { return Pending.HasNumberOf(res); };
    ObjectList->RowEditsKept = [this](const QVResourceListRowDataPtr &record) { RecordEditsKept(record); };
    ObjectList->RowGone = [this](const QVResourceListRowDataPtr &record) { RecordGone(record); };
    ObjectList->ForgetNeverStored = [this](const std::shared_ptr<Resource> &res) { return ForgetNeverStored(res); };
    ObjectList->RowRead = [this](const QVResourceListRowDataPtr &record) { RecordRead(record); };
    ObjectList->RowTitle = [this](const QVResourceListRowDataPtr &record) { return Storer->Title(record->resID); };
    ObjectList->RowReadFailed = [this](const QVResourceListRowDataPtr &record, const RequestOutcome &outcome) {
        RecordNotRead(record, outcome);
    };
    ObjectList->SelectionWillChange = [this](int oldRow, int) { return Records->SelectionWillChange(oldRow); };
    ObjectList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int, int) {
        menu.Append(QStringLiteral("Duplicate %1\u2026").arg(mKind.recordName), 0, ObjectList->selectedRow() >= 0);
        return true;
    };
    ObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        if (item.tag.isValid() && item.tag.toInt() == 0)
            DuplicateShowDialog();
        return false;
    };
    connect(ObjectList, &SuperListBox::UserChanged, this, &NumberedRecordPage::ObjectList_UserChanged);
    connect(ObjectList, &QVResourceListBox::RowsPasted, this, &NumberedRecordPage::UpdateListCaption);
    connect(ObjectList, &QVResourceListBox::PasteNotStored, this, &NumberedRecordPage::PasteNotStored);
    connect(ObjectList, &QVResourceListBox::FailuresChanged, this, &NumberedRecordPage::UpdateListCaption);
    connect(ObjectList, &QVResourceListBox::DirectoryUpdated, this, &NumberedRecordPage::ObjectList_DirectoryUpdated);
    connect(ObjectList, &QVResourceListBox::Loading, this, &NumberedRecordPage::ObjectList_Loading);
    connect(ObjectList, &SuperListBox::HoverAction, this, [this](int row) { RunRow(row); });
    connect(ObjectList, &QVResourceListBox::DeleteSelectedItems, this, [this] { DeleteSelectedRecord(); });

    connect(ApplyButton, &SuperPushButton::Action, this, &NumberedRecordPage::ApplyButton_Action);
    connect(RevertButton, &SuperPushButton::Action, this, &NumberedRecordPage::RevertButton_Action);
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { DoNewRecord(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedRecord(); });
    SettingsButton->BuildMenu = [this]() -> std::optional<platform::MenuItem> { return SettingsButton_BuildMenu(); };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this, &NumberedRecordPage::SettingsButton_MenuAction);
    connect(Splitter, &SmartSplitter::Open, this, [this] { Splitter_Open(); });

    RecordListController::OfferFileNew(this, mKind.recordName, [this] { DoNewRecord(); });

    Storer = std::make_unique<NumberedRecordStorer>(
        this, ObjectList, Pending,
        NumberedRecordStorer::Naming{.record = mKind.recordName,
                                     .reloadCommand = mKind.reloadCommand,
                                     .reloadAfterDelete = mKind.reloadAfterDelete,
                                     // Named as the list shows the number; the questions keep its digits.
                                     .title =
                                         [this](int64_t number) {
                                             return mKind.recordName + u' ' + NumberText(number);
                                         },
                                     .question =
                                         [this](int64_t number) {
                                             return mKind.recordName + u' ' + QString::number(number);
                                         },
                                     .copiedByDevice = false},
        NumberedRecordStorer::Hooks{
            .shown = [this] { return ShownRecord(); },
            .readFields = [this](const std::shared_ptr<Resource> &res) { PageCopyFromFields(QVariant::fromValue(res)); },
            .show = [this](const std::shared_ptr<Resource> &res,
                           bool refresh) { PageCopyToFields(QVariant::fromValue(res), refresh); },
            .shownPathChanged =
                [this] {
                    if (const std::shared_ptr<Resource> shown = ShownRecord())
                        mViewPath = shown->Path();
                },
            .fileGone =
                [this](const QString &path) {
                    if (NumberedRecordStorer::SamePath(path, mViewPath))
                        PageClearFields();
                },
            .touchedShown = [this](bool value) { Event_TouchedChanged(value); },
            .listAgain = {},
            .changed = {},
            .storeBegun = {},
            .changeBegun = {},
            .afterStores = {},
            .copied = {},
            .storeFailed = {}});
}

void NumberedRecordPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

platform::MenuItem NumberedRecordPage::SettingsButton_BuildMenu()
{
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    platform::MenuItem duplicate(QStringLiteral("0"), QStringLiteral("Duplicate %1\u2026").arg(mKind.recordName));
    duplicate.enabled = ObjectList->selectedRow() >= 0;
    menu.children.append(duplicate);
    menu.children.append(platform::MenuItem(QString(), QStringLiteral("-")));
    menu.children.append(platform::MenuItem(QStringLiteral("1"), QStringLiteral("Refresh")));
    return menu;
}

void NumberedRecordPage::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (item.name == QLatin1String("0")) {
        if (ObjectList->selectedRow() >= 0)
            DuplicateShowDialog();
    } else if (item.name == QLatin1String("1")) {
        ObjectList->RefreshListing(-1);
    }
}

// ---------------------------------------------------------------- activation and layout

void NumberedRecordPage::Event_PanelDidBecomeActive()
{
    ObjectList->DeleteAllRows();
    Columns->Reset();
    // The rows are listed afresh: a new record of an earlier activation (a failed store puts its
    // number back) is no longer among them.
    Pending.Drop();
    MakePanes();
    ObjectList->RefreshListing(-1);
    PageClearFields();
    Records->RestoreSplitterPlace();
    AdjustLayout();
    RegisterForStatus();
}

void NumberedRecordPage::Event_PanelDidResume()
{
    RegisterForStatus();
}

void NumberedRecordPage::RegisterForStatus()
{
    if (!mKind.liveColumn)
        return;
    if (DeviceStatus *device = deviceStatus()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, windowObject());
    }
}

bool NumberedRecordPage::Event_PanelWillBeSuspended()
{
    Event_PanelWillBecomeInactive();
    return true;
}

void NumberedRecordPage::StorePendingEdits()
{
    if (touched())
        StoreUnasked(ObjectList->selectedRow());
}

bool NumberedRecordPage::HasPendingEdits() const
{
    return touched() || (ObjectList && ObjectList->HoldsUnstoredRecord());
}

QStringList NumberedRecordPage::DeclinedRecords() const
{
    return Storer->DeclinedTitles(ObjectList);
}

bool NumberedRecordPage::HasPendingEditsBesidesDeclined() const
{
    return ObjectList ? ObjectList->HoldsEditsBesidesDeclined(touched()) : touched();
}

QStringList NumberedRecordPage::UnstoredNames() const
{
    return Storer->UnstoredTitles(ObjectList, touched());
}

void NumberedRecordPage::StoreUnasked(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (record && record->res && ShownRecord() == record->res)
        PageCopyFromFields(QVariant::fromValue(record->res));
    else if (record && record->res && ShownRecord() && touched())
        // The pane's edits are of another object than the row's: they cannot go into its store.
        qCWarning(lcUi) << "the edits shown of" << mViewPath << "are not of the row stored," << record->res->Path();
    if (ObjectStore::RefusedAsIs(record))
        return;
    Storer->Apply(row);
}

void NumberedRecordPage::Event_PanelWillBecomeInactive()
{
    StorePendingEdits();
    if (DeviceStatus *device = deviceStatus())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
}

void NumberedRecordPage::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    Event_Resized();
}

void NumberedRecordPage::Event_Resized()
{
    if (!Records)
        return;
    Records->FollowResize(ScrollView->y() + ScrollView->height());
    // The panes are placed for the scrolling area's new size: what it holds follows that size first,
    // or the area's own resize, arriving later while the page was hidden, would move them again.
    Anchors::FollowPendingResize(ScrollView);
    AdjustLayout();
}

void NumberedRecordPage::Event_TouchedChanged(bool value)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    Records->ShowTouched(value, Pending.Number() >= 0, record && record->resCopy);
    QVEditorPanel::Event_TouchedChanged(value);
}

void NumberedRecordPage::Splitter_Open()
{
    Records->AttachSplitter(5, {NewButton, DeleteButton, SettingsButton, ListCaption});
    Splitter->attach(ObjectList);
}

// ---------------------------------------------------------------- the pane(s)

void NumberedRecordPage::EmbedPane(QWidget *widget, ResourceViewDelegate *pane, int top, int locks)
{
    Anchors::Lock(widget, locks);
    ScrollView->EmbedPanel(widget, 0, top, true);
    mPanes.append(pane);
}

void NumberedRecordPage::ClearPanes()
{
    for (ResourceViewDelegate *pane : std::as_const(mPanes))
        pane->ClearFields();
}

void NumberedRecordPage::CopyFromPanes(const QVariant &data)
{
    for (ResourceViewDelegate *pane : std::as_const(mPanes))
        pane->CopyFromFields(data);
}

void NumberedRecordPage::CopyToPanes(const QVariant &data, bool refresh)
{
    for (ResourceViewDelegate *pane : std::as_const(mPanes))
        pane->CopyToFields(data, refresh);
}

void NumberedRecordPage::FocusPanes()
{
    if (!mPanes.isEmpty())
        mPanes.first()->FocusPanel();
}

void NumberedRecordPage::PageClearFields()
{
    mViewPath.clear();
    ClearPanes();
    DeleteButton->setEnabled(false);
    ApplyButton->setEnabled(false);
    RevertButton->setEnabled(false);
    touched(false);
    LayoutPanels();
}

void NumberedRecordPage::PageCopyFromFields(const QVariant &data)
{
    CopyFromPanes(data);
}

void NumberedRecordPage::PageCopyToFields(const QVariant &data, bool refresh)
{
    if (const auto res = data.value<std::shared_ptr<Resource>>())
        mViewPath = res->Path();
    CopyToPanes(data, refresh);
    LayoutPanels();
}

void NumberedRecordPage::DataChangedHandler(const std::shared_ptr<Resource> &changed)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (record) {
        if (record->res == changed) {
            touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
            PageCopyToFields(QVariant::fromValue(changed), true);
            ObjectList->RefreshRowWithResource(changed, false);
        } else {
            DebugExtensions::Assert(QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                                        .arg(record->resID)
                                        .arg(record->res ? record->res->resID : -1)
                                        .arg(changed ? changed->resID : -1));
        }
    }
    LayoutPanels();
}

bool NumberedRecordPage::TestScriptHandler(const QString &script)
{
    return Records->TestScript(script);
}

void NumberedRecordPage::SystemStatusChanged(SystemStatus, bool isActive)
{
    Columns->ShowLive(isActive);
}

void NumberedRecordPage::UpdateListCaption()
{
    if (!ObjectList)
        return;
    const int count = ObjectList->ListCount();
    ListCaption->Text(
        RecordListController::CaptionText(CaptionText(count), mKind.pluralName, count, ObjectList->Failures()));
}

QString NumberedRecordPage::CaptionText(int count) const
{
    return RecordListController::CaptionText(count, mKind.recordName, mKind.pluralName);
}

// ---------------------------------------------------------------- the list

void NumberedRecordPage::ObjectList_UserChanged()
{
    const int row = ObjectList->selectedRow();
    if (row == -1) {
        ObjectList->selectIDAfterRefresh = -1;
        PageClearFields();
        return;
    }
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    ObjectList->selectIDAfterRefresh = record->resID;
    if (!record->loading)
        PageCopyToFields(QVariant::fromValue(record->res), false);
    else
        PageClearFields();
    DeleteButton->setEnabled(true);
    // A record the device has not taken (new, or a store that failed or was refused) keeps its edits:
    // it is shown touched, as the cue page shows one, and never read over. One whose store is under
    // way is not read over either, but what it holds is on its way to the device, not an edit.
    const bool pending = Pending.Is(record->res);
    if (record->unstored || pending) {
        touched(false);
        touched(pending || RecordRowStates::EditToApply(*record));
        return;
    }
    touched(false);
    // Read once more, before the rows still to be read, so that the pane shows what the card holds
    // now; a record that exists only here never is.
    if (showFiles())
        ObjectList->ReadFirst(record, nullptr);
}

void NumberedRecordPage::ObjectList_DirectoryUpdated()
{
    // A listing that left nothing selected finds the record shown again, whatever its number; one
    // the folder no longer has is shown no more.
    const std::shared_ptr<Resource> shown = ShownRecord();
    if (shown && !mViewPath.isEmpty()) {
        const int row = Records->ListedRowOf(shown);
        if (row < 0)
            PageClearFields();
        else if (ObjectList->selectedRow() < 0)
            ObjectList->setSelectedRow(row);
    }
    LoadNextRecord();
    UpdateListCaption();
    ListingDone();
}

void NumberedRecordPage::ObjectList_Loading(bool loading)
{
    if (LoadIndicator)
        LoadIndicator->setVisible(loading);
}

// ---------------------------------------------------------------- reading

void NumberedRecordPage::LoadNextRecord()
{
    ObjectList->RequestNextDirtyRow(nullptr);
}

// The list has filed the record in its row, which it draws again next.
void NumberedRecordPage::RecordRead(const QVResourceListRowDataPtr &record)
{
    if (ObjectList->IsSelectedRecord(record)) {
        // The row keeps its object: shown already, it is shown again with what the read brought.
        PageCopyToFields(QVariant::fromValue(record->res), ShownRecord() == record->res);
        touched(false);
    }
}

// Another client's change came under the edits of the record shown: the pane shows both, and
// Revert goes to the file as it is now.
void NumberedRecordPage::RecordEditsKept(const QVResourceListRowDataPtr &record)
{
    if (!ObjectList->IsSelectedRecord(record) || ShownRecord() != record->res)
        return;
    PageCopyToFields(QVariant::fromValue(record->res), true);
    touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
    Event_TouchedChanged(touched());
}

// The copy shown was taken while its store was under way, so untouched: refused, it is an edit to
// apply, as choosing its row again would show it.
void NumberedRecordPage::PasteNotStored(const QVResourceListRowDataPtr &record)
{
    if (ObjectList->IsSelectedRecord(record) && ShownRecord() == record->res && !touched())
        touched(true);
}

// The row has left the list with its file; what the pane showed of it goes too.
void NumberedRecordPage::RecordGone(const QVResourceListRowDataPtr &record)
{
    if (record->res &&
        (ShownRecord() == record->res || NumberedRecordStorer::SamePath(record->res->Path(), mViewPath)) &&
        ObjectList->selectedRow() < 0) {
        ObjectList->selectIDAfterRefresh = -1;
        PageClearFields();
    }
    UpdateListCaption();
}

void NumberedRecordPage::RecordNotRead(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome)
{
    // A read never sent has been told already; its row stays to be read again.
    if (!record->dirty)
        ObjectList->MarkUnreadable(record, this, outcome);
}

// ---------------------------------------------------------------- storing

void NumberedRecordPage::ApplyButton_Action()
{
    Storer->Apply(ObjectList->selectedRow());
}

void NumberedRecordPage::RevertButton_Action()
{
    const int row = ObjectList->selectedRow();
    if (row == -1)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (Pending.Number() < 0) {
        // A row never read has nothing to go back to: it keeps what it has.
        if (RecordRowStates::Revert(*record))
            PageCopyToFields(QVariant::fromValue(record->res), false);
        touched(false);
        // The saved copy is what the card held when it was last read: the card is read again, and
        // what it holds now replaces it.
        if (showFiles())
            ObjectList->ReadFirst(record, nullptr);
    } else {
        // The new record's own row goes, whichever row shares its number.
        const int newRow = ObjectList->RowWithResource(Pending.Object());
        Pending.Drop();
        ObjectList->RemoveRow(newRow >= 0 ? newRow : row);
        PageClearFields();
        UpdateListCaption();
    }
    touched(false);
    ClearNumberedPageFocus(this);
    ObjectList->RefreshRow(row, false);
}

// ---------------------------------------------------------------- New, Delete, Duplicate

void NumberedRecordPage::DoNewRecord()
{
    if (touched())
        StoreUnasked(ObjectList->selectedRow());
    const int64_t number = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    const std::shared_ptr<Resource> res = NewRecord(number);
    res->valid = true;
    res->resID = number;
    ObjectList->AddResourceWithID(number, res, {}, 0, QDateTime());
    if (const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->RowWithResource(res)))
        record->newRecord = true;
    UpdateListCaption();
    ObjectList->SelectRowWithID(number);
    Pending.Hold(number, res);
    // From false, so that the buttons take their Save and Cancel captions even if it was set.
    touched(false);
    touched(true);
    ObjectList->selectIDAfterRefresh = number;
    PageCopyToFields(QVariant::fromValue(res), false);
    DeleteButton->setEnabled(true);
    FocusPanes();
}

bool NumberedRecordPage::ForgetNeverStored(const std::shared_ptr<Resource> &res)
{
    const int current = ObjectList->RowWithResource(res);
    if (!Pending.Is(res) && !ObjectList->NeverStored(current))
        return false;
    // There is no file to delete. The list may have changed since the row was chosen.
    if (Pending.Is(res))
        Pending.Drop();
    if (current >= 0)
        ObjectList->RemoveRow(current);
    PageClearFields();
    UpdateListCaption();
    return true;
}

void NumberedRecordPage::DeleteSelectedRecord()
{
    const int row = ObjectList->selectedRow();
    if (row < 0)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record->res)
        return;
    if (!RecordListController::ConfirmDelete(
            this,
            QStringLiteral("Do you want to delete the %1 \"%2\"?").arg(mKind.recordName, RecordName(record->res))))
        return;
    // Replies that came while the question was up may have read the row afresh, or found its file
    // gone: a record no longer listed has nothing left to delete.
    const std::shared_ptr<Resource> res = record->res;
    if (ObjectList->RowOfRecord(record) < 0 || !res)
        return;
    if (ForgetNeverStored(res))
        return;
    Storer->Delete(res);
}

void NumberedRecordPage::DuplicateShowDialog()
{
    // The copy is stored from the record: a row not read yet holds a blank one.
    Records->ShowDuplicateDialog(mKind.recordName, 1, true,
                                 [this](int64_t source, int64_t target) { Storer->Duplicate(source, target); });
}
