/*
 * Shows a direction, a universe and an output speed for each of four DMX ports, and warns of
 * choices that the preferred model or the number of configured universes does not allow.
 * CopyToFields fills the menus from the page's tree, then fits captions and directions to the
 * model, and works out the warnings last. A user's change only touches the page and renews the
 * warnings; the menus are written to the tree in CopyFromFields. The warnings never block a
 * choice.
 */
#include "editors/dmx/DMXPortsEditorPanel.h"

#include <QLabel>
#include <algorithm>
#include <utility>

#include "controls/HeadingLabel.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "controls/WarningIconCanvas.h"
#include "device/QVShowConfig.h"
#include "editors/dmx/DMXSubPanel.h"
#include "panels/HostInterfaces.h"
#include "platform/Anchors.h"
#include "platform/Openable.h"

namespace {

using platform::Anchors;

// The ids are the same in all three lists, so a stored 2 means Output whichever list is in use.
// The shorter lists just lack the row that a one-way port cannot take.
const QString kDMXStandardDirections = QStringLiteral("0|Off•1|Input•2|Output");
const QString kDMXInputDirections = QStringLiteral("0|Off•1|Input");
const QString kDMXOutputDirections = QStringLiteral("0|Off•2|Output");
// Has to be the character between the rows of the three lists above, as RebuildMenu splits them by
// it; the universe menus use a carriage return instead.
const QString kDMXDirectionDelimiter = QStringLiteral("•");
// The ids of the output speeds are not known yet: the menu is disabled, lists only the stored speed
// and stores nothing.
void ShowStoredSpeed(SuperPopupMenu *menu, int64_t speed)
{
    // A negative speed stands for none stored and leaves the menu empty. A stored 3 gives the
    // single row "3|3", with the number as both id and text.
    menu->itemList = speed < 0 ? QString() : QStringLiteral("%1|%1").arg(speed);
    menu->BuildMenu(menu->itemList);
    if (speed >= 0)
        menu->itemIndex(speed);
}

QString DMXPortKey(int port, const char *key)
{
    // Ports count from 0 in the config: port C is 2, and its universe is "dmx,ports,2,universe".
    return QStringLiteral("dmx,ports,%1,%2").arg(port).arg(QLatin1String(key));
}

} // namespace

const QString DMXPortsEditorPanel::kSoloText =
    QStringLiteral("The Brevant Solo (QV-420) does not have DMX Ports C or D.  Your selection may not be possible on "
                   "this model.");
const QString DMXPortsEditorPanel::kRailText =
    QStringLiteral("The Brevant Rail (QV-440) does not have bi-directional DMX Ports.  Your selection may not be "
                   "possible on this model.");

