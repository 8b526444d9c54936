/*
 * Packs a page into a header with PIN and rule count, then the name, then one C string per rule.
 * The count in the header is what tells the reader and IsWhole how many strings follow.
 */
#include "model/PageResource.h"

#include "base/Bytes.h"
#include "model/ResourceExtensions.h"

PageResource::PageResource(int64_t id) : Resource(id)
{
}

QString PageResource::FileExtension() const
{
    return QStringLiteral(".page");
}

QString PageResource::FileName() const
{
    // The number plays no part here, so pages are told apart by directory.
    return QStringLiteral("0") + FileExtension();
}

std::shared_ptr<Resource> PageResource::NewInstance() const
{
    return std::make_shared<PageResource>();
}

QByteArray PageResource::StringValue() const
{
    // The clamp keeps the count within its byte: with 300 rules, 255 are written and counted,
    // where an unclamped 300 would be stored as 44.
    const int ruleCount = int(std::min<qsizetype>(rules.size(), kMaxRules));
    QByteArray record(kHeaderSize, '\0');
    record[0] = 'G';
    record[1] = '1';
    const QByteArray pinBytes = platform::Utf8Prefix(pin, kPinSize);
    std::copy(pinBytes.begin(), pinBytes.end(), record.begin() + kPinOffset);
    record[kRuleCount] = char(uint8_t(ruleCount));
    ResourceExtensions::AppendCString(record, name);
    for (int i = 0; i < ruleCount; ++i)
        ResourceExtensions::AppendCString(record, rules[i]);
    return record;
}

void PageResource::StringValue(const QByteArray &record)
{
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    valid = header[0] == 'G' && header[1] == '1';
    if (!valid)
        return;
    pin = QString::fromUtf8(platform::ByteReader(header, kPinOffset).FixedCString(kPinSize));
    int64_t position = kHeaderSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    // Rules are appended below, so an object read twice would otherwise keep the first record's
    // rules.
    rules.clear();
    const int ruleCount = uint8_t(header[kRuleCount]);
    for (int i = 0; i < ruleCount; ++i)
        rules.append(QString::fromUtf8(ResourceExtensions::GetNextCString(record, position)));
}

bool PageResource::IsWhole(const QByteArray &record) const
{
    // The name, then the rules the header counts.
    qsizetype position = kHeaderSize;
    // The size test must come before record[kRuleCount] is read at index 31.
    return record.startsWith("G1") && record.size() >= kHeaderSize &&
           ResourceExtensions::SkipCStrings(record, position, 1 + uint8_t(record[kRuleCount]));
}
