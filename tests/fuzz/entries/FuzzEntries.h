#pragma once
#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

// The fuzz targets' bodies. Each takes one input of outside bytes, feeds it to a reader through its
// public entry points, and answers false when a property every input must keep was broken (a crash
// or sanitizer report ends the process instead). The fuzz executables and the replay test share them.
namespace FuzzEntries {

using Run = bool (*)(const uint8_t *data, size_t size);
using MakeSeeds = QList<QByteArray> (*)();

struct Entry {
    const char *name;
    Run run;
    // Starting inputs built the way the tests build their fixtures.
    MakeSeeds seeds;
};

const QList<Entry> &All();
// The entry of that name; null for an unknown name.
const Entry *Find(const char *name);

// An application for the targets that need an event loop, fonts or sockets; made once.
void EnsureApplication();

bool ConfigText(const uint8_t *data, size_t size);
QList<QByteArray> ConfigTextSeeds();
bool KelscriptText(const uint8_t *data, size_t size);
QList<QByteArray> KelscriptTextSeeds();
bool ResourceRecord(const uint8_t *data, size_t size);
QList<QByteArray> ResourceRecordSeeds();
bool RuleText(const uint8_t *data, size_t size);
QList<QByteArray> RuleTextSeeds();
bool DiscoveryReply(const uint8_t *data, size_t size);
QList<QByteArray> DiscoveryReplySeeds();
bool StatusRecord(const uint8_t *data, size_t size);
QList<QByteArray> StatusRecordSeeds();
bool CommandContext(const uint8_t *data, size_t size);
QList<QByteArray> CommandContextSeeds();
bool RunLength(const uint8_t *data, size_t size);
QList<QByteArray> RunLengthSeeds();
bool WebDAVReply(const uint8_t *data, size_t size);
QList<QByteArray> WebDAVReplySeeds();
bool HTTPReply(const uint8_t *data, size_t size);
QList<QByteArray> HTTPReplySeeds();
bool MultiStatus(const uint8_t *data, size_t size);
QList<QByteArray> MultiStatusSeeds();
bool URLText(const uint8_t *data, size_t size);
QList<QByteArray> URLTextSeeds();
bool NumberText(const uint8_t *data, size_t size);
QList<QByteArray> NumberTextSeeds();
bool TimeText(const uint8_t *data, size_t size);
QList<QByteArray> TimeTextSeeds();
bool SVGDocument(const uint8_t *data, size_t size);
QList<QByteArray> SVGDocumentSeeds();
bool SACNPacketBytes(const uint8_t *data, size_t size);
QList<QByteArray> SACNPacketBytesSeeds();
bool MerrowDatagram(const uint8_t *data, size_t size);
QList<QByteArray> MerrowDatagramSeeds();
bool MerrowSourceText(const uint8_t *data, size_t size);
QList<QByteArray> MerrowSourceTextSeeds();
bool TimeReply(const uint8_t *data, size_t size);
QList<QByteArray> TimeReplySeeds();
bool TimeZoneList(const uint8_t *data, size_t size);
QList<QByteArray> TimeZoneListSeeds();
bool DownloadPaths(const uint8_t *data, size_t size);
QList<QByteArray> DownloadPathsSeeds();
bool WebsocketFrames(const uint8_t *data, size_t size);
QList<QByteArray> WebsocketFramesSeeds();
bool LayoutServerRequests(const uint8_t *data, size_t size);
QList<QByteArray> LayoutServerRequestsSeeds();

// Reads a fixed-size value from the front of the input and moves past it; zeros once it runs out.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : mData(data), mSize(size) {}
    template <typename T> T Take()
    {
        T value{};
        unsigned char *out = reinterpret_cast<unsigned char *>(&value);
        for (size_t i = 0; i < sizeof(T) && mAt < mSize; ++i)
            out[i] = mData[mAt++];
        return value;
    }
    // The rest of the input.
    QByteArray Rest() const { return QByteArray(reinterpret_cast<const char *>(mData + mAt), qsizetype(mSize - mAt)); }

private:
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzEntries
