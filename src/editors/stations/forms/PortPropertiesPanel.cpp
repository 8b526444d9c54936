/*
 * Edits one serial port through menus and checkboxes whose item numbers and flag bits are the
 * stored values themselves. CopyToFields takes over a port and PopulateUIWithData shows it, with
 * the receive protocol deciding which of the other controls can be used. Each control's handler
 * writes its own value into the shared mPort and calls Changed, which asks the page for a new
 * showing. That showing is what enables or greys out the controls after a protocol change, so the
 * handlers do not do it themselves.
 */
#include "editors/stations/forms/PortPropertiesPanel.h"

#include <QLabel>

#include "controls/Labels.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/BinaryExtensions.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

// Joins the lines with carriage returns into the item list of a popup menu. The number before the
// bar is the item's value, which itemIndex gives and takes: BaudMenu deals in 9600, not in a row
// position. Lines with a lone dash carry no number, so they can be moved without changing what is
// stored.
QString PortRows(std::initializer_list<const char *> lines)
{
    QStringList rows;
    for (const char *line : lines)
        rows << QString::fromUtf8(line);
    return rows.join(QChar(13));
}

SuperPopupMenu *PortMenu(QWidget *parent, const char *name, QRect frame, const QString &items)
{
    auto *menu = new SuperPopupMenu(parent);
    menu->setObjectName(QLatin1String(name));
    menu->setGeometry(frame);
    menu->itemList = items;
    return menu;
}

SuperCheckbox *PortCheck(QWidget *parent, const char *name, const QString &caption, QRect frame)
{
    auto *box = new SuperCheckbox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(frame);
    return box;
}

} // namespace

PortPropertiesPanel::PortPropertiesPanel(StationFormHost *host, QWidget *parent) : StationObjectPanel(host, parent)
{
    setObjectName(QStringLiteral("PortPropertiesPanel"));
    platform::WindowControls::MarkAsContainer(this);
    resize(400, 272);
    setFocusPolicy(Qt::NoFocus);

    Label1 =
        MakeLabel(this, QStringLiteral("Name:"), {.name = QStringLiteral("Label1"), .frame = QRect(36, 40, 96, 20)});
    NameField = NumberNameFields::MakeNameField(this, QRect(144, 39, 244, 22));
    TitleLabel =
        MakeLabel(this, QStringLiteral("Port"), {.name = QStringLiteral("TitleLabel"), .frame = QRect(12, 8, 376, 20)});
    QFont heading = TitleLabel->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    TitleLabel->setFont(heading);
    Anchors::Lock(TitleLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    Label2 = MakeLabel(this, QStringLiteral("Baud Rate:"),
                       {.name = QStringLiteral("Label2"), .frame = QRect(36, 104, 96, 20)});
    BaudMenu = PortMenu(this, "BaudMenu", {144, 103, 180, 20},
                        PortRows({"300|300 bps", "600|600 bps", "1200|1,200 bps", "2400|2,400 bps", "4800|4,800 bps",
                                  "9600|9,600 bps", "14400|14,400 bps", "19200|19,200 bps", "28800|28,800 bps",
                                  "31250|31,250 bps", "38400|38,400 bps", "57600|57,600 bps", "115200|115,200 bps",
                                  "230400|230,400 bps", "250000|250,000 bps"}));
    Label3 = MakeLabel(this, QStringLiteral("Data Format:"),
                       {.name = QStringLiteral("Label3"), .frame = QRect(36, 136, 96, 20)});
    // These numbers are stored in the port's format, so a new format needs an unused number;
    // renumbering would change the meaning of ports already stored.
    FormatMenu = PortMenu(this, "FormatMenu", {144, 135, 180, 20},
                          PortRows({"0|8-N-1 (Default)", "1|8-N-2", "2|8-E-1", "3|8-E-2", "4|8-O-1", "5|8-O-2", "-",
                                    "6|7-N-1", "7|7-N-2", "8|7-E-1", "9|7-E-2", "10|7-O-1", "11|7-O-2", "-",
                                    "12|9-N-1"}));
    EchoCheckbox = PortCheck(this, "EchoCheckbox", QStringLiteral("Echo Received Characters"), {144, 168, 244, 20});
    ReplyCheckbox = PortCheck(this, "ReplyCheckbox", QStringLiteral("Reply with Kelscript result"), {144, 192, 244, 20});
    Label4 = MakeLabel(this, QStringLiteral("Protocol:"),
                       {.name = QStringLiteral("Label4"), .frame = QRect(36, 72, 96, 20)});
    ProtocolMenu = PortMenu(this, "ProtocolMenu", {144, 71, 180, 20},
                            PortRows({"0|None", "-", "1|Kelscript in [Brackets]", "2|Kelscript with CR/LF", "-",
                                      "3|Merrow Hub Protocol"}));
    setTabOrder(NameField, BaudMenu);
    setTabOrder(BaudMenu, FormatMenu);
    setTabOrder(FormatMenu, EchoCheckbox);
    setTabOrder(EchoCheckbox, ReplyCheckbox);
    setTabOrder(ReplyCheckbox, ProtocolMenu);

    connect(NameField, &SuperTextField::TextChange, this, [this] {
        // The controls exist before any port is handed over, so each handler here first checks
        // that there is one to write to.
        if (!mPort)
            return;
        mPort->name = NameField->Text();
        Changed();
    });
    connect(BaudMenu, &SuperPopupMenu::UserChanged, this, [this] {
        if (!mPort)
            return;
        mPort->baud = BaudMenu->itemIndex();
        Changed();
    });
    connect(FormatMenu, &SuperPopupMenu::UserChanged, this, [this] {
        if (!mPort)
            return;
        mPort->format = FormatMenu->itemIndex();
        Changed();
    });
    connect(EchoCheckbox, &SuperCheckbox::UserChanged, this, [this] {
        if (!mPort)
            return;
        // Bit 1 of flags is echo and bit 2 is reply. Each handler changes its own bit and keeps
        // the other: flags 1 becomes 3 when reply is ticked, and 2 when echo is then unticked.
        mPort->flags = BinaryExtensions::BitmaskSet(mPort->flags, 1, EchoCheckbox->selected());
        Changed();
    });
    connect(ReplyCheckbox, &SuperCheckbox::UserChanged, this, [this] {
        if (!mPort)
            return;
        mPort->flags = BinaryExtensions::BitmaskSet(mPort->flags, 2, ReplyCheckbox->selected());
        Changed();
    });
    connect(ProtocolMenu, &SuperPopupMenu::UserChanged, this, [this] {
        if (!mPort)
            return;
        mPort->rxProtocol = ProtocolMenu->itemIndex();
        // The hub's line setting overwrites the port's own. Going back to another protocol does
        // not restore the old speed: a port that was at 9600 stays at 38400 until another rate is
        // chosen. The flags are left alone.
        if (mPort->rxProtocol == kHubProtocol) {
            mPort->baud = kHubBaud;
            mPort->format = 0;
        }
        Changed();
    });
    platform::WindowControls::OpenControls(this);
}

// Asks for a redraw with each edit, because a new protocol changes which controls are enabled and
// a hub port must show its fixed setting.
void PortPropertiesPanel::Changed()
{
    emit DataChanged(mPort, true);
}

// Empties the form and greys out the menus and checkboxes. PopulateUIWithData enables them again
// as the protocol allows, so a control added here needs its counterpart there.
void PortPropertiesPanel::ClearFields()
{
    NumberNameFields::Clear({NameField});
    BaudMenu->setEnabled(false);
    BaudMenu->itemIndex(0);
    FormatMenu->setEnabled(false);
    FormatMenu->itemIndex(0);
    ProtocolMenu->setEnabled(false);
    ProtocolMenu->itemIndex(0);
    EchoCheckbox->setEnabled(false);
    EchoCheckbox->selected(false);
    ReplyCheckbox->setEnabled(false);
    ReplyCheckbox->selected(false);
}

void PortPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        const auto port = std::dynamic_pointer_cast<PortResource>(data.value<std::shared_ptr<Resource>>());
        if (!port)
            return;
        // When the same port comes back with its text unchanged, the pointers stay as they are.
        // The fields are filled again in either case.
        if (!HoldsUnchanged(port)) {
            mPort = port;
            record = port;
        }
    }
    PopulateUIWithData();
}

