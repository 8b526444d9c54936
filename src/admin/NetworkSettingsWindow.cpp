#include "admin/NetworkSettingsWindow.h"

#include <QLabel>

#include "admin/AdminControls.h"
#include "admin/NetworkSettingsMessages.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "controls/WarningListCanvas.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "device/Brevant.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "platform/Pictures.h"
#include "platform/PopupMenu.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"
#include "support/DeferredNotice.h"
#include "support/TypedFields.h"

namespace {
using AdminControls::AdminLabelStyle;
using AdminControls::MakeField;
using AdminControls::MakeLabel;

constexpr int kNetworkColumnA = 148;
constexpr int kNetworkColumnB = 308;
constexpr int kNetworkColumnWidth = 140;

const QString kModeChangeWarning = QStringLiteral("Changing the Network Mode will require the device to Reboot.");
const QString kOverlapWarning = QStringLiteral("The IP Address ranges must not overlap.");
const QString kGatewayWarning = QStringLiteral("The Gateway Address is not on the same LAN as the IP Address.");

WarningIconCanvas *MakeNetworkWarningIcon(QWidget *parent, const QString &name, const QString &text, const QRect &r)
{
    auto *icon = new WarningIconCanvas(parent);
    icon->setObjectName(name);
    icon->setGeometry(r);
    icon->setToolTip(text);
    icon->SetBackdrop(platform::Pictures::Named(QStringLiteral("Bullet_Warning")));
    icon->setVisible(false);
    return icon;
}

QString MacText(const QString &mac)
{
    return mac.isEmpty() ? QStringLiteral("(MAC Unknown)") : mac;
}
} // namespace

