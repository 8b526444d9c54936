/*
 * Inserts, deletes and opens entries of the DMX universe patch, and keeps the list, its caption
 * and the channel warning in step with the stored tree. A list row number is also the entry's
 * index under "dmx,universes", so the rows are rebuilt from the stored count after an insertion or
 * deletion. Those two edits work through a LibConfig::Change, hand it to DMXSubPanel::Commit, and
 * refresh the list and touch the panel when that succeeds. Editing one entry goes to a details
 * window instead, whose signals come back to the handlers here. An entry with zero channels is an
 * extra output that belongs to the universe above it.
 */
#include <QLabel>
#include <algorithm>
#include <QLocale>

#include "controls/ListControlFillerBar.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "controls/WarningIconCanvas.h"
#include "core/BrevantUIHelpers.h"
#include "editors/dmx/DMXSubPanel.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"
#include "platform/ContextualMenu.h"
#include "platform/Ui.h"

namespace {

const QString kUniverseCountKey = QStringLiteral("dmx,universeCount");

QString UniverseEntryPath(int64_t index)
{
    return QStringLiteral("dmx,universes,%1").arg(index);
}

// Index 3 with key "channels" gives "dmx,universes,3,channels"; the index is zero-based, like the
// list rows.
QString UniverseEntryKey(int64_t index, const char *key)
{
    return QStringLiteral("dmx,universes,%1,%2").arg(index).arg(QLatin1String(key));
}

} // namespace

int64_t DMXUniversesEditorPanel::GetTotalChannelsUsed(const LibConfig::Config &config)
{
    return BrevantUIHelpers::TotalChannelsUsed(config);
}

// Rebuilds the rows from the stored count and ignores both arguments. The row text is a
// placeholder, because the cell painter reads the entry from the tree by row number.
void DMXUniversesEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = Tree();
    // Without a tree or a stored count this is -1, so the loop adds no rows and the list ends up
    // empty.
    const int64_t count = tree ? tree->GetIntValue(kUniverseCountKey, -1) : -1;
    UniverseList->DeleteAllRows();
    // The cap bounds the number of rows an unreasonably large stored count can create.
    for (int64_t i = 0; i < std::min(count, kMaxUniverses * 8); ++i)
        UniverseList->AddRow(QStringLiteral("x"));
    // AddNewUniverse sets this to the row it inserted; a negative value means the rebuild makes no
    // selection of its own. A row past the end falls back to the last one.
    if (mSelectRowAfterRebuild >= 0) {
        if (mSelectRowAfterRebuild >= UniverseList->ListCount())
            mSelectRowAfterRebuild = UniverseList->ListCount() - 1;
        UniverseList->setSelectedRow(int(mSelectRowAfterRebuild));
        UniverseList->MakeSureSelectionIsVisible();
    }
    UpdateUIState();
}

