#pragma once
#include <QString>

// What the Timers page's own file requests carry, so that their answers are told apart from the
// list's chained reads.
namespace TimersEditorTags {
inline const QString kSelect = QStringLiteral("select");
inline const QString kDelete = QStringLiteral("delete");
inline const QString kOldFile = QStringLiteral("old file");
} // namespace TimersEditorTags
