// Get, set and command requests and the firmware upload, made here and sent by the device's request
// transport (HTTP to a controller, none for an offline project).
#include "device/Brevant.h"

#include <QNetworkInterface>
#include <QUdpSocket>
#include <QUrl>

#include "base/SocketErrors.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/URLEncoding.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/DeviceHelpers.h"
#include "device/RequestReply.h"
#include "device/RequestTransport.h"
#include "device/SettingRequests.h"

namespace R = DeviceCodes::Request;

void Brevant::SendRequest(const QString &path, qint64 requestType, QVHTTPListener *listener,
                          const QVariant &userData, bool once)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    return Requests().Send(path, requestType, listener, userData, once);
}

void Brevant::SendSetting(const QString &setting, const QString &path, qint64 requestType, QVHTTPListener *listener,
                          const QVariant &userData)
{
    mSettingRequests->Request(setting, path, requestType, listener, userData);
}

namespace {
QString Num(qint64 value)
{
    return QString::number(value);
}
QString Query(const QString &text)
{
    return QString::fromLatin1(DeviceHelpers::EncodeQueryLiteral(text));
}
QString Encoded(const QString &text)
{
    return URLEncoding::URLEncodeString(text);
}
// Base64 keeps "+", "/" and "=", which a query would misread: they travel percent-encoded.
QString Password(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(text.toUtf8().toBase64())));
}
} // namespace

