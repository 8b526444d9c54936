#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "device/SACNPacket.h"

// What the sACN monitor keeps of one source (a sender address at one priority) of the displayed
// universe, with the estimator of its update rate.
namespace SACNMonitorWindowTypes {

struct SACNSource {
    SACNProtocol::SACNPacket packet;
    uint32_t sourceIP = 0;
    std::array<bool, 256> startCode{};
    int64_t lastSequence = 0;
    double lastTime = 0; // microseconds of the packet's arrival
    std::array<double, 16> samples{};
    int64_t sampleIndex = 0; // 1-based; 0 before the first sample
    int64_t sampleCount = 0; // the window in use: 0, then 1, 4, 8, 12 or 16
    // When packet arrived, microseconds; a source chosen later starts its tracking from there.
    double packetArrival = 0;
    // Packets received, and those the sequence numbers say went missing, since the row was made.
    int64_t packetsReceived = 0;
    int64_t packetsMissed = 0;

    // Takes a newly received packet in place of the last one, counting what went missing between.
    void Receive(const SACNProtocol::SACNPacket &next, double arrivalMicros);

    // Starts the tracking anew, as when the source is chosen for display.
    void RestartTracking();
};

// Notes a packet (already in record.packet) that arrived at arrivalMicros. Answers the text for
// the update-rate field once per window of samples ("44.0 Hz"; empty when no sample in it has a
// rate); none when the field keeps its text. A packet that arrived no later than the one before
// gives no sample: two datagrams read together must not make a rate of thousands.
std::optional<QString> RunRateEstimator(SACNSource &record, double arrivalMicros);

// The START codes whose flags are set, ascending, joined by ", ".
QString StartCodesString(const std::array<bool, 256> &flags);

} // namespace SACNMonitorWindowTypes
