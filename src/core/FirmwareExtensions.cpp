#include "core/FirmwareExtensions.h"

#include "base/Text.h"
#include "core/FileExtensions.h"
#include "core/Logging.h"

#include <QDir>
#include <QRegularExpression>

namespace FirmwareExtensions {

QString GetFirmwareFolder()
{
    return FileExtensions::GetResourcesFolder() + QStringLiteral("/Firmware");
}

QString GetFirmwareFile(const QString &prefix, const QString &extension)
{
    const QDir folder(GetFirmwareFolder());
    if (!folder.exists()) {
        qCWarning(lcCore) << "No firmware folder in Resources";
        return QString();
    }
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        if (platform::StartsWithText(name, prefix) && platform::EndsWithText(name, extension))
            return folder.filePath(name);
    qCWarning(lcCore).noquote() << "No firmware file found in Resources for" << prefix << extension;
    return QString();
}

QString GetVersionStrFromFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+)([\\.0-9dab]+)(\\.b2f|\\.t7f)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace FirmwareExtensions
