#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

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
