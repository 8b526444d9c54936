#include "editors/macros/MacrosEditorPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <optional>

#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/BrevantUIHelpers.h"
#include "core/GraphicsExtensions.h"
#include "core/Logging.h"
#include "core/Polygons.h"
#include "core/PreferencesModule.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "model/MacroResource.h"
#include "panels/DeferredNotice.h"
#include "panels/DuplicateWindow.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuItem.h"
#include "platform/MenuModel.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/Text.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

const QString kMacroSplitterKey = QStringLiteral("SplitterPositionMacro");
// What the page's own requests carry, so that their answers are told apart from the chained loads.
const QString kMacroDeleteTag = QStringLiteral("delete");
const QString kMacroSelectTag = QStringLiteral("select");
const QString kMacroOldFileTag = QStringLiteral("old file");

std::shared_ptr<MacroResource> MacroOf(const std::shared_ptr<Resource> &res)
{
    return std::dynamic_pointer_cast<MacroResource>(res);
}

QString MacroName(int64_t number)
{
    return QStringLiteral("Macro %1").arg(number);
}

// A device acknowledges with the path as it knows it, the show's folder in front.
bool SameMacroPath(const QString &acknowledged, const QString &path)
{
    if (path.isEmpty())
        return false;
    return acknowledged == path || acknowledged.endsWith(u'/' + path);
}

void PlaceMacroControl(QWidget *control, int left, int top, int width, int height, int locks)
{
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

} // namespace

MacrosEditorPanel::MacrosEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("MacrosEditorPanel"));
    resize(620, 389);
    CreateControls();
    hide();
}

MacrosEditorPanel::~MacrosEditorPanel()
{
    if (mRegistered && brevant())
        brevant()->SystemStatusObserverRemove(this);
}

void MacrosEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int LTR = Anchors::Left | Anchors::Top | Anchors::Right;

    IconCanvas = new platform::Canvas(this);
    IconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Resource_Macro")));
    PlaceMacroControl(IconCanvas, 12, 10, 16, 16, LT);

    TitleLabel = new QLabel(QStringLiteral("Macros"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceMacroControl(TitleLabel, 36, 8, 544, 20, LTR);

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setObjectName(QStringLiteral("LoadIndicator"));
    PlaceMacroControl(LoadIndicator, 592, 14, 16, 16, Anchors::Top | Anchors::Right);
    LoadIndicator->hide();

    ObjectList = new QVResourceListBox(this);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    PlaceMacroControl(ObjectList, 12, 36, 596, 121, LTR);
    ObjectList->SetColumnCount(4);
    ObjectList->SetColumnWidths(QStringLiteral("30,72,25%"));
    ObjectList->SetHasHeading(true);
    ObjectList->SetHeading(0, QStringLiteral(" "));
    ObjectList->SetHeading(1, QStringLiteral("Number"));
    ObjectList->SetHeading(2, QStringLiteral("Name"));
    ObjectList->SetHeading(3, QStringLiteral("Script"));
    ObjectList->className = QStringLiteral("MacroResource");
    ObjectList->resourceName = QStringLiteral("Macro");
    ObjectList->path = QStringLiteral("macros/");
    ObjectList->hoverColumn = -1;
    ObjectList->hoverRow = -1;
    ObjectList->selectIDAfterRefresh = -1;
    ObjectList->columnToSort = 0;
    ObjectList->hide();

    NewButton = new SuperSpriteButton(this);
    NewButton->setObjectName(QStringLiteral("NewButton"));
    NewButton->sprite = platform::Pictures::Named(QStringLiteral("List_Add_Sprite"));
    PlaceMacroControl(NewButton, 12, 156, 26, 21, LT);
    DeleteButton = new SuperSpriteButton(this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->sprite = platform::Pictures::Named(QStringLiteral("List_Remove_Sprite"));
    PlaceMacroControl(DeleteButton, 37, 156, 26, 21, LT);
    SettingsButton = new SuperSpriteButton(this);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    SettingsButton->sprite = platform::Pictures::Named(QStringLiteral("List_Settings_Sprite"));
    PlaceMacroControl(SettingsButton, 62, 156, 26, 21, LT);
    ListCaption = new ListControlFillerBar(this);
    ListCaption->setObjectName(QStringLiteral("ListCaption"));
    PlaceMacroControl(ListCaption, 87, 156, 521, 21, LTR);

    Splitter = new SmartSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    PlaceMacroControl(Splitter, 12, 178, 596, 10, LTR);
    Splitter->MinLimit = 100;
    Splitter->MaxLimit = 300;
    Splitter->MinLimitOffset = 0;
    Splitter->MaxLimitOffset = 0;
    Splitter->StopAtMinOffset = true;
    Splitter->StopAtMaxOffset = true;
    Splitter->StayProportional = false;
    Splitter->DisableLiveDrag = false;
    Splitter->handleCount = 0;

    ScrollView = new ScrollContainer(this);
    ScrollView->setObjectName(QStringLiteral("ScrollView"));
    ScrollView->setFocusPolicy(Qt::TabFocus);
    PlaceMacroControl(ScrollView, 12, 189, 596, 156, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    RevertButton->setObjectName(QStringLiteral("RevertButton"));
    PlaceMacroControl(RevertButton, 436, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    PlaceMacroControl(ApplyButton, 528, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    setTabOrder(ApplyButton, ObjectList);
    setTabOrder(ObjectList, RevertButton);
    setTabOrder(RevertButton, ScrollView);

    // The list.
    ObjectList->ValidateFilePath = [](const QString &path) {
        return platform::SameText(StringExtensions::PathExtension(path), QStringLiteral("macro"));
    };
    ObjectList->MakeNewResource = [](int64_t number, int64_t) -> std::shared_ptr<Resource> {
        return std::make_shared<MacroResource>(number);
    };
    // The pending new macro is never read from the device, nor the macro whose edits are in the pane.
    ObjectList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return res && (res->resID == mNewResource ||
                       (touched() && propertiesPanel && res == propertiesPanel->mMacro));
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
    ObjectList->SelectionWillChange = [this](int oldRow, int newRow) {
        return ObjectList_SelectionWillChange(oldRow, newRow);
    };
    ObjectList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int, int) {
        menu.Append(QStringLiteral("Duplicate Macro\u2026"), 0, ObjectList->selectedRow() >= 0);
        return true;
    };
    ObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        if (item.tag.isValid() && item.tag.toInt() == 0)
            DuplicateShowDialog();
        return false;
    };
    connect(ObjectList, &SuperListBox::UserChanged, this, &MacrosEditorPanel::ObjectList_UserChanged);
    connect(ObjectList, &QVResourceListBox::DirectoryUpdated, this, &MacrosEditorPanel::ObjectList_DirectoryUpdated);
    connect(ObjectList, &QVResourceListBox::Loading, this, &MacrosEditorPanel::ObjectList_Loading);
    connect(ObjectList, &SuperListBox::HoverAction, this, [this](int row) { DoExecuteMacroInRow(row); });
    connect(ObjectList, &QVResourceListBox::DeleteSelectedItems, this, [this] { DeleteSelectedMacro(); });

    // Buttons, menus and the splitter.
    connect(ApplyButton, &SuperPushButton::Action, this, &MacrosEditorPanel::ApplyButton_Action);
    connect(RevertButton, &SuperPushButton::Action, this, &MacrosEditorPanel::RevertButton_Action);
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { DoNewMacro(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedMacro(); });
    SettingsButton->BuildMenu = [this]() -> std::optional<platform::MenuItem> { return SettingsButton_BuildMenu(); };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this, &MacrosEditorPanel::SettingsButton_MenuAction);
    connect(Splitter, &SmartSplitter::Open, this, &MacrosEditorPanel::Splitter_Open);
    connect(Splitter, &SmartSplitter::UserMoved, this, &MacrosEditorPanel::Splitter_UserMoved);

    // File > New while the page is in front.
    platform::MenuDispatcher::Register(this, QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

void MacrosEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void MacrosEditorPanel::Event_EnableMenuItems()
{
    platform::MenuModel::Shared().SetEnabled(QStringLiteral("FileNew"), true);
    platform::MenuModel::Shared().SetText(QStringLiteral("FileNew"), QStringLiteral("New Macro\u2026"));
}

bool MacrosEditorPanel::_FileNew_Action()
{
    DoNewMacro();
    return true;
}

// ---------------------------------------------------------------- activation and layout

void MacrosEditorPanel::Event_PanelDidBecomeActive()
{
    ObjectList->DeleteAllRows();
    ObjectList->columnToSort = 1;
    ObjectList->hoverColumn = 0;
    mNewResource = -1;
    if (!propertiesPanel) {
        propertiesPanel = new MacroPropertiesPanel;
        connect(propertiesPanel, &MacroPropertiesPanel::DataChanged, this, &MacrosEditorPanel::DataChangedHandler);
        propertiesPanel->TestScript = [this](const QString &script) { return TestScriptHandler(script); };
        Anchors::Lock(propertiesPanel, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
        propertiesPanel->resize(propertiesPanel->width(), ScrollView->height() - 16);
        ScrollView->EmbedPanel(propertiesPanel, 0, 0, true);
    }
    ObjectList->RefreshListing(-1);
    PageClearFields();
    if (PreferencesModule::Preferences) {
        const int64_t position = PreferencesModule::Preferences->IntegerValue(kMacroSplitterKey, -1);
        if (position > 0)
            Splitter->setPosition(position);
    }
    AdjustLayout();
    RegisterForStatus();
}

void MacrosEditorPanel::Event_PanelDidResume()
{
    // Files may have come and gone on the device meanwhile; the rows, selection and pane stay.
    ObjectList->RefreshListing(-1);
    RegisterForStatus();
}

void MacrosEditorPanel::RegisterForStatus()
{
    if (Brevant *device = brevant()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, dynamic_cast<QObject *>(editorWindow()));
    }
}

bool MacrosEditorPanel::Event_PanelWillBeSuspended()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    if (Brevant *device = brevant())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
    return true;
}

void MacrosEditorPanel::Event_PanelWillBecomeInactive()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    if (Brevant *device = brevant())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
}

void MacrosEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    Event_Resized();
}

void MacrosEditorPanel::Event_Resized()
{
    if (!Splitter)
        return;
    Splitter->setMaxLimit(ScrollView->y() + ScrollView->height() - 100);
    if (Splitter->IsOpened())
        Splitter->behave();
    AdjustLayout();
}

void MacrosEditorPanel::AdjustLayout()
{
    if (!propertiesPanel)
        return;
    const int height = std::max(200, ScrollView->height() - 16);
    propertiesPanel->resize(ScrollView->ScrollCanvas()->width(), height);
    ScrollView->contentHeight(height);
}

void MacrosEditorPanel::Event_TouchedChanged(bool value)
{
    const int row = ObjectList->selectedRow();
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    const bool hasCopy = record && record->resCopy;
    const bool pending = mNewResource >= 0;
    ApplyButton->setText(pending ? QStringLiteral("Save") : QStringLiteral("Apply"));
    RevertButton->setText(pending ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value && (hasCopy || pending));
    QVEditorPanel::Event_TouchedChanged(value);
}

void MacrosEditorPanel::PageClearFields()
{
    mViewPath.clear();
    if (propertiesPanel)
        propertiesPanel->ClearFields();
    DeleteButton->setEnabled(false);
    ApplyButton->setEnabled(false);
    RevertButton->setEnabled(false);
    touched(false);
    LayoutPanels();
}

void MacrosEditorPanel::PageCopyFromFields(const QVariant &data)
{
    if (propertiesPanel)
        propertiesPanel->CopyFromFields(data);
}

void MacrosEditorPanel::PageCopyToFields(const QVariant &data, bool refresh)
{
    if (const auto res = data.value<std::shared_ptr<Resource>>())
        mViewPath = res->Path();
    if (propertiesPanel)
        propertiesPanel->CopyToFields(data, refresh);
    LayoutPanels();
}

bool MacrosEditorPanel::mLiveColumnVisible() const
{
    return !ObjectList->ColumnWidths().startsWith(u'0');
}

void MacrosEditorPanel::SystemStatusChanged(Brevant::SystemStatus, bool isActive)
{
    ShowLiveColumn(isActive);
}

void MacrosEditorPanel::ShowLiveColumn(bool visible)
{
    if (visible == mLiveColumnVisible())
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

void MacrosEditorPanel::UpdateListCaption()
{
    if (!ObjectList)
        return;
    const int count = ObjectList->ListCount();
    if (count == 0)
        ListCaption->Text(QStringLiteral("No Macros (Click \"+\" to add a new Macro)"));
    else if (count == 1)
        ListCaption->Text(QStringLiteral("1 macro"));
    else
        ListCaption->Text(QStringLiteral("%1 macros").arg(count));
}

bool MacrosEditorPanel::TestScriptHandler(const QString &script)
{
    Brevant *device = brevant();
    if (!device) {
        if (!script.isEmpty())
            platform::Ui::Current().Beep();
        return false;
    }
    return device->TestKelscript(script);
}

// ---------------------------------------------------------------- the list

void MacrosEditorPanel::ObjectList_UserChanged()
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
    // Read again, so that the pane shows the file as it is now; a macro that exists only here is not.
    const bool onlyHere = record->res && record->res->resID == mNewResource;
    // Read into a copy: edits typed before the answer comes must not be read over.
    if (record->res && !onlyHere && editorWindow() && !record->unstored) {
        mSelectRecord = record;
        mSelectObject = record->res->Clone();
        if (!editorWindow()->RequestLoadResource(mSelectObject, this, kMacroSelectTag))
            qCWarning(lcUi) << "the macro of row" << row << "could not be asked for";
    }
    DeleteButton->setEnabled(true);
}

bool MacrosEditorPanel::ObjectList_SelectionWillChange(int oldRow, int)
{
    if (touched())
        DoApply(oldRow);
    return false;
}

void MacrosEditorPanel::ObjectList_DirectoryUpdated()
{
    // A listing that left nothing selected finds the macro in the pane again, whatever its number.
    if (ObjectList->selectedRow() < 0 && propertiesPanel && propertiesPanel->mMacro && !mViewPath.isEmpty()) {
        int shown = ObjectList->RowWithResource(propertiesPanel->mMacro);
        // A renumbered macro's row may have been listed afresh: its number finds it.
        if (shown < 0)
            shown = ObjectList->RowWithID(propertiesPanel->mMacro->resID, {}, 0);
        if (shown >= 0)
            ObjectList->setSelectedRow(shown);
    }
    LoadNextMacro();
    UpdateListCaption();
    // Where each run mark lies in the window, for those who drive the program from outside.
    if (lcUi().isInfoEnabled() && isVisible()) {
        for (int row = 0; row < ObjectList->ListCount(); ++row) {
            const QPoint mark = ObjectList->viewport()->mapTo(
                window(), QPoint(ObjectList->ColumnLeft(0) + ObjectList->ColumnWidth(0) / 2,
                                 ObjectList->HeadingHeight() +
                                     (row - ObjectList->ScrollPosition()) * ObjectList->DefaultRowHeight() +
                                     ObjectList->DefaultRowHeight() / 2));
            qCInfo(lcUi).noquote() << QStringLiteral("run mark of macro %1 at %2,%3")
                                          .arg(ObjectList->rowData(row)->resID)
                                          .arg(mark.x())
                                          .arg(mark.y());
        }
    }
}

void MacrosEditorPanel::ObjectList_Loading(bool loading)
{
    LoadIndicator->setVisible(loading);
}

QString MacrosEditorPanel::ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const
{
    const auto macro = MacroOf(res);
    if (!macro)
        return {};
    if (column == 1)
        return QStringLiteral("%1").arg(macro->resID, 8, 10, QLatin1Char('0')) + u'/' +
               QString::number(macro->newResID);
    if (!macro->valid)
        return {};
    if (column == 2)
        return macro->name;
    if (column == 3)
        return BrevantUIHelpers::MakeSingleLineKelscript(macro->action);
    return {};
}

bool MacrosEditorPanel::ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (column != 0 || row >= ObjectList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool MacrosEditorPanel::ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    switch (column) {
    case 0:
        if (row != ObjectList->hoverRow) {
            g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
            GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
        } else {
            QColor colour(0xDD, 0xDD, 0xDD);
            if (ObjectList->hoverInButton)
                colour = QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF(), colour.valueF() / 2);
            g.SetDrawingColor(colour);
            g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(11, 8)));
        }
        return true;
    case 1: {
        const QString text = ObjectList->Cell(row, 1);
        const qsizetype slash = text.indexOf(u'/');
        const int64_t number = platform::LeadingInteger(text.left(slash));
        const int64_t pending = slash >= 0 ? platform::LeadingInteger(text.mid(slash + 1)) : -1;
        const QString shown = pending == -1 ? QString::number(number) : u'(' + QString::number(pending) + u')';
        const QVResourceListRowDataPtr record = ObjectList->rowData(row);
        if (record && record->loading)
            g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
        else if (record && record->res && !record->res->valid)
            g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
        g.DrawText(shown, x, y);
        return true;
    }
    case 3:
        g.SetTextSize(10);
        GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
        GraphicsExtensions::Print(g, ObjectList->Cell(row, 3), -1, false);
        return true;
    default:
        return false;
    }
}

