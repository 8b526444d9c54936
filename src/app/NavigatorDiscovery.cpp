// Discovery: one UDP socket per network interface pings the devices' group at every tick; a reply
// updates its device's row or makes a new device and row.
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "app/AddRemoteWindow.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "base/Text.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/Logging.h"
#include "device/Brevant.h"

namespace {
const QByteArray kPing = QByteArrayLiteral("#PING#");
}

QUdpSocket *NavigatorWindow::MakeDiscoverySocket(const QNetworkInterface &iface)
{
    auto *socket = new QUdpSocket(this);
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { DiscoveryUDPDataAvailable(socket); });
    // Bound to the interface's own address, so the ping leaves through it and the replies, sent back
    // to where the ping came from, arrive on this very socket.
    QHostAddress local(QHostAddress::AnyIPv4);
    for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
            local = entry.ip();
            break;
        }
    }
    if (!socket->bind(local, 0))
        qCDebug(lcDiscovery) << "discovery socket on" << iface.name() << "not open:" << socket->errorString();
    else
        socket->setMulticastInterface(iface);
    return socket;
}

void NavigatorWindow::CheckInterfaces()
{
    const QList<QNetworkInterface> interfaces = networkInterfaces ? networkInterfaces() : QList<QNetworkInterface>();
    if (interfaces.size() == mLastInterfaceCount)
        return;
    mLastInterfaceCount = int(interfaces.size());
    for (QUdpSocket *socket : std::as_const(mDiscoverySockets)) {
        socket->close();
        socket->deleteLater();
    }
    mDiscoverySockets.clear();
    for (const QNetworkInterface &iface : interfaces)
        mDiscoverySockets.append(MakeDiscoverySocket(iface));
}

void NavigatorWindow::SendPings()
{
    const DiscoveryEndpoint to = App::Discovery();
    const QList<QNetworkInterface> interfaces = networkInterfaces ? networkInterfaces() : QList<QNetworkInterface>();
    for (int i = 0; i < mDiscoverySockets.size(); ++i) {
        if (mDiscoverySockets[i]->state() != QAbstractSocket::BoundState && i < interfaces.size()) {
            mDiscoverySockets[i]->deleteLater();
            mDiscoverySockets[i] = MakeDiscoverySocket(interfaces[i]);
        }
        QUdpSocket *socket = mDiscoverySockets[i];
        if (socket->state() == QAbstractSocket::BoundState)
            socket->writeDatagram(kPing, to.group, to.port);
    }
}

void NavigatorWindow::DiscoveryUDPDataAvailable(QUdpSocket *socket)
{
    // Every waiting datagram: the notification does not come again for the ones left behind.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid())
            return;
        const std::optional<QStringList> fields = Brevant::PingResponseFields(datagram.data());
        if (!fields)
            continue;
        HandleUDPPingResponse(*fields, Brevant::PingInterfaceNumber(*fields, datagram.senderAddress()));
        if (mClosed)
            return;
    }
}

void NavigatorWindow::HandleUDPPingResponse(const QStringList &fields, qint64 interfaceNumber)
{
    const QString serial = fields.value(0);
    if (serial.isEmpty())
        return;
    QVDeviceListRowDataPtr data;
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        const QVDeviceListRowDataPtr candidate = mDeviceList->rowData(row);
        Brevant *device = candidate->brevant.get();
        if (!device || device->Identity().isRemote || !platform::SameText(device->Identity().serialNumber, serial))
            continue;
        data = candidate;
        device->UpdateFromPingResponse(fields, interfaceNumber);
        data->stateUnknown = false;
        const bool back = !data->isHierarchical && BrevantDeviceExtensions::IsBrevant2(device->Identity().model);
        if (data->refreshTimeout == 0)
            device->setLocalNetworkError(false);
        data->refreshTimeout = kReplyTicks;
        data->isRemote = false;
        if (back) {
            // The same record moves to a folder row at the same place.
            mDeviceList->AnswersAgain(row, true);
            if (auto *editor = EditorWindow::RunningShowWindowOf(device))
                editor->HandleOnlineStatus(true);
        }
        mDeviceList->RefreshRow(row);
        break;
    }
    if (!data) {
        auto device = Brevant::MakeShared();
        Brevant *raw = device.get();
        connect(raw, &Brevant::StatusChanged, this, [this, raw] { StatusChangedHandler(raw); });
        device->UpdateFromPingResponse(fields, interfaceNumber);
        data = mDeviceList->AddDeviceToList(device);
        data->refreshTimeout = kReplyTicks;
        data->isRemote = false;
    }
    if (data->brevant && data->showPath != data->brevant->Identity().activeShowPath) {
        data->showPath = data->brevant->Identity().activeShowPath;
        RedrawDeviceList();
        EnableToolbarItems();
    }
}

void NavigatorWindow::AddBrevantToList(const std::shared_ptr<Brevant> &device, bool addedByUser)
{
    const QVDeviceListRowDataPtr data = mDeviceList->AddDeviceToList(device);
    if (!addedByUser || !data->isRemote)
        return;
    // Kept for the next run even if it never answers, so the user need not type it again.
    mDeviceList->UpdateRemoteDevicePreferences(device.get());
    // Asked now; the countdown then runs as after any ping, so the row says it is not answering only
    // once the device has had its time.
    mDeviceList->SendRemotePing(device->Identity().ipAddress);
    data->remotePingTimeout = QVDeviceListBox::kPingAtTick;
}

void NavigatorWindow::AddRemoteByAddress(const QString &address)
{
    mDeviceList->SendRemotePing(address);
}

void NavigatorWindow::DoAddRemoteDevice()
{
    AddRemoteWindow::Instance()->open();
}
