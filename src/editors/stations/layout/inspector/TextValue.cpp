/*
 * Converts by switching on the variant's stored type id, so each kind gets its own formatting and
 * an unlisted one falls through to empty text.
 */
#include "editors/stations/layout/inspector/TextValue.h"

#include <QLocale>

#include "base/RuntimeException.h"

namespace Helpers {

QString TextValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        // Nothing to convert: like a nil object, this is the caller's error, not an empty text.
        throw platform::RuntimeException(0, QStringLiteral("A value the page editor sent is missing (null)."));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
        // Signed and unsigned kinds convert apart: 18446744073709551615 has no place in a signed
        // 64-bit integer and would print as a negative number.
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        // The shortest form gives 12.0 as "12", the same text as the integer 12.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return {};
    }
}

} // namespace Helpers
