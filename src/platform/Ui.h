#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QDrag;
class QWidget;

// Every call that blocks on the user or reaches outside the program goes through the one installed
// Ui, so tests can answer dialogs from a script and see what the program asked.
namespace platform {

struct MessageDialog {
    enum class Icon { Note, Caution, Stop };
    QString title; // empty: the program's name
    QString message;
    QString explanation;
    QString actionText = QStringLiteral("OK");
    QString cancelText;    // empty: no cancel button
    QString alternateText; // empty: no alternate button
    Icon icon = Icon::Note;
    bool cancelIsDefault = false; // Return presses the cancel button instead of the action button
};

// A kind of file the save dialog offers: its name, the classic type and creator codes, and the extension
// (without the dot) that a chosen name gets when it has none.
struct FileType {
    QString name;
    QString macType;
    QString macCreator;
    QString extension;
};

enum class MessageAnswer { Action, Cancel, Alternate };

// One entry of a contextual menu that shows enabled states, check marks and icons ("-" is a separator).
struct PopupEntry {
    QString text;
    bool enabled = true;
    bool checked = false;
    QImage icon; // none when null
};

enum class FolderChoice { Existing, OrNew };

class Ui {
public:
    virtual ~Ui() = default;

    // Every message, chooser and dialog names the window whose content it is about (over): it stands
    // over that window and goes with it. Over none it stands alone, for what concerns no window.
    //
    // The message over parent, shown as plain text. Over a window the user has closed while another
    // call ran (it waits to be deleted) nothing is shown: it is logged, and the answer is Cancel where
    // there is a cancel button, otherwise the action; the same when the window closes while it is up.
    MessageAnswer ShowMessage(const MessageDialog &dialog, QWidget *parent);
    virtual void Beep() = 0;
    // An empty text when the user cancelled, or when over closed. An empty action caption leaves the
    // dialog's own.
    virtual QString ChooseOpenFile(QWidget *over, const QString &title, const QString &filter,
                                   const QString &startFolder, const QString &actionCaption = {}) = 0;
    // prompt: a line above the dialog's fields that says what the file is for; none when empty.
    virtual QString ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                                   const QString &startFolder, const QString &prompt = {}) = 0;
    // The save dialog for one kind of file, in the system's default folder; empty when cancelled.
    virtual QString ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                         const FileType &type);
    // A folder that is there; with FolderChoice::OrNew also one the user names in the chooser that is
    // not there yet, in a folder that is: the caller makes it.
    virtual QString ChooseFolder(QWidget *over, const QString &title, const QString &startFolder,
                                 FolderChoice choice = FolderChoice::Existing) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget *over, const QColor &initial, const QString &title) = 0;
    // A contextual menu of texts ("-" is a separator); the chosen index, or -1 when dismissed.
    virtual int PopupMenu(const QStringList &items, const QPoint &globalPosition) = 0;
    // The same with enabled states and check marks; by default shown as plain texts through PopupMenu.
    virtual int PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &globalPosition);
    // Opens url in the system's browser; when none can be started, the user is told so over over and
    // given the address to copy. Every link the program opens goes this way.
    void OpenUrl(const QUrl &url, QWidget *over = nullptr);
    // Hands url to the system's browser; false when none could be started.
    virtual bool StartBrowser(const QUrl &url) = 0;
    virtual Qt::KeyboardModifiers AsyncModifiers() = 0;
    // Runs drag (made on the heap; it goes by itself afterwards) until it is dropped or given up.
    virtual Qt::DropAction Drag(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction);
    // Moves the file or folder at path to the desktop's trash and answers its place there in
    // placeInTrash; false, with path left as it was, where there is no trash for it.
    virtual bool MoveToTrash(const QString &path, QString *placeInTrash);
    // Option (Alt) held now: it changes what many commands do.
    bool OptionKeyDown() { return AsyncModifiers().testFlag(Qt::AltModifier); }

    // A message with only an OK button.
    void Message(QWidget *over, const QString &message, const QString &explanation = {});

    static Ui &Current();
    // Installs ui (not owned) and answers the one it replaced; nullptr restores the Qt one.
    static Ui *Install(Ui *ui);

protected:
    // Shows the message that ShowMessage let through.
    virtual MessageAnswer RunMessage(const MessageDialog &dialog, QWidget *parent) = 0;
};

// The real dialogs.
class QtUi : public Ui {
public:
    void Beep() override;
    QString ChooseOpenFile(QWidget *over, const QString &title, const QString &filter, const QString &startFolder,
                           const QString &actionCaption = {}) override;
    QString ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                           const QString &startFolder, const QString &prompt = {}) override;
    QString ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                 const FileType &type) override;
    QString ChooseFolder(QWidget *over, const QString &title, const QString &startFolder,
                         FolderChoice choice = FolderChoice::Existing) override;
    std::optional<QColor> ChooseColor(QWidget *over, const QColor &initial, const QString &title) override;
    int PopupMenu(const QStringList &items, const QPoint &globalPosition) override;
    int PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &globalPosition) override;
    bool StartBrowser(const QUrl &url) override;
    Qt::KeyboardModifiers AsyncModifiers() override;

protected:
    MessageAnswer RunMessage(const MessageDialog &dialog, QWidget *parent) override;
};

} // namespace platform
