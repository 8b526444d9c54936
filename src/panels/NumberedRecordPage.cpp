#include "panels/NumberedRecordPage.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QResizeEvent>
#include <algorithm>
#include <optional>
#include <utility>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/GraphicsExtensions.h"
#include "controls/ListControlFillerBar.h"
#include "controls/Polygons.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/DebugExtensions.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/SystemStatus.h"
#include "model/Resource.h"
#include "panels/DeviceCommand.h"
#include "panels/FolderListing.h"
#include "panels/NumberNameFields.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "device/RequestReply.h"
#include "panels/ResourceViewDelegate.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "platform/ProgressWheel.h"
#include "support/DeferredNotice.h"

namespace {

using platform::Anchors;

// A device acknowledges with the path as it knows it, the show's folder in front.
bool SameNumberedRecordPath(const QString &acknowledged, const QString &path)
{
    if (path.isEmpty())
        return false;
    return acknowledged.compare(path, Qt::CaseInsensitive) == 0 ||
           acknowledged.endsWith(u'/' + path, Qt::CaseInsensitive);
}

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

void NumberedRecordPage::SetRowStateColour(platform::Graphics &g, const QVResourceListRowDataPtr &record)
{
    if (record && record->loading)
        g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
    else if (record && record->res && !record->res->valid)
        g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
}

QString NumberedRecordPage::RecordTitle(int64_t number) const
{
    return QStringLiteral("%1 %2").arg(mKind.recordName).arg(number);
}

void NumberedRecordPage::FollowWithReload(ObjectStore *store) const
{
    // The device reloads once per stored file, even when the page has closed meanwhile.
    if (!mKind.reloadCommand.isEmpty())
        store->ReloadWith(deviceCommands(), mKind.reloadCommand);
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
    ObjectList->SetColumnCount(mKind.liveColumn ? 4 : 3);
    ObjectList->SetColumnWidths(mKind.columnWidths);
    ObjectList->SetHasHeading(true);
    if (mKind.liveColumn)
        ObjectList->SetHeading(0, QStringLiteral(" "));
    ObjectList->SetHeading(ListColumn(1), mKind.numberHeading);
    ObjectList->SetHeading(ListColumn(2), QStringLiteral("Name"));
    ObjectList->SetHeading(ListColumn(3), mKind.detailHeading);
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
        return res && (IsNewRecord(res) || (touched() && res == ShownRecord()));
    };
    // The edits of a record read before are laid over what its file holds when it is read again.
    ObjectList->IsResourceNew = [this](const std::shared_ptr<Resource> &res) {
        return res && mNewResource >= 0 && res->resID == mNewResource;
    };
    ObjectList->RowEditsKept = [this](const QVResourceListRowDataPtr &record) { RecordEditsKept(record); };
    ObjectList->RowGone = [this](const QVResourceListRowDataPtr &record) { RecordGone(record); };
    ObjectList->ForgetNeverStored = [this](const std::shared_ptr<Resource> &res) { return ForgetNeverStored(res); };
    ObjectList->RowRead = [this](const QVResourceListRowDataPtr &record) { RecordRead(record); };
    ObjectList->RowReadFailed = [this](const QVResourceListRowDataPtr &record, const RequestOutcome &outcome) {
        RecordNotRead(record, outcome);
    };
    ObjectList->GetCellText = [this](const std::shared_ptr<Resource> &res, int64_t column) {
        return ObjectList_GetCellText(res, column);
    };
    ObjectList->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return ObjectList_CellBackgroundPaint(g, row, column);
    };
    ObjectList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return ObjectList_CellTextPaint(g, row, column, x, y);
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
    ObjectList->columnToSort = ListColumn(1);
    ObjectList->hoverColumn = mKind.liveColumn && mKind.liveRuns ? 0 : -1;
    // The rows are listed afresh: a new record of an earlier activation (a failed store puts its
    // number back) is no longer among them.
    mNewResource = -1;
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

