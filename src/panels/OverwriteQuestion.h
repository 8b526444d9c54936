#pragma once
#include <QString>
#include <QStringList>

#include "device/ShowWrite.h"
#include "platform/Ui.h"

class QWidget;

// Whether a write may replace what is under the number or name it goes to, decided here for every
// page, question and paste: only a number or name the list shows is asked about, and what is there is
// replaced once the user agrees; one the list does not show is looked for on the card first, and a
// file there is kept. Each question keeps its own words and buttons.
class OverwriteQuestion {
public:
    enum class Answer {
        // The list shows it and the user agreed: what is there is replaced.
        Replace,
        // The list does not show it: nothing was asked, and a file found there is kept.
        Refuse,
        // The user did not agree: nothing is written.
        Declined,
        // A paste the user wants as a new record, under a number no row shows.
        AsNew,
    };

    // A record moved to a number another record has: "Are you sure you want to change the number of
    // Macro 3 to Macro 5 which will overwrite the existing Macro 5?"
    static OverwriteQuestion Renumber(const QString &oldName, const QString &newName);
    // A record copied onto another: "Are you sure you want to copy Macro 3 to Macro 5 which will
    // overwrite the existing Macro 5?"
    static OverwriteQuestion Copy(const QString &sourceName, const QString &targetName);
    // A record never stored, under a number another row shows by now.
    static OverwriteQuestion Save(const QString &name);
    // A paste of a record whose number is taken ("Macro 3 already exists."), kind naming the record
    // ("Macro", "Button"); asNew offers to paste it as a new one instead.
    static OverwriteQuestion Paste(const QString &kind, const QString &number, bool asNew);
    // A file another client changed on the card (offline: in the show's folder) since the page opened
    // it, which a store would replace ("The layout of "Lobby""): asked before it is replaced.
    static OverwriteQuestion ChangedSinceOpened(const QString &what, bool offline);
    // Files added under names the list shows (folders: some of them folders, which keep what they hold).
    static OverwriteQuestion Files(const QStringList &names, bool folders);

    // listed: the list shows the number or name written to. Only then is the user asked, over parent.
    Answer Ask(bool listed, QWidget *parent) const;
    // How a write that goes treats a file already where it goes.
    static ShowWrite::Taken Guard(Answer answer);

private:
    // A caution with Cancel, and the action given.
    static OverwriteQuestion Caution(const QString &message, const QString &explanation, const QString &action);

    platform::MessageDialog mDialog;
};