void MacrosEditorPanel::ApplyButton_Action()
{
    DoApply(ObjectList->selectedRow());
}

void MacrosEditorPanel::RevertButton_Action()
{
    const int row = ObjectList->selectedRow();
    if (row == -1)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (mNewResource < 0) {
        // A row never read has nothing to go back to: it keeps what it has.
        if (record->resCopy) {
            record->res = record->resCopy->Clone();
            PageCopyToFields(QVariant::fromValue(record->res), false);
        }
    } else {
        mNewResource = -1;
        ObjectList->RemoveRow(row);
        PageClearFields();
        UpdateListCaption();
    }
    touched(false);
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    ObjectList->RefreshRow(row, false);
}

platform::MenuItem MacrosEditorPanel::SettingsButton_BuildMenu()
{
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    platform::MenuItem duplicate(QStringLiteral("0"), QStringLiteral("Duplicate Macro\u2026"));
    duplicate.enabled = ObjectList->selectedRow() >= 0;
    menu.children.append(duplicate);
    menu.children.append(platform::MenuItem(QString(), QStringLiteral("-")));
    menu.children.append(platform::MenuItem(QStringLiteral("1"), QStringLiteral("Refresh")));
    return menu;
}

void MacrosEditorPanel::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (item.name == QLatin1String("0")) {
        if (ObjectList->selectedRow() >= 0)
            DuplicateShowDialog();
    } else if (item.name == QLatin1String("1")) {
        ObjectList->RefreshListing(-1);
    }
}

