#pragma once
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QString>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <optional>

#include "WaitUntil.h"
#include "live/MonitorDeviceNames.h"

// What the network monitor windows' tests share: the one window listening on loopback at a port of
// the test's own, a sender that multicasts over loopback, and 127.0.0.1 named as the test says.
template <class Window>
class MonitorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Held, sharing its address as the window's sockets do, until the test ends: closed at once, the
        // port could go to another socket of a test running beside this one before the window binds it.
        ASSERT_TRUE(
            portHolder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        port = portHolder.localPort();
        saved = Window::sEndpoint;
        Window::sEndpoint.port = port;
        Window::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
        AdjustEndpoint(Window::sEndpoint);
        MonitorDeviceNames::Install([this](const QString &address) -> std::optional<QString> {
            if (address == QLatin1String("127.0.0.1") && !deviceName.isEmpty())
                return deviceName;
            return std::nullopt;
        });
        ASSERT_TRUE(sender.bind(QHostAddress::AnyIPv4, 0));
        sender.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
        window = Window::Instance();
    }

    void TearDown() override
    {
        if (window)
            window->close();
        ASSERT_TRUE(waitUntil([] { return !Window::Exists(); }));
        Window::sEndpoint = saved;
        MonitorDeviceNames::Install(nullptr);
        portHolder.close();
    }

    // The rest of the endpoint, before the window opens.
    virtual void AdjustEndpoint(typename Window::Endpoint &) {}

    QUdpSocket portHolder;
    quint16 port = 0;
    QString deviceName;
    QUdpSocket sender;
    QPointer<Window> window;
    typename Window::Endpoint saved;
};