void NumberedRecordPage::StoreUnasked(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (record && record->res && ShownRecord() == record->res)
        PageCopyFromFields(QVariant::fromValue(record->res));
    if (ObjectStore::RefusedAsIs(record))
        return;
    DoApply(row);
}

bool NumberedRecordPage::IsNewRecord(const std::shared_ptr<Resource> &res) const
{
    return res && mNewResource >= 0 && res->resID == mNewResource && res == mNewObject.lock();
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
    Records->ShowTouched(value, mNewResource >= 0, record && record->resCopy);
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

bool NumberedRecordPage::LiveColumnVisible() const
{
    return mKind.liveColumn && !ObjectList->ColumnWidths().startsWith(u'0');
}

void NumberedRecordPage::SystemStatusChanged(SystemStatus, bool isActive)
{
    ShowLiveColumn(isActive);
}

void NumberedRecordPage::ShowLiveColumn(bool visible)
{
    if (!mKind.liveColumn || visible == LiveColumnVisible())
        return;
    QStringList widths = ObjectList->ColumnWidths().split(u',');
    if (visible) {
        widths[0] = mLiveColumnWidth;
    } else {
        mLiveColumnWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    ObjectList->SetColumnWidths(widths.join(u','));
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
    touched(false);
    // Read once more, before the rows still to be read, so that the pane shows what the card holds
    // now; a record that exists only here never is.
    if (showFiles())
        ObjectList->ReadFirst(record, nullptr);
    DeleteButton->setEnabled(true);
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

QString NumberedRecordPage::ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t listColumn) const
{
    if (!res)
        return {};
    const int64_t column = mKind.liveColumn ? listColumn : listColumn + 1;
    // Leading zeros make the text order of the column the order of the numbers.
    if (column == 1)
        return QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) + u'/' + QString::number(res->newResID);
    if (!res->valid)
        return {};
    if (column == 2)
        return RecordName(res);
    if (column == 3)
        return DetailText(res);
    return {};
}

bool NumberedRecordPage::ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (!mKind.liveColumn || column != 0 || row >= ObjectList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool NumberedRecordPage::ObjectList_CellTextPaint(platform::Graphics &g, int row, int listColumn, int x, int y)
{
    const int column = mKind.liveColumn ? listColumn : listColumn + 1;
    switch (column) {
    case 0:
        if (row != ObjectList->hoverRow) {
            g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
            GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
        } else {
            QColor colour(0xDD, 0xDD, 0xDD);
            if (ObjectList->hoverInButton)
                colour = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation(), colour.value() / 2);
            g.SetDrawingColor(colour);
            g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(11, 8)));
        }
        return true;
    case 1: {
        const QString text = ObjectList->Cell(row, ListColumn(1));
        const qsizetype slash = text.indexOf(u'/');
        const int64_t number = platform::LeadingInteger(text.left(slash));
        const int64_t pending = slash >= 0 ? platform::LeadingInteger(text.mid(slash + 1)) : -1;
        SetRowStateColour(g, ObjectList->rowData(row));
        g.DrawText(pending == -1 ? NumberText(number) : u'(' + NumberText(pending) + u')', x, y);
        return true;
    }
    case 3:
        return PaintDetail(g, row, x, y);
    default:
        return false;
    }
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

