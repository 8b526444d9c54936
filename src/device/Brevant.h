#pragma once
#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"
#include "device/QVWebDAVListener.h"
#include "model/Range.h"

class QNetworkAccessManager;
class QVHTTPSocket;
class QVWebDAVSocket;
class QWidget;
class SystemStatusObserver;

// One controller found on the network, one added by address, or one offline project folder, all
// behind the same requests: get, set and command requests over HTTP, file requests over WebDAV (or
// on the project folder), polling of status and command context, and the per-device monitor windows.
class Brevant : public QObject, public QVHTTPListener, public QVWebDAVListener {
    Q_OBJECT
public:
    static constexpr int kPoolSize = 8;

    // The status record of a controller (current layout: 256 bytes, "QV" and version 2), kept as
    // its bytes so that observers get exactly what the device sent.
    class SystemStatus {
    public:
        static constexpr qsizetype kSize = 256;
        static constexpr qsizetype kSignature = 0, kVersion = 2, kPcbIndicators = 4, kLcdData = 36,
                                   kChannelBlocks = 116, kUniverseActive = 120, kLogChangeSeed = 136,
                                   kLogEntryCount = 138, kServicesRunning = 140, kDebugFlags = 144,
                                   kSdCardStatus = 145, kServicesExpected = 148, kResChangeSeed = 156,
                                   kModelID = 188, kDmxInputOff = 190, kLcdBacklight = 191;
        static constexpr uint16_t kQV = 0x5651;

        SystemStatus() : mBytes(kSize, '\0') {}
        // Bytes of another length are cut or padded with zeros.
        explicit SystemStatus(const QByteArray &bytes, bool littleEndian = true);

        uint16_t signature() const { return U16(kSignature); }
        int16_t version() const { return int16_t(U16(kVersion)); }
        uint8_t pcbIndicators(int index) const;
        void setPcbIndicators(int index, uint8_t value);
        void setPcbIndicators(const QByteArray &values);
        QByteArray lcdData() const;
        void setLcdData(const QByteArray &text);
        uint32_t channelBlocks() const { return U32(kChannelBlocks); }
        QByteArray universeActive() const { return mBytes.mid(kUniverseActive, 16); }
        void setUniverseActive(const QByteArray &flags);
        uint16_t logChangeSeed() const { return U16(kLogChangeSeed); }
        uint16_t logEntryCount() const { return U16(kLogEntryCount); }
        uint32_t servicesRunning() const { return U32(kServicesRunning); }
        uint8_t debugFlags() const { return uint8_t(mBytes[kDebugFlags]); }
        uint8_t sdCardStatus() const { return uint8_t(mBytes[kSdCardStatus]); }
        uint32_t servicesExpected() const { return U32(kServicesExpected); }
        uint8_t resChangeSeed(int index) const;
        void setResChangeSeed(int index, uint8_t value);
        void setResChangeSeed(const QByteArray &values);
        uint16_t modelID() const { return U16(kModelID); }
        uint8_t dmxInputOff() const { return uint8_t(mBytes[kDmxInputOff]); }
        uint8_t lcdBacklight() const { return uint8_t(mBytes[kLcdBacklight]); }
        // True while an expected service is not running (0 expected stands for all twelve).
        bool ServicesMissing() const;

        QByteArray StringValue(bool littleEndian = true) const;
        void setStringValue(const QByteArray &bytes, bool littleEndian = true);
        // Sets any field by offset; for building records in tests and converters.
        void PutAt(qsizetype offset, const QByteArray &bytes);

    private:
        uint16_t U16(qsizetype offset) const;
        uint32_t U32(qsizetype offset) const;
        QByteArray mBytes;
    };

    // The older status layout without signature, converted into the current one on arrival.
    class SystemStatusV1 {
    public:
        static constexpr qsizetype kSize = 256;
        static constexpr qsizetype kPcbIndicators = 0, kLcdData = 32, kChannelBlocks = 112, kUniverseFlags = 116,
                                   kLogChangeSeed = 120, kLogEntryCount = 122, kServicesRunning = 124,
                                   kDebugFlags = 128, kResChangeSeed = 140, kModelID = 172, kDmxInputOff = 174;

        explicit SystemStatusV1(const QByteArray &bytes, bool littleEndian = true);
        uint8_t pcbIndicators(int index) const;
        QByteArray pcbIndicators() const { return mBytes.mid(kPcbIndicators, 32); }
        uint8_t resChangeSeed(int index) const;
        QByteArray resChangeSeed() const { return mBytes.mid(kResChangeSeed, 32); }
        QByteArray lcdData() const;
        // The same record in the current layout; fields the old one lacks are zero.
        SystemStatus ToCurrent() const;

    private:
        QByteArray mBytes;
    };

