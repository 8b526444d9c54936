/*
 * Exercises the estimator that turns arrival times and sequence numbers into the packet rate shown
 * for a source, and with it the count of lost packets and the text that lists start codes. The
 * rate tests call RestartTracking first; each RunRateEstimator call then reads
 * record.packet.sequence and a clock in microseconds, and answers a text when one is due. The
 * first packet after a restart only gives the later ones something to measure from.
 */
#include <gtest/gtest.h>

#include "device/SACNSource.h"

using namespace SACNMonitorWindowTypes;

namespace {
// Feeds packets with the given sequence numbers at a steady period; answers the texts shown.
QStringList SACNFeed(SACNSource &record, int first, int count, double periodMicros, double &clock, int step = 1)
{
    QStringList shown;
    for (int i = 0; i < count; ++i) {
        // The cast wraps the number at 256 as a sender's does; a step of 0 repeats it.
        record.packet.sequence = uint8_t(first + i * step);
        // The clock is the caller's, so it holds the last arrival once the feed is over.
        clock += periodMicros;
        if (const std::optional<QString> text = RunRateEstimator(record, clock))
            shown.append(*text);
    }
    return shown;
}
} // namespace

TEST(SACNSourceTest, ASteadyFortyFourPerSecondShowsOncePerSixteenPackets)
{
    SACNSource record;
    record.RestartTracking();
    double clock = 1e12;
    const QStringList shown = SACNFeed(record, 0, 1 + 32, 1e6 / 44, clock);
    // The first packet is only noted; then the window grows to 16 and the field changes every 16.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "44.0 Hz");
    EXPECT_EQ(shown[1], "44.0 Hz");
    EXPECT_EQ(record.sampleCount, 16);
}

TEST(SACNSourceTest, SlowRatesShowAtEveryPacketAndWithoutALeadingZero)
{
    SACNSource record;
    record.RestartTracking();
    double clock = 5e9;
    // One packet in 2 seconds is 0.5 per second. Of three packets the first is only noted, so two
    // texts come.
    const QStringList shown = SACNFeed(record, 10, 3, 2e6, clock);
    EXPECT_EQ(shown, QStringList({".5 Hz", ".5 Hz"}));
}

TEST(SACNSourceTest, SequenceNumbersWrapAndCountLostPackets)
{
    SACNSource record;
    record.RestartTracking();
    record.packet.sequence = 250;
    ASSERT_FALSE(RunRateEstimator(record, 1e6).has_value());
    // From 250 to 4 is 4 - 250 + 256 = 10 packets forward.
    record.packet.sequence = 4;
    const std::optional<QString> shown = RunRateEstimator(record, 2e6); // 10 packets in a second
    EXPECT_FALSE(shown.has_value()); // window 8 for 10 per second: not full yet
    EXPECT_EQ(record.samples[0], 10.0);
    EXPECT_EQ(record.sampleCount, 8);
}

TEST(SACNSourceTest, PacketsWithoutTimeBetweenThemGiveNoSample)
{
    SACNSource record;
    record.RestartTracking();
    record.packet.sequence = 1;
    (void)RunRateEstimator(record, 1e6);
    record.packet.sequence = 2;
    EXPECT_FALSE(RunRateEstimator(record, 1e6).has_value());
    record.packet.sequence = 3;
    EXPECT_FALSE(RunRateEstimator(record, 0.9e6).has_value());
    EXPECT_EQ(record.sampleIndex, 0);
    // The next later packet counts all three over the whole time.
    record.packet.sequence = 4;
    // The two packets before it did not move the starting point: from number 1 at 1 s to number 4
    // at 2 s is 3 packets in 1 s.
    const std::optional<QString> shown = RunRateEstimator(record, 2e6);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, "3.0 Hz");
}

TEST(SACNSourceTest, AWindowOfNoRateShowsEmpty)
{
    SACNSource record;
    record.RestartTracking();
    double clock = 0;
    // A sender whose sequence number never changes: every rate is 0.
    const QStringList shown = SACNFeed(record, 9, 4, 1e6, clock, 0);
    // Four packets give three rates. Each answers an empty text, which is not the same as
    // answering none.
    ASSERT_EQ(shown.size(), 3);
    for (const QString &text : shown)
        EXPECT_EQ(text, QString());
}

TEST(SACNSourceTest, RestartKeepsTheSampleIndex)
{
    SACNSource record;
    record.RestartTracking();
    double clock = 0;
    (void)SACNFeed(record, 0, 6, 1e6 / 44, clock);
    const int64_t index = record.sampleIndex;
    record.RestartTracking();
    // -1 lies outside the sequence numbers 0 to 255, and outside the rates too, where 0 is a real
    // value.
    EXPECT_EQ(record.lastSequence, -1);
    EXPECT_EQ(record.sampleCount, 0);
    EXPECT_EQ(record.sampleIndex, index);
    for (double sample : record.samples)
        EXPECT_EQ(sample, -1);
}

TEST(SACNSourceTest, StartCodesListAscending)
{
    std::array<bool, 256> flags{};
    EXPECT_EQ(StartCodesString(flags), "");
    flags[221] = true;
    flags[0] = true;
    EXPECT_EQ(StartCodesString(flags), "0, 221");
    flags[255] = true;
    EXPECT_EQ(StartCodesString(flags), "0, 221, 255");
}

TEST(SACNSourceTest, MissingSequenceNumbersAreCountedAcrossTheWrap)
{
    SACNSource record;
    SACNProtocol::SACNPacket packet;
    // From 251 to 255 three are missing (252 to 254), from 255 to 2 two more (0 and 1), which
    // makes 5. The repeated 2 adds none.
    for (int sequence : {250, 251, 255, 2, 2, 3}) {
        packet.sequence = uint8_t(sequence);
        record.Receive(packet, 1e6 * sequence);
    }
    EXPECT_EQ(record.packetsReceived, 6);
    EXPECT_EQ(record.packetsMissed, 5);
    EXPECT_EQ(record.packet.sequence, 3);
    EXPECT_EQ(record.packetArrival, 3e6);
}
