// How the device list draws its cells and takes keys and drags.
#include <cmath>

#include "app/App.h"
#include "app/QVDeviceListBox.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "platform/Keys.h"
#include "platform/Pictures.h"

namespace {
const QColor kDropTarget(0x88, 0xFF, 0x88);
const QColor kFirstGeneration(0x88, 0x88, 0x88);

void Draw(platform::Graphics &g, const char *picture, double x, double y = 1)
{
    g.DrawPicture(platform::Pictures::Named(QString::fromLatin1(picture)), x, y);
}
} // namespace

// Colours the drop target together with its shows, since a show row resolves to the device above
// it. Returns true when it has painted the cell.
bool QVDeviceListBox::HandleCellBackgroundPaint(platform::Graphics &g, int row, int)
{
    Brevant *device = FindParentBrevantForRow(row);
    // The null test matters: with no drag in progress dropHighlightBrevant is null too, and a row
    // without a device would otherwise compare equal and be coloured.
    if (!device || device != dropHighlightBrevant)
        return false;
    g.SetDrawingColor(kDropTarget);
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

// Returns true when the cell has been drawn here. False leaves the text to the list box, though a
// grey colour set for a model below 100 has been applied by then.
bool QVDeviceListBox::HandleCellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data)
        return false;
    Brevant *device = data->brevant.get();
    if (device && device->Identity().model < 100)
        g.SetDrawingColor(kFirstGeneration);
    const QString text = Cell(row, column);
    const App *app = App::Instance();

    switch (column) {
    case 0: {
        // Reads the code written by GetCellText: "3R" gives 3 for the question mark, and its R
        // adds the remote picture 17 further right.
        const int64_t code = platform::LeadingInteger(text);
        if (code == 1)
            Draw(g, "Bullet_Red", x);
        else if (code == 2)
            Draw(g, "Bullet_Green", x);
        else if (code == 3)
            Draw(g, "Bullet_Question", x);
        if (text.contains(QLatin1Char('R')))
            Draw(g, "File_Remote", x + 17);
        return true;
    }
    case 1:
        if (data->isShow) {
            x += 12;
            Brevant *owner = device ? device : FindParentBrevantForRow(row);
            // Worked out anew at each paint by comparing the last part of the owner's running show
            // path with the cell text, which is itself the last part of a path. The result is kept
            // in the row's record.
            data->isActive = owner && platform::SameText(StringExtensions::PathLeaf(owner->RunningShowPath()), text);
            if (data->isActive) {
                g.SetBold(true);
                Draw(g, "File_Show_Active", x);
            } else {
                Draw(g, "File_Show", x);
            }
            x += 22;
        } else if (device) {
            // 3 means no card and 2 a card that cannot be written. Other values clear the help
            // tag, so an old warning does not linger after the card is replaced.
            const int card = device->sdCardStatus();
            if (card == 3 || card == 2) {
                SetCellHelpTag(row, column, card == 3 ? QStringLiteral("There is no SD Card in this Brevant")
                                                      : QStringLiteral("The SD Card in this Brevant is not writable"));
                Draw(g, "Bullet_Exclamation", x);
                // Each picture moves the text by 22, so a card warning and a lock together start
                // the name 44 further right.
                x += 22;
            } else {
                SetCellHelpTag(row, column, QString());
            }
            if (device->Identity().hasPassword) {
                Draw(g, "Bullet_Lock", x);
                x += 22;
            }
        }
        g.DrawText(text, x, y);
        // Bold was switched on for an active show and must not carry over into cells drawn later.
        g.SetBold(false);
        return true;
    case 2:
        if (device) {
            // The status is read back from the text of column 0, so the warning appears only for a
            // local device shown as answering.
            if (device->localNetworkError() && platform::LeadingInteger(Cell(row, 0)) == 2 && !data->isRemote) {
                Draw(g, "Bullet_Warning", x);
                x += 20;
            }
            const char *picture = device->Identity().pingInterface == 1   ? "Interface_A"
                                  : device->Identity().pingInterface == 2 ? "Interface_B"
                                                               : nullptr;
            // Placed behind the text: with x at 24 and a text 80.5 wide, floor(104.5) + 6 puts it
            // at 110. It uses x after any shift for the warning.
            if (picture)
                Draw(g, picture, std::floor(g.TextWidth(text) + x) + 6, 3);
        }
        g.DrawText(text, x, y);
        return true;
    case 3:
    case 4:
        return false;
    case 5: {
        if (data->isShow || !device || BrevantDeviceExtensions::IsBrevant1(device->Identity().model))
            return false;
        // Versions are compared as numbers rather than as text, where "10" would sort before "9".
        // An empty text gives no hint, as the device's version is not known yet.
        const quint64 version = StringConversions::VersionStringToNumber(text);
        QString help;
        if (!text.isEmpty() && app) {
            if (BrevantDeviceExtensions::IsBrevant2(device->Identity().model) && version < app->brevantVersion)
                help = "This Brevant processor can be upgraded to firmware version " + app->brevantVersionStr;
            else if (BrevantDeviceExtensions::IsTessel(device->Identity().model) && version < app->tesselVersion)
                help = "This Tessel touchscreen can be upgraded to firmware version " + app->tesselVersionStr;
        }
        if (!help.isEmpty()) {
            Draw(g, "Bullet_Warning", x);
            x += 20;
        }
        // Set even when empty, which removes the hint once the firmware is up to date.
        SetCellHelpTag(row, column, help);
        g.DrawText(text, x, y);
        return true;
    }
    default:
        return false;
    }
}

// Return is offered to OpenSelectionOnReturn first. An empty key gives code 0, which matches
// neither Backspace nor Delete and is reported as not handled.
bool QVDeviceListBox::HandleKeyDown(const QString &key)
{
    if (OpenSelectionOnReturn(key))
        return true;
    const char16_t code = key.isEmpty() ? 0 : key[0].unicode();
    if (code != platform::Keys::Backspace && code != platform::Keys::Delete)
        return false;
    for (int row = 0; row < ListCount(); ++row) {
        if (Selected(row))
            HandleRemoveRow(row);
    }
    return true;
}

// Returns true for a drag the list cannot take and false for one it can, even when no device is
// under the pointer. Only a device with a model above 100 becomes the target; over its shows, the
// device itself is chosen.
bool QVDeviceListBox::Event_DragOver(int x, int y, const platform::DragItem &drag, Qt::DropAction action)
{
    Q_UNUSED(action);
    if (!ShouldAcceptDrag(drag))
        return true;
    const int row = RowFromXY(x, y);
    Brevant *target = nullptr;
    if (row >= 0) {
        Brevant *device = FindParentBrevantForRow(row);
        if (device && device->Identity().model > 100)
            target = device;
    }
    // Dragging reports many moves over the same device, so the list is repainted only when the
    // target changes. Leaving the rows gives a null target and clears the colour.
    if (target != dropHighlightBrevant) {
        dropHighlightBrevant = target;
        InvalidateAllCells();
    }
    return false;
}

void QVDeviceListBox::Event_DragExit()
{
    // Cleared before the repaint, so HandleCellBackgroundPaint finds no target and the colour
    // disappears.
    dropHighlightBrevant = nullptr;
    InvalidateAllCells();
    SuperListBox::Event_DragExit();
}
