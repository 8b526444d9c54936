#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class ClosingSheet;
class EditorWindowRequests;
class QMainWindow;
class QVEditorPanel;

// How an editor window closes: what its pages hold unapplied is stored first, as leaving a page
// stores it, and the window stays open under its closing sheet until every store of the show it has
// under way has ended. A store that failed leaves the choice to the user: close without what was not
// stored, or keep the window open with the edits still to apply. It looks for the stores, reloads,
// read-backs and failures being told among the window's children, and for the unapplied edits in
// the pages the window hands it.
class WindowClosing : public QObject {
    Q_OBJECT
public:
    // What it asks of its window, each time it looks.
    struct Window {
        // The window has closed.
        std::function<bool()> closed;
        // The window was told it must close: it asks nothing more.
        std::function<bool()> mustClose;
        // The pages that may hold edits: the one shown and every kept one.
        std::function<QList<QVEditorPanel *>()> pages;
        // Where the show is, as the sheet says it: on "Rack", in "Demo".
        std::function<QString()> place;
        // The show's name.
        std::function<QString()> show;
    };

    // requests: the window's file requests, none for a window without a device.
    WindowClosing(QMainWindow *window, EditorWindowRequests *requests, Window asks);

    // From the close event: true when the window may close now; otherwise its closing has begun.
    bool ReadyToClose();
    // The sheet is up, for stores or for the user's answer.
    bool isClosing() const { return mClosing != Closing::No; }
    ClosingSheet *sheet() const;
    // A child of the window came or went: a store or a reload begins or ends, a failure is about to
    // be told.
    void ChildCameOrWent();

signals:
    // The user kept the window open while it was closing.
    void CloseCancelled();

private:
    // No: open; Waiting: the sheet is up; Allowed: the next close event closes the window.
    enum class Closing { No, Waiting, Allowed };

    bool HasPendingEdits() const;
    // The stores still under way, in words; other is set for work under way that has none.
    QStringList StoresUnderWay(bool *other) const;
    void ScheduleCheck();
    void Check();
    // The sheet's question of the edits still to apply that no store has under way.
    void AskAboutPendingEdits(bool quitting);
    void SheetFinished(int result);
    // What a quit without asking gives up, logged: stores that may or may not have landed, and
    // edits not stored.
    void LogGivenUp() const;

    QMainWindow *mWindow;
    QPointer<EditorWindowRequests> mRequests;
    Window mAsks;
    Closing mClosing = Closing::No;
    QPointer<ClosingSheet> mSheet;
    bool mCheckScheduled = false;
};
