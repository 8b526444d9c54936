/*
 * Lets the user edit the input and output settings of one DMX universe, read from and written to
 * the configuration under mPath. The constructor makes the controls, loads them and fits the
 * height; choosing another protocol shows that side's fields again from the stored values. OK, or
 * losing activation to a window that is not its own, runs DoApply, which commits every value or
 * none; Cancel, Escape and a plain close write nothing. The flags mClosing, mRefused, mWasActive
 * and mAwayInOwnMenu decide which changes of activation count.
 */
#include "editors/dmx/DMXUniverseDetailsWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include "controls/Labels.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "core/IntegerExtensions.h"
#include "core/StringConversions.h"
#include "model/LibConfig.h"
#include "panels/ConfigRefusal.h"
#include "platform/Openable.h"

namespace {

constexpr int kDetailsWidth = 428;

// Menu rows for first to last, both included, separated by character 13. They carry no ids, so
// itemIndex is a row's position: in a list that starts at 1, position 0 reads 1, and port numbers
// need 1 added or taken off. In hex, 10 reads A.
QString DetailsPlainRows(int first, int last, bool hex = false)
{
    QStringList rows;
    for (int n = first; n <= last; ++n)
        rows.append(hex ? QString::number(n, 16).toUpper() : QString::number(n));
    return rows.join(QChar(13));
}

bool DetailsKnownProtocol(int64_t protocol)
{
    // The bounds are the ids in the protocols list of CreateControls. A new protocol needs a wider
    // range here, a menu row there, and a case in both Display methods and in WriteValues.
    return protocol >= 0 && protocol <= 4;
}

} // namespace

DMXUniverseDetailsWindow::DMXUniverseDetailsWindow(std::shared_ptr<LibConfig::Config> config, const QString &path,
                                                   int64_t centerX, int64_t top, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DMXUniverseDetailsWindow"));
    // The window deletes itself once closed, so it must be created with new, and its owner must
    // not use the pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Universe details window"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(216, 216, 216));
    setPalette(palette);
    setFixedSize(kDetailsWidth, 375);
    // The order matters from here on: the controls must exist before PopulateUIFromConfig fills
    // them, that needs mPath and mConfig, and the height can be measured only once the protocols
    // have decided which controls show.
    CreateControls();
    // Centred on centerX: half of 428 is 214, so a centre of 1000 puts the left edge at 786.
    move(int(centerX - int64_t(kDetailsWidth / 2.0)), int(top));
    mPath = path;
    mConfig = std::move(config);
    PopulateUIFromConfig();
    AdjustWindowHeight();
}

DMXUniverseDetailsWindow::~DMXUniverseDetailsWindow() = default;

