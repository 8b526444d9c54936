#include "core/AnyDropTypes.h"

void AnyDropTypes::Initialize()
{
    mAny = platform::FileType{QStringLiteral("special/any"), QStringLiteral("????"), QStringLiteral("????"), {}};
    mAll = {mAny};
}

QString AnyDropTypes::All() const
{
    QString names;
    for (const platform::FileType &type : mAll)
        names += type.name + QLatin1Char(';');
    return names;
}