DMXPortsEditorPanel::DMXPortsEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXPortsEditorPanel"));
    resize(420, 260);
    TitleLabel = new QLabel(QStringLiteral("DMX Ports"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    TitleLabel->setGeometry(12, 8, 396, 20);
    Anchors::Lock(TitleLabel, Anchors::Left | Anchors::Top | Anchors::Right);

    // The captions hold a backslash and an n, not a line break, and go to the heading label like
    // that. LayoutColumns later replaces the widths, and every left edge but the first.
    const struct {
        const char *text;
        int left;
        int width;
    } headings[] = {{"Port\\nDirection", 100, 100}, {"DMX\\nUniverse", 208, 104}, {"Output\\nSpeed", 320, 88}};
    for (size_t column = 0; column < ColumnHeading.size(); ++column) {
        auto *label = new HeadingLabel(this);
        label->setObjectName(QStringLiteral("ColumnHeading%1").arg(column));
        label->label(QLatin1String(headings[column].text));
        label->setGeometry(headings[column].left, 28, headings[column].width, 27);
        ColumnHeading[column] = label;
    }

    // Gives "1|Universe 1", "2|Universe 2" and so on up to 128. The ids count from 1, so
    // UpdateUIState can compare them directly with the number of configured universes.
    QString universes;
    for (int n = 1; n <= 128; ++n)
        universes += (n > 1 ? QStringLiteral("\r") : QString()) + QStringLiteral("%1|Universe %1").arg(n);

    for (int port = 0; port < 4; ++port) {
        const QChar letter = QChar(u'A' + port);
        // Rows are 32 apart, at 60, 92, 124 and 156; the last one ends at 176, above the warning
        // text at 190.
        const int y = 60 + 32 * port;
        WarningIcon[port] = new WarningIconCanvas(this);
        WarningIcon[port]->setObjectName(QStringLiteral("WarningIcon") + letter);
        WarningIcon[port]->setGeometry(12, y + 2, 16, 16);
        WarningIcon[port]->SetShow(false);

        PortLabel[port] = new QLabel(QStringLiteral("Port %1:").arg(letter), this);
        PortLabel[port]->setObjectName(QStringLiteral("PortLabel") + letter);
        PortLabel[port]->setGeometry(32, y, 64, 20);

        PortDirection[port] = new SuperPopupMenu(this);
        PortDirection[port]->setObjectName(QStringLiteral("PortDirection") + letter);
        PortDirection[port]->setGeometry(100, y, 100, 20);
        PortDirection[port]->RebuildMenu(kDMXStandardDirections, kDMXDirectionDelimiter);

        PortUniverse[port] = new SuperPopupMenu(this);
        PortUniverse[port]->setObjectName(QStringLiteral("PortUniverse") + letter);
        PortUniverse[port]->setGeometry(208, y, 104, 20);
        PortUniverse[port]->itemList = universes;
        PortUniverse[port]->BuildMenu(universes);

        PortSpeed[port] = new SuperPopupMenu(this);
        PortSpeed[port]->setObjectName(QStringLiteral("PortSpeed") + letter);
        PortSpeed[port]->setGeometry(320, y, 88, 20);
        PortSpeed[port]->setEnabled(false);

        // Change only adapts the other two menus of the row, while UserChanged touches the page.
        // Keeping them apart lets stored values be shown without counting as edits.
        connect(PortDirection[port], &SuperPopupMenu::Change, this, [this, port] { PortDirection_Change(port); });
        for (SuperPopupMenu *menu : {PortDirection[port], PortUniverse[port], PortSpeed[port]})
            connect(menu, &SuperPopupMenu::UserChanged, this, &DMXPortsEditorPanel::PortMenu_UserChanged);
        // Called once by hand so that the row starts out right: with no direction chosen, the
        // universe is disabled and the speed hidden.
        PortDirection_Change(port);
    }
    // Menus build their rows when they open: open them now, so that what is selected next stays.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *openable = dynamic_cast<platform::Openable *>(control))
            openable->OpenControl();
    // Comes after the menus have built their rows, as the column widths are taken from their size
    // hints.
    LayoutColumns();
    WarningIconMaster = new WarningIconCanvas(this);
    WarningIconMaster->setObjectName(QStringLiteral("WarningIconMaster"));
    WarningIconMaster->setGeometry(12, 192, 16, 16);
    WarningIconMaster->SetShow(false);
    WarningLabel = new QLabel(this);
    WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    WarningLabel->setGeometry(36, 190, 372, 60);
    WarningLabel->setWordWrap(true);
    WarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Anchors::Lock(WarningLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    hide();
}

// Makes each column as wide as its heading or its widest menu needs and sets the columns side by
// side, changing only left edges and widths. A heading that needs 80 asks for 88; with a menu hint
// of 100 the column becomes 100 wide, and from 100 the next one starts at 208. It has to run again
// whenever the rows of the direction menus change.
void DMXPortsEditorPanel::LayoutColumns()
{
    // The design's gap between columns, and the room a heading keeps on either side of its lines.
    constexpr int gap = 8;
    constexpr int headingInset = 4;
    int left = ColumnHeading[0]->x();
    for (size_t column = 0; column < ColumnHeading.size(); ++column) {
        const auto &menus = column == 0 ? PortDirection : column == 1 ? PortUniverse : PortSpeed;
        int width = ColumnHeading[column]->NeededWidth() + 2 * headingInset;
        for (SuperPopupMenu *menu : menus)
            width = std::max(width, menu->sizeHint().width());
        ColumnHeading[column]->setGeometry(left, ColumnHeading[column]->y(), width, ColumnHeading[column]->height());
        for (SuperPopupMenu *menu : menus)
            menu->setGeometry(left, menu->y(), width, menu->height());
        left += width + gap;
    }
}

// Returns a reference, so that UpdatePortLabels can both store and clear the value through it. A
// value of -1 means there is no direction to bring back.
int64_t &DMXPortsEditorPanel::SavedDirection(int port)
{
    switch (port) {
    case 0:
        return mSaveDirectionA;
    case 1:
        return mSaveDirectionB;
    case 2:
        return mSaveDirectionC;
    default:
        return mSaveDirectionD;
    }
}

void DMXPortsEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    // A missing model reads as 0, for which UpdateUIState runs the checks of both models.
    mModelID = tree->GetIntValue(QStringLiteral("preferredModel"), 0);
    for (int port = 0; port < 4; ++port) {
        DMXSubPanel::ShowStoredChoice(PortDirection[port], *tree, DMXPortKey(port, "direction"));
        DMXSubPanel::ShowStoredChoice(PortUniverse[port], *tree, DMXPortKey(port, "universe"));
        ShowStoredSpeed(PortSpeed[port], tree->GetIntValue(DMXPortKey(port, "speed"), -1));
    }
    // The order matters: UpdatePortLabels may change the directions, and the warnings are worked
    // out from the directions then shown.
    UpdatePortLabels();
    UpdateUIState();
}

void DMXPortsEditorPanel::CopyFromFields(const QVariant &)
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    // A menu that shows no row (nothing chosen, or a stored id it does not list) keeps the stored value;
    // so does the speed, which offers no choice.
    for (int port = 0; port < 4; ++port) {
        // The speed is left out on purpose of this list; direction and universe are written one by
        // one, and the loop goes on to the next value whatever became of the last.
        const std::pair<SuperPopupMenu *, const char *> menus[] = {{PortDirection[port], "direction"},
                                                                   {PortUniverse[port], "universe"}};
        for (const auto &[menu, key] : menus) {
            const int64_t id = menu->itemIndex();
            if (id != -1)
                DMXSubPanel::Took(this, tree->SetIntValue(DMXPortKey(port, key), id), DMXPortKey(port, key));
        }
    }
}

