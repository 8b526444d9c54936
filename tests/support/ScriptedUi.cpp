/*
 * Plays the part of dialogs, menus, drags and links for tests, without showing anything. A dialog,
 * menu or drag is recorded first, then its hook runs under a BlockingCalls scope, and only then is
 * an answer taken from the queue, if the call has one. Choosers check their window twice: one
 * already closed ends the call before the hook, and one lost during the hook turns the answer into
 * a cancel. The state lives in one shared instance, so Reset has to separate one test's script
 * from the next.
 */
#include "ScriptedUi.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>

#include <algorithm>

#include "platform/BlockingCalls.h"

namespace {
// Runs hook where a dialog's own loop would run, with deletions held as the real loop holds them.
void AsTheLoopWould(const std::function<void()> &hook)
{
    const platform::BlockingCalls::Scope running;
    if (hook) {
        auto run = hook; // the hook may replace itself
        run();
    }
}
} // namespace

QStringList ScriptedUi::UnusedAnswers() const
{
    // Indexed by the enum's integer value, so the order here has to follow
    // platform::MessageAnswer, and a new enumerator needs its own entry.
    static const char *const kMessageAnswers[] = {"Action", "Cancel", "Alternate"};
    QStringList unused;
    for (const platform::MessageAnswer answer : messageAnswers)
        unused << QStringLiteral("message answer %1").arg(QLatin1String(kMessageAnswers[int(answer)]));
    for (const QString &file : fileAnswers)
        unused << QStringLiteral("file \"%1\"").arg(file);
    // A queued nullopt is a scripted cancel, which is still an answer somebody has to ask for, so
    // it is listed too.
    for (const std::optional<QColor> &color : colorAnswers)
        unused << QStringLiteral("colour %1").arg(color ? color->name() : QStringLiteral("(cancelled)"));
    for (const int entry : popupAnswers)
        unused << QStringLiteral("menu entry %1").arg(entry);
    return unused;
}

bool ScriptedUi::OverClosed(QWidget *over, const QString &title)
{
    // Asked before the hook and before the queue is touched: a chooser refused here leaves its
    // queued answer in place, and the next Reset reports it in neverAsked.
    if (!platform::BlockingCalls::Holds(over))
        return false;
    closedUnder << title;
    return true;
}

bool ScriptedUi::GoneUnder(QWidget *over, const QString &title)
{
    // Asked after the hook has run and the answer has been dequeued, since it is the hook that may
    // close the window.
    if (!platform::BlockingCalls::Holds(over))
        return false;
    goneUnder << title;
    return true;
}

void ScriptedUi::Reset()
{
    // Has to come before the queues are cleared, or the unused answers would be lost. It appends,
    // so the leftovers of several resets add up.
    neverAsked += UnusedAnswers();
    messageAnswers.clear();
    fileAnswers.clear();
    colorAnswers.clear();
    popupAnswers.clear();
    modifiers = Qt::NoModifier;
    browserStarts = true;
    hasTrash = true;
    calls.clear();
    popups.clear();
    messages.clear();
    messageWindows.clear();
    closedUnder.clear();
    goneUnder.clear();
    beeps = 0;
    // A hook left set would run in the next test, with whatever it captured from this one.
    whileMessageOpen = nullptr;
    whileColorOpen = nullptr;
    whileFileOpen = nullptr;
    whilePopupOpen = nullptr;
    whileDragOpen = nullptr;
    openMessages = 0;
    mostOpenMessages = 0;
}

void ScriptedUi::CloseWindows(const std::function<void()> &close)
{
    // Only messages from this index on were shown by the closing; earlier ones belong to the test
    // that ran before it.
    const qsizetype before = messages.size();
    close();
    // Deferred deletions are sent explicitly because processEvents() does not deliver all of them
    // outside a running loop. A deletion or event can post further ones, so the pair is repeated,
    // up to three rounds deep.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    for (qsizetype i = before; i < messages.size(); ++i)
        toldOnClosing << (messages[i].explanation.isEmpty() ? messages[i].message
                                                             : messages[i].message + u' ' + messages[i].explanation);
}

qsizetype ScriptedUi::CountOf(const QString &kind) const
{
    // Counts by the recorded kind, not by method: "save" covers both ChooseSaveFile and
    // ChooseSaveFileOfType, and "popup" both menu calls.
    return std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.kind == kind; });
}

QString ScriptedUi::LastMessage() const
{
    return messages.isEmpty() ? QString() : messages.last().message;
}

platform::MessageAnswer ScriptedUi::RunMessage(const platform::MessageDialog &dialog, QWidget *parent)
{
    // A real message holds deletions back while it is up; the hook runs where its loop would.
    const platform::BlockingCalls::Scope running;
    // Recorded before the hook runs, so the hook can already read this message through
    // LastMessage() or calls.
    calls.append({QStringLiteral("message"), dialog.message, dialog.explanation, std::nullopt, {}, {}, parent});
    messages.append(dialog);
    messageWindows.append(parent);
    // A message shown from another's hook nests: the inner call raises openMessages to 2 and
    // mostOpenMessages with it, and once both have returned the first is 0 again while the second
    // stays 2.
    mostOpenMessages = std::max(mostOpenMessages, ++openMessages);
    if (whileMessageOpen) {
        auto run = whileMessageOpen; // the hook may replace itself
        run();
    }
    --openMessages;
    // Without a cancel button the only harmless way out is the action itself, as for a plain
    // notice.
    const platform::MessageAnswer unanswered =
        dialog.cancelText.isEmpty() ? platform::MessageAnswer::Action : platform::MessageAnswer::Cancel;
    // Taken after the hook, so the hook may still queue the answer. It also means a nested message
    // is served first: with Cancel and Action queued, the inner message gets Cancel and the outer
    // one Action.
    const platform::MessageAnswer answer = messageAnswers.isEmpty() ? unanswered : messageAnswers.dequeue();
    // Its window went while it was up: it went along, and nobody chose.
    return GoneUnder(parent, dialog.message) ? unanswered : answer;
}

