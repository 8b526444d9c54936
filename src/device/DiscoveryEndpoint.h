#pragma once
#include <QHostAddress>
#include <QString>

// Where the devices listen for discovery pings and identify commands: a multicast group and port,
// the devices' own unless set otherwise. Tests point the port at one of their own on loopback.
struct DiscoveryEndpoint {
    static constexpr quint16 kDevicePort = 52737;
    static QHostAddress DeviceGroup() { return QHostAddress(QStringLiteral("239.255.204.2")); }

    QHostAddress group = DeviceGroup();
    quint16 port = kDevicePort;
};
