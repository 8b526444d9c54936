#include <QHostAddress>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/Brevant.h"

namespace {

// A controller's reply after "#PING", by position.
const QString kController = "SN1|10.0.0.5|3.1.5|Box|255.0.0.0|10.0.0.1|1|256|x|12:00|y|shows/Demo/|2|2|"
                            "192.168.1.20|255.255.255.0|0|aa:bb|cc:dd";
const QString kPanel = "SN2|10.0.0.9|1.0|Panel|255.0.0.0|10.0.0.1|0|4096|x|t|aa:bb|10.0.0.5|3";

QStringList Fields(const QString &line)
{
    return line.split('|');
}

struct Effective {
    QString ipAddress, subnetMask;
    bool dhcp;
    qint64 pingInterface;
};

TEST(DiscoveryReply, TheInterfaceChoosesTheEffectiveSettings)
{
    struct Case {
        qint64 interfaceNumber;
        bool remote;
        Effective expected;
    };
    const QList<Case> cases{
        {2, false, {"192.168.1.20", "255.255.255.0", false, 2}},
        {1, false, {"10.0.0.5", "255.0.0.0", true, 1}},
        {0, false, {"10.0.0.5", "255.0.0.0", true, 0}},
        {7, false, {"10.0.0.5", "255.0.0.0", true, 7}},
        // A device added by address keeps that address; mask and DHCP are still chosen.
        {2, true, {"host:8080", "255.255.255.0", false, 2}},
        {0, true, {"host:8080", "255.0.0.0", true, 0}},
    };
    for (const Case &c : cases) {
        DeviceIdentity identity;
        identity.ipAddress = "host:8080";
        identity.isRemote = c.remote;
        Brevant device(identity);
        ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kController), c.interfaceNumber));
        EXPECT_EQ(device.Identity().ipAddress, c.expected.ipAddress) << c.interfaceNumber << c.remote;
        EXPECT_EQ(device.Identity().subnetMask, c.expected.subnetMask) << c.interfaceNumber << c.remote;
        EXPECT_EQ(device.Identity().dhcp, c.expected.dhcp) << c.interfaceNumber << c.remote;
        EXPECT_EQ(device.Identity().pingInterface, c.expected.pingInterface);
    }
}

TEST(DiscoveryReply, EveryFieldOfAControllerLine)
{
    Brevant device;
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kController + "|extra|fields"), 0));
    EXPECT_EQ(device.Identity().serialNumber, "SN1");
    EXPECT_EQ(device.Identity().ipAddressA, "10.0.0.5");
    EXPECT_EQ(device.Identity().firmware, "3.1.5");
    EXPECT_EQ(device.Identity().deviceName, "Box");
    EXPECT_EQ(device.Identity().subnetMaskA, "255.0.0.0");
    EXPECT_EQ(device.Identity().gateway, "10.0.0.1");
    EXPECT_TRUE(device.Identity().dhcpA);
    EXPECT_EQ(device.Identity().model, 256);
    EXPECT_EQ(device.Identity().time, "12:00");
    EXPECT_TRUE(device.Identity().hasPassword) << "the password flag takes y as well as Y";
    EXPECT_EQ(device.Identity().activeShowPath, "shows/Demo/");
    EXPECT_EQ(device.Identity().phyCount, 2);
    EXPECT_EQ(device.Identity().interfaceCount, 2);
    EXPECT_EQ(device.Identity().ipAddressB, "192.168.1.20");
    EXPECT_EQ(device.Identity().subnetMaskB, "255.255.255.0");
    EXPECT_FALSE(device.Identity().dhcpB);
    EXPECT_EQ(device.Identity().macAddressA, "aa:bb");
    EXPECT_EQ(device.Identity().macAddressB, "cc:dd");
}