void DMXUniverseDetailsWindow::CreateControls()
{
    QFont small = font();
    small.setPixelSize(11);
    auto place = [&](QWidget *control, const char *name, int left, int topY, int width, int height = 20) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(left, topY, width, height);
        control->setFont(small);
    };
    auto label = [&](const char *name, const char *text, int left, int topY, int width, bool bold = false) {
        return MakeLabel(
            this, QString::fromUtf8(text),
            {.name = QLatin1String(name), .frame = QRect(left, topY, width, 20), .bold = bold, .pixelSize = 11});
    };
    auto menu = [&](const char *name, const QString &items, int left, int topY, int width) {
        auto *m = new SuperPopupMenu(this);
        place(m, name, left, topY, width);
        m->itemList = items;
        m->BuildMenu(items);
        return m;
    };
    auto field = [&](const char *name, int left, int topY, int width, bool digits, int64_t low, int64_t high) {
        auto *f = new SuperTextField(this);
        place(f, name, left, topY, width);
        // For free text, such as the name and the address, the low and high arguments are not
        // used.
        if (digits) {
            f->allowNumbersOnly = true;
            f->pinDuringEntry = true;
            f->pinMin = low;
            f->pinMax = high;
        }
        return f;
    };
    auto check = [&](const char *name, const char *text, int left, int topY, int width) {
        auto *c = new SuperCheckbox(QString::fromUtf8(text), this);
        place(c, name, left, topY, width);
        return c;
    };
    // The ids are what the configuration stores as the protocol, and they do not follow the order
    // of the rows: Art-Net is 4 but stands above KiNET, 2 and 3. Rows may be moved, but an id must
    // stay with its protocol.
    const QString protocols = QStringLiteral("0|Off\r-\r1|sACN\r4|Art-Net\r2|KiNET v1\r3|KiNET v2");
    const QString ports = DetailsPlainRows(1, 16);
    const QString priorities = DetailsPlainRows(0, 200);
    const QString nets = DetailsPlainRows(1, 128);
    const QString digits = DetailsPlainRows(0, 15, true);

    RxProtocolMenu = menu("RxProtocolMenu", protocols, 76, 72, 130);
    RxProtocolLabel = label("RxProtocolLabel", "Protocol:", 12, 72, 60);
    // These limits are provisional: DisplayRxProtocol sets those of the chosen protocol, 1 to
    // 63999 for sACN for example. The output's universe field works the same way.
    RxUniverseField = field("RxUniverseField", 76, 97, 64, true, 0, 2147483647);
    TxAddressField = field("TxAddressField", 284, 247, 108, false, 0, 0);
    ChannelsField = field("ChannelsField", 284, 12, 42, true, 1, 512);
    Label11 = label("Label11", "Channels:", 219, 12, 60);
    RxLabel = label("RxLabel", "Input", 76, 52, 80, true);
    TxLabel = label("TxLabel", "Output", 291, 52, 80, true);
    RxUniverseLabel = label("RxUniverseLabel", "Universe:", 12, 97, 60);
    RxPortLabel = label("RxPortLabel", "Port:", 12, 147, 60);
    RxPortMenu = menu("RxPortMenu", ports, 76, 147, 64);
    TxProtocolMenu = menu("TxProtocolMenu", protocols, 284, 72, 130);
    TxProtocolLabel = label("TxProtocolLabel", "Protocol:", 219, 72, 60);
    TxUniverseField = field("TxUniverseField", 284, 97, 64, true, 0, 2147483647);
    TxUniverseLabel = label("TxUniverseLabel", "Universe:", 219, 97, 60);
    TxPortLabel = label("TxPortLabel", "Port:", 219, 147, 60);
    TxPortMenu = menu("TxPortMenu", ports, 284, 147, 64);
    TxAddressLabel = label("TxAddressLabel", "Address:", 219, 247, 60);
    SuperSeparator1 = new SuperSeparator(this);
    place(SuperSeparator1, "SuperSeparator1", 12, 46, 404, 2);
    TxChromasicCheckbox = check("TxChromasicCheckbox", "Chromasic", 281, 272, 108);
    TxSyncCheckbox = check("TxSyncCheckbox", "Sync Packets", 281, 297, 108);
    Label21 = label("Label21", "Name:", 12, 12, 60);
    NameField = field("NameField", 76, 12, 130, false, 0, 0);
    TxPriorityMenu = menu("TxPriorityMenu", priorities, 283, 172, 64);
    TxArtAddrLabel = label("TxArtAddrLabel", "Port-Addr:", 219, 122, 60);
    TxArtNetMenu = menu("TxArtNetMenu", nets, 284, 122, 52);
    TxArtSubMenu = menu("TxArtSubMenu", digits, 338, 122, 37);
    TxArtUnivMenu = menu("TxArtUnivMenu", digits, 377, 122, 37);
    TxModeLabel = label("TxModeLabel", "Mode:", 219, 222, 60);
    TxModeMenu = menu("TxModeMenu", QStringLiteral("0|Limited Broadcast\r1|Directed Broadcast\r2|Unicast"), 284, 222, 130);
    TxUniverseAnyCheckbox = check("TxUniverseAnyCheckbox", "Any", 358, 97, 48);
    RxUniverseAnyCheckbox = check("RxUniverseAnyCheckbox", "Any", 150, 97, 48);
    RxArtAddrLabel = label("RxArtAddrLabel", "Port-Addr:", 12, 122, 60);
    RxArtNetMenu = menu("RxArtNetMenu", nets, 76, 122, 52);
    RxArtSubMenu = menu("RxArtSubMenu", digits, 130, 122, 37);
    RxArtUnivMenu = menu("RxArtUnivMenu", digits, 169, 122, 37);
    TxPriorityLabel = label("TxPriorityLabel", "Priority:", 219, 172, 60);
    SuperSeparator2 = new SuperSeparator(this);
    place(SuperSeparator2, "SuperSeparator2", 12, 329, 404, 2);
    OKButton = new SuperPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(336, 343, 80, 20);
    // Enter means OK. Cancel has autoDefault off, so it does not take over as the default button
    // when it gets the focus.
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(248, 343, 80, 20);
    CancelButton->setAutoDefault(false);
    RxPriorityLabel1 = label("RxPriorityLabel1", "Priority:", 12, 172, 60);
    RxPriorityMenu1 = menu("RxPriorityMenu1", priorities, 76, 172, 52);
    RxPriorityLabel2 = label("RxPriorityLabel2", "to", 130, 172, 19);
    RxPriorityMenu2 = menu("RxPriorityMenu2", priorities, 152, 172, 52);
    TxChannelsLabel1 = label("TxChannelsLabel1", "Channels:", 219, 197, 60);
    TxChannelsLabel2 = label("TxChannelsLabel2", "to", 340, 197, 19);
    TxChannelsField1 = field("TxChannelsField1", 284, 197, 52, true, 1, 512);
    TxChannelsField2 = field("TxChannelsField2", 361, 197, 52, true, 1, 512);

    QWidget *order[] = {NameField,           ChannelsField,         RxProtocolMenu, RxUniverseField, RxUniverseAnyCheckbox,
                        RxArtNetMenu,        RxArtSubMenu,          RxArtUnivMenu,  RxPortMenu,      TxProtocolMenu,
                        TxUniverseField,     TxUniverseAnyCheckbox, TxArtNetMenu,   TxArtSubMenu,    TxArtUnivMenu,
                        TxPortMenu,          TxPriorityMenu,        TxModeMenu,     TxAddressField,  TxChromasicCheckbox,
                        TxSyncCheckbox,      CancelButton,          OKButton,       RxPriorityMenu1, RxPriorityMenu2,
                        TxChannelsField1,    TxChannelsField2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The menus build their rows when they open: open them now, so the rows filled next are kept.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *openable = dynamic_cast<platform::Openable *>(control))
            openable->OpenControl();

    connect(RxProtocolMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxProtocolMenu_UserChanged);
    connect(TxProtocolMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::TxProtocolMenu_UserChanged);
    connect(TxModeMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::TxModeMenu_UserChanged);
    connect(TxUniverseAnyCheckbox, &SuperCheckbox::UserChanged, this,
            &DMXUniverseDetailsWindow::TxUniverseAnyCheckbox_UserChanged);
    connect(RxUniverseAnyCheckbox, &SuperCheckbox::UserChanged, this,
            &DMXUniverseDetailsWindow::RxUniverseAnyCheckbox_UserChanged);
    connect(RxPriorityMenu1, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxPriorityMenu1_UserChanged);
    connect(RxPriorityMenu2, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxPriorityMenu2_UserChanged);
    connect(OKButton, &QAbstractButton::clicked, this, &DMXUniverseDetailsWindow::OKButton_Action);
    // The filter sits on the top-level window of each menu's list, since that is what receives
    // Show and Hide as the list opens and closes. The loop must run after all menus are made, or
    // it would not find them.
    for (SuperPopupMenu *menu : findChildren<SuperPopupMenu *>(QString(), Qt::FindDirectChildrenOnly))
        menu->view()->window()->installEventFilter(this);
    // The signal belongs to the application and outlives this window; with this as the receiver,
    // Qt drops the connection when the window is destroyed.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &DMXUniverseDetailsWindow::FocusWindowChanged);
    connect(CancelButton, &QAbstractButton::clicked, this, &DMXUniverseDetailsWindow::CancelButton_Action);
}