void PortPropertiesPanel::PopulateUIWithData()
{
    if (!mPort)
        return;
    const PortResource &p = *mPort;
    QString title = QStringLiteral("Port ") + QString::number(p.resID);
    // Only ports 1 and 2 have a connector named in the title; port 3 would read just "Port 3".
    if (p.resID == 1)
        title += QStringLiteral(" (RS-232, COM1)");
    else if (p.resID == 2)
        title += QStringLiteral(" (RS-485, COM2)");
    TitleLabel->setText(title);
    NumberNameFields::ShowName(NameField, p.name);
    ProtocolMenu->setEnabled(true);
    ProtocolMenu->itemIndex(p.rxProtocol);
    const bool hub = p.rxProtocol == kHubProtocol;
    // Showing never writes: a hub port shows its fixed line setting over whatever it holds.
    BaudMenu->setEnabled(!hub);
    BaudMenu->itemIndex(hub ? kHubBaud : p.baud);
    FormatMenu->setEnabled(!hub);
    FormatMenu->itemIndex(hub ? 0 : p.format);
    EchoCheckbox->setEnabled(!hub);
    // A hub port shows echo unticked even if its bit is set. The bit stays in flags and shows
    // again under another protocol.
    EchoCheckbox->selected(!hub && (p.flags & 1));
    // Replies belong to the two Kelscript protocols, 1 and 2. With protocol 0 and flags 2 the box
    // is grey and unticked, yet flags remains 2, so choosing protocol 1 brings the tick back.
    const bool replies = p.rxProtocol == 1 || p.rxProtocol == 2;
    ReplyCheckbox->setEnabled(replies);
    ReplyCheckbox->selected(replies && (p.flags & 2));
    // Taken at each showing, so the panel's own edits count as unchanged once they have been
    // shown.
    RememberHeldText();
}
