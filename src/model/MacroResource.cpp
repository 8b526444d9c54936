/*
 * Converts a macro to its record and back: a fixed header tagged M1, then name and action as C
 * strings, in the same order both ways.
 */
#include "model/MacroResource.h"

#include "model/ResourceExtensions.h"

MacroResource::MacroResource(int64_t id) : Resource(id)
{
}

QString MacroResource::FileExtension() const
{
    return QStringLiteral(".macro");
}

std::shared_ptr<Resource> MacroResource::NewInstance() const
{
    return std::make_shared<MacroResource>(-1);
}

QByteArray MacroResource::StringValue() const
{
    QByteArray record(kHeaderSize, '\0');
    record[0] = 'M';
    record[1] = '1';
    record[kShowInMenu] = char(showInMenu);
    ResourceExtensions::AppendCString(record, name);
    ResourceExtensions::AppendCString(record, action);
    return record;
}

void MacroResource::StringValue(const QByteArray &record)
{
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'M' && header[1] == '1';
    if (!valid)
        return;
    showInMenu = uint8_t(header[kShowInMenu]);
    int64_t position = kHeaderSize;
    // Each call moves position past the string it returns, so name must be read before action, as
    // they were appended.
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    action = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool MacroResource::IsWhole(const QByteArray &record) const
{
    qsizetype position = kHeaderSize;
    // Unlike the reader, which checks the tag alone, this also asks for both strings behind the
    // header.
    return record.startsWith("M1") && ResourceExtensions::SkipCStrings(record, position, 2);
}