void DMXPortsEditorPanel::UpdatePortLabels()
{
    if (mModelID == 224) {
        const char *captions[] = {"In 1:", "Out 1:", "In 2:", "Out 2:"};
        for (int port = 0; port < 4; ++port)
            PortLabel[port]->setText(QLatin1String(captions[port]));
        // Saved before the refused directions are switched off below, so that the user's choice
        // can return when another model is chosen: an Output on port A is kept as 2 while the menu
        // shows Off.
        if (PortDirection[0]->isEnabled())
            for (int port = 0; port < 4; ++port)
                SavedDirection(port) = PortDirection[port]->itemIndex();
        // Ports A and C only receive, B and D only send.
        for (int port = 0; port < 4; ++port) {
            const int64_t refused = port % 2 == 0 ? 2 : 1;
            // Done while the full list is still in the menu, since the shorter one has no row for
            // the refused id. Port B on Input, 1, goes to Off here.
            if (PortDirection[port]->itemIndex() == refused)
                PortDirection[port]->itemIndex(0);
        }
        for (int port = 0; port < 4; ++port)
            PortDirection[port]->RebuildMenu(port % 2 == 0 ? kDMXInputDirections : kDMXOutputDirections,
                                             kDMXDirectionDelimiter);
        LayoutColumns();
        return;
    }
    for (int port = 0; port < 4; ++port)
        PortLabel[port]->setText(QStringLiteral("Port %1:").arg(QChar(u'A' + port)));
    // The full list has to be back before a saved direction is selected, as an input-only menu
    // could not show a saved Output.
    for (int port = 0; port < 4; ++port)
        PortDirection[port]->RebuildMenu(kDMXStandardDirections, kDMXDirectionDelimiter);
    // A port that showed no row (nothing stored, or an id no row offers) goes on showing what it showed.
    for (int port = 0; port < 4; ++port) {
        if (SavedDirection(port) != -1)
            PortDirection[port]->itemIndex(SavedDirection(port));
        // Cleared after use, so that a saved direction is brought back once and does not override
        // later choices.
        SavedDirection(port) = -1;
    }
    LayoutColumns();
}

