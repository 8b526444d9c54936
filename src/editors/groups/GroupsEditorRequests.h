#pragma once
#include <QString>

// What the Groups page's own requests carry, so that their answers are told apart from the list's
// chained loads.
namespace GroupsEditorRequests {
inline const QString kDelete = QStringLiteral("group delete");
inline const QString kSelect = QStringLiteral("group select");
inline const QString kOldFile = QStringLiteral("group old file");
} // namespace GroupsEditorRequests