void MacrosEditorPanel::Splitter_Open()
{
    Splitter->attachNearbyControls(5);
    Splitter->attach(ObjectList);
    for (QWidget *control : {static_cast<QWidget *>(NewButton), static_cast<QWidget *>(DeleteButton),
                             static_cast<QWidget *>(SettingsButton), static_cast<QWidget *>(ListCaption)}) {
        Splitter->setAttachedControlShouldMove(control, true);
        Splitter->setAttachedControlShouldResize(control, false);
    }
    Splitter->setMinLimitOffset(int64_t(0));
    Splitter->setMaxLimitOffset(int64_t(0));
}

void MacrosEditorPanel::Splitter_UserMoved()
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(kMacroSplitterKey, Splitter->position());
}

// ---------------------------------------------------------------- loading

void MacrosEditorPanel::LoadNextMacro()
{
    // One load at a time: each answer asks for the next.
    if (mLoadingRecord.lock())
        return;
    const QVResourceListRowDataPtr next = ObjectList->NextRowToRead();
    if (ObjectList->RequestNextDirtyRow(this))
        mLoadingRecord = next;
    else
        mLoadingRecord.reset();
}

void MacrosEditorPanel::FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData)
{
    const std::shared_ptr<Resource> res = data.value<std::shared_ptr<Resource>>();
    const bool chained = userData.toString() != kMacroSelectTag;
    if (!chained) {
        TakeSelectedRead(res);
        return;
    }
    const QVResourceListRowDataPtr chainRecord = mLoadingRecord.lock();
    if (chained)
        mLoadingRecord.reset();
    const int row = res ? ObjectList->RowWithResource(res) : -1;
    if (row >= 0) {
        const QVResourceListRowDataPtr record = ObjectList->rowData(row);
        record->resCopy = res->Clone();
        record->dirty = false;
        record->loading = false;
        ObjectList->InvalidateCell(-1, -1);
        if (ObjectList->IsSelectedRecord(record)) {
            PageCopyToFields(QVariant::fromValue(res), false);
            touched(false);
        }
        ObjectList->RefreshRowWithResource(res, false);
        ObjectList->SortWithNoUpdates();
    } else if (chained && chainRecord) {
        // The row took another object while this one was read: it is read again.
        qCWarning(lcUi) << "a macro arrived for a row that has gone";
    }
    if (chained)
        LoadNextMacro();
}

