/*
 * Fills the layout panel's two toolbars from static tables when the panel opens, switches the
 * panel between its run, tools and inspector displays, and turns toolbar presses and releases into
 * JSON commands for the page editor. A press of Edit or Run first changes the display, which sends
 * commands of its own, and only then sends the button's word. The grid and snap choices are kept
 * as preferences, so they outlast a spell in run mode. Code further down finds buttons by their
 * position in the tables, so the order of table entries and those numbers must change together.
 */
#include <QJsonObject>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "controls/ButtonBar.h"
#include "controls/ButtonBarGroup.h"
#include "controls/ButtonBarGroupCanvas.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "core/PreferencesModule.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/LibraryView.h"
#include "platform/HTMLView.h"
#include "platform/Pictures.h"

namespace {

// The down word is what a press sends and the up word what a release sends; an empty up word means
// a release sends nothing. The sign is drawn on a plain tile when no picture of the given name
// exists.
struct LayoutToolbarButton {
    const char *caption;
    const char *picture;
    const char *down;
    const char *up;
    bool downAtOpen;
    const char *sign;
};

struct LayoutToolbarGroup {
    int64_t mode;
    std::vector<LayoutToolbarButton> buttons;
};

// ToolbarRunMode relies on these positions: group 0 holds Edit at 0 and Run at 1, group 1 holds
// Snap To Grid at 0 and Show Grid at 1. Run starts down, matching the display mode Event_Open
// chooses.
const std::vector<LayoutToolbarGroup> &LayoutMainToolbar()
{
    static const std::vector<LayoutToolbarGroup> groups = {
        {ButtonBarGroupMode::Exclusive, {{"Edit", "edit", "edit", "", false, "E"}, {"Run", "run", "run", "", true, "R"}}},
        {ButtonBarGroupMode::Latching,
         {{"Snap To Grid", "snap", "snapon", "snapoff", false, "S"}, {"Show Grid", "grid", "gridon", "gridoff", false, "#"}}},
        {ButtonBarGroupMode::Momentary, {{"Delete", "delete", "delete", "", false, "X"}}},
        {ButtonBarGroupMode::Momentary,
         {{"Align Left", "alignleft", "alignleft", "", false, "L"},
          {"Align Right", "alignright", "alignright", "", false, "R"},
          {"Align Center", "aligncenter", "aligncenter", "", false, "C"},
          {"Align Top", "aligntop", "aligntop", "", false, "T"},
          {"Align Bottom", "alignbottom", "alignbottom", "", false, "B"},
          {"Align Middle", "alignmiddle", "alignmiddle", "", false, "M"}}},
        {ButtonBarGroupMode::Momentary,
         {{"To Back", "toback", "toback", "", false, "\u21CA"},
          {"To Front", "tofront", "tofront", "", false, "\u21C8"},
          {"One Back", "oneback", "oneback", "", false, "\u2193"},
          {"One Front", "onefront", "onefront", "", false, "\u2191"}}},
    };
    return groups;
}

// ToolbarInspectorMode counts on Inspector at 0 and Tools at 1.
const LayoutToolbarGroup &LayoutInspectorToolbar()
{
    static const LayoutToolbarGroup group = {
        ButtonBarGroupMode::Exclusive,
        {{"Inspector", "inspectoricon", "inspector", "", false, "i"}, {"Tools", "tools", "tools", "", true, "+"}}};
    return group;
}

// Makes a fresh group from one table entry; the caller passes the returned pointer straight to a
// bar's AddGroup.
ButtonBarGroup *LayoutToolbarMake(const LayoutToolbarGroup &kind)
{
    auto *group = new ButtonBarGroup;
    group->Mode = kind.mode;
    for (const LayoutToolbarButton &button : kind.buttons) {
        const QString picture = QString::fromLatin1(button.picture);
        // A picture that already exists under the name wins, and a tile registered for an earlier
        // panel is not registered again.
        if (!platform::Pictures::Exists(picture)) {
            const QString sign = QString::fromUtf8(button.sign);
            // The sign is captured by value, so drawing the tile does not depend on this loop's
            // local variable.
            platform::Pictures::Register(picture, [sign] {
                platform::Pictures::TileShape shape;
                shape.side = 22;
                shape.inset = 2;
                shape.fontPixels = 12;
                return platform::Pictures::SignTile(QColor(0x55, 0x5D, 0x66), sign, shape);
            });
        }
        auto action = std::make_shared<ButtonBarAction>();
        action->Caption = QString::fromLatin1(button.caption);
        action->Icon = platform::Pictures::Named(picture);
        action->DownActionData = QString::fromLatin1(button.down);
        action->UpActionData = QString::fromLatin1(button.up);
        action->Down = button.downAtOpen;
        group->AddAction(action);
    }
    return group;
}

// Gives null for a missing bar or a position past the end, so calls made before the groups are
// added do nothing. The positions must not be negative, and the pointer is borrowed from the
// group.
ButtonBarAction *LayoutToolbarAction(ButtonBar *bar, int group, int index)
{
    if (!bar || group >= bar->Groups.size() || index >= bar->Groups.at(group)->Actions.size())
        return nullptr;
    return bar->Groups.at(group)->Actions.at(index).get();
}

void LayoutToolbarSetDown(ButtonBar *bar, int group, int index, bool down)
{
    if (ButtonBarAction *action = LayoutToolbarAction(bar, group, index))
        action->Down = down;
}

// Setting Down only assigns the field, so the canvas is told to repaint here, if the group has
// one.
void LayoutToolbarRedraw(ButtonBar *bar, int group)
{
    if (bar && group < bar->Groups.size() && bar->Groups.at(group)->GroupCanvas())
        bar->Groups.at(group)->GroupCanvas()->update();
}

// Without a preferences module the default is used, and LayoutSetPreference stores nothing.
int64_t LayoutPreference(const QString &key, int64_t defaultValue)
{
    return PreferencesModule::Preferences ? PreferencesModule::Preferences->IntegerValue(key, defaultValue)
                                          : defaultValue;
}

void LayoutSetPreference(const QString &key, int64_t value)
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(key, value);
}

} // namespace