// Window life.

void DMXUniverseDetailsWindow::OKButton_Action()
{
    // mClosing stays set during the whole apply, so a change of activation caused by it, such as
    // the refusal message opening, is ignored by FocusWindowChanged and cannot start a second
    // apply.
    if (mClosing)
        return;
    mClosing = true;
    if (!DoApply()) {
        // Nothing was kept: the window stays with what the user entered. Losing activation to the
        // message does not try again; OK does.
        mClosing = false;
        mRefused = true;
        return;
    }
    close();
}

void DMXUniverseDetailsWindow::CancelButton_Action()
{
    CloseWithoutApplying();
}

void DMXUniverseDetailsWindow::CloseWithoutApplying()
{
    // Must be set before close: closing moves activation away, and without the flag that would
    // count as a loss of activation and apply the values the user has just given up.
    mClosing = true;
    close();
}

void DMXUniverseDetailsWindow::reject()
{
    // Escape, or any other way the dialog is dismissed.
    CloseWithoutApplying();
}

void DMXUniverseDetailsWindow::Deactivate()
{
    if (mRefused)
        return;
    OKButton_Action();
}

// Which window takes activation decides. One of the window's own (a menu's list, a message about
// it) is no loss; another window of the program is, and so is none at all (another application),
// except on the way back from a list of its own, where activation may pass through no window.
void DMXUniverseDetailsWindow::FocusWindowChanged(QWindow *now)
{
    if (mClosing || !isVisible())
        return;
    // Activation has come, or come back, to this window. Until that has happened once, mWasActive
    // is false and focus moving between other windows while this one opens is no loss.
    if (now && now == windowHandle()) {
        mWasActive = true;
        mAwayInOwnMenu = false;
        return;
    }
    if (!mWasActive || (now && IsOwnWindow(now)) || OwnMenuOpen() || (!now && mAwayInOwnMenu))
        return;
    // Applying inside the toolkit's activation change could close the window under it.
    QTimer::singleShot(0, this, &DMXUniverseDetailsWindow::LoseActivation);
}

void DMXUniverseDetailsWindow::LoseActivation()
{
    // Everything is tested again because this runs a turn of the event loop later: by then
    // activation may have returned, a list may have opened, or the window may already be closing.
    const QWindow *focus = QGuiApplication::focusWindow();
    if (mClosing || (focus && (focus == windowHandle() || IsOwnWindow(focus))) || OwnMenuOpen() ||
        (!focus && mAwayInOwnMenu))
        return;
    Deactivate();
}

bool DMXUniverseDetailsWindow::IsOwnWindow(const QWindow *window) const
{
    // Follows the transient parents first, then finds the widget that owns the window and follows
    // its parents, for a popup with no transient parent set. The window must not be null: a
    // top-level widget without a native window also has a null handle and would match it. Both
    // callers test that first.
    for (const QWindow *parent = window; parent; parent = parent->transientParent())
        if (parent == windowHandle())
            return true;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        for (const QWidget *widget = top; widget; widget = widget->parentWidget())
            if (widget == this)
                return true;
    }
    return false;
}

bool DMXUniverseDetailsWindow::OwnMenuOpen() const
{
    // The active popup can belong to any window of the program, so it counts only if it leads back
    // to this one.
    const QWidget *popup = QApplication::activePopupWidget();
    return popup && popup->windowHandle() && IsOwnWindow(popup->windowHandle());
}

