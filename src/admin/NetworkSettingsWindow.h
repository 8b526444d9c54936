#pragma once
#include <QDialog>
#include <memory>

#include "admin/NetworkSettingsMessages.h"
#include "device/DiscoveryEndpoint.h"
#include "device/RequestOutcome.h"

class Brevant;
class QLabel;
class SuperPopupMenu;
class SuperPushButton;
class SuperTextField;
class WarningIconCanvas;
class WarningListCanvas;
namespace platform {
class PopupMenu;
}

// The network settings of a controller: its name, one LAN or two, and per LAN DHCP or a manual
// address and mask, plus the gateway. Filled from what discovery learned. OK sends the settings line
// by multicast to a discovered device and closes at once (the line has no answer); a device added by
// address gets the HTTP settings request, and the window closes once the device has taken it. A
// request that fails or is refused is told, and the window stays open with what the user typed; so
// does an address, mask or gateway the user typed that is not whole, and then nothing is sent.
// The warnings are advice only.
class NetworkSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit NetworkSettingsWindow(std::shared_ptr<Brevant> device, QWidget *parent = nullptr);
    ~NetworkSettingsWindow() override;

    // Where the settings line goes; the devices' own group and port unless set.
    DiscoveryEndpoint discovery;

    Brevant *brevant() const { return mBrevant.get(); }
    int64_t InitialMode() const { return mInitialMode; }

    QLabel *IPLabel() const { return mIPLabel; }
    QLabel *SubnetLabel() const { return mSubnetLabel; }
    QLabel *GatewayLabel() const { return mGatewayLabel; }
    SuperTextField *IPFieldA() const { return mIPFieldA; }
    SuperTextField *SubnetFieldA() const { return mSubnetFieldA; }
    SuperTextField *GatewayField() const { return mGatewayField; }
    QLabel *DeviceNameLabel() const { return mDeviceNameLabel; }
    SuperTextField *DeviceNameField() const { return mDeviceNameField; }
    QLabel *DHCPLabel() const { return mDHCPLabel; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    SuperPopupMenu *DHCPPopupA() const { return mDHCPPopupA; }
    QLabel *DeviceLabel() const { return mDeviceLabel; }
    QLabel *DeviceLabel1() const { return mDeviceLabel1; }
    QLabel *ModeLabel() const { return mModeLabel; }
    platform::PopupMenu *ModePopup() const { return mModePopup; }
    SuperTextField *IPFieldB() const { return mIPFieldB; }
    SuperTextField *SubnetFieldB() const { return mSubnetFieldB; }
    QLabel *ModeLabelA1() const { return mModeLabelA1; }
    QLabel *ModeLabelB1() const { return mModeLabelB1; }
    SuperPopupMenu *DHCPPopupB() const { return mDHCPPopupB; }
    QLabel *ModeLabelA2() const { return mModeLabelA2; }
    QLabel *ModeLabelB2() const { return mModeLabelB2; }
    WarningIconCanvas *ModeChangeWarningIcon() const { return mModeChangeWarningIcon; }
    WarningIconCanvas *IPWarningIcon() const { return mIPWarningIcon; }
    WarningListCanvas *WarningList() const { return mWarningList; }
    WarningIconCanvas *GatewayWarningIcon() const { return mGatewayWarningIcon; }
    QLabel *MACAddressA() const { return mMACAddressA; }
    QLabel *MACAddressB() const { return mMACAddressB; }

    void CheckParameters();
    void UpdateControls();
    // The settings request is under way: OK waits for its answer.
    bool Sending() const { return mSending; }

protected:
    void done(int result) override;

private:
    void CreateControls();
    // The device's answer to the settings sent, or why none came.
    void SettingsAnswered(const RequestOutcome &outcome);
    void Constructor();
    // True when the settings went (the multicast line) or are under way (the HTTP request).
    bool SetNetworkParameters();
    // Fills the addresses of s (its LAN count and DHCP choices set); false, and told, when a field
    // the user can edit holds no whole address.
    bool ReadAddresses(NetworkSettingsMessages::ControllerSettings &s);
    void SetSending(bool sending);
    bool AddressKeyDown(SuperTextField *field, const QString &key);
    void DHCPPopup_UserChanged(SuperPopupMenu *popup);
    void ModePopup_Change();
    void OKButton_Action();
    void CancelButton_Action();

    std::shared_ptr<Brevant> mBrevant;
    int64_t mInitialMode = 0;
    bool mSending = false;
    bool mClosed = false;

    QLabel *mIPLabel = nullptr;
    QLabel *mSubnetLabel = nullptr;
    QLabel *mGatewayLabel = nullptr;
    SuperTextField *mIPFieldA = nullptr;
    SuperTextField *mSubnetFieldA = nullptr;
    SuperTextField *mGatewayField = nullptr;
    QLabel *mDeviceNameLabel = nullptr;
    SuperTextField *mDeviceNameField = nullptr;
    QLabel *mDHCPLabel = nullptr;
    SuperPushButton *mOKButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    SuperPopupMenu *mDHCPPopupA = nullptr;
    QLabel *mDeviceLabel = nullptr;
    QLabel *mDeviceLabel1 = nullptr;
    QLabel *mModeLabel = nullptr;
    platform::PopupMenu *mModePopup = nullptr;
    SuperTextField *mIPFieldB = nullptr;
    SuperTextField *mSubnetFieldB = nullptr;
    QLabel *mModeLabelA1 = nullptr;
    QLabel *mModeLabelB1 = nullptr;
    SuperPopupMenu *mDHCPPopupB = nullptr;
    QLabel *mModeLabelA2 = nullptr;
    QLabel *mModeLabelB2 = nullptr;
    WarningIconCanvas *mModeChangeWarningIcon = nullptr;
    WarningIconCanvas *mIPWarningIcon = nullptr;
    WarningListCanvas *mWarningList = nullptr;
    WarningIconCanvas *mGatewayWarningIcon = nullptr;
    QLabel *mMACAddressA = nullptr;
    QLabel *mMACAddressB = nullptr;
};
