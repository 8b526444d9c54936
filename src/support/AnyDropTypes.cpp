/*
 * Keeps one list of drop types, filled by Initialize, from which Any takes the first entry and All
 * joins the names into one string.
 */
#include "support/AnyDropTypes.h"

#include <QList>

namespace AnyDropTypes {

namespace {
QList<FileType> gAnyDropTypes;
} // namespace

void Initialize()
{
    gAnyDropTypes = {FileType{QStringLiteral("special/any"), QStringLiteral("????"), QStringLiteral("????"), {}}};
}

FileType Any()
{
    return gAnyDropTypes.value(0);
}

QString All()
{
    QString names;
    for (const FileType &type : std::as_const(gAnyDropTypes))
        names += type.name + QLatin1Char(';');
    return names;
}

} // namespace AnyDropTypes
