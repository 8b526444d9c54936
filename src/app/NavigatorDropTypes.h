#pragma once
#include <QChar>
#include <QString>

#include "support/AnyDropTypes.h"

// The file types through which the navigator's lists accept dropped files and folders of any kind;
// each list's ShouldAcceptDrag then decides what it takes.
namespace NavigatorDropTypes = AnyDropTypes;

// What the navigator's own lists drag between them: a device's show ("qv2.show": the device's serial
// number, a record separator, the show's path) and an offline project ("qv2.project": its folder).
namespace NavigatorDrags {
inline const QString kShowType = QStringLiteral("qv2.show");
inline const QString kProjectType = QStringLiteral("qv2.project");
constexpr QChar kRecordSeparator = QChar(30);
} // namespace NavigatorDrags
