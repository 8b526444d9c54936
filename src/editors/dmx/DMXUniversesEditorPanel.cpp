/*
 * Builds the universe patch panel and connects its controls to the editing and painting methods.
 * The constructor fixes the panel size, creates the controls and then lays out the columns, an
 * order that matters because the later steps use what the earlier ones made. Clicks, double-clicks
 * and menu choices on the list and its buttons lead to the methods that edit the tree, while the
 * list calls back into the panel to paint its cells. The panel also looks after the details window
 * it opened: it closes the window when it is destroyed, and deactivates it before the page is
 * applied.
 */
#include "editors/dmx/DMXUniversesEditorPanel.h"

#include <QLabel>
#include <QResizeEvent>

#include "controls/HeadingLabel.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "controls/WarningIconCanvas.h"
#include "editors/dmx/DMXSubPanel.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "platform/Anchors.h"
#include "platform/ContextualMenu.h"
#include "platform/Pictures.h"

namespace {

using platform::Anchors;

// The geometry is set before the locks, and the coordinates are meant for the panel's initial size
// of 408 by 370: a control at 12 with a width of 384 leaves 12 pixels at the right.
void PlaceDMXUniversesControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

} // namespace

DMXUniversesEditorPanel::DMXUniversesEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXUniversesEditorPanel"));
    // Has to come before CreateControls, whose fixed coordinates assume this size.
    resize(408, 370);
    CreateControls();
    LayoutColumns();
    hide();
}

DMXUniversesEditorPanel::~DMXUniversesEditorPanel()
{
    // The window is a top-level one: it must not outlive the panel it reports to, nor write into
    // a tree nobody will store.
    if (mDetailsWindow) {
        // Disconnected first, so that closing the window does not call a handler of a panel that
        // is being destroyed.
        mDetailsWindow->disconnect(this);
        mDetailsWindow->CloseWithoutApplying();
    }
}

