/*
 * Writes a rule as a zero-filled header marked R1 and two NUL-ended strings, the name and then the
 * rule text, and reads them back in that order. Reading takes a string that is cut short as empty,
 * while IsWhole demands both strings with their NULs.
 */
#include "model/RuleResource.h"

#include "model/ResourceExtensions.h"

RuleResource::RuleResource()
    : Resource(-1), ruleStr(QStringLiteral("W:") + QChar(29) + QChar(29) + QStringLiteral("T:"))
{
}

RuleResource::RuleResource(int64_t id) : Resource(id)
{
}

QString RuleResource::FileExtension() const
{
    return QStringLiteral(".rule");
}

std::shared_ptr<Resource> RuleResource::NewInstance() const
{
    return std::make_shared<RuleResource>();
}

QByteArray RuleResource::StringValue() const
{
    QByteArray record(kHeaderSize, '\0');
    record[0] = 'R';
    record[1] = '1';
    ResourceExtensions::AppendCString(record, name);
    ResourceExtensions::AppendCString(record, ruleStr);
    return record;
}

void RuleResource::StringValue(const QByteArray &record)
{
    // The padding lets both mark bytes be indexed even for an empty record. A wrong mark leaves
    // name and ruleStr as they were.
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'R' && header[1] == '1';
    if (!valid)
        return;
    int64_t position = kHeaderSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    ruleStr = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool RuleResource::IsWhole(const QByteArray &record) const
{
    qsizetype position = kHeaderSize;
    return record.startsWith("R1") && ResourceExtensions::SkipCStrings(record, position, 2);
}