void LayoutEditorPanel::Event_Open()
{
    StationView_Open();
    // The groups must be in place before ChangeDisplayMode below, which enables them and sets
    // which buttons are down.
    for (const LayoutToolbarGroup &group : LayoutMainToolbar())
        MainButtonBar->AddGroup(LayoutToolbarMake(group));
    InspectorButtonBar->Alignment = ButtonBarAlignment::Center;
    InspectorButtonBar->AddGroup(LayoutToolbarMake(LayoutInspectorToolbar()));
    mScale = LayoutPreference(QStringLiteral("LayoutScale"), 100);
    ScaleMenu->itemIndex(mScale);
    ChangeDisplayMode(Run);
    // ChangeDisplayMode can return before placing anything, so the layout is done here in any
    // case.
    PlaceControls();
}

// A mode already shown returns early, without sending its commands again; an unknown mode changes
// nothing.
void LayoutEditorPanel::ChangeDisplayMode(int64_t mode)
{
    switch (mode) {
    case Run:
        // The inspector bar shows in both editing modes and not in Run, so it tells whether there
        // is anything to leave. isVisibleTo also answers properly while the panel itself is not
        // yet on screen.
        if (!InspectorButtonBar->isVisibleTo(this))
            return;
        InspectorButtonBar->hide();
        InspectorPanel->hide();
        Separator1->hide();
        LibraryScroller->hide();
        PlaceControls();
        ToolbarEnableEdit(false);
        ToolbarRunMode(true);
        return;
    case Tools:
        if (LibraryPanel->isVisibleTo(this))
            return;
        // The palette holds only what the page editor last answered: it is asked each time it shows.
        QueryLibrary();
        InspectorPanel->hide();
        Separator1->hide();
        InspectorButtonBar->show();
        LibraryScroller->show();
        PlaceControls();
        ToolbarEnableEdit(true);
        ToolbarRunMode(false);
        ToolbarInspectorMode(false);
        return;
    case Inspector:
        if (InspectorPanel->isVisibleTo(this))
            return;
        LibraryScroller->hide();
        InspectorButtonBar->show();
        InspectorPanel->show();
        Separator1->show();
        PlaceControls();
        ToolbarEnableEdit(true);
        ToolbarRunMode(false);
        ToolbarInspectorMode(true);
        return;
    default:
        return;
    }
}

