/*
 * Header lines sit in one flat list in the order they were added, and lookups walk it from the
 * front, comparing names through SameName. Setting a name is a delete followed by an append, so a
 * replaced line moves to the end.
 */
#include "device/InternetHeaders.h"

namespace {
bool SameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

void InternetHeaders::SetHeader(const QByteArray &name, const QByteArray &value)
{
    DeleteHeader(name);
    AppendHeader(name, value);
}

void InternetHeaders::AppendHeader(const QByteArray &name, const QByteArray &value)
{
    // A reply's head has about ten lines: room for them at once.
    constexpr qsizetype kUsualLines = 16;
    if (mLines.capacity() == 0)
        mLines.reserve(kUsualLines);
    mLines.append({name, value});
}

void InternetHeaders::DeleteHeader(const QByteArray &name)
{
    mLines.removeIf([&](const auto &line) { return SameName(line.first, name); });
}

QByteArray InternetHeaders::Value(const QByteArray &name) const
{
    for (const auto &line : mLines)
        if (SameName(line.first, name))
            return line.second;
    // A line with an empty value reads the same as no line; Has tells the two apart.
    return {};
}

QList<QByteArray> InternetHeaders::Values(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &line : mLines)
        if (SameName(line.first, name))
            values.append(line.second);
    return values;
}

bool InternetHeaders::Has(const QByteArray &name) const
{
    return std::any_of(mLines.begin(), mLines.end(), [&](const auto &line) { return SameName(line.first, name); });
}

QByteArray InternetHeaders::Source() const
{
    qsizetype size = 0;
    // Four bytes a line cover ": " and CR LF; the last line has no CR LF, so the reserve is two
    // bytes over.
    for (const auto &line : mLines)
        size += line.first.size() + line.second.size() + 4;
    QByteArray out;
    out.reserve(size);
    for (const auto &line : mLines) {
        // Only the first line finds out empty, since even a nameless, valueless line adds ": ".
        if (!out.isEmpty())
            out += "\r\n";
        out += line.first;
        out += ": ";
        out += line.second;
    }
    return out;
}
