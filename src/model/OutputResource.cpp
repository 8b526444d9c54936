/*
 * Stores an output as a tagged fixed header followed by its name, and reads it back, filling name
 * once the tag O1 matches.
 */
#include "model/OutputResource.h"

#include "model/ResourceExtensions.h"

OutputResource::OutputResource(int64_t id) : Resource(id)
{
}

QString OutputResource::FileExtension() const
{
    return QStringLiteral(".output");
}

bool OutputResource::IsEmpty() const
{
    return name.isEmpty();
}

std::shared_ptr<Resource> OutputResource::NewInstance() const
{
    return std::make_shared<OutputResource>(-1);
}

QByteArray OutputResource::StringValue() const
{
    // The zero fill leaves bytes 2 to 31 as zeros behind the tag, and the name starts at offset
    // 32, where the reader begins.
    QByteArray record(kHeaderSize, '\0');
    record[0] = 'O';
    record[1] = '1';
    ResourceExtensions::AppendCString(record, name);
    return record;
}

void OutputResource::StringValue(const QByteArray &record)
{
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'O' && header[1] == '1';
    // On another tag name keeps its old value.
    if (!valid)
        return;
    int64_t position = kHeaderSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool OutputResource::IsWhole(const QByteArray &record) const
{
    qsizetype position = kHeaderSize;
    return record.startsWith("O1") && ResourceExtensions::SkipCStrings(record, position, 1);
}