void LayoutEditorPanel::ToolbarEnableEdit(bool enable)
{
    const bool fixedButtons = mStyle.compare(QLatin1String("Marlowen"), Qt::CaseInsensitive) == 0 ||
                              mStyle.compare(QLatin1String("Tavel"), Qt::CaseInsensitive) == 0;
    // Starts at 1 so that Edit and Run stay usable. For the two styles above, the other groups
    // stay disabled even when enable is true.
    for (qsizetype group = 1; group < MainButtonBar->Groups.size(); ++group)
        MainButtonBar->Groups.at(group)->SetEnabled(enable && !fixedButtons);
    if (!InspectorButtonBar->Groups.isEmpty())
        InspectorButtonBar->Groups.first()->SetEnabled(!fixedButtons);
}

void LayoutEditorPanel::ToolbarInspectorMode(bool inspector)
{
    LayoutToolbarSetDown(InspectorButtonBar, 0, 0, inspector);
    LayoutToolbarSetDown(InspectorButtonBar, 0, 1, !inspector);
    LayoutToolbarRedraw(InspectorButtonBar, 0);
}

void LayoutEditorPanel::ToolbarRunMode(bool run)
{
    LayoutToolbarSetDown(MainButtonBar, 0, 0, !run);
    LayoutToolbarSetDown(MainButtonBar, 0, 1, run);
    LayoutToolbarRedraw(MainButtonBar, 0);
    if (run) {
        // Turns the grid off in the page editor but leaves the preference alone: with
        // LayoutGridShow at 1, the next editing mode sends gridon again.
        SendCommandToEditor(QStringLiteral("gridoff"));
        LayoutToolbarSetDown(MainButtonBar, 1, 1, false);
        SendCommandToEditor(QStringLiteral("snapoff"));
        LayoutToolbarSetDown(MainButtonBar, 1, 0, false);
        return;
    }
    if (LayoutPreference(QStringLiteral("LayoutGridShow"), 0) != 0) {
        SendCommandToEditor(QStringLiteral("gridon"));
        LayoutToolbarSetDown(MainButtonBar, 1, 1, true);
    }
    if (LayoutPreference(QStringLiteral("LayoutGridSnap"), 0) != 0) {
        SendCommandToEditor(QStringLiteral("snapon"));
        LayoutToolbarSetDown(MainButtonBar, 1, 0, true);
    }
}

void LayoutEditorPanel::MainButtonBar_ButtonPressed(const QString &pressed)
{
    const QString word = pressed.toLower();
    if (word.isEmpty())
        return;
    QJsonObject message{{QStringLiteral("command"), word}};
    if (word == QLatin1String("edit")) {
        // Entering the tools display sends the palette query and any gridon or snapon first; the
        // edit command with the next button number follows them.
        ChangeDisplayMode(Tools);
        // The cast picks one QJsonValue constructor where int64_t is a different type from qint64.
        message.insert(QStringLiteral("nextButtonID"), qint64(mNextButtonID));
    } else if (word == QLatin1String("gridon")) {
        LayoutSetPreference(QStringLiteral("LayoutGridShow"), 1);
    } else if (word == QLatin1String("run")) {
        ChangeDisplayMode(Run);
    } else if (word == QLatin1String("snapon")) {
        LayoutSetPreference(QStringLiteral("LayoutGridSnap"), 1);
    }
    Send(message);
}

void LayoutEditorPanel::MainButtonBar_ButtonReleased(const QString &released)
{
    const QString word = released.toLower();
    // Only Snap To Grid and Show Grid have an up word, so releases of the other buttons end here.
    if (word.isEmpty())
        return;
    if (word == QLatin1String("gridoff"))
        LayoutSetPreference(QStringLiteral("LayoutGridShow"), 0);
    else if (word == QLatin1String("snapoff"))
        LayoutSetPreference(QStringLiteral("LayoutGridSnap"), 0);
    Send(QJsonObject{{QStringLiteral("command"), word}});
}

void LayoutEditorPanel::InspectorButtonBar_ButtonPressed(const QString &word)
{
    if (word.compare(QLatin1String("tools"), Qt::CaseInsensitive) == 0) {
        // Shown already, the palette is asked again; else showing it asks.
        if (LibraryPanel->isVisibleTo(this))
            QueryLibrary();
        ChangeDisplayMode(Tools);
        return;
    }
    // Any word other than tools opens the property sheet.
    ChangeDisplayMode(Inspector);
}

// Only sends the question; the palette's contents come later, in a message from the page editor.
void LayoutEditorPanel::QueryLibrary()
{
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("query")},
                     {QStringLiteral("type"), QStringLiteral("available_controls")}});
}