void MacrosEditorPanel::TakeSelectedRead(const std::shared_ptr<Resource> &fresh)
{
    const QVResourceListRowDataPtr record = mSelectRecord.lock();
    // Only the last row selected, and only while it holds nothing that the read would lose.
    if (!fresh || fresh != mSelectObject || !record || !record->res || record->unstored)
        return;
    mSelectObject.reset();
    const bool edited = record->resCopy ? !record->res->IsEqualTo(record->resCopy.get())
                                        : (ObjectList->IsSelectedRecord(record) && touched());
    if (edited)
        return;
    fresh->directory = record->res->directory;
    const std::shared_ptr<Resource> old = record->res;
    record->res = fresh;
    record->resCopy = fresh->Clone();
    record->dirty = false;
    record->loading = false;
    ObjectList->InvalidateCell(-1, -1);
    if (ObjectList->IsSelectedRecord(record) && propertiesPanel && propertiesPanel->mMacro == old) {
        PageCopyToFields(QVariant::fromValue(fresh), false);
        touched(false);
    }
    ObjectList->RefreshRowWithResource(fresh, false);
    ObjectList->SortWithNoUpdates();
}

void MacrosEditorPanel::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const QString tag = userData.toString();
    if (tag == kMacroDeleteTag) {
        DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(path), errorCode);
        return;
    }
    if (tag == kMacroOldFileTag) {
        // The macro is stored under its new number; only its old file stays behind.
        DeferredNotice::TellFailure(this, QStringLiteral("The old file \"%1\" could not be deleted.").arg(path),
                                    errorCode);
        ObjectList->RefreshListing(-1);
        return;
    }
    if (tag == kMacroSelectTag) {
        // The selected row's own read; a row never read is marked as the chain would mark it.
        const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
        if (record && record->loading && record != mLoadingRecord.lock())
            ObjectList->MarkUnreadable(record, this, errorCode);
        return;
    }
    const QVResourceListRowDataPtr record = mLoadingRecord.lock();
    mLoadingRecord.reset();
    if (record)
        ObjectList->MarkUnreadable(record, this, errorCode);
    else
        qCWarning(lcUi) << "a macro could not be read:" << path << "error" << errorCode;
    LoadNextMacro();
}

