/*
 * Turns lists of objects into one byte string for the clipboard and back. StringValue() writes the
 * entries; StringValue(text) and IsClassAvailable walk them with the same ReadHeader, each entry's
 * length giving the start of the next. Records may therefore hold commas or other bytes without
 * escaping. GetFromClipboard builds the objects, while IsClassAvailable only compares class names.
 */
#include "panels/ResourceBundle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <optional>

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/DebugExtensions.h"
#include "model/Resource.h"

const QString ResourceBundle::kClipboardType = QStringLiteral("BrevantStudio.ResourceBundle");

namespace {

// One entry's header fields and where its record lies; nothing when the entry is incomplete.
struct EntryHeader {
    QByteArray className;
    int64_t number = 0;
    int64_t kind = 0;
    qsizetype recordStart = 0;
    qsizetype recordLength = 0;
};

int64_t FieldNumber(const QByteArray &field)
{
    return platform::LeadingInteger(QString::fromLatin1(field));
}

// Reads the header at pos. A negative length ends the data: reading never moves backwards.
std::optional<EntryHeader> ReadHeader(const QByteArray &text, qsizetype pos)
{
    // In "MacroResource,12,3,5,hello" the commas lie at 13, 16, 18 and 20, so the record starts at
    // 21, has 5 bytes, and the next entry would begin at 26.
    qsizetype commas[4];
    qsizetype from = pos;
    for (qsizetype &comma : commas) {
        comma = text.indexOf(',', from);
        if (comma < 0)
            return std::nullopt;
        from = comma + 1;
    }
    EntryHeader header;
    header.className = text.mid(pos, commas[0] - pos);
    header.number = FieldNumber(text.mid(commas[0] + 1, commas[1] - commas[0] - 1));
    header.kind = FieldNumber(text.mid(commas[1] + 1, commas[2] - commas[1] - 1));
    const int64_t length = FieldNumber(text.mid(commas[2] + 1, commas[3] - commas[2] - 1));
    if (length < 0)
        return std::nullopt;
    header.recordStart = commas[3] + 1;
    // A length past the end is cut to the bytes left: 500 with 40 left gives 40. The comparison is
    // made in 64 bits, before the cast to qsizetype. The record starts after four commas, so the
    // next position is always beyond this one and the callers' loops end.
    header.recordLength = qsizetype(std::min<int64_t>(length, text.size() - header.recordStart));
    return header;
}

QByteArray ClipboardData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ResourceBundle::kClipboardType))
        return {};
    return data->data(ResourceBundle::kClipboardType);
}

} // namespace

void ResourceBundle::AddResource(const std::shared_ptr<Resource> &object, int64_t number, int64_t kind)
{
    res.append(object);
    resID.append(number);
    resType.append(kind);
}

void ResourceBundle::CopyToClipboard() const
{
    if (res.isEmpty())
        return;
    // The clipboard takes ownership of data in setMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(kClipboardType, StringValue());
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray ResourceBundle::StringValue() const
{
    QByteArray text;
    for (qsizetype i = 0; i < res.size(); ++i) {
        // A null object still gets an entry, with an empty class name and length 0. Further down,
        // value(i) gives 0 where the number or kind list is shorter than res.
        const QByteArray record = res.at(i) ? res.at(i)->StringValue() : QByteArray();
        const QString className = res.at(i) ? res.at(i)->ClassName() : QString();
        text += className.toLatin1() + ',' + QByteArray::number(qlonglong(resID.value(i))) + ',' +
                QByteArray::number(qlonglong(resType.value(i))) + ',' + QByteArray::number(record.size()) + ',' +
                record;
    }
    return text;
}

void ResourceBundle::StringValue(const QByteArray &text)
{
    // Cleared first, so text that yields nothing leaves an empty bundle.
    res.clear();
    resID.clear();
    resType.clear();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const std::optional<EntryHeader> header = ReadHeader(text, pos);
        if (!header)
            return;
        const QString className = QString::fromLatin1(header->className);
        std::shared_ptr<Resource> object = Resource::FromClassName(className);
        if (!object) {
            DebugExtensions::Log(QStringLiteral("Unknown ResourceBundle Class ") + className);
            return;
        }
        object->resID = header->number;
        object->resType = header->kind;
        object->StringValue(text.mid(header->recordStart, header->recordLength));
        // The lists take number and kind from the header, whatever reading the record did to the
        // object. AddResource is virtual, so a subclass can act on each entry read.
        AddResource(object, header->number, header->kind);
        pos = header->recordStart + header->recordLength;
    }
}

std::unique_ptr<ResourceBundle> ResourceBundle::GetFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kClipboardType))
        return nullptr;
    auto bundle = std::make_unique<ResourceBundle>();
    bundle->StringValue(data->data(kClipboardType));
    return bundle;
}

bool ResourceBundle::IsBundleAvailable()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kClipboardType);
}

bool ResourceBundle::IsClassAvailable(const QString &className)
{
    if (className.isEmpty())
        return false;
    const QByteArray text = ClipboardData();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype comma = text.indexOf(',', pos);
        if (comma < 0)
            return false;
        if (platform::SameText(QString::fromLatin1(text.mid(pos, comma - pos)), className))
            return true;
        const std::optional<EntryHeader> header = ReadHeader(text, pos);
        if (!header)
            return false;
        // Jumps over the record, so a class name inside its bytes is not taken for an entry.
        pos = header->recordStart + header->recordLength;
    }
    return false;
}
