#pragma once
#include <QByteArray>
#include <cstdint>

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