void MacrosEditorPanel::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool,
                                                  const QVariant &)
{
}

void MacrosEditorPanel::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    if (ackType == DeviceCodes::Ack::Deleted) {
        if (SameMacroPath(path, mViewPath))
            PageClearFields();
        ObjectList->RefreshListing(-1);
    } else if (ackType == DeviceCodes::Ack::Moved || ackType == DeviceCodes::Ack::Stored) {
        ObjectList->RefreshListing(-1);
    }
}

// ---------------------------------------------------------------- storing

void MacrosEditorPanel::DoApply(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record)
        return;
    PageCopyFromFields(QVariant::fromValue(record->res));
    const auto macro = MacroOf(record->res);
    if (!macro)
        return;
    const bool pending = mNewResource > 0 && macro->resID == mNewResource;
    const int64_t oldID = macro->resID;
    const QString oldPath = macro->Path();
    // A number that another row holds is asked about, for a new macro too: it would replace that file.
    const bool go = macro->newResID < 0 ||
                    ObjectList->VerifyResourceMove(macro, MacroName(macro->resID), MacroName(macro->newResID), {});
    int64_t target = -1;
    if (go && macro->newResID >= 0 && macro->newResID != macro->resID) {
        target = macro->newResID;
    } else if (macro->newResID >= 0) {
        // Declined: the number goes back, and the other edits are stored under it.
        macro->newResID = -1;
        if (ObjectList->IsSelectedRecord(record))
            PageCopyToFields(QVariant::fromValue(record->res), false);
    }
    if (pending)
        mNewResource = -1;
    StoreMacro(record, macro, pending ? QString() : oldPath, oldID, target);
}

