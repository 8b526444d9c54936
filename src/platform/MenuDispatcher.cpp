#include "platform/MenuDispatcher.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <optional>

#include "platform/MenuModel.h"

namespace platform::MenuDispatcher {

namespace {
// The handlers of one object, kept as its child so they go with it.
class Handlers : public QObject {
public:
    explicit Handlers(QObject *target) : QObject(target) { setObjectName(QStringLiteral("brevantMenuHandlers")); }
    QHash<QString, Handler> handlers;
    QList<Enabler> enablers;
};

Handlers *HandlersOf(QObject *target, bool create)
{
    auto *found = target->findChild<Handlers *>(QStringLiteral("brevantMenuHandlers"), Qt::FindDirectChildrenOnly);
    if (!found && create)
        found = new Handlers(target);
    return found;
}

QWidget *FocusOf(QWidget *window)
{
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return QApplication::focusWidget();
    QWidget *focus = window->window()->focusWidget();
    return focus ? focus : window;
}

// The focused control, the controls and panels that contain it, its window, then the application.
QList<QObject *> FocusChain(QWidget *window)
{
    QList<QObject *> chain;
    for (QWidget *w = FocusOf(window); w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.append(w);
    if (qApp)
        chain.append(qApp);
    return chain;
}

template <typename Edit> bool EditText(Edit *edit, const QString &item)
{
    if (item == QLatin1String("EditCut"))
        edit->cut();
    else if (item == QLatin1String("EditCopy"))
        edit->copy();
    else if (item == QLatin1String("EditPaste"))
        edit->paste();
    else if (item == QLatin1String("EditSelectAll"))
        edit->selectAll();
    else if (item == QLatin1String("EditUndo"))
        edit->undo();
    else if (item == QLatin1String("EditClear"))
        edit->textCursor().removeSelectedText();
    else
        return false;
    return true;
}

// What the Edit items would do in a text control now: each is enabled only when it would act.
struct TextState {
    bool selection = false;
    bool readOnly = false;
    bool undo = false;
    bool empty = true;
};

std::optional<TextState> TextStateOf(QWidget *focus)
{
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return TextState{line->hasSelectedText(), line->isReadOnly(), line->isUndoAvailable(), line->text().isEmpty()};
    if (auto *edit = qobject_cast<QPlainTextEdit *>(focus))
        return TextState{edit->textCursor().hasSelection(), edit->isReadOnly(), edit->document()->isUndoAvailable(),
                         edit->document()->isEmpty()};
    if (auto *edit = qobject_cast<QTextEdit *>(focus))
        return TextState{edit->textCursor().hasSelection(), edit->isReadOnly(), edit->document()->isUndoAvailable(),
                         edit->document()->isEmpty()};
    return std::nullopt;
}

void EnableTextEdits(MenuModel &model, const TextState &text)
{
    model.SetEnabled(QStringLiteral("EditUndo"), text.undo && !text.readOnly);
    model.SetEnabled(QStringLiteral("EditCut"), text.selection && !text.readOnly);
    model.SetEnabled(QStringLiteral("EditCopy"), text.selection);
    model.SetEnabled(QStringLiteral("EditPaste"), !text.readOnly);
    model.SetEnabled(QStringLiteral("EditClear"), text.selection && !text.readOnly);
    model.SetEnabled(QStringLiteral("EditSelectAll"), !text.empty);
}

// The toolkit's own handling of the Edit items for its text controls.
bool DefaultEdit(QWidget *focus, const QString &item)
{
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        if (item == QLatin1String("EditCut"))
            line->cut();
        else if (item == QLatin1String("EditCopy"))
            line->copy();
        else if (item == QLatin1String("EditPaste"))
            line->paste();
        else if (item == QLatin1String("EditClear")) {
            // Clear takes the selection only, never the letter after the cursor.
            if (line->hasSelectedText())
                line->del();
        } else if (item == QLatin1String("EditSelectAll"))
            line->selectAll();
        else if (item == QLatin1String("EditUndo"))
            line->undo();
        else
            return false;
        return true;
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(focus))
        return EditText(edit, item);
    if (auto *edit = qobject_cast<QTextEdit *>(focus))
        return EditText(edit, item);
    return false;
}
} // namespace

void Register(QObject *target, const QString &itemName, Handler handler)
{
    HandlersOf(target, true)->handlers.insert(itemName, std::move(handler));
}

void RegisterEnabler(QObject *target, Enabler enabler)
{
    HandlersOf(target, true)->enablers.append(std::move(enabler));
}

bool Dispatch(const QString &itemName, QWidget *window)
{
    QList<QObject *> chain = FocusChain(window);
    for (QObject *target : chain) {
        Handlers *handlers = HandlersOf(target, false);
        if (!handlers)
            continue;
        auto it = handlers->handlers.constFind(itemName);
        // A copy: the handler may unregister or destroy its object.
        Handler handler = it != handlers->handlers.constEnd() ? *it : Handler();
        if (handler && handler())
            return true;
    }
    return DefaultEdit(FocusOf(window), itemName);
}

void EnableMenuItems(QWidget *window)
{
    MenuModel &model = MenuModel::Shared();
    model.DisableItems();
    QList<QObject *> chain = FocusChain(window);
    QWidget *focus = FocusOf(window);
    for (QObject *target : chain)
        if (Handlers *handlers = HandlersOf(target, false))
            for (auto it = handlers->handlers.constBegin(); it != handlers->handlers.constEnd(); ++it)
                model.SetEnabled(it.key(), true);
    // A text control's own state decides its Edit items, over the handlers its owner registered.
    if (const std::optional<TextState> text = TextStateOf(focus))
        EnableTextEdits(model, *text);
    // Outermost first, so the focused control has the last word.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        if (Handlers *handlers = HandlersOf(*it, false))
            for (const Enabler &enabler : QList<Enabler>(handlers->enablers))
                enabler();
}

bool Choose(const QString &itemName, QWidget *window)
{
    EnableMenuItems(window);
    // An item the model does not know (an edit key in a window without a menu bar) goes straight on.
    if (MenuModel::Shared().Item(itemName) && !MenuModel::Shared().IsEnabled(itemName))
        return false;
    return Dispatch(itemName, window);
}

} // namespace platform::MenuDispatcher
