#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLabel;
class QObject;
class QVRule;
class QVRuleView;
class QWidget;
class SuperSpriteButton;

// The rule rows of the cue properties tab as three sets of controls (rule view, add button, delete
// button) made from hidden templates that keep index 0; row k holds the members of index k. A
// stored rule text the rule model refuses gets a label with that text in place of its rule view,
// so the row can still be deleted and its text is never lost.
class CueRulesList {
public:
    struct Row {
        QPointer<QVRuleView> view;
        QPointer<QLabel> unreadable;
        QPointer<SuperSpriteButton> add;
        QPointer<SuperSpriteButton> remove;
        QWidget *Body() const;
    };

    void SetTemplates(QVRuleView *view, SuperSpriteButton *add, SuperSpriteButton *remove);

    // The member of that index (0 the template); none when the set has no such member.
    QVRuleView *View(int64_t index) const;
    SuperSpriteButton *AddButton(int64_t index) const;
    SuperSpriteButton *DeleteButton(int64_t index) const;
    QLabel *UnreadableLabel(int64_t index) const;
    int64_t RowCount() const { return mRows.size(); }
    // The row (from 1) that member belongs to; 0 for a template or a control of no row.
    int64_t IndexOf(const QObject *member) const;

    // New members with their template's place, size, edge locks and look, not yet shown. The view
    // owns rule from now on, so a view closed later still has its rule while a handler runs.
    QVRuleView *MakeView(QVRule *rule);
    QLabel *MakeUnreadable(const QString &ruleText);
    SuperSpriteButton *MakeAddButton();
    SuperSpriteButton *MakeDeleteButton();
    void AppendRow(const Row &row) { mRows.append(row); }

    // Hides every row, cuts it off from receiver's handlers and deletes it once control is back in
    // the event loop: a row may be closed from inside its own handler.
    void CloseRows(QObject *receiver);

    // Places the rows below top, 12 apart; answers where a further row would start.
    int64_t Layout(int64_t top);

    // The text shown for a rule that could not be read: its control characters made visible.
    static QString UnreadableText(const QString &ruleText);

private:
    QPointer<QVRuleView> mViewTemplate;
    QPointer<SuperSpriteButton> mAddTemplate;
    QPointer<SuperSpriteButton> mDeleteTemplate;
    QList<Row> mRows;
};