void MacrosEditorPanel::StoreMacro(const QVResourceListRowDataPtr &record, const std::shared_ptr<MacroResource> &macro,
                                   const QString &oldPath, int64_t oldID, int64_t target)
{
    // A read asked for before this store answers with the file as it was: what is stored now is newer.
    if (mSelectRecord.lock() == record)
        mSelectObject.reset();
    const bool wasPending = oldPath.isEmpty();
    // The row whose number changed with the macro, when no other row took the macro over.
    QVResourceListRowDataPtr renumberedRow;
    const QVResourceListRowDataPtr stored =
        target >= 0 ? ObjectList->RenumberRecord(record, target, &renumberedRow) : record;
    const bool onDisplay = propertiesPanel && propertiesPanel->mMacro == macro;
    // A delete of the old file must not empty the pane that now shows the macro under its new number.
    if (onDisplay)
        mViewPath = macro->Path();
    ObjectList->selectIDAfterRefresh = macro->resID;
    ObjectList->RemoveNilRows();
    ObjectList->RefreshRowWithResource(macro, false);
    if (onDisplay)
        ObjectList->SelectRowWithID(macro->resID);
    touched(false);
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();

    QPointer<MacrosEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), MacroName(macro->resID), this);
    store->row(stored);
    // The old file goes only once the new one is there: a failed store loses nothing.
    const bool renumbered = target >= 0 && !wasPending;
    store->stored = [page, renumbered, oldPath] {
        if (renumbered && page->editorWindow() &&
            page->editorWindow()->RequestDeletePath(oldPath, page, kMacroOldFileTag))
            return;
        page->ObjectList->RefreshListing(-1);
    };
    store->failed = [page, macro, oldID, target, stored, renumberedRow, wasPending](qint64) {
        // Not stored: the number typed is pending again, and the edits count as unsaved.
        if (target >= 0) {
            macro->resID = oldID;
            macro->newResID = target;
            if (renumberedRow)
                renumberedRow->resID = oldID;
        }
        if (wasPending)
            page->mNewResource = oldID;
        page->ObjectList->RefreshRowWithResource(macro, false);
        if (page->ObjectList->IsSelectedRecord(stored)) {
            page->PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(macro)), false);
            page->touched(false);
            page->touched(true);
        }
    };
    store->StoreResource(macro);
}