// Keeps mAwayInOwnMenu for the case where no window has the focus. Show sets it. Hide clears it
// only if this window has the focus already; if the focus is still on its way back, the flag stays
// set and FocusWindowChanged clears it on arrival. The events are passed on, not consumed.
bool DMXUniverseDetailsWindow::eventFilter(QObject *watched, QEvent *e)
{
    // The lists of the window's menus: one that opens may take activation with it.
    if (e->type() == QEvent::Show)
        mAwayInOwnMenu = true;
    else if (e->type() == QEvent::Hide && QGuiApplication::focusWindow() == windowHandle())
        mAwayInOwnMenu = false;
    return QDialog::eventFilter(watched, e);
}

void DMXUniverseDetailsWindow::closeEvent(QCloseEvent *e)
{
    // Also covers a close that came from neither button: with the flag set, the loss of activation
    // that follows applies nothing.
    mClosing = true;
    // A window can be sent more than one close event; Closing is raised for the first alone.
    if (!mClosingRaised) {
        mClosingRaised = true;
        emit Closing();
    }
    // Not the dialog's own handler: it would reject, and a rejection closing again cancels this close.
    QWidget::closeEvent(e);
}

void DMXUniverseDetailsWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    PlaceBottomControls();
}

void DMXUniverseDetailsWindow::PlaceBottomControls()
{
    // A resize can arrive before CreateControls has made the controls at the bottom.
    if (!SuperSeparator2)
        return;
    // The distances from the bottom match the frames in CreateControls: at a height of 375 the
    // separator is at 329 and the buttons at 343.
    SuperSeparator2->move(SuperSeparator2->x(), height() - 46);
    OKButton->move(OKButton->x(), height() - 32);
    CancelButton->move(CancelButton->x(), height() - 32);
}

// Control reactions.

void DMXUniverseDetailsWindow::AdjustWindowHeight()
{
    // Finds the lowest control in use and leaves 60 below it for the separator and buttons, which
    // are skipped because they follow the height themselves. It tests isHidden, since isVisible is
    // false for every child until the window is shown and the constructor measures before that.
    // With sACN on both sides the lowest row is at 122, so the height is 122 + 20 + 60 = 202.
    int lowest = 0;
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control == OKButton || control == CancelButton || qobject_cast<SuperSeparator *>(control) ||
            control->isHidden())
            continue;
        lowest = std::max(lowest, control->y() + control->height());
    }
    setFixedSize(width(), lowest + 60);
    // Called directly because Qt holds back the resize event of a window that is not yet shown.
    PlaceBottomControls();
}

void DMXUniverseDetailsWindow::RxProtocolMenu_UserChanged()
{
    // Shows the new protocol's fields from the stored configuration, so values typed for this side
    // and not yet applied are replaced. The height follows, as protocols differ in their number of
    // rows.
    DisplayRxProtocol(RxProtocolMenu->itemIndex());
    AdjustWindowHeight();
}

void DMXUniverseDetailsWindow::TxProtocolMenu_UserChanged()
{
    DisplayTxProtocol(TxProtocolMenu->itemIndex());
    AdjustWindowHeight();
}

void DMXUniverseDetailsWindow::TxModeMenu_UserChanged()
{
    // Both broadcast modes show a fixed text in a disabled field; for the directed one it is not
    // an address, and WriteValues goes by the menu instead. Unicast offers the address of a nearby
    // universe as a start and lets the user change it.
    switch (TxModeMenu->itemIndex()) {
    case 0:
        TxAddressField->SetText(QStringLiteral("255.255.255.255"));
        TxAddressField->setEnabled(false);
        break;
    case 1:
        TxAddressField->SetText(QStringLiteral("(local subnet).255"));
        TxAddressField->setEnabled(false);
        break;
    case 2:
        TxAddressField->SetText(StringConversions::IPToString(FindPreviousIP()));
        TxAddressField->setEnabled(true);
        break;
    default:
        break;
    }
}

// Any is shown as an empty, disabled field and stored as -1 by WriteValues. Clearing the box
// starts again from universe 1.
void DMXUniverseDetailsWindow::RxUniverseAnyCheckbox_UserChanged()
{
    const bool any = RxUniverseAnyCheckbox->selected();
    RxUniverseField->SetTextQuietly(any ? QString() : QStringLiteral("1"));
    RxUniverseField->setEnabled(!any);
}

void DMXUniverseDetailsWindow::TxUniverseAnyCheckbox_UserChanged()
{
    const bool any = TxUniverseAnyCheckbox->selected();
    TxUniverseField->SetTextQuietly(any ? QString() : QStringLiteral("1"));
    TxUniverseField->setEnabled(!any);
}

// Keeps low at or below high by moving the other end: choosing a low of 120 with a high of 100
// raises the high to 120. RxPriorityMenu2_UserChanged does the same downwards.
void DMXUniverseDetailsWindow::RxPriorityMenu1_UserChanged()
{
    const int64_t low = RxPriorityMenu1->itemIndex();
    if (RxPriorityMenu2->itemIndex() < low)
        RxPriorityMenu2->itemIndex(low);
}

void DMXUniverseDetailsWindow::RxPriorityMenu2_UserChanged()
{
    const int64_t high = RxPriorityMenu2->itemIndex();
    if (high < RxPriorityMenu1->itemIndex())
        RxPriorityMenu1->itemIndex(high);
}

