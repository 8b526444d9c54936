#pragma once
#include <QDir>
#include <QString>

// What is known of one device: what discovery announced, what the remembered remote devices or
// the project list said of it, and what has happened to it since (the show it runs, the credential
// its file requests carry). A device holds one and changes it only by calls that say what happened;
// a device with a known identity from the start is made with one.
struct DeviceIdentity {
    QString activeShowPath;
    // The device's refusals of the credential since it last took one or the user last opened a show.
    qint64 authFailCount = 0;
    QString deviceName;
    bool dhcp = false;
    bool dhcpA = false;
    bool dhcpB = false;
    QString firmware;
    QString gateway;
    bool hasPassword = false;
    QString httpAuthCache;
    qint64 interfaceCount = 0;
    // Where its requests go (with a port, when not 80); empty for an offline project.
    QString ipAddress;
    QString ipAddressA;
    QString ipAddressB;
    // Added by address: reached there whatever the subnet, and discovery keeps its address.
    bool isRemote = false;
    qint64 lastCaptureSource = 255;
    QDir localFile;
    QString macAddressA;
    QString macAddressB;
    // Below 100 the device is not polled: a first-generation device, or one added by address.
    qint64 model = 0;
    bool online = true;
    qint64 phyCount = 0;
    qint64 pingInterface = 0;
    QString serialNumber;
    QString subnetMask;
    QString subnetMaskA;
    QString subnetMaskB;
    qint64 tag = 0;
    QString time;

    // A controller the user added by its address (and port, when not 80): never polled.
    static DeviceIdentity AddedByAddress(const QString &address)
    {
        DeviceIdentity identity;
        identity.ipAddress = address;
        identity.isRemote = true;
        identity.model = -1;
        return identity;
    }
    // One of the remote devices remembered from an earlier run.
    static DeviceIdentity Remembered(const QString &name, const QString &address, const QString &serial,
                                     qint64 model)
    {
        DeviceIdentity identity;
        identity.deviceName = name;
        identity.ipAddress = address;
        identity.isRemote = true;
        identity.model = model;
        identity.serialNumber = serial;
        return identity;
    }
    // An offline project in folder.
    static DeviceIdentity Project(const QDir &folder)
    {
        DeviceIdentity identity;
        identity.localFile = folder;
        identity.online = false;
        return identity;
    }

    friend bool operator==(const DeviceIdentity &, const DeviceIdentity &) = default;
};
