// The Variables page: its controls, the file and its rows, Apply and the page's events. The in-place
// editing is in VariablesEditorCells.cpp, the live values in VariablesEditorLive.cpp.
#include "editors/variables/VariablesEditorPanel.h"

#include <QCloseEvent>
#include <QLabel>

#include "base/Text.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceSettings.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "editors/variables/VariablesPictures.h"
#include "model/LibConfig.h"
#include "panels/DeviceCommand.h"
#include "panels/FaceLink.h"
#include "panels/NamedControls.h"
#include "panels/StaleMark.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

} // namespace

LivePollPeriods &VariablesEditorPanel::Periods()
{
    static LivePollPeriods periods = kPollPeriods;
    return periods;
}

VariablesEditorPanel::VariablesEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("VariablesEditorPanel"));
    path = QStringLiteral("/variables.cfg");
    settingsName = QStringLiteral("variables");
    mPoller.SetPeriods(Periods());

    VariablesPictures::Register();
    resize(561, 403);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(shade);

    constexpr int RB = Anchors::Right | Anchors::Bottom;
    ApplyButton = PlaceNamedControl(new SuperPushButton(QStringLiteral("Apply"), this), "ApplyButton", 469, 371,
                                    80, 20, RB);
    ApplyButton->setEnabled(false);
    TitleLabel = PlaceNamedControl(new QLabel(QStringLiteral("Variables"), this), "TitleLabel", 36, 8, 513, 20,
                                   Anchors::Left | Anchors::Top | Anchors::Right);
    QFont title = TitleLabel->font();
    title.setBold(true);
    title.setPixelSize(14);
    TitleLabel->setFont(title);
    RevertButton = PlaceNamedControl(new SuperPushButton(QStringLiteral("Revert"), this), "RevertButton", 377,
                                     371, 80, 20, RB);
    RevertButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);
    IconCanvas = PlaceNamedControl(new platform::Canvas(this), "IconCanvas", 12, 10, 16, 16,
                                   Anchors::Left | Anchors::Top);
    IconCanvas->setFocusPolicy(Qt::NoFocus);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Resource_Variable")));

    List = PlaceNamedControl(new SuperListBox(this), "List", 12, 36, 537, 303,
                             Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    // Names may begin with "-": no row of this list is a section row.
    List->setProperty("noSectionRows", true);
    List->SetColumnCount(4);
    List->SetHasHeading(true);
    List->SetHeading(kNameColumn, QStringLiteral("Variable"));
    List->SetHeading(kDefaultColumn, QStringLiteral("Default Value"));
    List->SetHeading(kCurrentColumn, QStringLiteral("Current Value"));
    List->SetHeading(kNonVolatileColumn, QStringLiteral("Non-Volatile"));
    List->SetColumnWidths(QStringLiteral("*,*,*,80"));
    List->ColumnsResizable = false;
    List->SetDefaultRowHeight(20);
    List->SelectionType = platform::ListBox::SelectionTypes::Multiple;
    List->SetColumnType(kNonVolatileColumn, platform::ListBox::ColumnTypes::CheckBox);
    List->SetColumnSortDirection(kNameColumn, platform::ListBox::SortAscending);
    List->SetSortedColumn(kNameColumn);
    List->PressHeader(kNameColumn);
    // The list stays sorted by name: the heading takes no press.
    List->MouseDown = [](int, int y) { return y < 17; };
    List->HeaderPressed = [](int) { return true; };
    List->CellClick = [this](int row, int column, int, int) {
        mLastRow = row;
        mLastColumn = column;
        // A box ticked before the file is here would be lost to it, or stored over it.
        if (column == kNonVolatileColumn && !editable()) {
            platform::Ui::Current().Beep();
            return true;
        }
        return false;
    };
    mLiveMark = new StaleColumnMark(List, kCurrentColumn, &mPoller);
    List->CellKeyDown = [this](int, int, const QString &key) { return ListboxKeyDownHandler(key); };
    List->CellTextPaint = [this](platform::Graphics &g, int row, int column, int, int, bool) {
        return List_CellTextPaint(g, row, column);
    };
    connect(List, &platform::ListBox::CellAction, this, &VariablesEditorPanel::List_CellAction);
    connect(List, &platform::ListBox::DoubleClick, this, &VariablesEditorPanel::List_DoubleClick);
    connect(List, &SuperListBox::UserChanged, this, &VariablesEditorPanel::List_UserChanged);

    ListCaption = PlaceNamedControl(new ListControlFillerBar(this), "ListCaption", 87, 338, 462, 21,
                                    Anchors::Left | Anchors::Right | Anchors::Bottom);
    SettingsButton = ListFootButton(this, "SettingsButton", "List_Settings_Sprite", 62, 338);
    SettingsButton->setEnabled(false);
    NewButton = ListFootButton(this, "NewButton", "List_Add_Sprite", 12, 338);
    DeleteButton = ListFootButton(this, "DeleteButton", "List_Remove_Sprite", 37, 338);
    DeleteButton->setEnabled(false);

    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    connect(RevertButton, &SuperPushButton::Action, this, [this] { RevertConfig(); });
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { DoNewVariable(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedRows(); });
    connect(this, &QVConfigEditorPanel::PanelDidBecomeActive, this,
            &VariablesEditorPanel::PanelDidBecomeActive_Variables);

    platform::MenuDispatcher::Register(this, QStringLiteral("FileNew"), [this] {
        DoNewVariable();
        return true;
    });
    platform::MenuDispatcher::RegisterEnabler(this, [] {
        platform::MenuModel::Shared().SetEnabled(QStringLiteral("FileNew"), true);
        platform::MenuModel::Shared().SetText(QStringLiteral("FileNew"), QStringLiteral("New Variable\u2026"));
    });
    hide();
}