void MacrosEditorPanel::DoNewMacro()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const int64_t number = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    auto macro = std::make_shared<MacroResource>(-1);
    macro->valid = true;
    macro->resID = number;
    macro->name = QStringLiteral("Untitled Macro");
    ObjectList->AddResourceWithID(number, macro, {}, 0, QDateTime());
    UpdateListCaption();
    ObjectList->SelectRowWithID(number);
    mNewResource = number;
    touched(false);
    touched(true);
    ObjectList->selectIDAfterRefresh = number;
    PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(macro)), false);
    DeleteButton->setEnabled(true);
    if (propertiesPanel)
        propertiesPanel->FocusPanel();
}

void MacrosEditorPanel::DeleteSelectedMacro()
{
    const int row = ObjectList->selectedRow();
    if (row < 0)
        return;
    const auto macro = MacroOf(ObjectList->rowData(row)->res);
    if (!macro)
        return;
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        dialog.message = QStringLiteral("Do you want to delete the Macro \"%1\"?").arg(macro->name);
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    if (macro->resID == mNewResource) {
        // It was never stored: there is no file to delete.
        mNewResource = -1;
        ObjectList->RemoveRow(row);
        PageClearFields();
        UpdateListCaption();
        return;
    }
    if (!editorWindow() || !editorWindow()->RequestDeletePath(macro->Path(), this, kMacroDeleteTag))
        DeferredNotice::Tell(this, QStringLiteral("\"%1\" could not be deleted.").arg(macro->Path()),
                             QStringLiteral("The device did not take the request."));
}

void MacrosEditorPanel::DuplicateShowDialog()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (!record)
        return;
    const int64_t highest = ObjectList->HighestID({});
    DuplicateWindow *dialog = DuplicateWindow::Instance();
    dialog->objectName = QStringLiteral("Macro");
    dialog->idMultiplier = 1.0;
    dialog->srcID = record->resID;
    dialog->dstID = std::max<int64_t>(1, highest + 1);
    connect(dialog, &DuplicateWindow::Duplicate, this,
            [this](qint64 source, qint64 target) { DuplicateHandler(source, target); });
    dialog->ShowSheet(window());
}

void MacrosEditorPanel::DuplicateHandler(int64_t sourceID, int64_t targetID)
{
    if (!ObjectList->VerifyResourceCopy(targetID, MacroName(sourceID), MacroName(targetID), {}))
        return;
    const int row = ObjectList->RowWithID(sourceID, {}, 0);
    if (row < 0 || !ObjectList->rowData(row)->res)
        return;
    std::shared_ptr<Resource> copy = ObjectList->rowData(row)->res->Clone();
    copy->resID = targetID;
    copy->newResID = -1;
    QPointer<MacrosEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), MacroName(targetID), this);
    // Named only with the listing that can hold the copy: one ending before it is stored would
    // take the choice with it.
    store->stored = [page, targetID] { page->ObjectList->RefreshListing(targetID); };
    store->StoreResource(copy);
}

void MacrosEditorPanel::DoExecuteMacroInRow(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    Brevant *device = brevant();
    if (!record || !device) {
        platform::Ui::Current().Beep();
        return;
    }
    (void)device->TestKelscript(QStringLiteral("M%1").arg(record->resID));
}

void MacrosEditorPanel::DataChangedHandler(const std::shared_ptr<Resource> &changed)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (record) {
        if (record->res == changed) {
            touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
            PageCopyToFields(QVariant::fromValue(changed), true);
            ObjectList->RefreshRowWithResource(changed, false);
        } else {
            qCWarning(lcUi) << "Resource does not match displayed resource" << record->resID
                            << (record->res ? record->res->resID : -1) << (changed ? changed->resID : -1);
        }
    }
    LayoutPanels();
}