// The row has left the list with its file; what the pane showed of it goes too.
void NumberedRecordPage::RecordGone(const QVResourceListRowDataPtr &record)
{
    if (record->res && (ShownRecord() == record->res || SameNumberedRecordPath(record->res->Path(), mViewPath)) &&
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

void NumberedRecordPage::RecordFileDeleted(const QString &path)
{
    if (SameNumberedRecordPath(path, mViewPath))
        PageClearFields();
    if (mKind.reloadAfterDelete && !mKind.reloadCommand.isEmpty()) {
        QObject *window = windowObject();
        SendReload(deviceCommands(), mKind.reloadCommand, window ? window : this);
    }
    ObjectList->RefreshListing(-1);
}

// ---------------------------------------------------------------- storing

void NumberedRecordPage::ApplyButton_Action()
{
    DoApply(ObjectList->selectedRow());
}

void NumberedRecordPage::DoApply(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record || !record->res)
        return;
    const std::shared_ptr<Resource> res = record->res;
    // What the pane still holds unparsed goes into the record it shows, and only into that one.
    if (ShownRecord() == res)
        PageCopyFromFields(QVariant::fromValue(res));
    // A Number typed that the record cannot take: nothing is stored or renumbered, and what was typed
    // stays for the user to mend.
    if (const QString why = NumberNameFields::NumberRefusal(*res); !why.isEmpty()) {
        DeferredNotice::Tell(this, RecordTitle(res->resID) + QStringLiteral(" was not stored."), why);
        if (ShownRecord() == res)
            FocusPanes();
        return;
    }
    const bool pending = IsNewRecord(res);
    const int64_t oldID = res->resID;
    const QString oldPath = res->Path();
    // A number that another row holds is asked about, for a new record too: it would replace that file.
    const bool go = res->newResID < 0 ||
                    ObjectList->VerifyResourceMove(res, RecordTitle(res->resID), RecordTitle(res->newResID), {});
    int64_t target = -1;
    if (go && res->newResID >= 0 && res->newResID != res->resID) {
        target = res->newResID;
    } else if (res->newResID >= 0) {
        // Declined: the number goes back, and the other edits are stored under it.
        res->newResID = -1;
        if (ObjectList->IsSelectedRecord(record))
            PageCopyToFields(QVariant::fromValue(res), true);
        // Only the number had changed: the device already holds the rest, and nothing is stored.
        if (!pending && !record->unstored && record->resCopy && res->IsEqualTo(record->resCopy.get())) {
            ObjectList->RefreshRowWithResource(res, false);
            touched(false);
            ClearNumberedPageFocus(this);
            return;
        }
    }
    if (pending)
        mNewResource = -1;
    StoreRecord(record, res, pending ? QString() : oldPath, oldID, target);
}

void NumberedRecordPage::StoreRecord(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                     const QString &oldPath, int64_t oldID, int64_t target)
{
    const bool wasPending = oldPath.isEmpty();
    // The row whose number changed with the record, when no other row took the record over.
    QVResourceListRowDataPtr renumberedRow;
    const QVResourceListRowDataPtr stored =
        target >= 0 ? ObjectList->RenumberRecord(record, target, &renumberedRow) : record;
    const bool onDisplay = ShownRecord() == res;
    // The pane shows the record under its new number from now on.
    if (onDisplay)
        mViewPath = res->Path();
    ObjectList->selectIDAfterRefresh = res->resID;
    ObjectList->RemoveNilRows();
    ObjectList->RefreshRowWithResource(res, false);
    if (onDisplay)
        ObjectList->SelectRowWithID(res->resID);
    // What the device is sent counts as the saved copy, until the device refuses it.
    const std::shared_ptr<Resource> previousCopy = stored->resCopy;
    stored->resCopy = res->Clone();
    touched(false);
    ClearNumberedPageFocus(this);

    QPointer<NumberedRecordPage> page(this);
    auto *store = new ObjectStore(showFiles(), RecordTitle(res->resID), this);
    store->row(stored);
    FollowWithReload(store);
    store->ReadBackWith(deviceStatus());
    const bool renumbered = target >= 0 && !wasPending;
    store->stored = [page, store, renumbered, oldPath] {
        // The old file is gone with the store: the device takes that up as it does any deletion.
        if (renumbered && !store->OldFileKept())
            page->RecordFileDeleted(oldPath);
        else
            page->ObjectList->RefreshListing(-1);
    };
    store->failed = [page, res, oldID, target, stored, renumberedRow, wasPending, previousCopy](
                        const RequestOutcome &outcome) {
        // Not stored: the number typed is pending again, and the edits count as unsaved.
        if (target >= 0) {
            res->resID = oldID;
            res->newResID = target;
            if (renumberedRow)
                renumberedRow->resID = oldID;
        }
        // Pending again, unless the page has listed its rows afresh since and no longer shows it.
        if (wasPending && page->ObjectList->RowOfRecord(stored) >= 0) {
            page->mNewResource = oldID;
            page->mNewObject = res;
        }
        stored->resCopy = previousCopy;
        // The device holds a file the list did not show: listed, it gets its row, and "+" passes its
        // number by. The row shown stays chosen.
        if (ObjectStore::FoundFileThere(outcome)) {
            page->ObjectList->selectIDAfterRefresh = -1;
            page->ObjectList->RefreshListing(-1);
        }
        page->ObjectList->RefreshRowWithResource(res, false);
        if (page->ObjectList->IsSelectedRecord(stored)) {
            page->PageCopyToFields(QVariant::fromValue(res), true);
            page->touched(false);
            page->touched(true);
        }
    };
    // A stored record moves by the device's own renumbered store: the file under the new number is kept
    // unless the user agreed to replace it (a file the list does not show yet too), and the old file goes
    // only once the new one is there, so a refused or failed store loses nothing.
    if (renumbered) {
        res->resID = oldID;
        res->newResID = target;
    }
    store->readBack = [page, stored, res, wasPending, renumbered, oldPath](const ObjectStore::ReadBack &held) {
        if (renumbered && held.landed)
            page->FinishRenumbering(stored, res, oldPath);
        else
            page->TakeReadBack(stored, res, wasPending, held);
    };
    // A new record never replaces a file the list does not show: only one the user agreed to.
    if (wasPending && !res->newResIDReplaces) {
        store->StoreNewResource(res);
        return;
    }
    res->storeKeepsExisting = false;
    store->StoreResource(res);
}

void NumberedRecordPage::TakeReadBack(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                      bool wasPending, const ObjectStore::ReadBack &held)
{
    const bool shown = ObjectList->IsSelectedRecord(record) && ShownRecord() == res;
    if (held.landed) {
        // The store went through after all: a new record is one no longer, and has the number it went
        // under.
        if (wasPending && record->res == res && IsNewRecord(res)) {
            mNewResource = -1;
            if (res->newResID >= 0) {
                res->resID = std::exchange(res->newResID, -1);
                record->resID = res->resID;
                if (record->resCopy)
                    record->resCopy->resID = res->resID;
            }
        }
        if (shown) {
            PageCopyToFields(QVariant::fromValue(res), false);
            touched(!(record->resCopy && res->IsEqualTo(record->resCopy.get())));
            Event_TouchedChanged(touched());
        }
    } else if (shown) {
        // Still pending; Revert goes back to what the device holds now.
        Event_TouchedChanged(touched());
    }
    ObjectList->RefreshRowWithResource(res, false);
    // The list shows what the device holds: a renumbered record's new file among the rest.
    ObjectList->RefreshListing(-1);
}

void NumberedRecordPage::FinishRenumbering(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                           const QString &oldPath)
{
    // Edited or renumbered again since, the record waits for its next Apply.
    if (record->res != res || res->newResID < 0 || record->storing > 0) {
        ObjectList->RefreshListing(-1);
        return;
    }
    const bool shown = ObjectList->IsSelectedRecord(record) && ShownRecord() == res;
    // The device holds the record under its new number: it takes that number, and its old file goes
    // as it would have gone with the store.
    const QVResourceListRowDataPtr holder = ObjectList->RenumberRecord(record, res->newResID, nullptr);
    ObjectList->RemoveNilRows();
    holder->unstored = false;
    holder->sentUnanswered.clear();
    holder->resCopy = res->Clone();
    ObjectList->selectIDAfterRefresh = res->resID;
    if (shown) {
        mViewPath = res->Path();
        ObjectList->SelectRowWithID(res->resID);
        PageCopyToFields(QVariant::fromValue(res), false);
        touched(false);
        Event_TouchedChanged(false);
    }
    ObjectList->RefreshRowWithResource(res, false);
    auto *reply = RequestReply::For(this, QStringLiteral("the deletion of ") + oldPath, DeviceCodes::Ack::Deleted);
    reply->acknowledged = [this, oldPath](const QString &) {
        if (!mKind.reloadAfterDelete && !mKind.reloadCommand.isEmpty()) {
            QObject *window = windowObject();
            SendReload(deviceCommands(), mKind.reloadCommand, window ? window : this);
        }
        RecordFileDeleted(oldPath);
    };
    reply->failed = [this, oldPath, title = RecordTitle(res->resID)](const RequestOutcome &outcome, const QString &) {
        DeferredNotice::TellFailure(this,
                                    QStringLiteral("%1 was stored under its new number, but its old file \"%2\" could "
                                                   "not be deleted: it is listed under both numbers.")
                                        .arg(title, oldPath),
                                    outcome);
        ObjectList->RefreshListing(-1);
    };
    if (ShowFileRequests *files = showFiles())
        files->RequestDeletePath(oldPath, reply, QVariant());
    else
        reply->NotSent(oldPath);
}

void NumberedRecordPage::RevertButton_Action()
{
    const int row = ObjectList->selectedRow();
    if (row == -1)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (mNewResource < 0) {
        // A row never read has nothing to go back to: it keeps what it has.
        if (record->resCopy) {
            record->res = record->resCopy->Clone();
            record->res->newResID = -1;
            // What the row holds is what the device holds again, unless a store is still under way.
            if (record->storing == 0)
                record->unstored = false;
            PageCopyToFields(QVariant::fromValue(record->res), false);
        }
        touched(false);
        // The saved copy is what the card held when it was last read: the card is read again, and
        // what it holds now replaces it.
        if (showFiles())
            ObjectList->ReadFirst(record, nullptr);
    } else {
        // The new record's own row goes, whichever row shares its number.
        const int newRow = ObjectList->RowWithResource(mNewObject.lock());
        mNewResource = -1;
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
    mNewResource = number;
    mNewObject = res;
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
    if (!IsNewRecord(res))
        return false;
    // There is no file to delete. The list may have changed since the row was chosen.
    const int current = ObjectList->RowWithResource(res);
    mNewResource = -1;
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
    auto *reply = RequestReply::For(this, QStringLiteral("the deletion of ") + res->Path(), DeviceCodes::Ack::Deleted);
    reply->acknowledged = [this, path = res->Path()](const QString &) { RecordFileDeleted(path); };
    reply->failed = [this](const RequestOutcome &outcome, const QString &path) {
        DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(path), outcome);
    };
    if (ShowFileRequests *files = showFiles())
        files->RequestDeletePath(res->Path(), reply, QVariant());
    else
        reply->NotSent(res->Path());
}

void NumberedRecordPage::DuplicateShowDialog()
{
    // The copy is stored from the record: a row not read yet holds a blank one.
    Records->ShowDuplicateDialog(mKind.recordName, 1, true,
                                 [this](int64_t source, int64_t target) { DuplicateHandler(source, target); });
}

void NumberedRecordPage::DuplicateHandler(int64_t sourceID, int64_t targetID)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->RowWithID(sourceID, {}, 0));
    // The row may have been listed afresh while the dialog was open.
    if (!RecordListController::Duplicable(record))
        return;
    // Only a number the list shows is asked about, and only then may the copy replace its file.
    const bool listed = ObjectList->RowWithID(targetID, {}, 0) >= 0;
    if (!ObjectList->VerifyResourceCopy(targetID, RecordTitle(sourceID), RecordTitle(targetID), {}))
        return;
    std::shared_ptr<Resource> copy = record->res->Clone();
    copy->resID = targetID;
    copy->newResID = -1;
    QPointer<NumberedRecordPage> page(this);
    auto *store = new ObjectStore(showFiles(), RecordTitle(targetID), this);
    FollowWithReload(store);
    store->ReadBackWith(deviceStatus());
    // Named only with the listing that can hold the copy: one ending before it is stored would
    // take the choice with it.
    store->stored = [page, targetID] { page->ObjectList->RefreshListing(targetID); };
    store->readBack = [page, targetID](const ObjectStore::ReadBack &) { page->ObjectList->RefreshListing(targetID); };
    if (listed)
        store->StoreResource(copy);
    else
        store->StoreNewResource(copy);
}
