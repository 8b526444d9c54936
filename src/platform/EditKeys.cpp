#include "platform/EditKeys.h"

#include <QKeyEvent>

namespace platform::EditKeys {

QString MenuItemFor(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Cut))
        return QStringLiteral("EditCut");
    if (event.matches(QKeySequence::Copy))
        return QStringLiteral("EditCopy");
    if (event.matches(QKeySequence::Paste))
        return QStringLiteral("EditPaste");
    if (event.matches(QKeySequence::SelectAll))
        return QStringLiteral("EditSelectAll");
    if (event.matches(QKeySequence::Undo))
        return QStringLiteral("EditUndo");
    return {};
}

} // namespace platform::EditKeys