// Fields per protocol.

int64_t DMXUniverseDetailsWindow::ReadInt(const char *key, int64_t fallback) const
{
    // The key is appended directly, so mPath must end with its separating comma. Without a
    // configuration every read gives the fallback.
    return mConfig ? mConfig->GetIntValue(mPath + QLatin1String(key), fallback) : fallback;
}

QString DMXUniverseDetailsWindow::ReadString(const char *key) const
{
    return mConfig ? mConfig->GetStringValue(mPath + QLatin1String(key), {}) : QString();
}

namespace {

using BrevantUIHelpers::Pin;

// Row 0, at y 72, is the protocol menu's own; row 2 is at 72 + 50 = 122. Setting y here lets each
// protocol fill its rows without gaps, whatever y the controls were made with. Only y changes, so
// the columns stay.
void ShowDetailsRow(int row, std::initializer_list<QWidget *> controls)
{
    for (QWidget *control : controls) {
        control->move(control->x(), 72 + 25 * row);
        control->setVisible(true);
    }
}

// A stored -1 means any universe, and since callers read a missing key as -1, an absent value
// shows as Any too. The field is only ever disabled here, so callers must enable it first.
void DetailsKinetUniverse(SuperTextField *field, SuperCheckbox *any, int64_t universe)
{
    field->pinMin = 0;
    field->pinMax = 2147483647;
    if (universe == -1) {
        field->SetTextQuietly(QString());
        field->setEnabled(false);
        any->selected(true);
    } else {
        field->SetTextQuietly(QString::number(Pin(universe, 0, 2147483647)));
        any->selected(false);
    }
}

// Splits a 15-bit port address into 7 bits of net, 4 of subnet and 4 of universe. For 4660: 4660
// >> 8 is 18, the next four bits are 3 and the last four 4. The net list starts at 1, so position
// 18 reads 19. WriteValues puts it together again as 4608 + 48 + 4.
void DetailsArtNetAddress(SuperPopupMenu *net, SuperPopupMenu *sub, SuperPopupMenu *univ, int64_t universe)
{
    const int64_t address = Pin(universe, 0, 32767);
    net->itemIndex((address >> 8) & 127);
    sub->itemIndex((address >> 4) & 15);
    univ->itemIndex(address & 15);
}

} // namespace

void DMXUniverseDetailsWindow::DisplayRxProtocol(int64_t protocol)
{
    RxProtocolMenu->itemIndex(protocol);
    // Everything is hidden first and each case shows what it uses, so Off, or a protocol with no
    // case, leaves just the menu.
    for (QWidget *control : std::initializer_list<QWidget *>{RxUniverseLabel, RxUniverseField, RxUniverseAnyCheckbox,
                                                            RxArtAddrLabel, RxArtNetMenu, RxArtSubMenu, RxArtUnivMenu,
                                                            RxPortLabel, RxPortMenu, RxPriorityLabel1, RxPriorityMenu1,
                                                            RxPriorityLabel2, RxPriorityMenu2})
        control->setVisible(false);
    // Undoes the disabling that Any may have left from a KiNET protocol shown before.
    RxUniverseField->setEnabled(true);
    const int64_t port = ReadInt("rx_port", -1);
    const int64_t universe = ReadInt("rx_universe", -1);
    switch (protocol) {
    case 1:
        RxUniverseField->pinMin = 1;
        RxUniverseField->pinMax = 63999;
        // A missing universe is read as -1 and pinned to 1, the lowest sACN universe.
        RxUniverseField->SetTextQuietly(QString::number(Pin(universe, 1, 63999)));
        RxPriorityMenu1->itemIndex(ReadInt("rx_priority_low", 0));
        RxPriorityMenu2->itemIndex(ReadInt("rx_priority_high", 200));
        ShowDetailsRow(1, {RxUniverseLabel, RxUniverseField});
        ShowDetailsRow(2, {RxPriorityLabel1, RxPriorityMenu1, RxPriorityLabel2, RxPriorityMenu2});
        break;
    case 2:
        DetailsKinetUniverse(RxUniverseField, RxUniverseAnyCheckbox, universe);
        ShowDetailsRow(1, {RxUniverseLabel, RxUniverseField, RxUniverseAnyCheckbox});
        break;
    case 3:
        DetailsKinetUniverse(RxUniverseField, RxUniverseAnyCheckbox, universe);
        // Ports are stored from 1 and the menu counts from 0, so port 5 is position 4. A missing
        // port is pinned to 1 and shows as the first row.
        RxPortMenu->itemIndex(Pin(port, 1, 16) - 1);
        ShowDetailsRow(1, {RxUniverseLabel, RxUniverseField, RxUniverseAnyCheckbox});
        ShowDetailsRow(2, {RxPortLabel, RxPortMenu});
        break;
    case 4:
        DetailsArtNetAddress(RxArtNetMenu, RxArtSubMenu, RxArtUnivMenu, universe);
        ShowDetailsRow(1, {RxArtAddrLabel, RxArtNetMenu, RxArtSubMenu, RxArtUnivMenu});
        break;
    default:
        break;
    }
}

