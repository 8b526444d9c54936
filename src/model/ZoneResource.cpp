#include "model/ZoneResource.h"

#include "model/ResourceExtensions.h"

ZoneResource::ZoneResource(int64_t id) : Resource(id), mask(kMaskSize, '\0')
{
}

QString ZoneResource::FileExtension() const
{
    return QStringLiteral(".zone");
}

std::shared_ptr<Resource> ZoneResource::NewInstance() const
{
    return std::make_shared<ZoneResource>(-1);
}

QByteArray ZoneResource::StringValue() const
{
    QByteArray record(kHeaderSize + kTrailerSize, '\0');
    record[0] = 'Z';
    record[1] = '1';
    record[2] = char(playbackIndex);
    qsizetype count = std::min(mask.size(), kMaskSize);
    std::copy_n(mask.constData(), count, record.data() + kMaskOffset);
    return record;
}

void ZoneResource::StringValue(const QByteArray &record)
{
    QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'Z' && header[1] == '1';
    if (!valid)
        return;
    playbackIndex = uint8_t(header[2]);
    mask = header.mid(kMaskOffset, kMaskSize);
}

bool ZoneResource::IsWhole(const QByteArray &record) const
{
    // Its header holds all it has: the playback and the mask.
    return record.startsWith("Z1") && record.size() >= kHeaderSize;
}
