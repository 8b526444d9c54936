#pragma once
#include <QString>

#include "device/ShowWrite.h"

class QWidget;

// Whether a write may replace the file under the number it goes to, decided here for every page and
// every paste: only a number the list shows is asked about, and its file is replaced once the user
// agrees; a number the list does not show is looked for on the card first, and a file there is kept.
// Each question keeps its own words and buttons.
class OverwriteQuestion {
public:
    enum class Answer {
        // The list shows the number and the user agreed: its file is replaced.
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

    // listed: a row of the list shows the number written to. Only then is the user asked, over parent.
    Answer Ask(bool listed, QWidget *parent) const;
    // How a write that goes treats a file already under its number.
    static ShowWrite::Taken Guard(Answer answer);

private:
    QString mMessage;
    QString mExplanation;
    QString mAction;
    QString mAlternate;
};