void DMXUniversesEditorPanel::CreateControls()
{
    constexpr int L = Anchors::Left;
    constexpr int T = Anchors::Top;
    constexpr int R = Anchors::Right;
    constexpr int B = Anchors::Bottom;

    TitleLabel = new QLabel(QStringLiteral("Universe Patch"), this);
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceDMXUniversesControl(TitleLabel, "TitleLabel", 12, 8, 384, 20, L | T | R);

    UniverseList = new SuperListBox(this);
    UniverseList->SetColumnCount(1);
    UniverseList->SetHasHeading(false);
    // Tall enough for the three 12 pixel text lines of a row; DoEditSelectedRow reads this height
    // back to place the details window.
    UniverseList->SetDefaultRowHeight(48);
    UniverseList->SetScrollBarVertical(true);
    UniverseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UniverseList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceDMXUniversesControl(UniverseList, "UniverseList", 12, 65, 384, 285, L | T | R | B);

    SettingsButton = new SuperSpriteButton(this);
    SettingsButton->sprite = platform::Pictures::Named(QStringLiteral("List_Settings_Sprite"));
    // The buttons start 25 pixels apart but are 26 wide, so neighbours share a border pixel, as
    // the button row does with the bottom of the list.
    PlaceDMXUniversesControl(SettingsButton, "SettingsButton", 62, 349, 26, 21, L | B);
    DeleteButton = new SuperSpriteButton(this);
    DeleteButton->sprite = platform::Pictures::Named(QStringLiteral("List_Remove_Sprite"));
    PlaceDMXUniversesControl(DeleteButton, "DeleteButton", 37, 349, 26, 21, L | B);
    NewButton = new SuperSpriteButton(this);
    NewButton->sprite = platform::Pictures::Named(QStringLiteral("List_Add_Sprite"));
    PlaceDMXUniversesControl(NewButton, "NewButton", 12, 349, 26, 21, L | B);
    ListCaption = new ListControlFillerBar(this);
    PlaceDMXUniversesControl(ListCaption, "ListCaption", 87, 349, 309, 21, L | R | B);

    // The label and icon lie where the buttons normally are. UpdateUIState raises the buttons by
    // 40 pixels before it shows them, and replaces this text with the allocated number.
    WarningLabelYellow = new QLabel(QStringLiteral("More channels patched than allocated"), this);
    WarningLabelYellow->setStyleSheet(QStringLiteral("color: #CD6A06;"));
    PlaceDMXUniversesControl(WarningLabelYellow, "WarningLabelYellow", 33, 343, 363, 20, L | R | B);
    WarningLabelYellow->hide();
    WarningIconYellow = new WarningIconCanvas(this);
    PlaceDMXUniversesControl(WarningIconYellow, "WarningIconYellow", 12, 346, 16, 16, L | B);
    WarningIconYellow->SetShow(false);

    RxLabel = new HeadingLabel(this);
    RxLabel->label(QStringLiteral("Input"));
    PlaceDMXUniversesControl(RxLabel, "RxLabel", 187, 32, 60, 27, L | T);
    ChanLabel = new HeadingLabel(this);
    ChanLabel->label(QStringLiteral("Name/\\nChannels"));
    PlaceDMXUniversesControl(ChanLabel, "ChanLabel", 83, 32, 60, 27, L | T);
    UnivLabel = new HeadingLabel(this);
    UnivLabel->label(QStringLiteral("Univ."));
    PlaceDMXUniversesControl(UnivLabel, "UnivLabel", 20, 32, 40, 27, L | T);
    TxLabel = new HeadingLabel(this);
    TxLabel->label(QStringLiteral("Output"));
    PlaceDMXUniversesControl(TxLabel, "TxLabel", 299, 32, 60, 27, L | T);

    // The columns are worked out again once the list opens, as its width may differ from the one
    // the constructor saw.
    connect(UniverseList, &platform::ListBox::Open, this, [this] {
        LayoutColumns();
        UpdateUIState();
    });
    UniverseList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int, int, bool) {
        return UniverseList_CellTextPaint(g, row, column);
    };
    UniverseList->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return UniverseList_CellBackgroundPaint(g, row, column);
    };
    connect(UniverseList, &platform::ListBox::DoubleClick, this, &DMXUniversesEditorPanel::DoEditSelectedRow);
    connect(UniverseList, &SuperListBox::UserChanged, this, &DMXUniversesEditorPanel::UpdateUIState);
    // Built anew on each request, so the enabled states and the universe number match the current
    // selection.
    UniverseList->ConstructContextualMenu = [this](platform::ContextualMenu &base, int, int) {
        SettingsMenuBuild(base);
        return true;
    };
    UniverseList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        SettingsMenuAction(item.tag.isValid() ? item.tag.toLongLong() : 0);
        return false;
    };
    // Turns the shared menu into the button's own item type. The tag travels as the item's name in
    // text form, and the MenuAction handler below parses it back into a number.
    SettingsButton->BuildMenu = [this]() -> std::optional<platform::MenuItem> {
        platform::ContextualMenu menu;
        SettingsMenuBuild(menu);
        platform::MenuItem base;
        for (const auto &item : menu.Items()) {
            platform::MenuItem child(item.tag.isValid() ? item.tag.toString() : QString(), item.text);
            child.enabled = item.enabled;
            base.children.append(child);
        }
        return base;
    };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this,
            [this](const platform::MenuItem &item) { SettingsMenuAction(item.name.toLongLong()); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, &DMXUniversesEditorPanel::DeleteSelectedUniverse);
    // AddNewUniverse limits the index to the current count, so 999 means append: with 5 entries
    // the new one gets index 5.
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { AddNewUniverse(999, false); });
}

DMXUniverseDetailsWindow *DMXUniversesEditorPanel::DetailsWindow() const
{
    return mDetailsWindow.data();
}

LibConfig::Config *DMXUniversesEditorPanel::Tree() const
{
    return DMXSubPanel::Tree(this);
}

// The base class handles the resize first; the columns then follow the width the list has at that
// point.
void DMXUniversesEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    LayoutColumns();
}

void DMXUniversesEditorPanel::KeepDetails()
{
    if (mDetailsWindow)
        mDetailsWindow->Deactivate();
}

// The details window goes first: a change it reports while being deactivated marks the page as
// touched, and is then still in time for the apply.
void DMXUniversesEditorPanel::Event_PanelWillBecomeInactive()
{
    KeepDetails();
    DMXSubPanel::ApplyPageIfTouched(this);
}