// Inserts an entry at the index and moves the later ones down by one. With output set, the entry
// becomes an extra output for the universe above it, otherwise a universe of 512 channels.
void DMXUniversesEditorPanel::AddNewUniverse(int64_t index, bool output)
{
    LibConfig::Config *target = Tree();
    if (!target)
        return;
    LibConfig::Change change(*target);
    LibConfig::Config *tree = &change.tree();
    // A patch without a count has no entries yet.
    const int64_t count = std::max<int64_t>(tree->GetIntValue(kUniverseCountKey, -1), 0);
    // The limit is tested before anything is written, so a refused insertion leaves no partial
    // edit behind.
    if (count >= kMaxUniverses) {
        platform::Ui::Current().Beep();
        platform::Ui::Current().Message(this, QStringLiteral("No more than 128 Universes can be added to a project."));
        return;
    }
    // An index beyond the end means append: with 3 entries, 999 becomes 3. An index equal to the
    // count is valid for the same reason.
    index = std::clamp<int64_t>(index, 0, count);
    // Runs from the last entry down so that no entry is overwritten before it has been copied.
    // With 3 entries and index 1, entry 2 goes to 3, then 1 goes to 2, and slot 1 is free for the
    // new entry.
    for (int64_t i = count - 1; i >= index; --i) {
        const LibConfig::Value element = tree->GetValue(UniverseEntryPath(i), true);
        // An element missing from a short list is made empty, so the new count holds.
        change.Took(tree->SetValue(UniverseEntryPath(i + 1),
                                   element.IsNothing() ? LibConfig::Value(std::make_shared<LibConfig::Config>())
                                                       : element),
                    UniverseEntryPath(i + 1));
    }
    change.Took(tree->SetIntValue(kUniverseCountKey, count + 1), kUniverseCountKey);
    // A fresh group takes fixed texts and numbers under names of the syntax.
    auto entry = std::make_shared<LibConfig::Config>();
    // An output gets no name and an explicit channel count of 0. DeleteSelectedUniverse looks for
    // that stored zero to recognise an output, and the row painter draws a row without channels as
    // a "+" with an output panel.
    if (!output) {
        LibConfig::SetCertain(entry->SetStringValue(QStringLiteral("name"), QStringLiteral("Untitled Universe")),
                              QStringLiteral("name"));
        LibConfig::SetCertain(entry->SetIntValue(QStringLiteral("channels"), 512), QStringLiteral("channels"));
    } else {
        LibConfig::SetCertain(entry->SetIntValue(QStringLiteral("channels"), 0), QStringLiteral("channels"));
    }
    // Protocol 0 is the value the row painter shows as "Off", so a new entry neither receives nor
    // sends until it is edited.
    LibConfig::SetCertain(entry->SetIntValue(QStringLiteral("rx_protocol"), 0), QStringLiteral("rx_protocol"));
    LibConfig::SetCertain(entry->SetIntValue(QStringLiteral("tx_protocol"), 0), QStringLiteral("tx_protocol"));
    change.Took(tree->SetValue(UniverseEntryPath(index), LibConfig::Value(entry)), UniverseEntryPath(index));
    // A patch whose shape refuses the entry is left as it was.
    if (!DMXSubPanel::Commit(this, change))
        return;
    // Set just for this one rebuild and cleared right after, so that a later CopyToFields does not
    // jump back to this row.
    mSelectRowAfterRebuild = index;
    CopyToFields({}, false);
    mSelectRowAfterRebuild = -1;
    DMXSubPanel::Touch(this);
    UpdateUIState();
}

// Removes the selected entry, unless an extra output follows it. In that case the output's
// transmit settings move into the selected entry and the output's entry is removed, so the
// universe keeps its name, channels and input. With 4 entries, row 1 selected and 0 channels in
// entry 2, entry 1 takes over the output of entry 2, entry 2 goes and the count becomes 3.
void DMXUniversesEditorPanel::DeleteSelectedUniverse()
{
    LibConfig::Config *target = Tree();
    const int64_t selected = UniverseList->selectedRow();
    if (!target || selected < 0)
        return;
    LibConfig::Change change(*target);
    LibConfig::Config *tree = &change.tree();
    const int64_t count = tree->GetIntValue(kUniverseCountKey, -1);
    int64_t removed = selected;
    // The first test makes sure that a counted entry follows. The fallback of -1 keeps an entry
    // with no channel key from being taken for an output, which stores 0.
    if (selected + 2 <= count && tree->GetIntValue(UniverseEntryKey(selected + 1, "channels"), -1) == 0) {
        // The output below takes the place of the selected universe's own output: every transmit
        // key moves up, the range and the older keys too, so the output keeps the range and
        // destination it had.
        removed = selected + 1;
        // Missing flags read as 0 here, so the selected entry then gets an explicit 0 in place of
        // its own flags.
        const int64_t flags = tree->GetIntValue(UniverseEntryKey(removed, "tx_flags"), 0);
        if (flags != -1)
            change.Took(tree->SetIntValue(UniverseEntryKey(selected, "tx_flags"), flags),
                        UniverseEntryKey(selected, "tx_flags"));
        else
            tree->RemoveValue(UniverseEntryKey(selected, "tx_flags"));
        // An empty address counts as absent, and the selected entry's own address is removed so
        // that it cannot mix with the settings moving in.
        const QString ip = tree->GetStringValue(UniverseEntryKey(removed, "tx_ip"), {});
        if (!ip.isEmpty())
            change.Took(tree->SetStringValue(UniverseEntryKey(selected, "tx_ip"), ip), UniverseEntryKey(selected, "tx_ip"));
        else
            tree->RemoveValue(UniverseEntryKey(selected, "tx_ip"));
        // For these keys -1 stands for absent. Removing the key in that case matters as much as
        // copying it, since an old port or range left in place would combine with the new
        // protocol.
        for (const char *key : {"tx_port", "tx_priority", "tx_protocol", "tx_universe", "tx_offset", "tx_count", "tx_mode"}) {
            const int64_t value = tree->GetIntValue(UniverseEntryKey(removed, key), -1);
            if (value != -1)
                change.Took(tree->SetIntValue(UniverseEntryKey(selected, key), value), UniverseEntryKey(selected, key));
            else
                tree->RemoveValue(UniverseEntryKey(selected, key));
        }
        const QString portOut = tree->GetStringValue(UniverseEntryKey(removed, "tx_portout"), {});
        if (!portOut.isEmpty())
            change.Took(tree->SetStringValue(UniverseEntryKey(selected, "tx_portout"), portOut),
                        UniverseEntryKey(selected, "tx_portout"));
        else
            tree->RemoveValue(UniverseEntryKey(selected, "tx_portout"));
    } else if (selected >= count || count < 1) {
        // The selected row has no counted entry behind it, so nothing is changed.
        platform::Ui::Current().Beep();
        return;
    }
    // This is the selected entry itself, or the output below it once its settings have been moved
    // up.
    tree->RemoveValue(UniverseEntryPath(removed));
    change.Took(tree->SetIntValue(kUniverseCountKey, count - 1), kUniverseCountKey);
    // Clears what may still sit at or above the new count, so a later insertion does not meet
    // stale entries. Going from the highest index down keeps a removal from shifting an index
    // still to be visited.
    for (int64_t i = kMaxUniverses - 1; i >= count - 1; --i)
        tree->RemoveValue(UniverseEntryPath(i));
    if (!DMXSubPanel::Commit(this, change))
        return;
    CopyToFields({}, false);
    DMXSubPanel::Touch(this);
}

