#include "admin/NetworkSettingsWindowTouchscreen.h"

#include <QLabel>

#include "admin/AdminControls.h"
#include "admin/NetworkSettingsMessages.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "controls/WarningListCanvas.h"
#include "core/StringConversions.h"
#include "device/Brevant.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"
#include "support/TypedFields.h"

NetworkSettingsWindowTouchscreen::NetworkSettingsWindowTouchscreen(std::shared_ptr<Brevant> device, QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mBrevant(std::move(device))
{
    setWindowTitle(QStringLiteral("Network Settings"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(468, 388);
    CreateControls();
    Constructor();
}

NetworkSettingsWindowTouchscreen::~NetworkSettingsWindowTouchscreen() = default;

void NetworkSettingsWindowTouchscreen::CreateControls()
{
    using AdminControls::MakeField;
    using AdminControls::MakeLabel;
    const AdminControls::AdminLabelStyle heading{true};
    MakeLabel(this, "IPLabel", "IP Address:", {36, 138, 108, 20});
    MakeLabel(this, "SubnetLabel", "Subnet Mask:", {36, 170, 108, 20});
    MakeLabel(this, "GatewayLabel", "Gateway:", {36, 202, 108, 20});
    mIPField = MakeField(this, "IPField", {148, 137, 140, 22}, 15);
    mSubnetField = MakeField(this, "SubnetField", {148, 169, 140, 22}, 15);
    mGatewayField = MakeField(this, "GatewayField", {148, 201, 140, 22}, 15);
    MakeLabel(this, "DeviceNameLabel", "Device Name:", {36, 44, 108, 20});
    mDeviceNameField = MakeField(this, "DeviceNameField", {148, 43, 160, 22}, 15);
    MakeLabel(this, "DHCPLabel", "Configure:", {36, 106, 108, 20});
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(368, 350, 80, 20);
    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(276, 350, 80, 20);
    mDHCPPopup = AdminControls::MakeDHCPPopup(this, "DHCPPopup", {148, 104, 140, 20});
    MakeLabel(this, "DeviceLabel", "Device", {20, 14, 200, 20}, heading);
    MakeLabel(this, "NetworkLabel", "Network", {20, 76, 200, 20}, heading);
    mWarningList = new WarningListCanvas(this);
    mWarningList->setObjectName(QStringLiteral("WarningList"));
    mWarningList->setGeometry(20, 336, 228, 44);
    mGatewayWarningIcon = new WarningIconCanvas(this);
    mGatewayWarningIcon->setObjectName(QStringLiteral("GatewayWarningIcon"));
    mGatewayWarningIcon->setGeometry(292, 204, 16, 16);
    mGatewayWarningIcon->setToolTip(QStringLiteral("The Gateway Address is not on the same LAN as the IP Address."));
    mGatewayWarningIcon->SetBackdrop(platform::Pictures::Named(QStringLiteral("Bullet_Warning")));
    mGatewayWarningIcon->setVisible(false);
    mMACAddress = MakeLabel(this, "MACAddress", "00:00:00:00:00:00", {296, 106, 152, 16},
                            {false, false, false, 10, QStringLiteral("#4C4C4C")});
    MakeLabel(this, "TouchscreenLabel", "Touchscreen", {20, 234, 200, 20}, heading);
    mBrevantField = MakeField(this, "BrevantField", {148, 263, 180, 22}, 64);
    MakeLabel(this, "BrevantLabel", "Brevant :", {36, 264, 108, 20});
    mStationField = MakeField(this, "StationField", {148, 295, 140, 22}, 15);
    MakeLabel(this, "StationLabel", "Station ID:", {36, 296, 108, 20});

    mOKButton->setDefault(true);
    mCancelButton->setAutoDefault(false);
    setTabOrder(mDeviceNameField, mDHCPPopup);
    setTabOrder(mDHCPPopup, mIPField);
    setTabOrder(mIPField, mSubnetField);
    setTabOrder(mSubnetField, mGatewayField);
    setTabOrder(mGatewayField, mCancelButton);
    setTabOrder(mCancelButton, mOKButton);
    setTabOrder(mOKButton, mBrevantField);
    setTabOrder(mBrevantField, mStationField);

    for (SuperTextField *field : {mIPField, mSubnetField, mGatewayField, mBrevantField, mStationField}) {
        field->KeyDown = [field](const QString &key) { return field->CheckKey_IPv4(key); };
        AdminControls::FilterEdits(field, NetworkSettingsMessages::AddressText);
        connect(field, &SuperTextField::TextChange, this, &NetworkSettingsWindowTouchscreen::CheckParameters);
    }
    connect(mGatewayField, &SuperTextField::LostFocus, this, &NetworkSettingsWindowTouchscreen::CheckParameters);
    AdminControls::RefuseFieldSeparators(mDeviceNameField, QStringLiteral("the device's name"));
    connect(mOKButton, &SuperPushButton::Action, this, &NetworkSettingsWindowTouchscreen::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &QDialog::reject);
    connect(mDHCPPopup, &SuperPopupMenu::UserChanged, this, &NetworkSettingsWindowTouchscreen::DHCPPopup_UserChanged);
    platform::WindowControls::OpenControls(this);
    mDHCPPopup->itemIndex(0);
}

void NetworkSettingsWindowTouchscreen::Constructor()
{
    if (mBrevant) {
        const Brevant &d = *mBrevant;
        mDeviceNameField->SetTextQuietly(d.Identity().deviceName);
        mDHCPPopup->itemIndex(d.Identity().dhcpA ? 0 : 1);
        mIPField->SetTextQuietly(d.Identity().ipAddressA);
        mSubnetField->SetTextQuietly(d.Identity().subnetMaskA);
        mGatewayField->SetTextQuietly(d.Identity().gateway);
        const QString mac = d.Identity().macAddressA;
        mMACAddress->setText(mac.isEmpty() ? QStringLiteral("(MAC Unknown)") : mac);
        mBrevantField->SetTextQuietly(d.Identity().ipAddressB);
        mStationField->SetTextQuietly(QString::number(d.Identity().tag));
    }
    UpdateControls();
}

void NetworkSettingsWindowTouchscreen::UpdateControls()
{
    const bool dhcp = mDHCPPopup->itemIndex() == 0;
    for (SuperTextField *field : {mIPField, mSubnetField, mGatewayField})
        field->staticText(dhcp);
    CheckParameters();
}

void NetworkSettingsWindowTouchscreen::CheckParameters()
{
    using StringConversions::StringToIP;
    const uint32_t ip = StringToIP(mIPField->Text());
    const uint32_t mask = StringToIP(mSubnetField->Text());
    const uint32_t gateway = StringToIP(mGatewayField->Text());
    mGatewayWarningIcon->SetShow(gateway != 0 && (ip & mask) != (gateway & mask));
}

void NetworkSettingsWindowTouchscreen::DHCPPopup_UserChanged()
{
    UpdateControls();
    if (mDHCPPopup->itemIndex() == 1) {
        mIPField->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *focused = focusWidget();
    if ((focused == mIPField || focused == mSubnetField || focused == mGatewayField) && focused->hasFocus())
        platform::WindowControls::ClearFocus(this);
}

NetworkSettingsWindowTouchscreen::Outcome NetworkSettingsWindowTouchscreen::SetNetworkParameters()
{
    using StringConversions::StringToIP;
    using TypedValues::Kind;
    NetworkSettingsMessages::TouchscreenSettings s;
    s.serialNumber = mBrevant->Identity().serialNumber;
    // With DHCP the panel's addresses are those it reported, which the user cannot edit.
    s.ip = StringToIP(mIPField->Text());
    s.sub = StringToIP(mSubnetField->Text());
    s.gateway = StringToIP(mGatewayField->Text());
    s.dhcp = mDHCPPopup->itemIndex() == 0;
    s.name = mDeviceNameField->Text();
    s.controller = mBrevantField->Text();
    const QString gateway = mGatewayField->Text();
    uint32_t station = 0;
    QList<TypedField> typed;
    if (!s.dhcp) {
        typed << TypedField{Kind::Address, QStringLiteral("IP Address"), mIPField, mIPField->Text(), &s.ip}
              << TypedField{Kind::Mask, QStringLiteral("Subnet Mask"), mSubnetField, mSubnetField->Text(), &s.sub};
        // An empty gateway is no gateway.
        if (!gateway.isEmpty())
            typed << TypedField{Kind::Address, QStringLiteral("Gateway"), mGatewayField, gateway, &s.gateway};
    }
    // A panel that follows no controller names none.
    if (!s.controller.isEmpty())
        typed << TypedField{Kind::Address, QStringLiteral("Brevant"), mBrevantField, s.controller};
    typed << TypedField{Kind::Number, QStringLiteral("Station ID"), mStationField, mStationField->Text(), &station};
    if (!ReadTypedFields(this, QStringLiteral("The network settings were not sent."), typed))
        return Refused;
    s.station = station;
    Brevant::SendKelscriptUDPMulticast(NetworkSettingsMessages::TouchscreenLine(s), discovery);
    return Sent;
}

void NetworkSettingsWindowTouchscreen::OKButton_Action()
{
    CheckParameters();
    if (!mBrevant) {
        accept();
        return;
    }
    const Outcome outcome = mBrevant->Identity().isRemote ? NoRequest : SetNetworkParameters();
    // The user has been told which field to mend; the window keeps every field as typed.
    if (outcome == Refused)
        return;
    if (outcome == NoRequest) {
        // The settings request of a device added by address has no place for the controller and
        // the station: rather than close as if they were sent, say that nothing went.
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Caution;
        dialog.message = QStringLiteral("The network settings of a touchscreen added by address cannot be sent.");
        dialog.explanation = QStringLiteral("Nothing was changed on the touchscreen. Change its settings on a "
                                            "network where it is found by discovery.");
        platform::Ui::Current().ShowMessage(dialog, this);
    }
    accept();
}