    // The device's command context as the views read it.
    struct CmdContext {
        static constexpr qsizetype kSize = 4279;
        static constexpr qsizetype kSelectSize = 2048, kMaskSize = 2048, kStationSize = 128;
        uint8_t playback = 0;
        uint8_t targetType = 0;
        uint8_t selectChannels = 0;
        float upTime = 0, upDelay = 0, downTime = 0, downDelay = 0;
        int16_t page = 0;
        int16_t stationAt = 0;
        QByteArray stackNameBytes = QByteArray(16, '\0');
        QByteArray zoneNameBytes = QByteArray(16, '\0');
        QByteArray selectBuf = QByteArray(kSelectSize, '\0');
        QByteArray maskBuf = QByteArray(kMaskSize, '\0');
        QByteArray stationBuf = QByteArray(kStationSize, '\0');

        QString stackName() const;
        void setStackName(const QString &name);
        QString zoneName() const;
        void setZoneName(const QString &name);
        QByteArray StringValue(bool littleEndian = true) const;
        void setStringValue(const QByteArray &bytes, bool littleEndian = true);
        void EndianSwap();
        bool operator==(const CmdContext &) const = default;
    };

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

    Brevant();
    ~Brevant() override;

    // Identity, from discovery, the remembered remote devices or the project list.
    QPointer<QObject> activeEditorWindow;
    QString activeShowPath;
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
    QString ipAddress;
    QString ipAddressA;
    QString ipAddressB;
    bool isRemote = false;
    qint64 lastCaptureSource = 255;
    QDir localFile;
    QString macAddressA;
    QString macAddressB;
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

    // Endpoints and time-outs, injectable; the defaults are the devices' own.
    int httpTimeoutMs = 2000;
    int webDAVTimeoutMs = 30000;
    static QHostAddress multicastGroup;
    static quint16 multicastPort;

    bool localNetworkError() const { return mLocalNetworkError; }
    void setLocalNetworkError(bool value);
    uint8_t sdCardStatus() const;

    // Reachability and the HTTP socket pool.
    bool IsReachable() const;
    void ReleaseHTTPSocket(QVHTTPSocket *socket);
    void DequeueRequestsForListener(QVHTTPListener *listener);
    // Busy slots of each pool, for callers that wait for the device to settle.
    int BusyHTTPSockets() const;
    int BusyWebDAVSockets() const;

    // WebDAV socket pool.
    void ReleaseWebDAVSocket(QVWebDAVSocket *socket);

    // File requests: a controller over WebDAV, an offline project (empty ipAddress) on disk.
    bool GetDirectoryListingFromPath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData);
    bool RequestCreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData);
    bool RequestDeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                           const QVariant &userData);
    bool RequestLoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                         const QVariant &userData);
    bool RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                          QVWebDAVListener *listener, const QVariant &userData);
    bool RequestCopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                         QVWebDAVListener *listener, const QVariant &userData);
    bool RequestMoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                         QVWebDAVListener *listener, const QVariant &userData);

    // QVWebDAVListener: the device listens to the move of a renumbered show object.
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

    // QVHTTPListener: the replies to the device's own polls.
    void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                              qint64 errorCode) override;

signals:
    void StatusChanged();

protected:
    virtual void AsyncACKAction();
    virtual void AsyncObjectDataAction();

private:
    QVWebDAVSocket *NextAvailableWebDAVSocket(const QString &showPath);
    QVHTTPSocket *NextAvailableHTTPSocket();
    bool IsURLInQueue(const QString &url) const;

    // Offline replies that arrive after the request has returned.
    void CreateAsyncACKCallback(const QString &path, qint64 type, const QVariant &userData,
                                QVWebDAVListener *listener);
    void CreateAsyncErrorCallback(qint64 code, const QString &path, const QVariant &userData,
                                  QVWebDAVListener *listener);
    void CreateAsyncObjectDataCallback(const QVariant &object, const QVariant &userData, QVWebDAVListener *listener);
    void DeliverPendingReply();
    QString OfflinePath(const QString &showPath, const QString &path) const;

    std::array<QVHTTPSocket *, kPoolSize> mHTTPSocket{};
    std::array<QVWebDAVSocket *, kPoolSize> mWebDAVSocket{};
    QNetworkAccessManager *mNetwork = nullptr;
    bool mLocalNetworkError = false;

    enum class AsyncKind { ACK, Error, ObjectData };
    QTimer *asyncTimer = nullptr;
    AsyncKind asyncKind = AsyncKind::ACK;
    ListenerPointer<QVWebDAVListener> asyncListener;
    QString asyncPath;
    qint64 asyncACKType = 0;
    QVariant asyncResource;
    QVariant asyncUserData;
};