VariablesEditorPanel::~VariablesEditorPanel()
{
    StopWatching();
}

// ---------------------------------------------------------------- the file

void VariablesEditorPanel::FillFields(bool withEdits)
{
    mConfigFresh = true;
    QVConfigEditorPanel::FillFields(withEdits);
    mConfigFresh = false;
    if (withEdits)
        mChangedByLoad = false;
}

void VariablesEditorPanel::CopyToFields(const QVariant &, bool)
{
    if (!config || !mConfigFresh)
        return;
    if (mLoadState != LoadState::Missing)
        mLoadState = LoadState::Loaded;
    const LibConfig::ConfigPtr node = config->GetConfigValue(QStringLiteral("variables"));
    const int64_t count = node ? node->listCount() : 0;
    List->DeleteAllRows();
    mEditingRow = mEditingColumn = -1;
    for (int64_t i = 0; i < count; ++i) {
        const QString prefix = QString::number(i) + u',';
        const QString name = node->GetStringValue(prefix + QStringLiteral("name"), QString());
        const QString value = node->GetStringValue(prefix + QStringLiteral("value"), QString());
        const bool nonVolatile = node->GetBoolValue(prefix + QStringLiteral("non-volatile"), false);
        List->AddRow(QStringList{name, value, QString(), QString()});
        const int row = List->LastIndex();
        if (value.isEmpty())
            List->SetCellTag(row, kDefaultColumn, kNoneMarker);
        List->SetCellCheck(row, kNonVolatileColumn,
                           nonVolatile ? platform::ListBox::CheckStates::Checked
                                       : platform::ListBox::CheckStates::Unchecked);
    }
    Update();
    mChangedByLoad = touched();
    mRowsAsRead = RowsForm();
}

QByteArray VariablesEditorPanel::RowsForm() const
{
    QByteArray form = config ? config->StringValue(0) : QByteArray();
    for (int row = 0; row < List->ListCount(); ++row) {
        if (List->RowTag(row).toInt() == kLiveOnlyRow)
            continue;
        const bool nonVolatile = List->CellCheck(row, kNonVolatileColumn) == platform::ListBox::CheckStates::Checked;
        form += '\n' + List->Cell(row, kNameColumn).toUtf8() + (nonVolatile ? " kept" : " volatile");
    }
    return form;
}

bool VariablesEditorPanel::HasPendingEdits() const
{
    return touched() && !(mChangedByLoad && RowsForm() == mRowsAsRead);
}

void VariablesEditorPanel::StorePendingEdits()
{
    CommitOpenEditor();
    QVConfigEditorPanel::StorePendingEdits();
}

void VariablesEditorPanel::Update()
{
    if (!editable())
        return;
    config = std::make_shared<LibConfig::Config>();
    int stored = 0;
    mRefusedPaths.clear();
    for (int row = 0; row < List->ListCount(); ++row) {
        const bool nonVolatile = List->CellCheck(row, kNonVolatileColumn) == platform::ListBox::CheckStates::Checked;
        // A volatile variable without a default value has nothing to keep: the scope request names it.
        if (!nonVolatile && IsNone(row, kDefaultColumn))
            continue;
        // The group and its members are new, under names of the syntax: only a text the file
        // cannot hold (a NUL character) is refused, and Apply then stores nothing.
        const QString prefix = QStringLiteral("variables,%1,").arg(stored);
        const QString nameKey = prefix + QStringLiteral("name");
        const QString valueKey = prefix + QStringLiteral("value");
        if (!config->SetStringValue(nameKey, List->Cell(row, kNameColumn)))
            mRefusedPaths.append(nameKey);
        if (!config->SetStringValue(valueKey, List->Cell(row, kDefaultColumn)))
            mRefusedPaths.append(valueKey);
        if (nonVolatile)
            LibConfig::SetCertain(config->SetBoolValue(prefix + QStringLiteral("non-volatile"), true),
                                  prefix + QStringLiteral("non-volatile"));
        ++stored;
    }
    if (!mRefusedPaths.isEmpty())
        touched(true);
    else if (configBackup)
        touched(!platform::SameText(QString::fromUtf8(configBackup->StringValue(0)),
                                    QString::fromUtf8(config->StringValue(0))));
    else
        touched(List->ListCount() > 0);
}