void Brevant::RequestButtonValues(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=bv", R::ButtonValues, l, u); }
void Brevant::RequestPlaybackInfo(QVHTTPListener *l, qint64 p) { return SendRequest("/get.cgi?req=epi&id=" + Num(p), R::PlaybackInfo, l, p); }
void Brevant::RequestPlaybackValues(QVHTTPListener *l, qint64 p) { return SendRequest("/get.cgi?req=p" + Num(p), R::PlaybackInfo, l, p); }
void Brevant::RequestCommandContext(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=ecc", R::CommandContext, l, u, true); }
void Brevant::RequestPlaybackOutput(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=po", R::PlaybackOutput, l, u); }
void Brevant::RequestDMXInput(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=in", R::DMXInput, l, u); }
void Brevant::RequestSystemStatus(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=ss", R::SystemStatus, l, u, true); }
void Brevant::RequestRecordStreamInfo(QVHTTPListener *l) { return SendRequest("/get.cgi?req=rs", R::RecordStreamInfo, l, qint64(0)); }
void Brevant::RequestTimeInfo(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=ti", R::TimeInfo, l, u); }
void Brevant::RequestSystemLog(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=log", R::SystemLog, l, u); }
void Brevant::RequestVariables(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=var&id=*", R::Variables, l, u); }
void Brevant::RequestCPUInfo(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=cpu", R::CPUInfo, l, u); }
void Brevant::RequestNetworkInfo(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=net", R::NetworkInfo, l, u); }
void Brevant::RequestSetKeepAlive(qint64 t, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=keep-alive&time=" + Num(t), R::SetKeepAlive, l, u); }
void Brevant::RequestTimeStatus(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=ts", R::TimeStatus, l, u); }
void Brevant::RequestFadeEngineData(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=fed", R::FadeEngineData, l, u); }

void Brevant::RequestCueStackInfo(QVHTTPListener *l, const QString &name, bool cueStack, const QVariant &u)
{
    QString path = QStringLiteral("/get.cgi?req=") + (cueStack ? "csi" : "pzi");
    if (!name.isEmpty())
        path += "&name=" + Query(name);
    return SendRequest(path, R::CueStackInfo, l, u);
}

void Brevant::RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                     QVHTTPListener *l, qint64 u)
{
    QString path = QStringLiteral("/set.cgi?dst=stcol&");
    if (station >= 0)
        path += "station=" + Num(station) + "&";
    if (button >= 1)
        path += "button=" + Num(button) + "&";
    const QString setting = path + Query(key);
    path += Query(key) + "=" + StringConversions::ColorToString(colour);
    return SendSetting(setting, path, R::SetStationColor, l, u);
}

// A setting is named by its request up to its value.
void Brevant::RequestSetAudioVolume(qint64 v, QVHTTPListener *l, qint64 u)
{
    const QString setting = QStringLiteral("/set.cgi?dst=audio&volume=");
    return SendSetting(setting, setting + Num(v), R::SetAudioVolume, l, u);
}

void Brevant::RequestSetLCDBacklight(qint64 v, QVHTTPListener *l, qint64 u)
{
    const QString setting = QStringLiteral("/set.cgi?dst=lcd&backlight=");
    return SendSetting(setting, setting + Num(v), R::SetLCDBacklight, l, u);
}

void Brevant::RequestSetLCDField(qint64 f, qint64 id, QVHTTPListener *l, qint64 u)
{
    const QString setting = "/set.cgi?dst=lcd&field=" + Num(f) + "&id=";
    return SendSetting(setting, setting + Num(id), R::SetLCDField, l, u);
}

void Brevant::RequestSetTimecodeSkip(qint64 seconds, QVHTTPListener *l, qint64 u)
{
    const QString setting = QStringLiteral("\"smpte.skipSeconds\" = ");
    return SendSetting(setting, "/exe.cgi?usr=-1&cmd=" + Encoded(setting + Num(seconds)), R::Command, l, u);
}

void Brevant::RequestZoneData(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=zones", R::ZoneData, l, u); }

void Brevant::RequestSetTimeManual(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                                   const QString &timezone, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=time&year=" + Num(year) + "&month=" + Num(month) + "&day=" + Num(day) + "&hour="
                           + Num(hour) + "&minute=" + Num(minute) + "&second=" + Num(second) + "&timezone="
                           + Encoded(timezone), R::SetTime, l, u);
}

void Brevant::RequestSetTimeNTP(const QString &ntpList, const QString &timezone, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=time&ntpList=" + Encoded(ntpList) + "&timezone=" + Encoded(timezone), R::SetTime, l, u);
}

void Brevant::RequestSetNet(const QString &name, qint64 interfaces, uint32_t gateway, uint32_t ipA, uint32_t subA,
                            bool dhcpA, uint32_t ipB, uint32_t subB, bool dhcpB, QVHTTPListener *l, qint64 u)
{
    using StringConversions::IPToString;
    return SendRequest("/set.cgi?dst=net&name=" + Encoded(name) + "&interfaces=" + Num(interfaces) + "&gateway="
                           + IPToString(gateway) + "&ipA=" + IPToString(ipA) + "&subA=" + IPToString(subA)
                           + "&dhcpA=" + (dhcpA ? "1" : "0") + "&ipB=" + IPToString(ipB) + "&subB="
                           + IPToString(subB) + "&dhcpB=" + (dhcpB ? "1" : "0"), R::SetNet, l, u);
}

void Brevant::RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList, QVHTTPListener *l,
                                      qint64 u)
{
    return SendRequest("/set.cgi?dst=var&volatile=" + Query(volatileList) + "&nonvolatile=" + Query(nonvolatileList), R::SetVariableScope, l, u);
}

void Brevant::RequestSMPTEInfo(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=smpte", R::SMPTEInfo, l, u); }
void Brevant::RequestSetSDCard(qint64 m, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=sdcard&mode=" + Num(m), R::SetSDCard, l, u); }

void Brevant::RequestSetPassword(const QString &oldPassword, const QString &newPassword, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=passwd&old=" + Password(oldPassword) + "&new=" + Password(newPassword), R::SetPassword, l, u);
}

// ---- The same requests with their replies

void Brevant::RequestPlaybackValues(RequestReply *r, qint64 p) { RequestPlaybackValues(static_cast<QVHTTPListener *>(r), p); }
void Brevant::RequestPlaybackOutput(RequestReply *r) { RequestPlaybackOutput(r, 0); }
void Brevant::RequestDMXInput(RequestReply *r) { RequestDMXInput(r, 0); }
void Brevant::RequestRecordStreamInfo(RequestReply *r) { RequestRecordStreamInfo(static_cast<QVHTTPListener *>(r)); }
void Brevant::RequestSystemLog(RequestReply *r) { RequestSystemLog(r, QVariant()); }
void Brevant::RequestVariables(RequestReply *r) { RequestVariables(r, QVariant()); }
void Brevant::RequestCPUInfo(RequestReply *r) { RequestCPUInfo(r, 0); }
void Brevant::RequestTimeStatus(RequestReply *r) { RequestTimeStatus(r, QVariant()); }
void Brevant::RequestFadeEngineData(RequestReply *r) { RequestFadeEngineData(r, QVariant()); }
void Brevant::RequestCueStackInfo(RequestReply *r, const QString &name, bool cueStack) { RequestCueStackInfo(r, name, cueStack, QVariant()); }
void Brevant::RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour, RequestReply *r) { RequestSetStationColor(station, button, key, colour, r, 0); }
void Brevant::RequestSetAudioVolume(qint64 v, RequestReply *r) { RequestSetAudioVolume(v, r, 0); }
void Brevant::RequestSetLCDBacklight(qint64 v, RequestReply *r) { RequestSetLCDBacklight(v, r, 0); }
void Brevant::RequestSetLCDField(qint64 f, qint64 id, RequestReply *r) { RequestSetLCDField(f, id, r, 0); }
void Brevant::RequestSetTimecodeSkip(qint64 seconds, RequestReply *r) { RequestSetTimecodeSkip(seconds, r, 0); }
void Brevant::RequestZoneData(RequestReply *r) { RequestZoneData(r, QVariant()); }
void Brevant::RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList, RequestReply *r) { RequestSetVariableScope(volatileList, nonvolatileList, r, 0); }
void Brevant::RequestSMPTEInfo(RequestReply *r) { RequestSMPTEInfo(r, QVariant()); }
void Brevant::SendKelscript(const QString &text, RequestReply *r, qint64 usr) { SendKelscript(text, r, QVariant(), usr); }
void Brevant::TestKelscript(const QString &text, RequestReply *r) { TestKelscript(text, static_cast<QVHTTPListener *>(r)); }

// ---- Commands

void Brevant::SendKelscript(const QString &text, QVHTTPListener *listener, const QVariant &userData, qint64 usr)
{
    return SendRequest("/exe.cgi?usr=" + Num(usr) + "&cmd=" + Encoded(text), R::Command, listener, userData);
}

void Brevant::SendKelscriptUDPMulticast(const QString &text, const DiscoveryEndpoint &to)
{
    const QByteArray datagram = text.toUtf8();
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        QUdpSocket socket;
        QHostAddress local(QHostAddress::AnyIPv4);
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                local = entry.ip();
                break;
            }
        }
        if (!socket.bind(local, 0))
            continue; // a failed interface does not stop the others
        socket.setMulticastInterface(iface);
        socket.writeDatagram(datagram, to.group, to.port);
        socket.close();
    }
}

void Brevant::TestKelscript(const QString &text, QVHTTPListener *listener)
{
    if (!HasActiveWindow())
        mDeclinedTests.Answer(listener, R::Command, QVariant(), RequestOutcome::NotSent(DeviceCodes::NotRunningShow));
    else if (text.isEmpty())
        mDeclinedTests.Answer(listener, R::Command, QVariant(), RequestOutcome::Answer());
    else
        SendKelscript(text, listener, QVariant(), -1);
}

void Brevant::UpdateFirmware(const QString &imageFile, QVHTTPListener *listener)
{
    return Requests().UploadFirmware(imageFile, listener);
}
