#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Ui.h"

// The Ui of the tests: answers come from queues the test fills, every call is recorded, and a call
// without a queued answer gets the harmless one (Cancel where there is a cancel button, nothing chosen).
class ScriptedUi : public platform::Ui {
public:
    struct Call {
        QString kind; // "message", "open", "save", "folder", "color", "popup", "drag", "url", "trash"
        QString text; // message text, title, URL, or what was to go to the trash
        QString detail; // explanation, filter, suggested name, menu items joined by '\n'
        std::optional<platform::FileType> fileType = std::nullopt; // a save dialog for one kind of file
        QString action = {}; // an open dialog's action caption, when it has its own
        QString prompt = {}; // a save dialog's prompt, when it has one
        QPointer<QWidget> over = {}; // the window (or part of one) a message or chooser stood over
        QString start = {}; // the folder a chooser starts in, when it is given one
        // A folder chooser that also takes a folder named in it that is not there yet.
        bool newFolderTaken = false;
    };

    QQueue<platform::MessageAnswer> messageAnswers;
    QQueue<QString> fileAnswers; // for open, save and folder choosers
    QQueue<std::optional<QColor>> colorAnswers;
    QQueue<int> popupAnswers;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // False: no browser can be started, so every link the program opens fails.
    bool browserStarts = true;
    // False: the desktop has no trash, so nothing can be moved to it. True: what is moved goes to the
    // trash of the test's own home.
    bool hasTrash = true;

    // Runs inside ShowMessage as a modal dialog's own event loop would, so a test can see what
    // happens while a message is up.
    std::function<void()> whileMessageOpen;
    // The same for the colour picker, the file and folder choosers, pop-up menus and drags.
    std::function<void()> whileColorOpen;
    std::function<void()> whileFileOpen;
    std::function<void()> whilePopupOpen;
    std::function<void()> whileDragOpen;

    // Every pop-up menu shown, plain or with entries, where it was asked to appear.
    struct Popup {
        QPoint position;
        QList<platform::PopupEntry> entries;
    };

    QList<Call> calls;
    QList<Popup> popups;
    QList<platform::MessageDialog> messages;
    // The window each message was shown over, in step with messages (null: no window).
    QList<QPointer<QWidget>> messageWindows;
    int beeps = 0;
    int openMessages = 0;     // messages up right now
    int mostOpenMessages = 0; // the most that were ever up at once
    // The answers a Reset found unused, kept until the test ends: an answer nobody asked for is a
    // question the program no longer asks, or one the test expected in vain, and fails the test.
    QStringList neverAsked;
    // The messages shown while a fixture closed the test's windows (CloseWindows), kept past Reset
    // until the test ends, which they fail: no test read them. A test that expects a message on
    // closing closes the window itself and reads it.
    QStringList toldOnClosing;

    // Runs close, the fixture's closing of the test's windows and what that leaves posted, and keeps
    // every message shown meanwhile in toldOnClosing.
    void CloseWindows(const std::function<void()> &close);

    // Clears the script and the record; an answer still queued goes to neverAsked.
    void Reset();
    // The answers still queued, described for a failure's message.
    QStringList UnusedAnswers() const;
    qsizetype CountOf(const QString &kind) const;
    // The last message's text, or empty.
    QString LastMessage() const;
    // Choosers asked for over a window closed under another call: none was shown.
    QStringList closedUnder;
    // Messages and choosers whose window closed while they were up: each went with it, answered as
    // cancelled (the answer queued for it is used up all the same).
    QStringList goneUnder;

    platform::MessageAnswer RunMessage(const platform::MessageDialog &dialog, QWidget *parent) override;
    void Beep() override { ++beeps; }
    // A chooser over a window closed under another call (one that waits to be deleted) is not shown,
    // as the real one is not: it is recorded with closedUnder set and answers nothing.
    QString ChooseOpenFile(QWidget *over, const QString &title, const QString &filter, const QString &startFolder,
                           const QString &actionCaption = {}) override;
    QString ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                           const QString &startFolder, const QString &prompt = {}) override;
    QString ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                 const platform::FileType &type) override;
    QString ChooseFolder(QWidget *over, const QString &title, const QString &startFolder,
                         platform::FolderChoice choice = platform::FolderChoice::Existing) override;
    std::optional<QColor> ChooseColor(QWidget *over, const QColor &initial, const QString &title) override;
    int PopupMenu(const QStringList &items, const QPoint &globalPosition) override;
    int PopupMenuEntries(const QList<platform::PopupEntry> &entries, const QPoint &globalPosition) override;
    bool StartBrowser(const QUrl &url) override;
    bool MoveToTrash(const QString &path, QString *placeInTrash) override;
    Qt::KeyboardModifiers AsyncModifiers() override { return modifiers; }
    // Recorded as "drag" with the dragged text; never dropped anywhere.
    Qt::DropAction Drag(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction) override;

    // The instance the test main installed.
    static ScriptedUi &Instance();

private:
    bool OverClosed(QWidget *over, const QString &title);
    bool GoneUnder(QWidget *over, const QString &title);
};
