/*
 * Splits the reply at its NULs into alternating names and values, and decodes each piece on its
 * own.
 */
#include "device/VariableValues.h"

#include <QStringDecoder>

namespace {

// The bytes from position up to the next NUL, position moved past it; empty when no NUL follows.
QByteArray NextVariableValuesCString(const QByteArray &data, qsizetype &position)
{
    const qsizetype nul = position < data.size() ? data.indexOf('\0', position) : -1;
    if (nul < 0) {
        // No NUL lies ahead any more, so the next name comes out empty too and ends Read's loop;
        // the bounds test above allows a position past the end.
        ++position;
        return {};
    }
    QByteArray text = data.mid(position, nul - position);
    position = nul + 1;
    return text;
}

QString VariableValuesText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error, so a lone 0xE9 falls back to Latin-1
    // "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

namespace VariableValues {

QList<Entry> Read(const QByteArray &reply)
{
    QList<Entry> entries;
    qsizetype position = 0;
    for (;;) {
        const QByteArray name = NextVariableValuesCString(reply, position);
        if (name.isEmpty())
            break;
        const QByteArray value = NextVariableValuesCString(reply, position);
        if (name == "*" && value == "*")
            continue;
        entries.append({VariableValuesText(name), VariableValuesText(value)});
    }
    return entries;
}

} // namespace VariableValues
