#include "support/OSVersion.h"

#include <QFile>
#include <QSysInfo>
#include <QVersionNumber>

namespace OSVersion {

namespace {

SystemFacts gFacts;

QString ReadDmi(const QString &name)
{
    QFile file(QStringLiteral("/sys/class/dmi/id/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

const SystemFacts &Facts()
{
    static const SystemFacts real = RealSystem();
    return gFacts.versionText ? gFacts : real;
}

} // namespace

SystemFacts RealSystem()
{
    SystemFacts facts;
    facts.versionText = [] { return QSysInfo::prettyProductName(); };
    facts.productType = [] { return QSysInfo::productType(); };
    facts.productVersion = [] { return QSysInfo::productVersion(); };
    facts.model = [] { return ReadDmi(QStringLiteral("product_name")); };
    return facts;
}

void SetSystemFacts(const SystemFacts &facts)
{
    gFacts = facts;
}

QString versionLong()
{
    return Facts().versionText();
}

QString MacOSName(bool inParentheses)
{
    QString name;
    if (Facts().productType() == QLatin1String("macos") || Facts().productType() == QLatin1String("osx")) {
        static const struct {
            int minor;
            const char *name;
        } releases[] = {{5, "Leopard"},   {6, "Snow Leopard"}, {7, "Lion"},      {8, "Mountain Lion"},
                        {9, "Mavericks"}, {10, "Yosemite"},    {11, "El Capitan"}};
        const QVersionNumber version = QVersionNumber::fromString(Facts().productVersion());
        name = QStringLiteral("Mac OS X");
        for (const auto &release : releases) {
            if (version.majorVersion() == 10 && version.minorVersion() == release.minor) {
                name = QString::fromLatin1(release.name);
                break;
            }
        }
    } else {
        name = Facts().productType();
    }
    return inParentheses ? QStringLiteral(" (") + name + QLatin1Char(')') : name;
}

QString MacModel()
{
    return Facts().model();
}

} // namespace OSVersion
