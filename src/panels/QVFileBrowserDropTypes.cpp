#include "panels/QVFileBrowserDropTypes.h"

#include <QList>

namespace QVFileBrowserDropTypes {

namespace {
FileType pAny;
QList<FileType> pAllFileTypes;
} // namespace

void _Initialize()
{
    pAny = FileType{QStringLiteral("special/any"), QStringLiteral("????"), QStringLiteral("????")};
    pAllFileTypes = {pAny};
}

FileType Any()
{
    return pAny;
}

QString All()
{
    QString names;
    for (const FileType &type : pAllFileTypes)
        names += type.name + QLatin1Char(';');
    return names;
}

} // namespace QVFileBrowserDropTypes
