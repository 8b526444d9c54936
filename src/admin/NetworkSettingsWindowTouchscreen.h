#pragma once
#include <QDialog>
#include <memory>

#include "device/DiscoveryEndpoint.h"

class Brevant;
class QLabel;
class SuperPopupMenu;
class SuperPushButton;
class SuperTextField;
class WarningIconCanvas;
class WarningListCanvas;

// The network settings of a touch-screen panel: its name, its one interface, the controller it
// follows and its station number. OK sends the panel's settings line by multicast and closes; a
// panel added by address has no request that carries these settings, and the user is told so. An
// address, mask, gateway or station the user typed that is not whole is told, nothing is sent, and
// the window stays with what was typed.
class NetworkSettingsWindowTouchscreen : public QDialog {
    Q_OBJECT
public:
    explicit NetworkSettingsWindowTouchscreen(std::shared_ptr<Brevant> device, QWidget *parent = nullptr);
    ~NetworkSettingsWindowTouchscreen() override;

    DiscoveryEndpoint discovery;

    Brevant *brevant() const { return mBrevant.get(); }

    SuperTextField *IPField() const { return mIPField; }
    SuperTextField *SubnetField() const { return mSubnetField; }
    SuperTextField *GatewayField() const { return mGatewayField; }
    SuperTextField *DeviceNameField() const { return mDeviceNameField; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    SuperPopupMenu *DHCPPopup() const { return mDHCPPopup; }
    WarningListCanvas *WarningList() const { return mWarningList; }
    WarningIconCanvas *GatewayWarningIcon() const { return mGatewayWarningIcon; }
    QLabel *MACAddress() const { return mMACAddress; }
    SuperTextField *BrevantField() const { return mBrevantField; }
    SuperTextField *StationField() const { return mStationField; }

    void CheckParameters();
    void UpdateControls();

private:
    void CreateControls();
    void Constructor();
    enum Outcome { Sent, Refused, NoRequest };
    // Sends the panel's line, or refuses a field the user typed that does not read whole (told).
    Outcome SetNetworkParameters();
    void DHCPPopup_UserChanged();
    void OKButton_Action();

    std::shared_ptr<Brevant> mBrevant;
    SuperTextField *mIPField = nullptr;
    SuperTextField *mSubnetField = nullptr;
    SuperTextField *mGatewayField = nullptr;
    SuperTextField *mDeviceNameField = nullptr;
    SuperPushButton *mOKButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    SuperPopupMenu *mDHCPPopup = nullptr;
    WarningListCanvas *mWarningList = nullptr;
    WarningIconCanvas *mGatewayWarningIcon = nullptr;
    QLabel *mMACAddress = nullptr;
    SuperTextField *mBrevantField = nullptr;
    SuperTextField *mStationField = nullptr;
};
