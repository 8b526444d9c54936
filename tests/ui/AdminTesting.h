#pragma once
#include <QAbstractItemView>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "controls/SuperPopupMenu.h"
#include "device/DiscoveryEndpoint.h"

// What the administration window tests share: a device group on a port of the test's own, and the
// user's choice in a pop-up menu made as the user makes it.
namespace AdminTesting {

// A free UDP port on loopback, so that parallel test programs do not hear each other's datagrams.
inline quint16 FreeAdminUdpPort()
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    return probe.localPort();
}

// A listener on the devices' group at a port of its own, recording every datagram.
struct DeviceGroup {
    FakeDevice listener;
    DiscoveryEndpoint endpoint;

    bool Start()
    {
        endpoint.port = FreeAdminUdpPort();
        return listener.StartDiscoveryResponder(endpoint.group, endpoint.port, QByteArray());
    }
    // The datagrams that begin with prefix, in arrival order.
    QList<QByteArray> Starting(const QByteArray &prefix) const
    {
        QList<QByteArray> found;
        for (const QByteArray &datagram : listener.datagrams)
            if (datagram.startsWith(prefix))
                found << datagram;
        return found;
    }
};

// Opens the menu with a press and takes the row that carries id from its open list with Return, as
// the user chooses. The menu's window must be up.
inline void AdminChoose(SuperPopupMenu *menu, int64_t id)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
    ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    int row = -1;
    for (int r = 0; r < menu->ListCount(); ++r)
        if (!menu->IsSeparatorRow(r) && menu->RowTag(r) == id)
            row = r;
    ASSERT_GE(row, 0) << "no row with id " << id;
    QAbstractItemView *view = menu->view();
    view->setCurrentIndex(view->model()->index(row, 0));
    ASSERT_TRUE(waitUntil([view, row] { return view->currentIndex().row() == row; }));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
}

// A remote device of no known model named Rack, at the fake device's address.
inline std::shared_ptr<Brevant> AdminRackOn(const FakeDevice &fake)
{
    DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
    identity.deviceName = "Rack";
    auto device = Brevant::MakeShared(identity);
    return device;
}

// A controller named Stage with one LAN of two ports. The addresses are only settings to show and
// send: nothing goes to them.
inline void MakeStageWithOneLAN(Brevant &device)
{
    DeviceIdentity &identity = SetUpIdentity(device);
    identity.serialNumber = "12345";
    identity.deviceName = "Stage";
    identity.phyCount = 2;
    identity.interfaceCount = 1;
    identity.ipAddressA = "192.168.1.100";
    identity.subnetMaskA = "255.255.255.0";
    identity.gateway = "192.168.1.1";
}

} // namespace AdminTesting