TEST(DiscoveryReply, APanelLineLeavesTheControllerFieldsAlone)
{
    Brevant device;
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kController), 2));
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kPanel), 1));
    EXPECT_EQ(device.Identity().model, 4096);
    EXPECT_EQ(device.Identity().macAddressA, "aa:bb");
    EXPECT_EQ(device.Identity().ipAddressB, "10.0.0.5") << "the controller the panel works with";
    EXPECT_EQ(device.Identity().tag, 3);
    EXPECT_EQ(device.Identity().ipAddress, "10.0.0.9");
    EXPECT_FALSE(device.Identity().hasPassword) << "a hardware address is no password flag";
    // Kept from the controller line.
    EXPECT_EQ(device.Identity().pingInterface, 2);
    EXPECT_EQ(device.Identity().subnetMask, "255.255.255.0");
    EXPECT_FALSE(device.Identity().dhcp);
    EXPECT_EQ(device.Identity().activeShowPath, "shows/Demo/");
    EXPECT_EQ(device.Identity().macAddressB, "cc:dd");
}

TEST(DiscoveryReply, TheModelNumberChoosesTheLayout)
{
    struct Case {
        QString model;
        qint64 expected;
        bool panel;
    };
    const QList<Case> cases{{"4096", 4096, true},  {"4095", 4095, false}, {"99", 99, false},
                            {"abc", 0, false},     {"", 0, false},        {"5000.9", 5000, true},
                            {" 300", 300, false},  {"-4", -4, false},     {"&h1000", 4096, true}};
    for (const Case &c : cases) {
        QStringList fields = Fields(kController);
        fields[7] = c.model;
        Brevant device;
        ASSERT_TRUE(device.UpdateFromPingResponse(fields, 0));
        EXPECT_EQ(device.Identity().model, c.expected) << c.model.toStdString();
        // The panel layout reads entry 12 as the station number; the controller layout as the port count.
        EXPECT_EQ(device.Identity().tag, c.panel ? 2 : 0) << c.model.toStdString();
        EXPECT_EQ(device.Identity().phyCount, c.panel ? 0 : 2) << c.model.toStdString();
    }
}

TEST(DiscoveryReply, MissingLayoutFieldsAreResetAndFlagsAreStrict)
{
    Brevant device;
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kController), 2));
    // The common fields only: the controller fields after them read as empty.
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields("SN1|10.0.0.6|3.2|Box|255.0.0.0|10.0.0.1|true|300|x|t|N"), 2));
    EXPECT_EQ(device.Identity().ipAddressA, "10.0.0.6");
    EXPECT_FALSE(device.Identity().dhcpA) << "only \"1\" sets a DHCP flag";
    EXPECT_FALSE(device.Identity().hasPassword);
    EXPECT_EQ(device.Identity().activeShowPath, "");
    EXPECT_EQ(device.Identity().interfaceCount, 0);
    EXPECT_EQ(device.Identity().ipAddressB, "");
    EXPECT_EQ(device.Identity().ipAddress, "") << "interface B named, and the reply carries no address B";
    EXPECT_EQ(device.Identity().macAddressB, "");
}

TEST(DiscoveryReply, ACutReplyChangesNothing)
{
    Brevant device;
    ASSERT_TRUE(device.UpdateFromPingResponse(Fields(kController), 1));
    const QStringList cuts[] = {Fields("SN1|10.0.0.7|3.1|Other|255.0.0.0"), Fields(kController).mid(0, 10),
                                QStringList{}, Fields("|10.0.0.7|3.1|Other|255.0.0.0|10.0.0.1|1|256|x|t|Y")};
    for (const QStringList &fields : cuts) {
        EXPECT_FALSE(device.UpdateFromPingResponse(fields, 2)) << fields.join('|').toStdString();
        EXPECT_EQ(device.Identity().serialNumber, "SN1");
        EXPECT_EQ(device.Identity().deviceName, "Box");
        EXPECT_EQ(device.Identity().model, 256);
        EXPECT_EQ(device.Identity().ipAddress, "10.0.0.5");
        EXPECT_EQ(device.Identity().pingInterface, 1);
    }
}

