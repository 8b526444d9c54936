#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/RepeatingFailureLog.h"
#include "device/CPUInfo.h"
#include "device/CmdContext.h"
#include "device/ConnectionPool.h"
#include "device/DeclinedRequests.h"
#include "device/DeviceCommands.h"
#include "device/DeviceFiles.h"
#include "device/DeviceIdentity.h"
#include "device/DeviceLiveData.h"
#include "device/DeviceRequestQueue.h"
#include "device/DeviceSettings.h"
#include "device/DeviceStatus.h"
#include "device/DiscoveryEndpoint.h"
#include "device/ListenerPointer.h"
#include "device/OnExisting.h"
#include "device/QVHTTPListener.h"
#include "device/QVWebDAVListener.h"
#include "device/ServerSpellings.h"
#include "device/SystemStatus.h"

class QIODevice;
class Resource;
class OfflineProject;
class HTTPRequests;
class OfflineRequests;
class RequestReply;
class RequestTransport;
class SettingRequests;
class ShowFiles;
class SystemStatusObserver;
class WebDAVShowFiles;

// One controller found on the network, one added by address, or one offline project folder, all
// behind the same requests: get, set and command requests over HTTP, file requests over WebDAV (or
// on the project folder), polling of status and command context, and the per-device monitor windows.
// A device without an address is an offline project: its requests go to the offline transports, its
// file requests to the project folder.
// The device never asks the user anything: outcomes go to listeners and observers, and the windows
// above decide what to show. Shared owners hold it through MakeShared; users hold a QPointer.
class Brevant : public QObject,
                public RequestOutcomeListener,
                public DeviceStatus,
                public DeviceCommands,
                public DeviceFiles,
                public DeviceLiveData,
                public DeviceSettings,
                public DeviceRequestQueue {
    Q_OBJECT
public:
    // The most connections each transport keeps to the device at a time (HTTP keeps fewer, see
    // HTTPRequests::kConnections); requests beyond them wait, and count as busy.
    static constexpr int kPoolSize = kConnectionPoolSize;
    // A firmware upload ends when the device has said nothing for this long.
    static constexpr int kDefaultUploadInactivityMs = 120000;

    // The status records and the command context, which code reads without the device.
    using SystemStatus = ::SystemStatus;
    using SystemStatusV1 = ::SystemStatusV1;
    using CmdContext = ::CmdContext;

    // The head of a version-3 command context reply; three run-length blocks follow it.
    struct ECCStructureV3 {
        static constexpr qsizetype kSize = 68;
        uint16_t signature = 0;
        uint16_t version = 0;
        uint8_t playback = 0, targetType = 0, selectChannels = 0;
        int16_t page = 0, stationAt = 0;
        float upTime = 0, upDelay = 0, downTime = 0, downDelay = 0;
        QByteArray stackNameBytes, zoneNameBytes;
        // A shorter reply reads as zeros where it ends.
        void setStringValue(const QByteArray &bytes, bool littleEndian = true);
        QString stackName() const;
        QString zoneName() const;
        void EndianSwap();
    };

    // The whole version-2 command context reply.
    struct ECCStructureV2 {
        static constexpr qsizetype kSize = 2080;
        uint8_t version = 0;
        uint8_t playback = 0, targetType = 0, selectChannels = 0;
        float upTime = 0, upDelay = 0, downTime = 0, downDelay = 0;
        QByteArray selectBuf;
        void setStringValue(const QByteArray &bytes, bool littleEndian = true);
        void EndianSwap();
    };

    using CPUInfo = ::CPUInfo;

    using MonitorWindow = ::MonitorWindow;
    // Makes the monitor windows and puts them in front of the user or away. The window classes live
    // above the device layer, which installs one at start; a window is brought forward and closed by
    // the factory that made it.
    struct MonitorWindowFactory {
        // The window of a kind, titled title, with its panel given the device, visible and activated.
        std::function<QObject *(MonitorWindow kind, Brevant *device, const QString &title)> make;
        // Shows, raises and activates a window it made.
        std::function<void(QObject *window)> bringForward;
        // Closes a window it made.
        std::function<void(QObject *window)> close;
        explicit operator bool() const { return bool(make); }
    };
    // Answers the factory it replaced; an empty factory leaves devices without monitor windows.
    static MonitorWindowFactory InstallMonitorWindowFactory(MonitorWindowFactory factory);

    explicit Brevant(DeviceIdentity identity = {});
    ~Brevant() override;

    // A device for several owners (navigator rows, editor windows, loaders, transfer windows): the last
    // owner to let go deletes it from the event loop, never from inside one of its own callbacks.
    static std::shared_ptr<Brevant> MakeShared(DeviceIdentity identity = {});

    // The window that edits the show the device runs, known by identity only: the status observers
    // registered with it hear that they are active, and scripts are tested only while there is one.
    void SetActiveWindow(const QObject *window) { mActiveWindow = window; }
    // Forgets window when it is the active one.
    void ActiveWindowLeft(const QObject *window)
    {
        if (window && mActiveWindow == window)
            mActiveWindow = nullptr;
    }
    bool HasActiveWindow() const override { return !mActiveWindow.isNull(); }
    bool IsActiveWindow(const QObject *window) const;
    // The identity as it stands (see DeviceIdentity); it changes only by the calls below, by
    // discovery (UpdateFromPingResponse) and by SetCaptureSource.
    const DeviceIdentity &Identity() const { return mIdentity; }
    // The device now runs the show at showPath (its running show was renamed from here).
    void RunningShowChanged(const QString &showPath);
    // The offline project's folder was renamed or moved there.
    void ProjectFolderMoved(const QDir &folder);
    // The user gave a credential, or the device took a new password: its file requests carry it
    // from here on.
    void CredentialGiven(const QString &credential);
    // The device's last window closed: the credential goes with it.
    void CredentialForgotten();
    // A file connection opens with no credential given: it carries the devices' default from here on.
    void CredentialDefaulted();
    // The device refused the credential of a file request, or took one.
    void CredentialRefused();
    void CredentialAccepted();
    // The user opens a show again: earlier refusals no longer count.
    void CredentialRefusalsForgotten();
    // A test sets up the identity its fake device or folder needs once it knows it (an address known
    // when a server listens); the program itself never does.
    friend struct IdentitySetup;
    // How the card's server spells the paths it has listed, for the file requests that follow; kept
    // for the program's run.
    ServerSpellings &CardSpellings() { return mCardSpellings; }

    // Time-outs, injectable; the defaults are the devices' own.
    int HTTPTimeoutMs() const { return mHTTPTimeoutMs; }
    int WebDAVTimeoutMs() const { return mWebDAVTimeoutMs; }
    int UploadInactivityMs() const { return mUploadInactivityMs; }
    // For the HTTP requests to come.
    void SetHTTPTimeout(int ms) { mHTTPTimeoutMs = ms; }
    // For the uploads to come and those under way, whose silence then counts from now.
    void SetUploadInactivity(int ms);
    // For the file requests to come and those under way, whose silence then counts from now.
    void SetWebDAVTimeout(int ms);
    // For the file requests to come only; those under way keep theirs.
    void SetWebDAVTimeoutOfNewRequests(int ms) { mWebDAVTimeoutMs = ms; }


    // DeviceStatus and DeviceCommands: the identity, read and written through the faces pages see.
    bool IsOnline() const override { return mIdentity.online; }
    bool IsOffline() const override;
    QString Address() const override { return mIdentity.ipAddress; }
    QString Name() const override { return mIdentity.deviceName; }
    QString RunningShowPath() const override { return mIdentity.activeShowPath; }
    qint64 CaptureSource() const override { return mIdentity.lastCaptureSource; }
    void SetCaptureSource(qint64 source) override { mIdentity.lastCaptureSource = source; }
    // The last decoded command context; all zero until the first good reply.
    const CmdContext &CommandContext() const override { return mContext; }
    const DeviceStatus &Status() const override { return *this; }
    // Status observers and the window each was registered with, same index; changed only through the
    // add, remove and close calls, which keep them in step.
    const QList<ListenerPointer<SystemStatusObserver>> &SystemStatusObservers() const { return mSystemStatusObservers; }
    const QList<QPointer<QObject>> &SystemStatusObserverWindows() const { return mSystemStatusObserverWindows; }

    bool localNetworkError() const { return mLocalNetworkError; }
    void setLocalNetworkError(bool value);
    // False once a status poll got no answer (refused, cut off or timed out), until one is answered.
    bool IsAnswering() const override { return mAnswering; }
    uint8_t sdCardStatus() const;

    // Reachability. A device added by address counts as reachable.
    bool IsReachable() const override;
    // The requests of listener under way or waiting hear nothing more.
    void DequeueRequestsForListener(QVHTTPListener *listener);
    void DequeueRequestsOf(RequestReply *reply) override;
    // Busy connections of each transport (and file requests waiting for one), for callers that wait
    // for the device to settle.
    int BusyHTTPSockets() const;
    int BusyWebDAVSockets() const override;

    // Polling of command context and status.
    void RefreshContextAfterDelay(qint64 ms);
    int RefreshPeriod() const { return mRefreshTimer.interval(); }
    const SystemStatus &SystemStatusCache() const override { return mSystemStatusCache; }
    void SystemStatusObserverAdd(SystemStatusObserver *observer, QObject *window) override;
    void SystemStatusObserverRemove(SystemStatusObserver *observer) override;
    void SystemStatusObserversNotify(SystemStatus status);
    // Tells every status observer that the status poll failed with errorCode.
    void SystemStatusObserversFailed(const RequestOutcome &failure);
    // Decodes one command context reply into context (version 2 or 3).
    void ReceiveCommandContext(const QByteArray &reply);

    // Get, set and command requests, with any listener and user data: the device's own side, which
    // its polls, its administration windows and the transport's tests use. The listener hears each
    // one's outcome once, from the event loop after the call has returned, also of one that could not
    // go; the user data comes back with it.
    void RequestButtonValues(QVHTTPListener *listener, qint64 userData);
    void RequestPlaybackInfo(QVHTTPListener *listener, qint64 playback);
    void RequestPlaybackValues(QVHTTPListener *listener, qint64 playback);
    void RequestCommandContext(QVHTTPListener *listener, qint64 userData);
    void RequestPlaybackOutput(QVHTTPListener *listener, qint64 userData);
    void RequestDMXInput(QVHTTPListener *listener, qint64 userData);
    void RequestSystemStatus(QVHTTPListener *listener, qint64 userData);
    void RequestRecordStreamInfo(QVHTTPListener *listener);
    void RequestTimeInfo(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestSystemLog(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestVariables(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestCPUInfo(QVHTTPListener *listener, qint64 userData);
    void RequestNetworkInfo(QVHTTPListener *listener, qint64 userData);
    void RequestSetKeepAlive(qint64 time, QVHTTPListener *listener, qint64 userData);
    void RequestTimeStatus(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestFadeEngineData(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestCueStackInfo(QVHTTPListener *listener, const QString &name, bool cueStack,
                             const QVariant &userData = {});
    // The settings (see DeviceSettings): each waits for the one of its setting under way.
    void RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                QVHTTPListener *listener, qint64 userData);
    void RequestSetAudioVolume(qint64 volume, QVHTTPListener *listener, qint64 userData);
    void RequestSetLCDBacklight(qint64 level, QVHTTPListener *listener, qint64 userData);
    void RequestSetLCDField(qint64 field, qint64 id, QVHTTPListener *listener, qint64 userData);
    void RequestSetTimecodeSkip(qint64 seconds, QVHTTPListener *listener, qint64 userData);
    void RequestZoneData(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestSetTimeManual(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                              qint64 second, const QString &timezone, QVHTTPListener *listener,
                              qint64 userData);
    void RequestSetTimeNTP(const QString &ntpList, const QString &timezone, QVHTTPListener *listener,
                           qint64 userData);
    void RequestSetNet(const QString &name, qint64 interfaces, uint32_t gateway, uint32_t ipA,
                       uint32_t subA, bool dhcpA, uint32_t ipB, uint32_t subB, bool dhcpB,
                       QVHTTPListener *listener, qint64 userData);
    void RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList,
                                 QVHTTPListener *listener, qint64 userData);
    void RequestSMPTEInfo(QVHTTPListener *listener, const QVariant &userData = {});
    void RequestSetSDCard(qint64 mode, QVHTTPListener *listener, qint64 userData);
    void RequestSetPassword(const QString &oldPassword, const QString &newPassword,
                            QVHTTPListener *listener, qint64 userData);

    // Commands.
    void SendKelscript(const QString &text, QVHTTPListener *listener, const QVariant &userData = {},
                       qint64 usr = -1);
    // One datagram to the devices' multicast group and port through every network interface.
    static void SendKelscriptUDPMulticast(const QString &text, const DiscoveryEndpoint &to);
    void TestKelscript(const QString &text, QVHTTPListener *listener);
    // NotSent for an image that can't be read, no free connection or an offline project.
    void UpdateFirmware(const QString &imageFile, QVHTTPListener *listener);

    // The same requests as the faces pages see take them: each with its reply, which needs no user
    // data.
    void RequestPlaybackValues(RequestReply *reply, qint64 playback) override;
    void RequestPlaybackOutput(RequestReply *reply) override;
    void RequestDMXInput(RequestReply *reply) override;
    void RequestRecordStreamInfo(RequestReply *reply) override;
    void RequestSystemLog(RequestReply *reply) override;
    void RequestVariables(RequestReply *reply) override;
    void RequestCPUInfo(RequestReply *reply) override;
    void RequestTimeStatus(RequestReply *reply) override;
    void RequestFadeEngineData(RequestReply *reply) override;
    void RequestCueStackInfo(RequestReply *reply, const QString &name, bool cueStack) override;
    void RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                RequestReply *reply) override;
    void RequestSetAudioVolume(qint64 volume, RequestReply *reply) override;
    void RequestSetLCDBacklight(qint64 level, RequestReply *reply) override;
    void RequestSetLCDField(qint64 field, qint64 id, RequestReply *reply) override;
    void RequestSetTimecodeSkip(qint64 seconds, RequestReply *reply) override;
    void RequestZoneData(RequestReply *reply) override;
    void RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList,
                                 RequestReply *reply) override;
    void RequestSMPTEInfo(RequestReply *reply) override;
    void SendKelscript(const QString &text, RequestReply *reply, qint64 usr = -1) override;
    void TestKelscript(const QString &text, RequestReply *reply) override;

    // Discovery and remote-ping replies: "#PING" and '|'-separated fields.
    static constexpr qsizetype kPingMaxLineLength = 1500;
    // Serial number up to the password flag: both layouts carry at least these.
    static constexpr qsizetype kPingCommonFields = 11;
    // The fields after "#PING" of one reply line, or nothing for a line that is not a whole reply:
    // another first field, too few fields, no serial number, control bytes or bad UTF-8, or too long.
    static std::optional<QStringList> PingResponseFields(const QByteArray &line);
    // Through which interface a discovery reply came: 1 when its source is address A of a device with
    // two interfaces, 2 when it is address B, else 0.
    static qint64 PingInterfaceNumber(const QStringList &fields, const QHostAddress &source);
    // Fills the device from the fields of one reply; a list shorter than the common fields or without
    // a serial number changes nothing and answers false.
    bool UpdateFromPingResponse(const QStringList &fields, qint64 interfaceNumber);

    // Show objects (never null): stored at path (ShowFiles::StoreResource), loaded at their own paths.
    void RequestStoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource, const QString &path,
                              OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData);
    // A ranged object's file moved and its range stored as one request, where the show's files can
    // (ShowFiles::MovesWithRange).
    bool MovesWithRange() const;
    void RequestMoveResource(const QString &showPath, const QString &fromPath, const std::shared_ptr<Resource> &resource,
                             const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                             const QVariant &userData);
    void RequestLoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                             QVWebDAVListener *listener, const QVariant &userData);

    // Monitor windows.
    void ShowMonitorWindow(MonitorWindow kind) override;
    void ShowCPUInfoWindow() { ShowMonitorWindow(MonitorWindow::CPUInfo); }
    void ShowFrontPanelWindow() { ShowMonitorWindow(MonitorWindow::FrontPanel); }
    void ShowPlaybacksWindow() { ShowMonitorWindow(MonitorWindow::Playbacks); }
    void ShowStageWindow() { ShowMonitorWindow(MonitorWindow::Stage); }
    void ShowSystemClockWindow() { ShowMonitorWindow(MonitorWindow::SystemClock); }
    void ShowSystemLogWindow() { ShowMonitorWindow(MonitorWindow::SystemLog); }
    void ShowTimecodeWindow() { ShowMonitorWindow(MonitorWindow::Timecode); }
    void ShowVariablesWindow() { ShowMonitorWindow(MonitorWindow::Variables); }
    void ShowZonesWindow() { ShowMonitorWindow(MonitorWindow::Zones); }
    void DelegateCloseCPUInfoWindow(QObject *) { mMonitorWindows[int(MonitorWindow::CPUInfo)] = nullptr; }
    void DelegateCloseFrontPanelWindow(QObject *) { mMonitorWindows[int(MonitorWindow::FrontPanel)] = nullptr; }
    void DelegateClosePlaybacksWindow(QObject *) { mMonitorWindows[int(MonitorWindow::Playbacks)] = nullptr; }
    void DelegateCloseStageWindow(QObject *) { mMonitorWindows[int(MonitorWindow::Stage)] = nullptr; }
    void DelegateCloseSystemClockWindow(QObject *) { mMonitorWindows[int(MonitorWindow::SystemClock)] = nullptr; }
    void DelegateCloseSystemLogWindow(QObject *) { mMonitorWindows[int(MonitorWindow::SystemLog)] = nullptr; }
    void DelegateCloseTimecodeWindow(QObject *) { mMonitorWindows[int(MonitorWindow::Timecode)] = nullptr; }
    void DelegateCloseVariablesWindow(QObject *) { mMonitorWindows[int(MonitorWindow::Variables)] = nullptr; }
    void DelegateCloseZonesWindow(QObject *) { mMonitorWindows[int(MonitorWindow::Zones)] = nullptr; }
    QObject *MonitorWindowOf(MonitorWindow kind) const { return mMonitorWindows[int(kind)]; }
    // A page host closed: its status observers go, and it no longer edits the running show.
    void NotifyHostClosed(QObject *w);

    // File requests: a controller over WebDAV, an offline project on disk (see ShowFiles). The
    // listener hears exactly one outcome, from the event loop.
    void GetDirectoryListingFromPath(const QString &showPath, const QString &path,
                                     QVWebDAVListener *listener, const QVariant &userData);
    void RequestCreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData);
    void RequestCreateDirectory(const QString &showPath, const QString &path, RequestReply *reply) override;
    void RequestDeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                           const QVariant &userData);
    void RequestLoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                         const QVariant &userData);
    void RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                          OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData);
    // Over whatever is there.
    void RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                          RequestReply *reply) override;
    // The same with the first size bytes of an open file of this computer, read as they go.
    void RequestStoreLocalFile(const QString &showPath, const QString &path,
                               std::unique_ptr<QIODevice> source, qint64 size,
                               QVWebDAVListener *listener, const QVariant &userData);
    void RequestCopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                         OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData);
    void RequestMoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                         OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData);

    // The replies to the device's own polls.
    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;

    // Offline replies waiting for the event loop.
    qsizetype PendingOfflineReplies() const;