void DMXUniverseDetailsWindow::DisplayTxProtocol(int64_t protocol)
{
    TxProtocolMenu->itemIndex(protocol);
    for (QWidget *control : std::initializer_list<QWidget *>{
             TxUniverseLabel, TxUniverseField, TxUniverseAnyCheckbox, TxArtAddrLabel, TxArtNetMenu, TxArtSubMenu,
             TxArtUnivMenu, TxPriorityLabel, TxPriorityMenu, TxChannelsLabel1, TxChannelsField1, TxChannelsLabel2,
             TxChannelsField2, TxPortLabel, TxPortMenu, TxModeLabel, TxModeMenu, TxAddressLabel, TxAddressField,
             TxChromasicCheckbox, TxSyncCheckbox})
        control->setVisible(false);
    TxUniverseField->setEnabled(true);
    TxAddressField->setEnabled(true);
    const int64_t flags = ReadInt("tx_flags", 0);
    const QString addressText = ReadString("tx_ip");
    const int64_t mode = ReadInt("tx_mode", -1);
    const int64_t port = ReadInt("tx_port", -1);
    const int64_t priority = ReadInt("tx_priority", -1);
    const int64_t universe = ReadInt("tx_universe", -1);
    // The offset counts from 0. If nothing is stored, the values become offset 0 and count 512,
    // the whole universe.
    const int64_t offset = Pin(ReadInt("tx_offset", -1), 0, 511);
    const int64_t count = Pin(ReadInt("tx_count", 512), 1, 512);
    uint32_t address = 0;
    // The KiNET protocols and Art-Net send to an address. Where none is stored, or it reads as 0,
    // one is proposed from another universe.
    if (protocol >= 2 && protocol <= 4) {
        address = StringConversions::StringToIP(addressText);
        if (address == 0)
            address = FindPreviousIP();
    }
    switch (protocol) {
    case 1:
        TxUniverseField->pinMin = 1;
        TxUniverseField->pinMax = 63999;
        TxUniverseField->SetTextQuietly(QString::number(Pin(universe, 1, 63999)));
        // A missing priority shows as 150; a stored 0 is a real value and is kept.
        TxPriorityMenu->itemIndex(Pin(priority < 0 ? 150 : priority, 0, 200));
        ShowDetailsRow(1, {TxUniverseLabel, TxUniverseField});
        ShowDetailsRow(2, {TxPriorityLabel, TxPriorityMenu});
        break;
    case 2:
        DetailsKinetUniverse(TxUniverseField, TxUniverseAnyCheckbox, universe);
        TxAddressField->SetTextQuietly(StringConversions::IPToString(address));
        ShowDetailsRow(1, {TxUniverseLabel, TxUniverseField, TxUniverseAnyCheckbox});
        ShowDetailsRow(2, {TxAddressLabel, TxAddressField});
        break;
    case 3: {
        TxChannelsField1->SetTextQuietly(QString::number(offset + 1));
        // Takes the channel count as the field shows it now, so ChannelsField must be filled
        // before this method runs. With offset 100, count 512 and 512 channels the fields read 101
        // to 512, not 612.
        const int64_t channels = int64_t(ChannelsField->Text().toDouble());
        TxChannelsField2->SetTextQuietly(QString::number(std::min(offset + count, channels)));
        DetailsKinetUniverse(TxUniverseField, TxUniverseAnyCheckbox, universe);
        TxAddressField->SetTextQuietly(StringConversions::IPToString(address));
        TxPortMenu->itemIndex(Pin(port, 1, 16) - 1);
        // Bit 1 of the flags is Chromasic and bit 2 is Sync Packets, so 3 ticks both.
        TxChromasicCheckbox->selected((flags & 1) != 0);
        TxSyncCheckbox->selected((flags & 2) != 0);
        ShowDetailsRow(1, {TxChannelsLabel1, TxChannelsField1, TxChannelsLabel2, TxChannelsField2});
        ShowDetailsRow(2, {TxUniverseLabel, TxUniverseField, TxUniverseAnyCheckbox});
        ShowDetailsRow(3, {TxPortLabel, TxPortMenu});
        ShowDetailsRow(4, {TxAddressLabel, TxAddressField});
        ShowDetailsRow(5, {TxChromasicCheckbox});
        ShowDetailsRow(6, {TxSyncCheckbox});
        break;
    }
    case 4:
        DetailsArtNetAddress(TxArtNetMenu, TxArtSubMenu, TxArtUnivMenu, universe);
        // An older tx_mode of 0 or 1 takes precedence over the stored address and is turned into
        // the address that now stands for that mode. 0xFFFFFFFE is a marker for directed
        // broadcast, not a destination the user typed. Applying stores the address form and
        // removes tx_mode.
        if (mode == 0)
            address = 0xFFFFFFFFu;
        else if (mode == 1)
            address = 0xFFFFFFFEu;
        if (address == 0xFFFFFFFFu) {
            TxModeMenu->itemIndex(0);
            TxAddressField->SetTextQuietly(QStringLiteral("255.255.255.255"));
            TxAddressField->setEnabled(false);
        } else if (address == 0xFFFFFFFEu) {
            TxModeMenu->itemIndex(1);
            TxAddressField->SetTextQuietly(QStringLiteral("(local subnet).255"));
            TxAddressField->setEnabled(false);
        } else {
            TxModeMenu->itemIndex(2);
            TxAddressField->SetTextQuietly(StringConversions::IPToString(address));
        }
        ShowDetailsRow(1, {TxArtAddrLabel, TxArtNetMenu, TxArtSubMenu, TxArtUnivMenu});
        ShowDetailsRow(2, {TxModeLabel, TxModeMenu});
        ShowDetailsRow(3, {TxAddressLabel, TxAddressField});
        break;
    default:
        break;
    }
}

