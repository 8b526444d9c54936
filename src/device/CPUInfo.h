#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

// The CPU information reply (64 bytes); bytes 0 to 55 are a 32-bit Linux sysinfo record.
class CPUInfo {
public:
    static constexpr qsizetype kSize = 64;
    static constexpr qsizetype kUptime = 0, kLoads = 4, kTotalMemory = 16, kFreeMemory = 20, kSharedMemory = 24,
                               kBufferMemory = 28, kTotalSwap = 32, kFreeSwap = 36, kProcessCount = 40,
                               kPadding = 42, kTotalHighMemory = 44, kFreeHighMemory = 48, kMemoryUnit = 52,
                               kUnread = 56, kAvailableMemory = 60;

    CPUInfo() : mBytes(kSize, '\0') {}
    // A shorter reply reads as zeros where it ends; a longer one is cut.
    explicit CPUInfo(const QByteArray &bytes, bool littleEndian = true);

    uint32_t uptime() const { return U32(kUptime); }
    // The 1-, 5- and 15-minute load averages in units of 1/65536.
    uint32_t loads(int index) const;
    uint32_t totalMemory() const { return U32(kTotalMemory); }
    uint32_t freeMemory() const { return U32(kFreeMemory); }
    uint32_t sharedMemory() const { return U32(kSharedMemory); }
    uint32_t bufferMemory() const { return U32(kBufferMemory); }
    uint32_t totalSwap() const { return U32(kTotalSwap); }
    uint32_t freeSwap() const { return U32(kFreeSwap); }
    uint16_t processCount() const;
    uint32_t totalHighMemory() const { return U32(kTotalHighMemory); }
    uint32_t freeHighMemory() const { return U32(kFreeHighMemory); }
    uint32_t memoryUnit() const { return U32(kMemoryUnit); }
    uint32_t availableMemory() const { return U32(kAvailableMemory); }

    QByteArray StringValue(bool littleEndian = true) const;
    void setStringValue(const QByteArray &bytes, bool littleEndian = true);
    void EndianSwap();

private:
    uint32_t U32(qsizetype offset) const;
    QByteArray mBytes;
};