signals:
    void StatusChanged();
    void AnsweringChanged(bool answering);
    // The offline project's show folder has gone: the window showing it must close.
    void ShowFolderGone(const QString &showPath);

protected:
    virtual void RefreshTimerAction();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The transports that fit the device as it is now: an address given or cleared switches them.
    ShowFiles &Files();
    RequestTransport &Requests();
    // The steps every get, set and command request shares.
    void SendRequest(const QString &path, qint64 requestType, QVHTTPListener *listener,
                     const QVariant &userData, bool once = false);
    // The same for a request of a setting (see SettingRequests).
    void SendSetting(const QString &setting, const QString &path, qint64 requestType, QVHTTPListener *listener,
                     const QVariant &userData);
    void ReceiveSystemStatus(const QByteArray &reply);
    void SetAnswering(bool answering);
    // Drops the pairs whose observer has been destroyed.
    void PruneStatusObservers();
    // Hands each status observer to tell, with whether its window is the active one.
    void TellStatusObservers(const std::function<void(SystemStatusObserver &, bool isActive)> &tell);
    void RemoveStatusObserverPair(qsizetype index);
    void CloseMonitorWindows();
    // What was wrong with a command context reply, logged only when it differs from the last: the
    // context is polled every second, and a device that sends the same unusable reply each time
    // would fill the log with it.
    void WarnOfCommandContext(const QString &what);

    DeviceIdentity mIdentity;
    CmdContext mContext;
    QString mContextWarning;
    int mHTTPTimeoutMs = 2000;
    int mWebDAVTimeoutMs = 30000;
    int mUploadInactivityMs = kDefaultUploadInactivityMs;
    QList<ListenerPointer<SystemStatusObserver>> mSystemStatusObservers;
    QList<QPointer<QObject>> mSystemStatusObserverWindows;
    ServerSpellings mCardSpellings;
    bool mLocalNetworkError = false;
    bool mAnswering = true;
    QTimer mRefreshTimer;
    // The failures of the two polls, each logged as it starts and ends.
    RepeatingFailureLog mContextPollFailures;
    RepeatingFailureLog mStatusPollFailures;
    SystemStatus mSystemStatusCache;
    // When the last good status record came, and while the status polls fail the code of the last
    // failure (0 while they do not).
    QDateTime mSystemStatusTime;
    std::optional<RequestOutcome> mSystemStatusFailure;
    // One id per observer pair, same index, so that a telling can tell a pair from its twin.
    QList<quint64> mStatusObserverPairIds;
    quint64 mLastStatusObserverPairId = 0;
    QPointer<const QObject> mActiveWindow;
    std::array<QPointer<QObject>, 9> mMonitorWindows{};
    // The factory that made each window, which brings it forward and closes it.
    std::array<MonitorWindowFactory, 9> mMonitorWindowMakers{};
    OfflineProject *mOffline = nullptr;
    std::unique_ptr<WebDAVShowFiles> mWebDAVFiles;
    std::unique_ptr<HTTPRequests> mHTTPRequests;
    std::unique_ptr<OfflineRequests> mOfflineRequests;
    std::unique_ptr<SettingRequests> mSettingRequests;
    // Test lines ended before they went (none to send, or no window edits the running show).
    DeclinedRequests mDeclinedTests;
};
