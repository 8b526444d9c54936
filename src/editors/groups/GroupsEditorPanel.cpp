#include "editors/groups/GroupsEditorPanel.h"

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
#include "editors/groups/GroupPropertiesPanel.h"
#include "model/GroupResource.h"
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

const QString kGroupSplitterKey = QStringLiteral("SplitterPositionGroup");

void PlaceGroupControl(QWidget *control, int left, int top, int width, int height, int locks)
{
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

SuperSpriteButton *GroupListButton(QWidget *parent, const QString &name, const QString &sprite, int left)
{
    auto *button = new SuperSpriteButton(parent);
    button->setObjectName(name);
    button->sprite = platform::Pictures::Named(sprite);
    button->setFocusPolicy(Qt::NoFocus);
    PlaceGroupControl(button, left, 156, 26, 21, Anchors::Left | Anchors::Top);
    return button;
}

} // namespace

GroupsEditorPanel::GroupsEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("GroupsEditorPanel"));
    resize(620, 389);
    CreateControls();
    ConnectControls();
    hide();
}

GroupsEditorPanel::~GroupsEditorPanel()
{
    if (mRegistered && brevant())
        brevant()->SystemStatusObserverRemove(this);
}

void GroupsEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int LTR = Anchors::Left | Anchors::Top | Anchors::Right;

    IconCanvas = new platform::Canvas(this);
    IconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Resource_Group")));
    PlaceGroupControl(IconCanvas, 12, 10, 16, 16, LT);

    TitleLabel = new QLabel(QStringLiteral("Group List"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceGroupControl(TitleLabel, 36, 8, 544, 20, LTR);

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setObjectName(QStringLiteral("LoadIndicator"));
    PlaceGroupControl(LoadIndicator, 592, 14, 16, 16, Anchors::Top | Anchors::Right);
    LoadIndicator->hide();

    ObjectList = new QVResourceListBox(this);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    PlaceGroupControl(ObjectList, 12, 36, 596, 121, LTR);
    ObjectList->SetColumnCount(4);
    ObjectList->SetColumnWidths(QStringLiteral("30,72,40%"));
    ObjectList->SetHasHeading(true);
    ObjectList->SetHeading(0, QStringLiteral(" "));
    ObjectList->SetHeading(1, QStringLiteral("Number"));
    ObjectList->SetHeading(2, QStringLiteral("Name"));
    ObjectList->SetHeading(3, QStringLiteral("Channels"));
    ObjectList->className = QStringLiteral("GroupResource");
    ObjectList->resourceName = QStringLiteral("Group");
    ObjectList->path = QStringLiteral("groups/");
    ObjectList->hoverColumn = -1;
    ObjectList->hoverRow = -1;
    ObjectList->selectIDAfterRefresh = -1;
    ObjectList->columnToSort = 0;
    ObjectList->hide();

    NewButton = GroupListButton(this, QStringLiteral("NewButton"), QStringLiteral("List_Add_Sprite"), 12);
    DeleteButton = GroupListButton(this, QStringLiteral("DeleteButton"), QStringLiteral("List_Remove_Sprite"), 37);
    SettingsButton = GroupListButton(this, QStringLiteral("SettingsButton"), QStringLiteral("List_Settings_Sprite"), 62);
    ListCaption = new ListControlFillerBar(this);
    ListCaption->setObjectName(QStringLiteral("ListCaption"));
    PlaceGroupControl(ListCaption, 87, 156, 521, 21, LTR);

    Splitter = new SmartSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    PlaceGroupControl(Splitter, 12, 178, 596, 10, LTR);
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
    PlaceGroupControl(ScrollView, 12, 189, 596, 156, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    RevertButton->setObjectName(QStringLiteral("RevertButton"));
    PlaceGroupControl(RevertButton, 436, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    PlaceGroupControl(ApplyButton, 528, 357, 80, 20, Anchors::Right | Anchors::Bottom);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    setTabOrder(ApplyButton, ObjectList);
    setTabOrder(ObjectList, RevertButton);
    setTabOrder(RevertButton, ScrollView);
}

void GroupsEditorPanel::ConnectControls()
{
    ObjectList->ValidateFilePath = [](const QString &path) {
        return platform::SameText(StringExtensions::PathExtension(path), QStringLiteral("group"));
    };
    ObjectList->MakeNewResource = [](int64_t number, int64_t) -> std::shared_ptr<Resource> {
        return std::make_shared<GroupResource>(number);
    };
    // The pending new group is never read from the device, nor the group whose edits are in the pane.
    ObjectList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return res && (res->resID == mNewResource ||
                       (touched() && propertiesPanel && res == propertiesPanel->mGroup));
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
        menu.Append(QStringLiteral("Duplicate Group\u2026"), 0, ObjectList->selectedRow() >= 0);
        return true;
    };
    ObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        if (item.tag.isValid() && item.tag.toInt() == 0)
            DuplicateShowDialog();
        return false;
    };
    connect(ObjectList, &SuperListBox::UserChanged, this, &GroupsEditorPanel::ObjectList_UserChanged);
    connect(ObjectList, &QVResourceListBox::DirectoryUpdated, this, &GroupsEditorPanel::ObjectList_DirectoryUpdated);
    connect(ObjectList, &QVResourceListBox::Loading, this, &GroupsEditorPanel::ObjectList_Loading);
    connect(ObjectList, &SuperListBox::HoverAction, this, [this](int row) { DoSelectGroupInRow(row, 0); });
    connect(ObjectList, &QVResourceListBox::DeleteSelectedItems, this, [this] { DeleteSelectedGroup(); });

    connect(ApplyButton, &SuperPushButton::Action, this, &GroupsEditorPanel::ApplyButton_Action);
    connect(RevertButton, &SuperPushButton::Action, this, &GroupsEditorPanel::RevertButton_Action);
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { DoNewGroup(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedGroup(); });
    SettingsButton->BuildMenu = [this]() -> std::optional<platform::MenuItem> { return SettingsButton_BuildMenu(); };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this, &GroupsEditorPanel::SettingsButton_MenuAction);
    connect(Splitter, &SmartSplitter::Open, this, &GroupsEditorPanel::Splitter_Open);
    connect(Splitter, &SmartSplitter::UserMoved, this, &GroupsEditorPanel::Splitter_UserMoved);

    platform::MenuDispatcher::Register(this, QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

void GroupsEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void GroupsEditorPanel::Event_EnableMenuItems()
{
    platform::MenuModel::Shared().SetEnabled(QStringLiteral("FileNew"), true);
    platform::MenuModel::Shared().SetText(QStringLiteral("FileNew"), QStringLiteral("New Group\u2026"));
}

bool GroupsEditorPanel::_FileNew_Action()
{
    DoNewGroup();
    return true;
}

platform::MenuItem GroupsEditorPanel::SettingsButton_BuildMenu()
{
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    platform::MenuItem duplicate(QStringLiteral("0"), QStringLiteral("Duplicate Group\u2026"));
    duplicate.enabled = ObjectList->selectedRow() >= 0;
    menu.children.append(duplicate);
    menu.children.append(platform::MenuItem(QString(), QStringLiteral("-")));
    menu.children.append(platform::MenuItem(QStringLiteral("1"), QStringLiteral("Refresh")));
    return menu;
}

void GroupsEditorPanel::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (item.name == QLatin1String("0")) {
        if (ObjectList->selectedRow() >= 0)
            DuplicateShowDialog();
    } else if (item.name == QLatin1String("1")) {
        ObjectList->RefreshListing(-1);
    }
}

// ---------------------------------------------------------------- activation and layout

void GroupsEditorPanel::Event_PanelDidBecomeActive()
{
    ObjectList->DeleteAllRows();
    ObjectList->columnToSort = 1;
    ObjectList->hoverColumn = 0;
    if (!propertiesPanel) {
        propertiesPanel = new GroupPropertiesPanel;
        connect(propertiesPanel, &GroupPropertiesPanel::DataChanged, this, &GroupsEditorPanel::DataChangedHandler);
        Anchors::Lock(propertiesPanel, Anchors::Left | Anchors::Top | Anchors::Right);
        ScrollView->EmbedPanel(propertiesPanel, 0, 0, true);
    }
    ObjectList->RefreshListing(-1);
    PageClearFields();
    if (PreferencesModule::Preferences) {
        const int64_t position = PreferencesModule::Preferences->IntegerValue(kGroupSplitterKey, -1);
        if (position > 0)
            Splitter->setPosition(position);
    }
    mLastGroupSeed = -1;
    AdjustLayout();
    RegisterForStatus();
}

void GroupsEditorPanel::Event_PanelDidResume()
{
    RegisterForStatus();
}

void GroupsEditorPanel::RegisterForStatus()
{
    if (Brevant *device = brevant()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, dynamic_cast<QObject *>(editorWindow()));
    }
}

