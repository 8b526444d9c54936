/*
 * Follows one sender's packets to count those lost and to estimate its update rate. Receive must
 * run before RunRateEstimator, which takes the sequence number from the stored packet. Both
 * measure gaps in a number that wraps at 256, but each keeps its own previous value, so restarting
 * the estimate leaves the loss count alone.
 */
#include "device/SACNSource.h"

#include "base/Numbers.h"

namespace SACNMonitorWindowTypes {

void SACNSource::RestartTracking()
{
    // A negative value marks that no packet has been noted: the next one only sets the starting
    // point and gives no rate.
    lastSequence = -1;
    samples.fill(-1);
    sampleCount = 0;
}

void SACNSource::Receive(const SACNProtocol::SACNPacket &next, double arrivalMicros)
{
    if (packetsReceived > 0) {
        // The added 256 keeps the step positive across the wrap: from 254 to 1 it is 3, so two
        // went missing. A repeated number gives 0 and adds nothing.
        const int step = (int(next.sequence) - int(packet.sequence) + 256) % 256;
        if (step > 1)
            packetsMissed += step - 1;
    }
    ++packetsReceived;
    packet = next;
    packetArrival = arrivalMicros;
}

std::optional<QString> RunRateEstimator(SACNSource &record, double arrivalMicros)
{
    const int64_t sequence = record.packet.sequence;
    if (record.lastSequence < 0) {
        record.lastSequence = sequence;
        record.lastTime = arrivalMicros;
        record.sampleCount = 0;
        return std::nullopt;
    }
    const double elapsed = arrivalMicros - record.lastTime;
    if (elapsed <= 0)
        return std::nullopt; // counted with the next packet that arrived later
    int64_t packets = sequence - record.lastSequence;
    if (packets < 0)
        packets += 256;
    // Two packets in 50000 microseconds make 40 a second.
    const double rate = double(packets) / elapsed * 1000000.0;
    record.lastSequence = sequence;
    record.lastTime = arrivalMicros;

    // Faster sources are averaged over more samples; at 40 a second the text is renewed every 16th
    // sample.
    const int64_t window = rate < 5 ? 1 : rate < 10 ? 4 : rate < 20 ? 8 : rate < 30 ? 12 : 16;
    if (record.sampleCount < window) {
        // A window that grows blanks its added places, or old rates left there would enter the
        // average.
        for (int64_t i = record.sampleCount; i < window; ++i)
            record.samples[size_t(i)] = -1;
    }
    record.sampleCount = window;
    if (++record.sampleIndex > window)
        record.sampleIndex = 1;
    record.samples[size_t(record.sampleIndex - 1)] = rate;
    if (record.sampleIndex != window)
        return std::nullopt;

    double sum = 0;
    int count = 0;
    for (int64_t i = 0; i < window; ++i) {
        // Blank places and zero rates, from a repeated sequence number, are left out.
        if (record.samples[size_t(i)] > 0) {
            sum += record.samples[size_t(i)];
            ++count;
        }
    }
    if (count == 0)
        return QString();
    return platform::FormatPattern(sum / count, QStringLiteral("#.0\\ \\H\\z"));
}

QString StartCodesString(const std::array<bool, 256> &flags)
{
    QString text;
    for (int code = 0; code < 256; ++code) {
        if (!flags[size_t(code)])
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QString::number(code);
    }
    return text;
}

} // namespace SACNMonitorWindowTypes
