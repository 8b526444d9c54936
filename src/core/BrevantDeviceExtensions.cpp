#include "core/BrevantDeviceExtensions.h"

namespace BrevantDeviceExtensions {

bool IsBrevant1(int64_t id)
{
    return id < 100;
}

bool IsBrevant2(int64_t id)
{
    return id >= 100 && id <= 4095;
}

bool IsTessel(int64_t id)
{
    return id >= 4096;
}

QString GetModelFromID(int64_t id)
{
    const QString number = QString::number(id);
    if (IsBrevant1(id)) {
        static const char *const captions[] = {"Unknown", "QV-300", "QV-310", "QV-320", "QV-330",
                                               "QV-PCB",  "QV-315", "QV-316", "QV-340"};
        if (id == -1)
            return QString();
        if (id >= 0 && id <= 8)
            return QString::fromLatin1(captions[id]);
        return QStringLiteral("Brevant (") + number + QLatin1Char(')');
    }
    if (IsBrevant2(id)) {
        // Only bits 4 to 7 name the model; the others are variants.
        switch (id & 0xF0) {
        case 0xA0:
            return QStringLiteral("QV-410");
        case 0xB0:
            return QStringLiteral("QV-420");
        case 0xE0:
            return QStringLiteral("QV-440");
        case 0xD0:
            return QStringLiteral("QV-450");
        default:
            return QStringLiteral("Brevant 2 (") + number + QLatin1Char(')');
        }
    }
    switch (id & 0xFF) {
    case 0x00:
        return QStringLiteral("TQ-TSL7*");
    case 0x10:
        return QStringLiteral("TQ-TSL7");
    default:
        return QStringLiteral("Tessel (") + number + QLatin1Char(')');
    }
}

} // namespace BrevantDeviceExtensions
