/*
 * Builds a sheet of seven check boxes from one table and converts between their state and a bit
 * mask. The table sets the order on the sheet while mBoxes is indexed by bit, so the mask code
 * does not depend on the layout. The opener sets the mask and the device link before showing the
 * sheet; OK sends the whole mask and closes, Cancel just closes.
 */
#include "live/LogDebugWindow.h"

#include <QLabel>

#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "device/DeviceCommands.h"
#include "panels/DeviceCommand.h"
#include "platform/Anchors.h"
#include "platform/Ui.h"

namespace {

// Top to bottom on the sheet; the bits do not follow that order.
struct LogDebugFlagRow {
    // Both the position in the mask and the index into mBoxes, so it has to stay within 0 to 6 and
    // be unique in the table.
    int bit;
    const char *caption;
    const char *description;
};
// Each bit from 0 to 6 needs its row: a bit left out would keep a null box, which both debugFlags
// methods dereference.
const LogDebugFlagRow kLogDebugFlagRows[] = {
    {2, "Button Events", "Logs any press/release or close/open received by the hardware."},
    {4, "Cue Events", "Logs cue-related events such as recording or playing cues."},
    {1, "Kelscript Commands", "Logs every Kelscript command executed by the system."},
    {6, "Real-Time Clock Events", "Logs events related to the real-time clock or the NTP Server."},
    {3, "Show Events", "Logs switching and/or loading show files."},
    {0, "UDP Messages", "Logs incoming UDP Kelscript messages."},
    {5, "Variable Assignments", "Logs assignments made to variables."},
};

} // namespace

LogDebugWindow::LogDebugWindow(QWidget *parent) : QDialog(parent)
{
    using platform::Anchors;
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself after closing, so no pointer to it may be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(424, 374);
    setMinimumSize(64, 64);

    auto *title = new QLabel(QStringLiteral("Enable logging of the following debug messages:"), this);
    title->setGeometry(12, 12, 360, 20);
    int top = 44;
    for (const LogDebugFlagRow &row : kLogDebugFlagRows) {
        auto *box = new SuperCheckbox(QString::fromLatin1(row.caption), this);
        box->setGeometry(24, top, 180, 20);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        connect(box, &SuperCheckbox::UserChanged, this, [this, box] { SetCheckboxes(box->Value()); });
        mBoxes[row.bit] = box;
        auto *label = new QLabel(QString::fromLatin1(row.description), this);
        label->setGeometry(44, top + 16, 360, 20);
        QFont small = label->font();
        small.setPixelSize(10);
        label->setFont(small);
        // The seventh row starts at 44 + 6 * 42 = 296 and its description ends at 332, just above
        // the buttons at 342. An eighth row would need a taller sheet.
        top += 42;
    }

    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(240, 342, 80, 20);
    // Otherwise Cancel would become the default button while it has the focus, and Return would
    // press it in place of OK.
    CancelButton->setAutoDefault(false);
    Anchors::Lock(CancelButton, Anchors::Right | Anchors::Bottom);
    connect(CancelButton, &platform::PushButton::Action, this, [this] { close(); });

    OKButton = new SuperPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(332, 342, 80, 20);
    OKButton->setDefault(true);
    Anchors::Lock(OKButton, Anchors::Right | Anchors::Bottom);
    connect(OKButton, &platform::PushButton::Action, this, [this] { OKButton_Action(); });
    OKButton->setFocus();
}

int64_t LogDebugWindow::debugFlags() const
{
    int64_t mask = 0;
    // Boxes 1 and 2 ticked give 2 + 4 = 6.
    for (int bit = 0; bit < 7; ++bit)
        if (mBoxes[bit]->Value())
            mask |= int64_t(1) << bit;
    return mask;
}

void LogDebugWindow::debugFlags(int64_t mask)
{
    // Bits above 6 have no box and are lost in a round trip: 0xFF set here reads back as 127.
    for (int bit = 0; bit < 7; ++bit)
        mBoxes[bit]->selected((mask & (int64_t(1) << bit)) != 0);
}

void LogDebugWindow::SetCheckboxes(bool value)
{
    // An Option-click sets every box as the clicked one now stands.
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier))
        return;
    for (SuperCheckbox *box : mBoxes)
        box->selected(value);
}

void LogDebugWindow::OKButton_Action()
{
    // Told over the window the sheet came from: the sheet itself is gone by then.
    DeviceCommand::Send(device.Get(), QStringLiteral("\"debug.all\"=%1").arg(debugFlags()),
                        {parentWidget(), QStringLiteral("The log's debug messages could not be changed."),
                         {QStringLiteral("The log's debug messages"), QStringLiteral("changed")}});
    close();
}