void DMXPortsEditorPanel::UpdateUIState()
{
    // Only Off hides the universe. A port with no direction shown, -1, keeps the menu in view,
    // though PortDirection_Change disables it.
    for (int port = 0; port < 4; ++port)
        PortUniverse[port]->setVisible(PortDirection[port]->itemIndex() != 0);
    // The checks below only switch icons on, and more than one may mark the same port, so all are
    // cleared first.
    for (WarningIconCanvas *icon : WarningIcon)
        icon->SetShow(false);

    bool rail = false;
    if (mModelID == 0 || mModelID == 224) {
        // By port from A to D: A and C refuse Output, B and D refuse Input, the same pairs as in
        // UpdatePortLabels.
        const int64_t refused[] = {2, 1, 2, 1};
        for (int port = 0; port < 4; ++port) {
            if (PortDirection[port]->itemIndex() == refused[port]) {
                WarningIcon[port]->SetShow(true);
                rail = true;
            }
        }
    }
    bool solo = false;
    // Model 0 goes through this check and the one above, 224 only through the one above, 176 only
    // through this one, and any other model through neither.
    if (mModelID == 0 || mModelID == 176) {
        for (int port = 2; port < 4; ++port) {
            if (PortDirection[port]->itemIndex() != 0) {
                WarningIcon[port]->SetShow(true);
                solo = true;
            }
        }
    }
    // The count the device holds, not the page's unapplied edits.
    ShowConfiguration *configuration = showConfiguration();
    QVShowConfig *shown = configuration ? configuration->config() : nullptr;
    // Without a configuration the count is 0, so every universe chosen on a port in use is
    // reported as too high.
    const int64_t universes = shown ? shown->Universes() : 0;
    bool universe = false;
    for (int port = 0; port < 4; ++port) {
        // With 4 universes configured, 4 passes and 5 warns. A port that is Off is skipped, and a
        // menu without a chosen universe gives -1, which is never above the count.
        if (PortDirection[port]->itemIndex() != 0 && PortUniverse[port]->itemIndex() > universes) {
            WarningIcon[port]->SetShow(true);
            universe = true;
        }
    }
    WarningIconMaster->SetShow(rail || universe);
    // The texts add up in a fixed order with a blank line between them. When no check finds
    // anything the text stays empty, which clears an earlier warning.
    QString text;
    if (solo)
        text += kSoloText + QStringLiteral("\n\n");
    if (rail)
        text += kRailText + QStringLiteral("\n\n");
    if (universe)
        text += QStringLiteral("A universe is chosen that is above the number of configured universes (%1).").arg(universes);
    WarningLabel->setText(text);
}

void DMXPortsEditorPanel::PortMenu_UserChanged()
{
    // Nothing is written to the tree here; the choice stays in the menu until CopyFromFields
    // collects it.
    DMXSubPanel::Touch(this);
    UpdateUIState();
}

void DMXPortsEditorPanel::PortDirection_Change(int port)
{
    // No direction or Off disables the universe and hides the speed, Input enables the universe
    // alone, and Output gives both, though the speed menu itself stays disabled.
    const int64_t direction = PortDirection[port]->itemIndex();
    PortUniverse[port]->setEnabled(direction > 0);
    PortSpeed[port]->setVisible(direction > 1);
}

void DMXPortsEditorPanel::Event_PanelWillBecomeInactive()
{
    // The choices still stand only in the menus at this point, so the page has to apply them
    // before this panel goes.
    DMXSubPanel::ApplyPageIfTouched(this);
}
