#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ControlSet.h"

class StackAndZoneLists;
class QLabel;
class QVRuleView;
class SuperSpriteButton;

// The rows of a rule list: row n (from 1) is a rule editor, or the text of a rule the rule model
// cannot read, with an add and a delete button beside it; member 0 of each set is a hidden template.
// Rows are made anew from the rule texts and closed with deleteLater, so a row's own button may close
// its row; a closed row reports nothing more. The owner keeps the rule texts; the rows only show them
// and report edits.
class RuleRows {
public:
    explicit RuleRows(QWidget *owner);
    ~RuleRows();
    RuleRows(const RuleRows &) = delete;
    RuleRows &operator=(const RuleRows &) = delete;

    // Makes the three hidden templates at their design frames (the buttons locked top and right).
    void MakeTemplates(QRect viewFrame, QRect addFrame, QRect deleteFrame);
    // Takes templates the owner made itself (hidden, placed and locked) as member 0 of each set.
    void AdoptTemplates(QVRuleView *view, SuperSpriteButton *add, SuperSpriteButton *remove);

    platform::ControlSet<QVRuleView> Views;
    platform::ControlSet<SuperSpriteButton> AddButtons;
    platform::ControlSet<SuperSpriteButton> DeleteButtons;
    // In place of the rule editor of a row whose text could not be read.
    platform::ControlSet<QLabel> Unreadable;

    // What the owner is told: a row's add or delete button (with its row), an edit in a row's editor
    // (its flag as the editor raised it), a row's editor changing its own height, and a test of a
    // command asked by an editor (refused while unanswered).
    std::function<void(int row)> AddPressed;
    std::function<void(int row)> DeletePressed;
    std::function<void(int row, bool relayout)> RuleEdited;
    std::function<void()> RowHeightChanged;
    std::function<bool(const QString &script)> TestScript;

    // More than this many rules are refused with a beep; 0 sets no limit.
    int maxRules = 0;
    // Says whose rules a warning is about ("page", "trigger", "cue").
    QString ownerName;

    // Closes every row, cut off from the owner's handlers; the templates stay.
    void Close();
    // Closes every row and makes one a rule text, each shown and standing at its template's place.
    void Build(const QStringList &rules, StackAndZoneLists *lists);
    // Places the rows from y down, gap pixels apart, each delete button deleteOffset below its row's top;
    // the y below the last row and its gap.
    int Place(int y, int gap = 12, int deleteOffset = 24) const;
    // Row n's body: its editor, or the text standing for an unreadable rule; nullptr past the last row.
    QWidget *RowBody(int row) const;
    int RowCount() const;

    // Inserts text at position (clamped into the list); false, with a beep, when the list is full.
    bool Insert(QStringList &rules, qsizetype position, const QString &text) const;
    // Asks whether to delete rule row (Option held: no question); true to go on.
    static bool ConfirmDelete(int64_t row, QWidget *parent);
    // Removes rule row (from 1); a row past the end beeps and removes nothing.
    static void RemoveRow(QStringList &rules, int64_t row);
    // Writes row's editor's rule text into rules; false (and a warning) when the row has no rule there.
    bool TakeEdit(QStringList &rules, int row) const;

    // A rule the model refused, with its control characters made visible, so the row shows what it holds.
    static QString UnreadableText(const QString &ruleText);

private:
    QWidget *mOwner;
};