// Load and apply.

void DMXUniverseDetailsWindow::PopulateUIFromConfig()
{
    int64_t channels = ReadInt("channels", -1);
    // A missing or impossible count becomes 512. Zero is kept, as it marks a universe that shares
    // the name and channels of an earlier one.
    if (channels < 0 || channels > 512)
        channels = 512;
    if (channels > 0) {
        NameField->SetTextQuietly(ReadString("name"));
        ChannelsField->SetTextQuietly(QString::number(channels));
        DisplayRxProtocol(ReadInt("rx_protocol", -1));
    } else {
        // Shows the name and channel count of the universe this one belongs to. Both fields are
        // disabled, which is also how WriteValues knows that they are not to be stored here.
        const QString parent = FindParentPath(mPath);
        NameField->SetTextQuietly(mConfig ? mConfig->GetStringValue(parent + QStringLiteral("name"), {}) : QString());
        NameField->setEnabled(false);
        int64_t parentChannels = mConfig ? mConfig->GetIntValue(parent + QStringLiteral("channels"), -1) : -1;
        if (parentChannels < 0 || parentChannels > 512)
            parentChannels = 512;
        ChannelsField->SetTextQuietly(QString::number(parentChannels));
        ChannelsField->setEnabled(false);
        // Selects Off before hiding the input side. The menu still counts when hidden, so applying
        // stores input protocol 0 and removes the other input keys.
        DisplayRxProtocol(0);
        RxLabel->setVisible(false);
        RxProtocolLabel->setVisible(false);
        RxProtocolMenu->setVisible(false);
    }
    // Comes last because the KiNET v2 fields read ChannelsField, which both branches above have
    // filled by now.
    DisplayTxProtocol(ReadInt("tx_protocol", -1));
}

// Works only while DoApply runs, as mChange is null otherwise. WriteText has the same condition.
void DMXUniverseDetailsWindow::WriteInt(const char *key, int64_t value)
{
    const QString path = mPath + QLatin1String(key);
    mChange->Took(mChange->tree().SetIntValue(path, value), path);
}

void DMXUniverseDetailsWindow::WriteText(const char *key, const QString &value)
{
    const QString path = mPath + QLatin1String(key);
    mChange->Took(mChange->tree().SetStringValue(path, value), path);
}

void DMXUniverseDetailsWindow::Remove(std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        mChange->tree().RemoveValue(mPath + QLatin1String(key));
}

bool DMXUniverseDetailsWindow::DoApply()
{
    // With no configuration there is nothing to store; true lets the window close.
    if (!mConfig)
        return true;
    // Every value goes in, or none: a universe half written would be stored that way.
    LibConfig::Change change(*mConfig);
    // Points to a local object, so it is cleared as soon as the values are written and never
    // outlives the change.
    mChange = &change;
    WriteValues();
    mChange = nullptr;
    // After a refusal Changed is not raised, and the false return keeps the window open with the
    // user's entries.
    if (!change.Commit()) {
        ConfigRefusal::Tell(this, QStringLiteral("show.cfg"), change.refused());
        return false;
    }
    emit Changed();
    return true;
}

void DMXUniverseDetailsWindow::WriteValues()
{
    // A disabled name or channel count is the parent's. Storing it would give this universe a
    // count of its own in place of the 0 that ties it to the parent.
    if (NameField->isEnabled())
        WriteText("name", NameField->Text());
    if (ChannelsField->isEnabled())
        WriteInt("channels", ChannelsField->numericValue());

    // A side showing no protocol the menu offers keeps what is stored, or its absence, with its other
    // keys: the menu's separator or an empty selection is no protocol.
    const int64_t rx = RxProtocolMenu->itemIndex();
    if (DetailsKnownProtocol(rx)) {
        WriteInt("rx_protocol", rx);
        // Meant for the KiNET cases. sACN reads the field directly, because its Any box is hidden
        // and may still be ticked from a KiNET protocol shown earlier.
        const int64_t rxUniverse = RxUniverseAnyCheckbox->selected() ? -1 : RxUniverseField->numericValue();
        switch (rx) {
        case 0:
            // Each case removes the keys its protocol does not use, so no value from an earlier
            // choice is left to be read back.
            Remove({"rx_universe", "rx_port", "rx_priority_low", "rx_priority_high"});
            break;
        case 1:
            WriteInt("rx_universe", RxUniverseField->numericValue());
            Remove({"rx_port"});
            WriteInt("rx_priority_low", RxPriorityMenu1->itemIndex());
            WriteInt("rx_priority_high", RxPriorityMenu2->itemIndex());
            break;
        case 2:
            WriteInt("rx_universe", rxUniverse);
            Remove({"rx_port", "rx_priority_low", "rx_priority_high"});
            break;
        case 3:
            WriteInt("rx_universe", rxUniverse);
            WriteInt("rx_port", RxPortMenu->itemIndex() + 1);
            Remove({"rx_priority_low", "rx_priority_high"});
            break;
        case 4:
            WriteInt("rx_universe",
                     (RxArtNetMenu->itemIndex() << 8) + (RxArtSubMenu->itemIndex() << 4) + RxArtUnivMenu->itemIndex());
            Remove({"rx_port", "rx_priority_low", "rx_priority_high"});
            break;
        default:
            break;
        }
    }

    const int64_t tx = TxProtocolMenu->itemIndex();
    if (DetailsKnownProtocol(tx)) {
        WriteInt("tx_protocol", tx);
        const int64_t txUniverse = TxUniverseAnyCheckbox->selected() ? -1 : TxUniverseField->numericValue();
        // Parsing and formatting again stores the address in one uniform form, however it was
        // typed.
        const QString address =
            StringConversions::IPToString(StringConversions::StringToIP(TxAddressField->Text()));
        switch (tx) {
        case 0:
            Remove({"tx_flags", "tx_ip", "tx_port", "tx_priority", "tx_universe"});
            break;
        case 1:
            WriteInt("tx_universe", TxUniverseField->numericValue());
            WriteInt("tx_priority", TxPriorityMenu->itemIndex());
            Remove({"tx_flags", "tx_ip", "tx_port"});
            break;
        case 2:
            WriteInt("tx_universe", txUniverse);
            WriteText("tx_ip", address);
            Remove({"tx_flags", "tx_port", "tx_priority"});
            break;
        case 3: {
            // The ends may be entered in either order. Entering 200 to 101 gives 199 and 100,
            // which are put in order as 100 and 199 and stored as offset 100 and count 100.
            int64_t first = TxChannelsField1->numericValue() - 1;
            int64_t last = TxChannelsField2->numericValue() - 1;
            IntegerExtensions::MakeAscending(first, last);
            WriteInt("tx_offset", first);
            WriteInt("tx_count", last - first + 1);
            WriteInt("tx_universe", txUniverse);
            WriteText("tx_ip", address);
            WriteInt("tx_port", TxPortMenu->itemIndex() + 1);
            Remove({"tx_priority"});
            WriteInt("tx_flags", (TxChromasicCheckbox->selected() ? 1 : 0) + (TxSyncCheckbox->selected() ? 2 : 0));
            break;
        }
        case 4:
            WriteInt("tx_universe",
                     (TxArtNetMenu->itemIndex() << 8) + (TxArtSubMenu->itemIndex() << 4) + TxArtUnivMenu->itemIndex());
            // Goes by the menu, as the address field holds descriptive text in directed mode. The
            // address ending in 254 is the marker DisplayTxProtocol reads back as that mode.
            switch (TxModeMenu->itemIndex()) {
            case 0:
                WriteText("tx_ip", QStringLiteral("255.255.255.255"));
                break;
            case 1:
                WriteText("tx_ip", QStringLiteral("255.255.255.254"));
                break;
            case 2:
                WriteText("tx_ip", address);
                break;
            default:
                break;
            }
            Remove({"tx_flags", "tx_priority"});
            break;
        default:
            break;
        }
        // The older forms go: what was just written replaces them.
        Remove({"tx_mode", "tx_portout"});
    }
}

QString DMXUniverseDetailsWindow::FindParentPath(const QString &path) const
{
    // The third part of the path is the universe's number. The walk goes down from it to the first
    // universe whose channel count is not 0; a missing count reads as -1 and stops it too. If 3
    // and 4 hold 0 and 2 holds 512, then 4 leads to 2. If none is found, the path itself is
    // returned. The comma at the end survives, as split leaves an empty last part for join.
    QStringList parts = path.split(u',');
    if (parts.size() < 3 || !mConfig)
        return path;
    int64_t n = int64_t(parts[2].toDouble());
    while (n > 0) {
        --n;
        parts[2] = QString::number(n);
        const QString candidate = parts.join(u',');
        if (mConfig->GetIntValue(candidate + QStringLiteral("channels"), -1) != 0)
            return candidate;
    }
    return path;
}

uint32_t DMXUniverseDetailsWindow::FindPreviousIP() const
{
    // Looks backwards from this universe, wrapping from 0 to the last, for the nearest one with an
    // output address stored. With 4 universes, number 1 tries 0, 3 and 2; count - 1 tries never
    // reach the universe itself. A missing count reads as -1, so the loop does not run.
    QStringList parts = mPath.split(u',');
    if (parts.size() >= 3 && mConfig) {
        int64_t i = int64_t(parts[2].toDouble());
        const int64_t count = mConfig->GetIntValue(QStringLiteral("dmx,universeCount"), -1);
        for (int64_t tries = count - 1; tries > 0; --tries) {
            if (--i < 0)
                i = count - 1;
            parts[2] = QString::number(i);
            const QString text = mConfig->GetStringValue(parts.join(u',') + QStringLiteral("tx_ip"), {});
            if (!text.isEmpty())
                return StringConversions::StringToIP(text);
        }
    }
    // The fixed default, used when no other universe has an address or the path has no universe
    // number.
    return 0x0A000365u;
}