void VariablesEditorPanel::CopyFromFields(const QVariant &)
{
    // The rows are already in config: Update keeps it current, and what it could not write reaches
    // Apply from here.
    if (!config)
        qCWarning(lcUi) << "Can't CopyFromFields with a nil config";
    for (const QString &path : mRefusedPaths)
        Took(false, path);
}

void VariablesEditorPanel::DoApply()
{
    // Stored as the rows stand: what differs from the file from now on is the user's.
    mChangedByLoad = false;
}

QVConfigEditorPanel::BeforeStore VariablesEditorPanel::StoreCompanion()
{
    struct Row {
        QString name;
        bool nonVolatile = false;
        // Not in the file: a volatile variable without a default value, or one only the poll shows.
        bool stored = true;
    };
    QList<Row> rows;
    for (int row = 0; row < List->ListCount(); ++row) {
        const bool nonVolatile = List->CellCheck(row, kNonVolatileColumn) == platform::ListBox::CheckStates::Checked;
        rows.append({List->Cell(row, kNameColumn), nonVolatile, nonVolatile || !IsNone(row, kDefaultColumn)});
    }
    return [rows, device = FaceLink<DeviceCommands>(deviceCommands()), settings = FaceLink<DeviceSettings>(deviceSettings()),
            window = QPointer<QWidget>(window())](const LibConfig::Config &stored, bool laidOver) {
        QStringList volatileNames;
        QStringList nonVolatileNames;
        if (!laidOver) {
            for (const Row &row : rows)
                (row.nonVolatile ? nonVolatileNames : volatileNames).append(row.name);
        } else {
            // The variables stored, the other client's among them, then the rows the file has no
            // place for.
            const LibConfig::ConfigPtr list = stored.GetConfigValue(QStringLiteral("variables"));
            for (int64_t i = 0; list && i < list->listCount(); ++i) {
                const QString prefix = QString::number(i) + u',';
                const QString name = list->GetStringValue(prefix + QStringLiteral("name"), QString());
                const bool nonVolatile = list->GetBoolValue(prefix + QStringLiteral("non-volatile"), false);
                (nonVolatile ? nonVolatileNames : volatileNames).append(name);
            }
            for (const Row &row : rows)
                if (!row.stored && !volatileNames.contains(row.name, Qt::CaseInsensitive) &&
                    !nonVolatileNames.contains(row.name, Qt::CaseInsensitive))
                    volatileNames.append(row.name);
        }
        if (!settings.Get())
            return;
        const QString volatileList = volatileNames.join(u',');
        const QString nonVolatileList = nonVolatileNames.join(u',');
        DeviceCommand::Request(
            device.Get(),
            // The command goes with the device, so the face it holds is alive at every call.
            [settings = settings.Get(), volatileList, nonVolatileList](DeviceCommands &, RequestReply *reply) {
                return settings->RequestSetVariableScope(volatileList, nonVolatileList, reply);
            },
            {window, QStringLiteral("The device could not be told which variables keep their values."),
             {QStringLiteral("The list of variables that keep their values"), QStringLiteral("changed")}});
    };
}

void VariablesEditorPanel::FileNotRead(const RequestOutcome &outcome, const QString &filePath)
{
    QVConfigEditorPanel::FileNotRead(outcome, filePath);
    if (mLoadState != LoadState::Loading)
        return;
    // A show without variables gets its file from the rows alone. Any other failure (told by the base)
    // leaves the page unwritable, so a file that could not be read is never replaced by an empty one.
    mLoadState = outcome.refusedWith(DeviceCodes::NotFound) ? LoadState::Missing : LoadState::Failed;
}

bool VariablesEditorPanel::RefuseUntilLoaded()
{
    if (editable())
        return false;
    platform::Ui::Current().Beep();
    return true;
}

// ---------------------------------------------------------------- the page's events

void VariablesEditorPanel::PanelDidBecomeActive_Variables()
{
    mLastVariableSeed = -1;
    if (DeviceStatus *device = deviceStatus()) {
        mObserved = deviceLink();
        device->SystemStatusObserverAdd(this, windowObject());
    }
    StartPolling();
}

void VariablesEditorPanel::Event_PanelWillBecomeInactive()
{
    // The page is made afresh at the next visit: what the user edited is stored now, as the device
    // has the values typed already.
    QVConfigEditorPanel::Event_PanelWillBecomeInactive();
    StopWatching();
}

void VariablesEditorPanel::closeEvent(QCloseEvent *event)
{
    StopWatching();
    mClosed = true;
    QVConfigEditorPanel::closeEvent(event);
}

void VariablesEditorPanel::StopWatching()
{
    if (DeviceStatus *observed = mObserved.deviceStatus()) {
        observed->SystemStatusObserverRemove(this);
        mObserved = nullptr;
    }
    StopPolling();
}

void VariablesEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}
