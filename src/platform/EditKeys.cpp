/*
 * Decides which key events a text control handles as edit commands and passes the rest of its
 * typing on. MenuItemFor does the matching for both the override and the press, so the two agree
 * on what an edit key is.
 */
#include "platform/EditKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/Keys.h"
#include "platform/MenuDispatcher.h"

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

bool TakeKeyPress(QKeyEvent &event, QWidget *control, const std::function<bool(const QString &key)> &keyDown)
{
    const QString item = MenuItemFor(event);
    if (!item.isEmpty()) {
        MenuDispatcher::Choose(item, control->window());
        event.accept();
        return true;
    }
    const QString key = Keys::KeyText(event);
    // A key that keyDown refuses returns false with the event untouched, so the control can insert
    // it as usual.
    if (!key.isEmpty() && keyDown && keyDown(key)) {
        event.accept();
        return true;
    }
    return false;
}

bool TakeShortcutOverride(QEvent &event)
{
    // The type is tested first, since the cast holds only for key events.
    if (event.type() != QEvent::ShortcutOverride || MenuItemFor(static_cast<QKeyEvent &>(event)).isEmpty())
        return false;
    event.accept();
    return true;
}

} // namespace platform::EditKeys
