/*
 * Maps a port to a 32-byte header with numbers at fixed offsets, followed by its name. Writer and
 * reader share the offsets in PortMemoryBlock, so a changed offset moves both together.
 */
#include "model/PortResource.h"

#include "base/Bytes.h"
#include "model/ResourceExtensions.h"

namespace {
using B = PortResource::PortMemoryBlock;
}

PortResource::PortResource() : Resource(-1), baud(kDefaultBaud)
{
}

PortResource::PortResource(int64_t id) : Resource(id)
{
}

QString PortResource::FileExtension() const
{
    return QStringLiteral(".port");
}

bool PortResource::IsEmpty() const
{
    // A port made with PortResource(id) has baud 0, not 115200, and so does not count as empty
    // even with nothing else set.
    return name.isEmpty() && format == 0 && baud == kDefaultBaud && flags == 0 && rxProtocol == 0;
}

std::shared_ptr<Resource> PortResource::NewInstance() const
{
    // The default constructor is used so that a new port starts at 115200 bit/s.
    return std::make_shared<PortResource>();
}

QByteArray PortResource::StringValue() const
{
    platform::ByteWriter header(QByteArray(B::kSize, '\0'));
    header.PutAt<uint8_t>(0, 'P');
    header.PutAt<uint8_t>(1, '1');
    // The rate takes four bytes, 2 to 5, and has to stay 32 bits wide: 115200 does not fit in 16.
    header.PutAt<uint32_t>(B::kBaud, uint32_t(baud));
    // The one-byte fields keep the low eight bits; a format of 256 would be stored as 0.
    header.PutAt<uint8_t>(B::kFormat, uint8_t(format));
    header.PutAt<uint8_t>(B::kRxProtocol, uint8_t(rxProtocol));
    header.PutAt<uint8_t>(B::kFlags, uint8_t(flags));
    QByteArray record = header.Take();
    ResourceExtensions::AppendCString(record, name);
    return record;
}

void PortResource::StringValue(const QByteArray &record)
{
    const QByteArray headerBytes = ResourceExtensions::HeaderBytes(record, B::kSize);
    valid = headerBytes[0] == 'P' && headerBytes[1] == '1';
    if (!valid)
        return;
    platform::ByteReader header(headerBytes);
    baud = header.At<uint32_t>(B::kBaud);
    format = header.At<uint8_t>(B::kFormat);
    rxProtocol = header.At<uint8_t>(B::kRxProtocol);
    flags = header.At<uint8_t>(B::kFlags);
    int64_t position = B::kSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool PortResource::IsWhole(const QByteArray &record) const
{
    qsizetype position = B::kSize;
    return record.startsWith("P1") && ResourceExtensions::SkipCStrings(record, position, 1);
}