QString ScriptedUi::ChooseOpenFile(QWidget *over, const QString &title, const QString &filter,
                                  const QString &startFolder, const QString &actionCaption)
{
    calls.append({QStringLiteral("open"), title, filter, std::nullopt, actionCaption, {}, over, startFolder});
    if (OverClosed(over, title))
        return {};
    AsTheLoopWould(whileFileOpen);
    // An empty string means that nothing was chosen, whether it was queued as such or the queue
    // was empty. The open, save and folder choosers share this queue, so answers must be queued in
    // the order the choosers finish.
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    return GoneUnder(over, title) ? QString() : answer;
}

QString ScriptedUi::ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                                   const QString &startFolder, const QString &prompt)
{
    calls.append({QStringLiteral("save"), title, suggestedName, std::nullopt, {}, prompt, over, startFolder});
    if (OverClosed(over, title))
        return {};
    AsTheLoopWould(whileFileOpen);
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    return GoneUnder(over, title) ? QString() : answer;
}

QString ScriptedUi::ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                         const platform::FileType &type)
{
    // The file type is what tells this call from a plain save in the record; no start folder or
    // prompt is passed, so those fields stay empty.
    calls.append({QStringLiteral("save"), title, suggestedName, type, {}, {}, over});
    if (OverClosed(over, title))
        return {};
    AsTheLoopWould(whileFileOpen);
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    return GoneUnder(over, title) ? QString() : answer;
}

QString ScriptedUi::ChooseFolder(QWidget *over, const QString &title, const QString &startFolder,
                                 platform::FolderChoice choice)
{
    calls.append({QStringLiteral("folder"), title, {}, std::nullopt, {}, {}, over, startFolder,
                  choice == platform::FolderChoice::OrNew});
    if (OverClosed(over, title))
        return {};
    AsTheLoopWould(whileFileOpen);
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    return GoneUnder(over, title) ? QString() : answer;
}

std::optional<QColor> ScriptedUi::ChooseColor(QWidget *over, const QColor &, const QString &title)
{
    // The initial colour is not recorded; a test sees only the title and the window.
    calls.append({QStringLiteral("color"), title, {}, std::nullopt, {}, {}, over});
    if (OverClosed(over, title))
        return std::nullopt;
    AsTheLoopWould(whileColorOpen);
    const std::optional<QColor> answer = colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    return GoneUnder(over, title) ? std::nullopt : answer;
}

int ScriptedUi::PopupMenu(const QStringList &items, const QPoint &globalPosition)
{
    calls.append({QStringLiteral("popup"), {}, items.join(QLatin1Char('\n'))});
    Popup popup{globalPosition, {}};
    // Plain texts are wrapped as entries so that popups has one form for both kinds of menu.
    for (const QString &text : items)
        popup.entries.append(platform::PopupEntry{text, true, false, {}});
    popups.append(popup);
    AsTheLoopWould(whilePopupOpen);
    // -1 stands for a menu dismissed without a choice. Menus are given no window, so there is no
    // check for one that closed.
    return popupAnswers.isEmpty() ? -1 : popupAnswers.dequeue();
}

int ScriptedUi::PopupMenuEntries(const QList<platform::PopupEntry> &entries, const QPoint &globalPosition)
{
    QStringList texts;
    for (const platform::PopupEntry &entry : entries)
        texts.append(entry.text);
    calls.append({QStringLiteral("popup"), {}, texts.join(QLatin1Char('\n'))});
    popups.append({globalPosition, entries});
    AsTheLoopWould(whilePopupOpen);
    return popupAnswers.isEmpty() ? -1 : popupAnswers.dequeue();
}

Qt::DropAction ScriptedUi::Drag(QDrag *drag, Qt::DropActions, Qt::DropAction)
{
    calls.append({QStringLiteral("drag"), drag->mimeData() ? drag->mimeData()->text() : QString(), {}});
    // The drag is disposed of here, so the caller must not delete it as well. The deletion is only
    // posted, and the text has been read by then.
    drag->deleteLater();
    AsTheLoopWould(whileDragOpen);
    // IgnoreAction tells the drag's source that nothing took the data, so a move must not remove
    // the original.
    return Qt::IgnoreAction;
}

bool ScriptedUi::StartBrowser(const QUrl &url)
{
    calls.append({QStringLiteral("url"), url.toString(), {}});
    // The URL is recorded even when the start is made to fail, so a test can check both the link
    // and the program's reaction.
    return browserStarts;
}

bool ScriptedUi::MoveToTrash(const QString &path, QString *placeInTrash)
{
    calls.append({QStringLiteral("trash"), path, {}});
    // With hasTrash false the base class is not called, so the file stays where it is and
    // placeInTrash is left untouched. Otherwise the file really is moved.
    return hasTrash && platform::Ui::MoveToTrash(path, placeInTrash);
}

ScriptedUi &ScriptedUi::Instance()
{
    // Built on first use and kept until the program exits, so queues and records outlive a single
    // test.
    static ScriptedUi instance;
    return instance;
}
