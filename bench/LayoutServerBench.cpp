// The page editor saves a page with its pictures inside the layout text: one WebSocket message of many
// megabytes, arriving in the chunks the socket hands over. Parsing and unmasking it must not stall the
// window (under 20 ms for 16 MB in 1 KB chunks).
#include "editors/stations/layout/server/WebsocketFrameReader.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

QByteArray LayoutBenchFrame(qsizetype size)
{
    const unsigned char key[4] = {0x5a, 0xc3, 0x19, 0x7e};
    QByteArray frame;
    frame.append(char(0x81));
    frame.append(char(0xFF));
    for (int shift = 56; shift >= 0; shift -= 8)
        frame.append(char((quint64(size) >> shift) & 0xFF));
    frame.append(reinterpret_cast<const char *>(key), 4);
    frame.reserve(frame.size() + size);
    for (qsizetype i = 0; i < size; ++i)
        frame.append(char(('a' + i % 26) ^ key[i % 4]));
    return frame;
}

void BM_WebsocketSixteenMegabytesInKilobyteChunks(benchmark::State &state)
{
    const QByteArray frame = LayoutBenchFrame(16 * 1024 * 1024);
    for (auto _ : state) {
        WebServer::WebsocketFrameReader reader;
        qsizetype received = 0;
        reader.MessageReceived = [&](const QByteArray &message) { received = message.size(); };
        for (qsizetype at = 0; at < frame.size(); at += 1024)
            reader.Feed(frame.constData() + at, std::min<qsizetype>(1024, frame.size() - at));
        if (received != 16 * 1024 * 1024)
            state.SkipWithError("message not whole");
        benchmark::DoNotOptimize(received);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_WebsocketSixteenMegabytesInKilobyteChunks)->Unit(benchmark::kMillisecond);

} // namespace
