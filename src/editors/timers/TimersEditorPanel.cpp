#include "editors/timers/TimersEditorPanel.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <optional>

#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/PreferencesModule.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuItem.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/Text.h"

namespace {

using platform::Anchors;

const QString kTimerSplitterKey = QStringLiteral("SplitterPositionTimer");

void PlaceTimerControl(QWidget *control, int left, int top, int width, int height, int locks)
{
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

} // namespace

TimersEditorPanel::TimersEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("TimersEditorPanel"));
    resize(620, 389);
    CreateControls();
    hide();
}

TimersEditorPanel::~TimersEditorPanel()
{
    if (mRegistered && brevant())
        brevant()->SystemStatusObserverRemove(this);
}

void TimersEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int LTR = Anchors::Left | Anchors::Top | Anchors::Right;

    ObjectList = new QVResourceListBox(this);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    PlaceTimerControl(ObjectList, 12, 42, 596, 115, LTR);
    ObjectList->SetColumnCount(4);
    ObjectList->SetColumnWidths(QStringLiteral("30,72,30%"));
    ObjectList->SetHasHeading(true);
    ObjectList->SetHeading(0, QStringLiteral(" "));
    ObjectList->SetHeading(1, QStringLiteral("Number"));
    ObjectList->SetHeading(2, QStringLiteral("Name"));
    ObjectList->SetHeading(3, QStringLiteral("Details"));
    ObjectList->className = QStringLiteral("TimerResource");
    ObjectList->resourceName = QStringLiteral("Timer");
    ObjectList->path = QStringLiteral("timers/");
    ObjectList->hoverColumn = -1;
    ObjectList->hoverRow = -1;
    ObjectList->selectIDAfterRefresh = -1;
    ObjectList->columnToSort = 0;
    ObjectList->hide();

    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    PlaceTimerControl(ApplyButton, 528, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);

    ScrollView = new ScrollContainer(this);
    ScrollView->setObjectName(QStringLiteral("ScrollView"));
    ScrollView->setFocusPolicy(Qt::TabFocus);
    PlaceTimerControl(ScrollView, 12, 189, 596, 156, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    ScrollView->scrollBarVisible(false);
    ScrollView->contentHeight(0);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    RevertButton->setObjectName(QStringLiteral("RevertButton"));
    PlaceTimerControl(RevertButton, 436, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    RevertButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setObjectName(QStringLiteral("LoadIndicator"));
    PlaceTimerControl(LoadIndicator, 592, 14, 16, 16, Anchors::Top | Anchors::Right);
    LoadIndicator->hide();

    TitleLabel = new QLabel(QStringLiteral("Timers"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceTimerControl(TitleLabel, 36, 8, 544, 20, LTR);

    DeleteButton = new SuperSpriteButton(this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->sprite = platform::Pictures::Named(QStringLiteral("List_Remove_Sprite"));
    PlaceTimerControl(DeleteButton, 37, 156, 26, 21, LT);
    ListCaption = new ListControlFillerBar(this);
    ListCaption->setObjectName(QStringLiteral("ListCaption"));
    PlaceTimerControl(ListCaption, 87, 156, 521, 21, LTR);
    NewButton = new SuperSpriteButton(this);
    NewButton->setObjectName(QStringLiteral("NewButton"));
    NewButton->sprite = platform::Pictures::Named(QStringLiteral("List_Add_Sprite"));
    PlaceTimerControl(NewButton, 12, 156, 26, 21, LT);
    SettingsButton = new SuperSpriteButton(this);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    SettingsButton->sprite = platform::Pictures::Named(QStringLiteral("List_Settings_Sprite"));
    PlaceTimerControl(SettingsButton, 62, 156, 26, 21, LT);

    Splitter = new SmartSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    PlaceTimerControl(Splitter, 12, 178, 596, 10, LTR);
    Splitter->MinLimit = 100;
    Splitter->MaxLimit = 300;
    Splitter->MinLimitOffset = 0;
    Splitter->MaxLimitOffset = 0;
    Splitter->StopAtMinOffset = true;
    Splitter->StopAtMaxOffset = true;
    Splitter->StayProportional = false;
    Splitter->DisableLiveDrag = false;
    Splitter->handleCount = 0;

    IconCanvas = new platform::Canvas(this);
    IconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Trigger_Timer")));
    PlaceTimerControl(IconCanvas, 12, 10, 16, 16, LT);

    setTabOrder(ApplyButton, ObjectList);
    setTabOrder(ObjectList, RevertButton);
    setTabOrder(RevertButton, ScrollView);

    BindListEvents();

    connect(ApplyButton, &SuperPushButton::Action, this, &TimersEditorPanel::ApplyButton_Action);
    connect(RevertButton, &SuperPushButton::Action, this, &TimersEditorPanel::RevertButton_Action);
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { DoNewTimer(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedTimer(); });
    SettingsButton->BuildMenu = [this]() -> std::optional<platform::MenuItem> { return SettingsButton_BuildMenu(); };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this, &TimersEditorPanel::SettingsButton_MenuAction);
    connect(Splitter, &SmartSplitter::Open, this, &TimersEditorPanel::Splitter_Open);
    connect(Splitter, &SmartSplitter::UserMoved, this, &TimersEditorPanel::Splitter_UserMoved);

    platform::MenuDispatcher::Register(this, QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

void TimersEditorPanel::BindListEvents()
{
    ObjectList->ValidateFilePath = [](const QString &path) {
        return platform::SameText(StringExtensions::PathExtension(path), QStringLiteral("timer"));
    };
    // A placeholder carries its number only, and counts as disabled until its file is read.
    ObjectList->MakeNewResource = [](int64_t number, int64_t) -> std::shared_ptr<Resource> {
        auto timer = std::make_shared<TimerResource>();
        timer->resID = number;
        timer->enabled = 0;
        return timer;
    };
    // The pending new timer is never read, and neither is the timer whose edits are in the panes: a
    // read goes into the object itself and would wipe them.
    ObjectList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return res && ((mNewResource >= 0 && res->resID == mNewResource) || (touched() && res == mTimer));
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
        menu.Append(QStringLiteral("Duplicate Timer\u2026"), 0, ObjectList->selectedRow() >= 0);
        return true;
    };
    ObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        if (item.tag.isValid() && item.tag.toInt() == 0)
            DuplicateShowDialog();
        return false;
    };
    connect(ObjectList, &SuperListBox::UserChanged, this, &TimersEditorPanel::ObjectList_UserChanged);
    connect(ObjectList, &QVResourceListBox::DirectoryUpdated, this, &TimersEditorPanel::ObjectList_DirectoryUpdated);
    connect(ObjectList, &QVResourceListBox::Loading, this, &TimersEditorPanel::ObjectList_Loading);
    connect(ObjectList, &SuperListBox::HoverAction, this, [this](int row) { DoExecuteTimerInRow(row); });
    connect(ObjectList, &QVResourceListBox::DeleteSelectedItems, this, [this] { DeleteSelectedTimer(); });
}

void TimersEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void TimersEditorPanel::Event_EnableMenuItems()
{
    platform::MenuModel::Shared().SetEnabled(QStringLiteral("FileNew"), true);
    platform::MenuModel::Shared().SetText(QStringLiteral("FileNew"), QStringLiteral("New Timer\u2026"));
}

bool TimersEditorPanel::_FileNew_Action()
{
    DoNewTimer();
    return true;
}

// ---------------------------------------------------------------- activation

void TimersEditorPanel::MakePanes()
{
    if (!panelHeader) {
        panelHeader = new TimerPanelHeader;
        connect(panelHeader, &TimerPanelHeader::DataChanged, this, &TimersEditorPanel::DataChangedHandler);
        Anchors::Lock(panelHeader, Anchors::Left | Anchors::Top | Anchors::Right);
        ScrollView->EmbedPanel(panelHeader, 0, 0, true);
    }
    if (!panelTime) {
        panelTime = new TimerPanelTime;
        connect(panelTime, &TimerPanelTime::DataChanged, this, &TimersEditorPanel::DataChangedHandler);
        panelTime->TestScript = [this](QWidget *pane, const QString &script) {
            return TestScriptHandler(pane, script);
        };
        Anchors::Lock(panelTime, Anchors::Left | Anchors::Top | Anchors::Right);
        ScrollView->EmbedPanel(panelTime, 0, panelHeader->height(), true);
    }
    if (!panelDate) {
        panelDate = new TimerPanelDate;
        connect(panelDate, &TimerPanelDate::DataChanged, this, &TimersEditorPanel::DataChangedHandler);
        Anchors::Lock(panelDate, Anchors::Left | Anchors::Top | Anchors::Right);
        ScrollView->EmbedPanel(panelDate, 0, panelHeader->height() + panelTime->height(), true);
    }
}

void TimersEditorPanel::Event_PanelDidBecomeActive()
{
    ObjectList->DeleteAllRows();
    ObjectList->columnToSort = 1;
    ObjectList->hoverColumn = 0;
    mNewResource = -1;
    MakePanes();
    ObjectList->RefreshListing(-1);
    PageClearFields();
    if (PreferencesModule::Preferences) {
        const int64_t position = PreferencesModule::Preferences->IntegerValue(kTimerSplitterKey, -1);
        if (position > 0)
            Splitter->setPosition(position);
    }
    RegisterForStatus();
}

void TimersEditorPanel::Event_PanelDidResume()
{
    RegisterForStatus();
}

void TimersEditorPanel::RegisterForStatus()
{
    if (Brevant *device = brevant()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, dynamic_cast<QObject *>(editorWindow()));
    }
}

bool TimersEditorPanel::Event_PanelWillBeSuspended()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    if (Brevant *device = brevant())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
    return true;
}

void TimersEditorPanel::Event_PanelWillBecomeInactive()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    if (Brevant *device = brevant())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
}

// ---------------------------------------------------------------- layout

void TimersEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    Event_Resized();
}

void TimersEditorPanel::Event_Resized()
{
    if (!Splitter)
        return;
    Splitter->setMaxLimit(ScrollView->y() + ScrollView->height() - 100);
    if (Splitter->IsOpened())
        Splitter->behave();
}

void TimersEditorPanel::LayoutPanels()
{
    if (!panelHeader || !panelTime || !panelDate)
        return;
    panelTime->move(panelTime->x(), panelHeader->y() + panelHeader->height());
    panelDate->move(panelDate->x(), panelTime->y() + panelTime->height());
}

void TimersEditorPanel::Splitter_Open()
{
    Splitter->attachNearbyControls(5);
    Splitter->attach(ObjectList);
    for (QWidget *control : {static_cast<QWidget *>(NewButton), static_cast<QWidget *>(DeleteButton),
                             static_cast<QWidget *>(SettingsButton), static_cast<QWidget *>(ListCaption)}) {
        Splitter->setAttachedControlShouldMove(control, true);
        Splitter->setAttachedControlShouldResize(control, false);
    }
}

void TimersEditorPanel::Splitter_UserMoved()
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(kTimerSplitterKey, Splitter->position());
}