// Opens the details window for the selected entry. The flag allows one window at a time and is
// cleared when the window reports that it is closing.
void DMXUniversesEditorPanel::DoEditSelectedRow()
{
    if (mDetailsWindowVisible)
        return;
    QVConfigEditorPanel *page = DMXSubPanel::Page(this);
    const int64_t row = UniverseList->selectedRow();
    // A double-click in the empty part of the list selects nothing: there is no entry to open.
    if (!page || !page->config || row < 0 || row >= UniverseList->ListCount())
        return;
    const QPoint origin = UniverseList->mapToGlobal(QPoint(0, 0));
    const int64_t x = int64_t(UniverseList->width() / 2.0 + origin.x());
    // Places the window just under the selected row, allowing for scrolling. With row 3, scroll
    // position 1 and 48 pixel rows, that is 3 * 48 + 1 = 145 pixels below the top of the list.
    const int64_t y = origin.y() + (row - UniverseList->ScrollPosition() + 1) * UniverseList->DefaultRowHeight() + 1;
    // The prefix keeps its trailing comma so that a key name can be appended directly, and it
    // stays bound to the row number at the time of opening.
    auto *window = new DMXUniverseDetailsWindow(page->config, QStringLiteral("dmx,universes,%1,").arg(row), x, y);
    connect(window, &DMXUniverseDetailsWindow::Changed, this, &DMXUniversesEditorPanel::UniverseChangedHandler);
    connect(window, &DMXUniverseDetailsWindow::Closing, this, &DMXUniversesEditorPanel::DetailsWindowClosingHandler);
    mDetailsWindow = window;
    mDetailsWindowVisible = true;
    window->show();
}

// The number of rows is unchanged by an edit in the window, so repainting the cells is enough and
// the list is not rebuilt.
void DMXUniversesEditorPanel::UniverseChangedHandler()
{
    UniverseList->InvalidateAllCells();
    UpdateUIState();
    DMXSubPanel::Touch(this);
}

void DMXUniversesEditorPanel::DetailsWindowClosingHandler()
{
    mDetailsWindowVisible = false;
}