bool GroupsEditorPanel::Event_PanelWillBeSuspended()
{
    Event_PanelWillBecomeInactive();
    return true;
}

void GroupsEditorPanel::Event_PanelWillBecomeInactive()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    if (Brevant *device = brevant())
        device->SystemStatusObserverRemove(this);
    mRegistered = false;
}

void GroupsEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    Event_Resized();
}

void GroupsEditorPanel::Event_Resized()
{
    if (!Splitter)
        return;
    Splitter->setMaxLimit(ScrollView->y() + ScrollView->height() - 100);
    if (Splitter->IsOpened())
        Splitter->behave();
    AdjustLayout();
}

void GroupsEditorPanel::AdjustLayout()
{
    // The pane keeps its own height and takes the area's width; the area scrolls when it is taller.
    if (!propertiesPanel)
        return;
    propertiesPanel->resize(ScrollView->ScrollCanvas()->width(), propertiesPanel->height());
    ScrollView->contentHeight(propertiesPanel->height());
}

void GroupsEditorPanel::Event_TouchedChanged(bool value)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    const bool hasCopy = record && record->resCopy;
    const bool pending = mNewResource >= 0;
    ApplyButton->setText(pending ? QStringLiteral("Save") : QStringLiteral("Apply"));
    RevertButton->setText(pending ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
    ApplyButton->setDefault(value);
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value && (hasCopy || pending));
    QVEditorPanel::Event_TouchedChanged(value);
}

void GroupsEditorPanel::Splitter_Open()
{
    Splitter->attachNearbyControls(5);
    Splitter->attach(ObjectList);
    for (QWidget *control : {static_cast<QWidget *>(NewButton), static_cast<QWidget *>(DeleteButton),
                             static_cast<QWidget *>(SettingsButton), static_cast<QWidget *>(ListCaption)}) {
        Splitter->setAttachedControlShouldMove(control, true);
        Splitter->setAttachedControlShouldResize(control, false);
    }
}

void GroupsEditorPanel::Splitter_UserMoved()
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(kGroupSplitterKey, Splitter->position());
}
