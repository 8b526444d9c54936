/*
 * Shows the DMX settings page, with a sectioned list on the left, a scroll view for the chosen
 * section and the Apply and Revert buttons. A pick in the list makes a sub-panel and hands it to
 * the scroll view, and the page passes copies, activation and deactivation on to it there. The
 * list is built from the page's config and is rebuilt when the config is shown or applied. Warning
 * flags reach the page only while it is registered with the show configuration, from its
 * activation until it is left or closed.
 */
#include "editors/dmx/DMXEditorPanel.h"

#include <QLabel>
#include <algorithm>
#include <QResizeEvent>

#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "editors/dmx/DMXPlaybackEditorPanel.h"
#include "editors/dmx/DMXPortsEditorPanel.h"
#include "editors/dmx/DMXSettingsEditorPanel.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "model/LibConfig.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/HostInterfaces.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {

using platform::Anchors;

void PlaceDMXPageControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

// These texts must match the rows added in BuildSourceList to the letter, the two leading spaces
// included: the cell painter finds the rows to mark by comparing whole cell texts.
const QString kDMXPortsRow = QStringLiteral("  DMX Ports");
const QString kDMXResourcesRow = QStringLiteral("  Resources");

} // namespace

DMXEditorPanel::DMXEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("DMX settings");
    // Set before CreateControls, whose positions are laid out for this size: the scroll view ends
    // at 184 + 424 = 608, 12 short of 620, and the buttons at 371 + 20 = 391, 12 short of 403.
    resize(620, 403);
    CreateControls();
    connect(this, &QVConfigEditorPanel::PanelDidBecomeActive, this, &DMXEditorPanel::PageBecameActive);
    hide();
}

// The window's observer list forgets a destroyed page by itself; the window may be part way through
// its own destruction here, so it is not called.
DMXEditorPanel::~DMXEditorPanel() = default;

void DMXEditorPanel::closeEvent(QCloseEvent *event)
{
    // The destructor does not unregister, so it has to happen here. After
    // Event_PanelWillBecomeInactive has done it already, this call finds mRegistered false and
    // removes nothing.
    Unregister();
    QVConfigEditorPanel::closeEvent(event);
}

void DMXEditorPanel::CreateControls()
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int RB = Anchors::Right | Anchors::Bottom;

    TitleLabel = new QLabel(QStringLiteral("DMX Settings"), this);
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceDMXPageControl(TitleLabel, "TitleLabel", 36, 8, 572, 20, LT | Anchors::Right);

    IconCanvas = new platform::Canvas(this);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_DMX")));
    PlaceDMXPageControl(IconCanvas, "IconCanvas", 12, 10, 16, 16, LT);

    UniverseListBox = new SuperListBox(this);
    UniverseListBox->SetColumnCount(1);
    UniverseListBox->SetHasHeading(false);
    UniverseListBox->SetDefaultRowHeight(20);
    PlaceDMXPageControl(UniverseListBox, "UniverseListBox", 12, 38, 160, 321, LT | Anchors::Bottom);
    connect(UniverseListBox, &SuperListBox::UserChanged, this, &DMXEditorPanel::UniverseListBox_UserChanged);
    // The painter's answer tells whether it drew the cell itself, which it does only for rows that
    // carry a warning.
    UniverseListBox->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return UniverseListBox_CellTextPaint(g, row, column, x, y);
    };

    ScrollView = new EditorPanelScrollContainer(this);
    PlaceDMXPageControl(ScrollView, "ScrollView", 184, 38, 424, 321, LT | RB);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceDMXPageControl(RevertButton, "RevertButton", 436, 371, 80, 20, RB);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceDMXPageControl(ApplyButton, "ApplyButton", 528, 371, 80, 20, RB);
    ApplyButton->setDefault(true);
    // Both buttons start disabled, as nothing has been edited yet; Event_TouchedChanged switches
    // them together from then on.
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);
    connect(ApplyButton, &QAbstractButton::clicked, this, &DMXEditorPanel::ApplyButton_Action);
    connect(RevertButton, &QAbstractButton::clicked, this, &DMXEditorPanel::RevertButton_Action);
}

