/*
 * Stores a named channel mask as a 16-byte header, the mask bytes and the name, and reads it back.
 * The name has no offset of its own: it is found by the mask length, so the header's count and the
 * bytes written have to agree.
 */
#include "model/GroupResource.h"

#include "base/Bytes.h"
#include "model/ResourceExtensions.h"

GroupResource::GroupResource(int64_t id) : Resource(id)
{
}

QString GroupResource::FileExtension() const
{
    return QStringLiteral(".group");
}

std::shared_ptr<Resource> GroupResource::NewInstance() const
{
    return std::make_shared<GroupResource>(-1);
}

void GroupResource::mask(const QByteArray &bytes)
{
    mMask = bytes;
}

QByteArray GroupResource::StringValue() const
{
    platform::ByteWriter header(QByteArray(kHeaderSize, '\0'));
    header.PutAt<uint8_t>(0, 'G');
    header.PutAt<uint8_t>(1, '1');
    // The length is capped at 65535, and the same capped figure cuts the mask below.
    header.PutAt<uint16_t>(kMaskBytes, maskBytes());
    QByteArray record = header.Take();
    // Exactly as many mask bytes as the header says, or the name would be read from inside the mask.
    record.append(mMask.left(maskBytes()));
    ResourceExtensions::AppendCString(record, name);
    return record;
}

void GroupResource::StringValue(const QByteArray &record)
{
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'G' && header[1] == '1';
    if (!valid)
        return;
    const auto storedBytes = platform::ByteReader(header).At<uint16_t>(kMaskBytes);
    mask(record.mid(kHeaderSize, storedBytes));
    // After the read above this is the number of mask bytes actually obtained. A 64-byte mask puts
    // the name at 80; in a record cut off inside the mask, the position is the record's end.
    int64_t position = kHeaderSize + maskBytes();
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool GroupResource::IsWhole(const QByteArray &record) const
{
    // The mask of the length the header gives, then the name.
    if (!record.startsWith("G1") || record.size() < kHeaderSize)
        return false;
    // This goes by the length the header promises, not by the bytes present, so that a mask cut
    // short is not mistaken for a shorter one.
    qsizetype position = kHeaderSize + platform::ByteReader(record).At<uint16_t>(kMaskBytes);
    return ResourceExtensions::SkipCStrings(record, position, 1);
}