NetworkSettingsWindow::NetworkSettingsWindow(std::shared_ptr<Brevant> device, QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mBrevant(std::move(device))
{
    setWindowTitle(QStringLiteral("Network Settings"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(468, 376);
    CreateControls();
    Constructor();
}

NetworkSettingsWindow::~NetworkSettingsWindow() = default;

void NetworkSettingsWindow::CreateControls()
{
    const AdminLabelStyle heading{true};
    const AdminLabelStyle column{true, true, true, 10};
    const AdminLabelStyle caption{false, false, true, 10};
    const AdminLabelStyle mac{false, false, true, 10, QStringLiteral("#4C4C4C")};
    const int a = kNetworkColumnA, b = kNetworkColumnB, w = kNetworkColumnWidth;

    mIPLabel = MakeLabel(this, "IPLabel", "IP Address:", {36, 228, 108, 20});
    mSubnetLabel = MakeLabel(this, "SubnetLabel", "Subnet Mask:", {36, 260, 108, 20});
    mGatewayLabel = MakeLabel(this, "GatewayLabel", "Gateway:", {36, 292, 108, 20});
    mIPFieldA = MakeField(this, "IPFieldA", {a, 227, w, 22}, 15);
    mSubnetFieldA = MakeField(this, "SubnetFieldA", {a, 259, w, 22}, 15);
    mGatewayField = MakeField(this, "GatewayField", {a, 291, w, 22}, 15);
    mDeviceNameLabel = MakeLabel(this, "DeviceNameLabel", "Device Name:", {36, 44, 108, 20});
    mDeviceNameField = MakeField(this, "DeviceNameField", {a, 43, 160, 22}, 15);
    mDHCPLabel = MakeLabel(this, "DHCPLabel", "Configure:", {36, 196, 108, 20});
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(368, 338, 80, 20);
    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(276, 338, 80, 20);
    mDHCPPopupA = AdminControls::MakeDHCPPopup(this, "DHCPPopupA", {a, 196, w, 20});
    mDeviceLabel = MakeLabel(this, "DeviceLabel", "Device", {20, 14, 200, 20}, heading);
    mDeviceLabel1 = MakeLabel(this, "DeviceLabel1", "Network", {20, 76, 200, 20}, heading);
    mModeLabel = MakeLabel(this, "ModeLabel", "Network Mode:", {36, 106, 92, 20});
    mModePopup = new platform::PopupMenu(this);
    mModePopup->setObjectName(QStringLiteral("ModePopup"));
    mModePopup->setGeometry(a, 106, 280, 20);
    mModePopup->AddRow(QStringLiteral("Single LAN with Built-In Ethernet Switch"), 0);
    mModePopup->AddRow(QStringLiteral("Dual LANs with Separate IP Addresses"), 0);
    mModePopup->SetListIndex(0);
    mIPFieldB = MakeField(this, "IPFieldB", {b, 227, w, 22}, 15);
    mSubnetFieldB = MakeField(this, "SubnetFieldB", {b, 259, w, 22}, 15);
    mModeLabelA1 = MakeLabel(this, "ModeLabelA1", "LAN A", {a, 136, w, 16}, column);
    mModeLabelB1 = MakeLabel(this, "ModeLabelB1", "LAN B", {b, 136, w, 16}, column);
    mDHCPPopupB = AdminControls::MakeDHCPPopup(this, "DHCPPopupB", {b, 196, w, 20});
    mModeLabelA2 = MakeLabel(this, "ModeLabelA2", "(System Management)", {a, 152, w, 16}, caption);
    mModeLabelB2 = MakeLabel(this, "ModeLabelB2", "(Lighting Data)", {b, 152, w, 16}, caption);
    mModeChangeWarningIcon =
        MakeNetworkWarningIcon(this, "ModeChangeWarningIcon", kModeChangeWarning, {128, 108, 16, 16});
    mIPWarningIcon = MakeNetworkWarningIcon(this, "IPWarningIcon", kOverlapWarning, {290, 230, 16, 16});
    mWarningList = new WarningListCanvas(this);
    mWarningList->setObjectName(QStringLiteral("WarningList"));
    mWarningList->setGeometry(20, 326, 228, 44);
    mGatewayWarningIcon = MakeNetworkWarningIcon(this, "GatewayWarningIcon", kGatewayWarning, {292, 294, 16, 16});
    mMACAddressA = MakeLabel(this, "MACAddressA", "00:00:00:00:00:00", {a, 168, w, 16}, mac);
    mMACAddressB = MakeLabel(this, "MACAddressB", "00:00:00:00:00:00", {b, 168, w, 16}, mac);

    mOKButton->setDefault(true);
    mOKButton->setAutoDefault(true);
    mCancelButton->setAutoDefault(false);
    setTabOrder(mDeviceNameField, mModePopup);
    setTabOrder(mModePopup, mDHCPPopupA);
    setTabOrder(mDHCPPopupA, mIPFieldA);
    setTabOrder(mIPFieldA, mSubnetFieldA);
    setTabOrder(mSubnetFieldA, mGatewayField);
    setTabOrder(mGatewayField, mDHCPPopupB);
    setTabOrder(mDHCPPopupB, mIPFieldB);
    setTabOrder(mIPFieldB, mSubnetFieldB);
    setTabOrder(mSubnetFieldB, mCancelButton);
    setTabOrder(mCancelButton, mOKButton);

    for (SuperTextField *field : {mIPFieldA, mSubnetFieldA, mGatewayField, mIPFieldB, mSubnetFieldB}) {
        field->KeyDown = [this, field](const QString &key) { return AddressKeyDown(field, key); };
        AdminControls::FilterEdits(field, NetworkSettingsMessages::AddressText);
        connect(field, &SuperTextField::TextChange, this, &NetworkSettingsWindow::CheckParameters);
    }
    connect(mGatewayField, &SuperTextField::LostFocus, this, &NetworkSettingsWindow::CheckParameters);
    AdminControls::RefuseFieldSeparators(mDeviceNameField, QStringLiteral("the device's name"));
    connect(mOKButton, &SuperPushButton::Action, this, &NetworkSettingsWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &NetworkSettingsWindow::CancelButton_Action);
    connect(mDHCPPopupA, &SuperPopupMenu::UserChanged, this, [this] { DHCPPopup_UserChanged(mDHCPPopupA); });
    connect(mDHCPPopupB, &SuperPopupMenu::UserChanged, this, [this] { DHCPPopup_UserChanged(mDHCPPopupB); });
    connect(mModePopup, &platform::PopupMenu::Change, this, &NetworkSettingsWindow::ModePopup_Change);
    // The pop-ups build their rows: the designed state, DHCP chosen on both LANs.
    platform::WindowControls::OpenControls(this);
    mDHCPPopupA->itemIndex(0);
    mDHCPPopupB->itemIndex(0);
}

void NetworkSettingsWindow::Constructor()
{
    if (!mBrevant)
        return;
    Brevant &d = *mBrevant;
    mDeviceNameField->SetTextQuietly(d.Identity().deviceName);
    if (d.Identity().phyCount != 2) {
        mModePopup->DeleteAllRows();
        mModePopup->AddRow(QStringLiteral("Single LAN"), 0);
        mInitialMode = 0;
        mModePopup->setEnabled(false);
    } else {
        // A count other than 1 or 2 is no mode the pop-up has: such a device opens as one LAN.
        mInitialMode = d.Identity().interfaceCount == 2 ? 1 : 0;
    }
    mModePopup->SetListIndex(int(mInitialMode));
    mDHCPPopupA->itemIndex(d.Identity().dhcpA ? 0 : 1);
    mIPFieldA->SetTextQuietly(d.Identity().ipAddressA);
    mSubnetFieldA->SetTextQuietly(d.Identity().subnetMaskA);
    mGatewayField->SetTextQuietly(d.Identity().gateway);
    if (d.Identity().interfaceCount == 2) {
        mDHCPPopupB->itemIndex(d.Identity().dhcpB ? 0 : 1);
        mIPFieldB->SetTextQuietly(d.Identity().ipAddressB);
        mSubnetFieldB->SetTextQuietly(d.Identity().subnetMaskB);
    }
    mMACAddressA->setText(MacText(d.Identity().macAddressA));
    mMACAddressB->setText(MacText(d.Identity().macAddressB));
    UpdateControls();
}

bool NetworkSettingsWindow::AddressKeyDown(SuperTextField *field, const QString &key)
{
    return field->CheckKey_IPv4(key);
}

void NetworkSettingsWindow::UpdateControls()
{
    const bool two = mModePopup->ListIndex() == 1;
    mModeLabelA1->setText(two ? QStringLiteral("LAN A") : QStringLiteral("Single LAN"));
    mModeLabelA2->setText(two ? QStringLiteral("(System Management)")
                              : QStringLiteral("(System Management + Lighting Data)"));
    const std::pair<QWidget *, QWidget *> pairs[] = {{mModeLabelA1, mModeLabelB1},     {mModeLabelA2, mModeLabelB2},
                                                     {mMACAddressA, mMACAddressB},     {mDHCPPopupA, mDHCPPopupB},
                                                     {mIPFieldA, mIPFieldB},           {mSubnetFieldA, mSubnetFieldB}};
    for (const auto &[first, second] : pairs) {
        second->setVisible(two);
        const int width = two ? second->x() - first->x() - 20 : second->x() + second->width() - first->x();
        first->resize(width, first->height());
    }
    const bool dhcpA = mDHCPPopupA->itemIndex() == 0;
    for (SuperTextField *field : {mIPFieldA, mSubnetFieldA, mGatewayField})
        field->staticText(dhcpA);
    const bool dhcpB = mDHCPPopupB->itemIndex() == 0;
    for (SuperTextField *field : {mIPFieldB, mSubnetFieldB})
        field->staticText(dhcpB);
    CheckParameters();
}

void NetworkSettingsWindow::ModePopup_Change()
{
    UpdateControls();
    const bool changed = mModePopup->ListIndex() != mInitialMode;
    mModeChangeWarningIcon->SetShow(changed);
    mOKButton->setText(changed ? QStringLiteral("Reboot") : QStringLiteral("OK"));
    if (mModePopup->ListIndex() == 1 && mIPFieldB->Text().isEmpty()) {
        mDHCPPopupB->itemIndex(1);
        mIPFieldB->SetText(mIPFieldA->Text().left(3) == QLatin1String("192") ? QStringLiteral("10.0.1.123")
                                                                             : QStringLiteral("192.168.1.123"));
        mSubnetFieldB->SetText(QStringLiteral("255.255.255.0"));
        // "Manually" was chosen without an event: LAN B's fields take the editable look now, not at
        // the next change.
        UpdateControls();
    }
}

void NetworkSettingsWindow::DHCPPopup_UserChanged(SuperPopupMenu *popup)
{
    UpdateControls();
    const bool lanA = popup == mDHCPPopupA;
    if (popup->itemIndex() == 1) {
        (lanA ? mIPFieldA : mIPFieldB)->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *focused = focusWidget();
    const bool inLan = lanA ? (focused == mIPFieldA || focused == mSubnetFieldA || focused == mGatewayField)
                            : (focused == mIPFieldB || focused == mSubnetFieldB);
    if (inLan && focused->hasFocus())
        platform::WindowControls::ClearFocus(this);
}

void NetworkSettingsWindow::CheckParameters()
{
    using StringConversions::StringToIP;
    const bool two = mModePopup->ListIndex() != 0;
    const uint32_t ipA = StringToIP(mIPFieldA->Text());
    const uint32_t maskA = StringToIP(mSubnetFieldA->Text());
    const uint32_t netA = ipA & maskA;
    bool overlap = false;
    if (two) {
        const uint32_t maskB = StringToIP(mSubnetFieldB->Text());
        const uint32_t netB = StringToIP(mIPFieldB->Text()) & maskB;
        const uint32_t lastA = netA + ~maskA;
        const uint32_t lastB = netB + ~maskB;
        const bool aBelow = netA < netB && lastA < netB;
        const bool bBelow = netB < netA && lastB < netA;
        overlap = !aBelow && !bBelow;
    }
    const uint32_t gateway = StringToIP(mGatewayField->Text());
    const bool offLan = gateway != 0 && (gateway & maskA) != netA;
    mIPWarningIcon->SetShow(overlap);
    mGatewayWarningIcon->SetShow(offLan);
}

bool NetworkSettingsWindow::SetNetworkParameters()
{
    if (!mBrevant || mSending)
        return false;
    NetworkSettingsMessages::ControllerSettings s;
    s.serialNumber = mBrevant->Identity().serialNumber;
    s.dhcpA = mDHCPPopupA->itemIndex() == 0;
    s.name = NetworkSettingsMessages::FieldText(mDeviceNameField->Text());
    const bool two = mModePopup->ListIndex() == 1;
    s.interfaces = two ? 2 : 1;
    s.dhcpB = two && mDHCPPopupB->itemIndex() == 0;
    if (!ReadAddresses(s))
        return false;
    if (!mBrevant->Identity().isRemote) {
        Brevant::SendKelscriptUDPMulticast(NetworkSettingsMessages::ControllerLine(s), discovery);
        return true;
    }
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the network settings of ") + mBrevant->Identity().deviceName);
    reply->answered = [this](const RequestOutcome &outcome) { SettingsAnswered(outcome); };
    mBrevant->RequestSetNet(s.name, s.interfaces, s.gateway, s.ipA, s.subA, s.dhcpA, s.ipB, s.subB, s.dhcpB, reply, 0);
    // The answer, or why there is none, comes from the event loop and ends the wait.
    SetSending(true);
    return true;
}

bool NetworkSettingsWindow::ReadAddresses(NetworkSettingsMessages::ControllerSettings &s)
{
    using StringConversions::StringToIP;
    using TypedValues::Kind;
    // A LAN that uses DHCP sends the addresses the device reported, which the user cannot edit.
    s.ipA = StringToIP(mIPFieldA->Text());
    s.subA = StringToIP(mSubnetFieldA->Text());
    s.gateway = StringToIP(mGatewayField->Text());
    const bool two = s.interfaces == 2;
    s.ipB = two ? StringToIP(mIPFieldB->Text()) : 0;
    s.subB = two ? StringToIP(mSubnetFieldB->Text()) : 0;
    const QString lanA = two ? QStringLiteral("LAN A ") : QString();
    const QString gateway = mGatewayField->Text();
    QList<TypedField> typed;
    if (!s.dhcpA) {
        typed << TypedField{Kind::Address, lanA + "IP Address", mIPFieldA, mIPFieldA->Text(), &s.ipA}
              << TypedField{Kind::Mask, lanA + "Subnet Mask", mSubnetFieldA, mSubnetFieldA->Text(), &s.subA};
        // An empty gateway is no gateway.
        if (!gateway.isEmpty())
            typed << TypedField{Kind::Address, "Gateway", mGatewayField, gateway, &s.gateway};
    }
    if (two && mDHCPPopupB->itemIndex() != 0)
        typed << TypedField{Kind::Address, "LAN B IP Address", mIPFieldB, mIPFieldB->Text(), &s.ipB}
              << TypedField{Kind::Mask, "LAN B Subnet Mask", mSubnetFieldB, mSubnetFieldB->Text(), &s.subB};
    return ReadTypedFields(this, QStringLiteral("The network settings were not sent."), typed);
}

void NetworkSettingsWindow::SetSending(bool sending)
{
    mSending = sending;
    mOKButton->setEnabled(!sending);
}

void NetworkSettingsWindow::SettingsAnswered(const RequestOutcome &outcome)
{
    SetSending(false);
    if (outcome.ok()) {
        if (!mClosed)
            accept();
        return;
    }
    if (!outcome.page().isEmpty())
        qCWarning(lcUi).noquote() << "the device refused the network settings:" << outcome.page().left(200);
    // The window keeps what the user typed, so the settings can be sent again.
    const QString name = "\"" + mBrevant->Identity().deviceName + "\"";
    const QString told = ChangeFailureText(outcome, "The network settings could not be set on " + name + ".",
                                           {QStringLiteral("The network settings"), QStringLiteral("set"), name});
    DeferredNotice::TellFailure(mClosed ? nullptr : this, told, outcome);
}

void NetworkSettingsWindow::OKButton_Action()
{
    CheckParameters();
    if (!mBrevant) {
        accept();
        return;
    }
    if (!SetNetworkParameters())
        return;
    // A device added by address closes the window with its answer.
    if (!mBrevant->Identity().isRemote)
        accept();
}

void NetworkSettingsWindow::CancelButton_Action()
{
    reject();
}

void NetworkSettingsWindow::done(int result)
{
    mClosed = true;
    QDialog::done(result);
}