void DMXEditorPanel::BuildSourceList()
{
    if (!config)
        return;
    // A sub-panel that applies while the user's pick is being handled rebuilds the list inside the
    // list's own event: keep the selection and never start a second rebuild.
    if (mBuildingList)
        return;
    mBuildingList = true;
    const int selected = UniverseListBox->selectedRow();
    UniverseListBox->DeleteAllRows();
    // UniverseListBox_UserChanged relies on this order: Resources, Universe Patch and DMX Ports
    // are items 0, 1 and 2 of section 0, and the playbacks are the items of section 1. A row moved
    // here must move there too.
    for (const char *text : {"-Setup", "  Resources", "  Universe Patch", "  DMX Ports", "-", "-Playbacks"})
        UniverseListBox->AddRow(QLatin1String(text));
    const int64_t count = config->GetIntValue(QStringLiteral("dmx,playbackCount"), 0);
    // Rows count from 1 and the config from 0: i = 3 reads "dmx,playbacks,2,name" and gives "  3 -
    // Front", or just "  3" when no name is stored. A missing count gives no playback rows, and a
    // stored count above 1024 is cut off there.
    for (int64_t i = 1; i <= count && i <= 1024; ++i) {
        QString row = QStringLiteral("  ") + QString::number(i);
        const QString name = config->GetStringValue(QStringLiteral("dmx,playbacks,%1,name").arg(i - 1), {});
        if (!name.isEmpty())
            row += QStringLiteral(" - ") + name;
        UniverseListBox->AddRow(row);
    }
    // The selection is kept by row number, not by text, and is dropped if the list has become too
    // short for it.
    if (selected >= 0 && selected < UniverseListBox->ListCount())
        UniverseListBox->setSelectedRow(selected);
    // Must be reached whenever the flag was set: a return added in between would block every later
    // rebuild.
    mBuildingList = false;
}

void DMXEditorPanel::UniverseListBox_UserChanged()
{
    int section = -1;
    int item = -1;
    UniverseListBox->GetSectionedSelection(section, item);
    // Without a section and an item there is nothing to open, and the sub-panel shown before
    // stays.
    if (section < 0 || item < 0)
        return;
    QVEditorPanel *panel = nullptr;
    QVariant panelData;
    // Cleared at each pick, so that only the universe patch, which sets it again, is stretched by
    // AdjustLayout.
    mResizePanel = false;
    if (section == 0 && item == 0) {
        panel = new DMXSettingsEditorPanel;
    } else if (section == 0 && item == 1) {
        panel = new DMXUniversesEditorPanel;
        mResizePanel = true;
    } else if (section == 0 && item == 2) {
        panel = new DMXPortsEditorPanel;
        // The ports panel compares its universes with the show configuration, so it needs the
        // page's host before it is shown.
        panel->ShareHostOf(*this);
    } else if (section == 1) {
        panel = new DMXPlaybackEditorPanel;
        // The zero-based item becomes the panel's data and from there part of its config path: the
        // third playback gets 2 and edits "dmx,playbacks,2,".
        panelData = QVariant::fromValue<qint64>(item);
    } else {
        return;
    }
    mPanel = panel;
    ScrollView->ShowPanel(panel, panelData, 0, 0);
    // What the section writes of its own from what it shows is none of the user's changes.
    FieldsShown();
    AdjustLayout();
}

void DMXEditorPanel::AdjustLayout()
{
    if (!mResizePanel || !mPanel)
        return;
    // The panel follows the height of the view but never falls below 200: a view of 321 gives 305,
    // one of 180 gives 200, which is then taller than the view and has to be scrolled.
    const int height = std::max(ScrollView->height() - 16, 200);
    mPanel->resize(mPanel->width(), height);
    ScrollView->contentHeight(height);
}

void DMXEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVConfigEditorPanel::resizeEvent(event);
    AdjustLayout();
}

void DMXEditorPanel::ApplyChanges()
{
    BuildSourceList();
    QVConfigEditorPanel::ApplyChanges();
}

void DMXEditorPanel::ApplyButton_Action()
{
    ApplyChanges();
    // ApplyChanges rebuilt the list before the base class did its part, so a name that changes in
    // the config during the apply shows only after this second rebuild.
    BuildSourceList();
}

void DMXEditorPanel::RevertButton_Action()
{
    if (config)
        RevertConfig();
}

void DMXEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}

void DMXEditorPanel::CopyToFields(const QVariant &data, bool refresh)
{
    ScrollView->NotifyCopyToFields(data, refresh);
    BuildSourceList();
}

void DMXEditorPanel::CopyFromFields(const QVariant &)
{
    Q_ASSERT_X(config, "DMXEditorPanel", "Can't CopyFromFields with a nil config");
    if (!config)
        return;
    // The sub-panels write to the page's own tree, so no record is passed along. The ports panel
    // stores its menus now; the playback panel has nothing to do, as it stores each edit at once.
    ScrollView->NotifyCopyFromFields({});
}

void DMXEditorPanel::PageBecameActive()
{
    // The flag keeps a repeated activation from adding the page twice. Without a configuration the
    // flag stays false, and the next activation tries again.
    if (ShowConfiguration *configuration = showConfiguration(); configuration && !mRegistered) {
        mRegistered = true;
        configuration->WarningsChangedObserverAdd(this);
    }
    // The device and the parent page are set before the sub-panel is told of the activation, so
    // that it can already use them.
    ScrollView->device = deviceLink();
    ScrollView->parentPanel = this;
    ScrollView->NotifyPanelDidBecomeActive();
}

void DMXEditorPanel::StorePendingEdits()
{
    // The cast gives null for any other sub-panel and for an empty view, and then only the base
    // class stores.
    if (auto *universes = qobject_cast<DMXUniversesEditorPanel *>(ScrollView ? ScrollView->CurrentPanel() : nullptr))
        universes->KeepDetails();
    QVConfigEditorPanel::StorePendingEdits();
}

void DMXEditorPanel::Event_PanelWillBecomeInactive()
{
    // Leaving, the sub-panel hands over its own edits as it becomes inactive.
    QVConfigEditorPanel::StorePendingEdits();
    ScrollView->NotifyPanelWillBecomeInactive();
    Unregister();
}

void DMXEditorPanel::Unregister()
{
    if (ShowConfiguration *configuration = showConfiguration(); configuration && mRegistered)
        configuration->WarningsChangedObserverRemove(this);
    // Cleared even when the configuration is gone, so that a later activation registers anew.
    mRegistered = false;
}

void DMXEditorPanel::WarningsChanged(uint32_t flags)
{
    if (flags == mWarningFlags)
        return;
    // Stored before the cells are invalidated, because the painter reads the flags from here.
    mWarningFlags = flags;
    UniverseListBox->InvalidateAllCells();
}

bool DMXEditorPanel::UniverseListBox_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    const QString text = UniverseListBox->Cell(row, column);
    // Bit 1 marks the ports row and bit 4 the resources row: flags of 5 mark both, flags of 2
    // neither.
    const bool marked = ((mWarningFlags & 1) && text == kDMXPortsRow) || ((mWarningFlags & 4) && text == kDMXResourcesRow);
    if (!marked)
        return false;
    g.DrawText(text, x, y);
    const QImage &warning = platform::Pictures::Named(QStringLiteral("Bullet_Warning"));
    // The picture is scaled to 16 by 16, with 4 pixels free at the right edge, and centred in the
    // row: at the height of 20 it starts at y = 2.
    g.DrawPicture(warning, g.Width() - 20, (g.Height() - 16) / 2, 16, 16, 0, 0, warning.width(), warning.height());
    return true;
}
