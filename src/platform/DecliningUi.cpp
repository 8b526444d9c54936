/*
 * Each override here logs the question it was given and returns at once with a value that stands
 * for a refusal: an empty string, nullopt, -1, false or IgnoreAction. NotAsked writes the log line
 * for all of them but RunMessage, which logs for itself. The parent widgets, start folders and
 * positions passed in are not used, so they have no influence on the answer.
 */
#include "platform/DecliningUi.h"

#include <QDrag>

#include "base/Logging.h"

namespace platform {

namespace {
void NotAsked(const char *what, const QString &title)
{
    qCInfo(lcPlatform).noquote() << "Quitting: not asked," << what << "declined:" << title;
}
} // namespace

QString DecliningUi::ChooseOpenFile(QWidget *, const QString &title, const QString &, const QString &, const QString &)
{
    NotAsked("file chooser", title);
    return {};
}

QString DecliningUi::ChooseSaveFile(QWidget *, const QString &title, const QString &, const QString &, const QString &)
{
    NotAsked("file chooser", title);
    return {};
}

QString DecliningUi::ChooseSaveFileOfType(QWidget *, const QString &title, const QString &, const FileType &)
{
    NotAsked("file chooser", title);
    return {};
}

QString DecliningUi::ChooseFolder(QWidget *, const QString &title, const QString &, FolderChoice)
{
    NotAsked("folder chooser", title);
    return {};
}

std::optional<QColor> DecliningUi::ChooseColor(QWidget *, const QColor &, const QString &title)
{
    NotAsked("colour chooser", title);
    return std::nullopt;
}

int DecliningUi::PopupMenu(const QStringList &items, const QPoint &)
{
    // No title comes with a menu, so its items identify it in the log: "Cut" and "Copy" are
    // written as "Cut|Copy".
    NotAsked("menu", items.join(u'|'));
    return -1;
}

int DecliningUi::PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &)
{
    NotAsked("menu", QString::number(entries.size()) + QStringLiteral(" entries"));
    // -1 cannot be mistaken for an entry, as 0 would be for the first one.
    return -1;
}

bool DecliningUi::StartBrowser(const QUrl &url)
{
    NotAsked("browser", url.toString());
    return false;
}

Qt::DropAction DecliningUi::Drag(QDrag *drag, Qt::DropActions, Qt::DropAction)
{
    NotAsked("drag", QString());
    // A drag that runs goes by itself afterwards; one that never runs must go the same way.
    drag->deleteLater();
    return Qt::IgnoreAction;
}

MessageAnswer DecliningUi::RunMessage(const MessageDialog &dialog, QWidget *)
{
    // Logged as a warning, with the whole message, because the log is the one place where this
    // text still appears.
    qCWarning(lcPlatform).noquote() << "Quitting: not shown:" << dialog.message << dialog.explanation;
    // As over a window that has gone: nobody chose, which is what Cancel means where there is one.
    return dialog.cancelText.isEmpty() ? MessageAnswer::Action : MessageAnswer::Cancel;
}

} // namespace platform