// Fills the menu for both the list's context menu and the settings button, so the two offer the
// same entries. The tags come back through SettingsMenuAction.
void DMXUniversesEditorPanel::SettingsMenuBuild(platform::ContextualMenu &base)
{
    LibConfig::Config *tree = Tree();
    const int64_t count = tree ? tree->GetIntValue(kUniverseCountKey, -1) : -1;
    const int selected = UniverseList->selectedRow();
    const bool enabled = selected >= 0 && count < kMaxUniverses;
    base.Append(QStringLiteral("Edit…"), qint64(kEdit), enabled);
    base.AppendSeparator();
    base.Append(QStringLiteral("Insert Universe Above Selection"), qint64(kInsertAbove), enabled);
    base.Append(QStringLiteral("Insert Universe Below Selection"), qint64(kInsertBelow), enabled);
    base.AppendSeparator();
    QString output = QStringLiteral("Add Output to Universe");
    // The tree is tested again because without one the count is -1, which passes the limit test
    // above.
    if (enabled && tree)
        output += QStringLiteral(" %1").arg(BrevantUIHelpers::UniverseNumberByIndex(*tree, selected));
    base.Append(output, qint64(kAddOutput), enabled);
}

// Inserting above uses the selected row's own index, which pushes that row down. Below, and for an
// output, the index is one higher; an output has to sit directly under its universe to belong to
// it.
void DMXUniversesEditorPanel::SettingsMenuAction(int64_t tag)
{
    const int64_t selected = UniverseList->selectedRow();
    // Every entry acts on the selected row; the menu offers none without one.
    if (selected < 0)
        return;
    switch (tag) {
    case kEdit:
        DoEditSelectedRow();
        break;
    case kInsertAbove:
        AddNewUniverse(selected, false);
        break;
    case kInsertBelow:
        AddNewUniverse(selected + 1, false);
        break;
    case kAddOutput:
        AddNewUniverse(selected + 1, true);
        break;
    default:
        break;
    }
}

// Recomputes the caption, the delete button and the warning from the tree. It also refreshes
// mAllocatedChannels, which the row painter compares against, so it has to run after a change in
// the allocation or the patch.
void DMXUniversesEditorPanel::UpdateUIState()
{
    LibConfig::Config *tree = Tree();
    int64_t total = 0;
    int64_t count = -1;
    int64_t universes = 0;
    if (tree) {
        total = GetTotalChannelsUsed(*tree);
        count = tree->GetIntValue(kUniverseCountKey, -1);
        mAllocatedChannels = BrevantUIHelpers::AllocatedChannels(*tree);
        // The universe number of the last row is the number of universes, and the entries beyond
        // that are extra outputs: 5 entries with 3 universes read "3 Universes, 2 Extra Outputs".
        if (UniverseList->ListCount() > 0)
            universes = BrevantUIHelpers::UniverseNumberByIndex(*tree, UniverseList->ListCount() - 1);
    }
    QString caption = QStringLiteral("%1 Channels, %2 Universe").arg(total).arg(universes);
    if (universes != 1)
        caption += u's';
    if (universes < count) {
        const int64_t extra = count - universes;
        caption += QStringLiteral(", %1 Extra Output").arg(extra);
        if (extra != 1)
            caption += u's';
    }
    ListCaption->Text(caption);
    DeleteButton->setEnabled(UniverseList->selectedRow() >= 0);

    const bool warning = tree && mAllocatedChannels < total;
    // The list, its buttons and its caption move as one block to make room for the warning line.
    QWidget *block[] = {NewButton, DeleteButton, SettingsButton, ListCaption};
    platform::Anchors::FollowPendingResize(this);
    // The position of NewButton tells whether the block is already raised, so repeated calls do
    // not move it twice. In a 370 pixel panel the limit is 338: the button rests at 349, below the
    // limit, and is raised to 309, above it. The list shrinks or grows by the same 40 pixels.
    if (warning && height() - 32 < NewButton->y()) {
        UniverseList->resize(UniverseList->width(), UniverseList->height() - 40);
        for (QWidget *control : block)
            control->move(control->x(), control->y() - 40);
    } else if (!warning && NewButton->y() < height() - 32) {
        UniverseList->resize(UniverseList->width(), UniverseList->height() + 40);
        for (QWidget *control : block)
            control->move(control->x(), control->y() + 40);
    }
    if (warning) {
        // Grouped as the system groups thousands; 0 prints "0".
        WarningLabelYellow->setText(QStringLiteral("Only ") + QLocale::system().toString(qlonglong(mAllocatedChannels)) +
                                    QStringLiteral(" channels allocated in \"Resources\""));
    }
    WarningIconYellow->SetShow(warning);
    WarningLabelYellow->setVisible(warning);
}