TEST(DiscoveryReply, OnlyWholeReplyLinesGiveFields)
{
    const QByteArray good = ("#PING|" + kController).toUtf8();
    struct Case {
        QByteArray line;
        bool accepted;
    };
    const QList<Case> cases{
        {good, true},
        {good + "\r\n", true},
        {"#ping|" + kController.toUtf8(), true},
        {"#PING#", false},
        {"#PING", false},
        {"#PONG|" + kController.toUtf8(), false},
        {"#PING|SN1|10.0.0.5", false},
        {"#PING||10.0.0.5|3.1|Box|255.0.0.0|10.0.0.1|1|256|x|t|Y", false},
        {good + QByteArray(Brevant::kPingMaxLineLength, 'x'), false},
        {good + "|" + QByteArray(Brevant::kPingMaxLineLength - good.size() - 1, 'x'), true},
        {QByteArray("#PING|SN") + '\0' + "|1|2|3|4|5|6|7|8|9|10", false},
        {"#PING|SN\xC3|1|2|3|4|5|6|7|8|9|10", false},
        {"#PING|SN\n1|2|3|4|5|6|7|8|9|10", false},
        {"", false},
        {"|||||||||||||||||||||||", false},
    };
    for (const Case &c : cases) {
        const auto fields = Brevant::PingResponseFields(c.line);
        EXPECT_EQ(fields.has_value(), c.accepted) << c.line.left(60).toStdString();
    }
    const auto fields = Brevant::PingResponseFields(good + "\r\n");
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, Fields(kController));
    EXPECT_EQ(Brevant::PingResponseFields("#PING|Näme|1|2|3|4|5|6|7|8|9|10")->first(), QString("Näme"));
}

TEST(DiscoveryReply, TheSourceAddressNamesTheInterface)
{
    const QStringList fields = Fields(kController);
    QStringList single = fields;
    single[13] = "1";
    struct Case {
        QStringList fields;
        QHostAddress source;
        qint64 expected;
    };
    const QList<Case> cases{
        {fields, QHostAddress("10.0.0.5"), 1},
        {fields, QHostAddress("192.168.1.20"), 2},
        {fields, QHostAddress("::ffff:192.168.1.20"), 2},
        {fields, QHostAddress("10.0.0.99"), 0},
        {single, QHostAddress("192.168.1.20"), 0},
        {fields.mid(0, 14), QHostAddress("10.0.0.5"), 0},
        {Fields(kPanel), QHostAddress("10.0.0.9"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Brevant::PingInterfaceNumber(c.fields, c.source), c.expected) << c.source.toString().toStdString();
}

TEST(DiscoveryReply, AReplyOverLoopbackFillsTheDevice)
{
    // The whole road: "#PING#" to the group, the device's line back, parsed and applied.
    FakeDevice fake;
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    const quint16 port = probe.localPort();
    probe.close();
    QString line = "#PING|" + kController;
    line.replace("10.0.0.5", "127.0.0.1");
    ASSERT_TRUE(fake.StartDiscoveryResponder(DiscoveryEndpoint::DeviceGroup(), port, line.toUtf8()));

    QUdpSocket asker;
    ASSERT_TRUE(asker.bind(QHostAddress::AnyIPv4, 0));
    asker.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    asker.writeDatagram("#PING#", DiscoveryEndpoint::DeviceGroup(), port);
    ASSERT_TRUE(waitUntil([&] { return asker.hasPendingDatagrams(); }));
    QByteArray datagram(int(asker.pendingDatagramSize()), '\0');
    QHostAddress source;
    asker.readDatagram(datagram.data(), datagram.size(), &source);

    const auto fields = Brevant::PingResponseFields(datagram);
    ASSERT_TRUE(fields);
    Brevant device;
    ASSERT_TRUE(device.UpdateFromPingResponse(*fields, Brevant::PingInterfaceNumber(*fields, source)));
    EXPECT_EQ(device.Identity().pingInterface, 1);
    EXPECT_EQ(device.Identity().ipAddress, "127.0.0.1");
    EXPECT_EQ(device.Identity().serialNumber, "SN1");
}

} // namespace
