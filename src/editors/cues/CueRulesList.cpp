/*
 * Turns a record's stored rule texts into rows of widgets, and the user's actions on them back
 * into changes of those texts. Row n, counted from 1, stands for rules[n - 1], and index 0 means
 * the hidden templates, which must be set before a row is made. LayoutRules drops the old rows and
 * makes new ones from the whole list instead of patching them. A handler finds its row by the
 * widget that called and changes mCue->rules; an insertion or deletion then fills the panel again
 * before it is reported.
 */
#include "editors/cues/CueRulesList.h"

#include <QLabel>
#include <QLoggingCategory>

#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "controls/rules/StackAndZoneLists.h"
#include "core/Logging.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"
#include "model/QVRule.h"
#include "platform/Anchors.h"
#include "platform/RuntimeException.h"
#include "platform/Ui.h"

namespace {

// Keeps a row's rule alive exactly as long as its view: the view only points at it.
class CueRulesListRuleKeeper : public QObject {
public:
    CueRulesListRuleKeeper(QVRule *rule, QObject *view) : QObject(view), mRule(rule) {}

private:
    // QWidget's destructor deletes the keeper as a child, after QVRuleView's own destructor body
    // has run, so the rule is still there for that body.
    std::unique_ptr<QVRule> mRule;
};

constexpr int kCueRulesRowGap = 12;
constexpr int kCueRulesDeleteOffset = 24;
// Room for both buttons: the delete button starts 24 down and is 16 high.
constexpr int kCueRulesUnreadableHeight = 40;

// The starting rule: whenever the owner runs (trigger 113, "0"), no conditions, one action to choose.
QString CueRulesStartingRule()
{
    // Character 29 divides the parts and 31 the trigger from its value; the two 29s side by side
    // enclose the empty conditions.
    return QStringLiteral("W:113") + QChar(31) + QStringLiteral("0") + QChar(29) + QChar(29) + QStringLiteral("T:");
}

void CueRulesCopyLook(QWidget *member, const QWidget *from)
{
    member->setGeometry(from->geometry());
    platform::Anchors::Lock(member, platform::Anchors::Locks(from));
    member->setFocusPolicy(from->focusPolicy());
}

} // namespace

QWidget *CueRulesList::Row::Body() const
{
    if (view)
        return view;
    return unreadable;
}

void CueRulesList::SetTemplates(QVRuleView *view, SuperSpriteButton *add, SuperSpriteButton *remove)
{
    mViewTemplate = view;
    mAddTemplate = add;
    mDeleteTemplate = remove;
}

// With 3 rows, index 3 gives mRows[2] and 4 gives null. A row whose rule could not be read also
// gives null.
QVRuleView *CueRulesList::View(int64_t index) const
{
    if (index == 0)
        return mViewTemplate;
    return index > 0 && index <= mRows.size() ? mRows[index - 1].view.data() : nullptr;
}

SuperSpriteButton *CueRulesList::AddButton(int64_t index) const
{
    if (index == 0)
        return mAddTemplate;
    return index > 0 && index <= mRows.size() ? mRows[index - 1].add.data() : nullptr;
}

SuperSpriteButton *CueRulesList::DeleteButton(int64_t index) const
{
    if (index == 0)
        return mDeleteTemplate;
    return index > 0 && index <= mRows.size() ? mRows[index - 1].remove.data() : nullptr;
}

QLabel *CueRulesList::UnreadableLabel(int64_t index) const
{
    return index > 0 && index <= mRows.size() ? mRows[index - 1].unreadable.data() : nullptr;
}

int64_t CueRulesList::IndexOf(const QObject *member) const
{
    // A row lacks either its view or its label, so a null member would match the first row instead
    // of none.
    if (!member)
        return 0;
    for (qsizetype i = 0; i < mRows.size(); ++i) {
        const Row &row = mRows[i];
        if (row.view == member || row.unreadable == member || row.add == member || row.remove == member)
            return i + 1;
    }
    return 0;
}

QVRuleView *CueRulesList::MakeView(QVRule *rule)
{
    auto *view = new QVRuleView(mViewTemplate->parentWidget());
    // Not kept in a variable: the view owns the keeper as its child, and with it the rule this
    // call has taken over.
    new CueRulesListRuleKeeper(rule, view);
    CueRulesCopyLook(view, mViewTemplate.data());
    return view;
}

QLabel *CueRulesList::MakeUnreadable(const QString &ruleText)
{
    auto *label = new QLabel(mViewTemplate->parentWidget());
    CueRulesCopyLook(label, mViewTemplate.data());
    label->resize(mViewTemplate->width(), kCueRulesUnreadableHeight);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    label->setText(QStringLiteral("This rule cannot be read and is kept as stored: ") + UnreadableText(ruleText));
    return label;
}

SuperSpriteButton *CueRulesList::MakeAddButton()
{
    auto *button = new SuperSpriteButton(mAddTemplate->parentWidget());
    CueRulesCopyLook(button, mAddTemplate.data());
    button->sprite = mAddTemplate->sprite;
    return button;
}

SuperSpriteButton *CueRulesList::MakeDeleteButton()
{
    auto *button = new SuperSpriteButton(mDeleteTemplate->parentWidget());
    CueRulesCopyLook(button, mDeleteTemplate.data());
    button->sprite = mDeleteTemplate->sprite;
    return button;
}

void CueRulesList::CloseRows(QObject *receiver)
{
    // The list is emptied first, so IndexOf finds none of these widgets from here on.
    const QList<Row> rows = std::exchange(mRows, {});
    for (const Row &row : rows) {
        for (QWidget *member : {static_cast<QWidget *>(row.view.data()), static_cast<QWidget *>(row.unreadable.data()),
                                static_cast<QWidget *>(row.add.data()), static_cast<QWidget *>(row.remove.data())}) {
            if (!member)
                continue;
            QObject::disconnect(member, nullptr, receiver, nullptr);
            member->hide();
            // The call may come from a click on one of these very buttons, through AddRule or
            // DeleteRule, so the widget must live until control is back in the event loop.
            member->deleteLater();
        }
    }
}

// In a cue panel the heading ends at 221, so the first row starts at 233; a view 65 high puts the
// next at 233 + 65 + 12 = 310.
int64_t CueRulesList::Layout(int64_t top)
{
    int64_t y = top;
    for (const Row &row : mRows) {
        QWidget *body = row.Body();
        if (!body)
            break;
        // The width comes from the template, which is anchored to follow the panel, while the row
        // keeps its own height.
        body->setGeometry(body->x(), int(y), mViewTemplate->width(), body->height());
        if (row.add)
            row.add->move(mAddTemplate->x(), int(y));
        if (row.remove)
            row.remove->move(mDeleteTemplate->x(), int(y + kCueRulesDeleteOffset));
        y += body->height() + kCueRulesRowGap;
    }
    return y;
}

QString CueRulesList::UnreadableText(const QString &ruleText)
{
    // Characters below 32, such as the separators 29 and 31, would not be readable in the label,
    // so each is written as its number between angle brackets.
    QString shown;
    for (QChar c : ruleText) {
        if (c.unicode() < 32)
            shown += QStringLiteral("<%1>").arg(int(c.unicode()));
        else
            shown += c;
    }
    return shown;
}

// ---- The panel's rule rows ----

void CuePropertiesPanel::LayoutRules(const QStringList *rules)
{
    mRules.CloseRows(this);
    if (!rules) {
        NoRulesLabel->hide();
        RuleAddFirstButton->hide();
        return;
    }
    QVRuleView *viewTemplate = mRules.View(0);
    for (qsizetype i = 0; i < rules->size(); ++i) {
        CueRulesList::Row row;
        const QString &text = rules->at(i);
        std::unique_ptr<QVRule> rule;
        // A text that QVRule refuses costs only the view: the row still gets a label and both
        // buttons, so the rows stay in step with the list.
        try {
            rule = std::make_unique<QVRule>(text);
        } catch (const platform::RuntimeException &error) {
            // The record keeps the text as it is: shown, stored again unchanged, or deleted by hand.
            qCWarning(lcUi) << "Rule" << i + 1 << "of the cue cannot be read:" << error.Message;
        }
        if (rule) {
            QVRule *shown = rule.release();
            QVRuleView *view = mRules.MakeView(shown);
            view->editorWindow = dynamic_cast<StackAndZoneLists *>(mHost.data());
            view->TestScript = [this, view](const QString &script) { return TestScriptHandler(view, script); };
            view->cueIdiom = viewTemplate->cueIdiom;
            view->setRule(shown);
            row.view = view;
            // Connected after setRule, so that nothing the view emits while being filled is taken
            // for an edit.
            connect(view, &QVRuleView::UserChanged, this,
                    [this, view](bool relayout) { RuleViewTemplate_UserChanged(view, relayout); });
            connect(view, &QVRuleView::SizeChanged, this, [this, view] { RuleViewTemplate_SizeChanged(view); });
        } else {
            row.unreadable = mRules.MakeUnreadable(text);
        }
        row.add = mRules.MakeAddButton();
        // The button is captured and not its index, which IndexOf finds at the click. Having this
        // as the context is what lets CloseRows(this) cut the connection.
        connect(row.add, &SuperSpriteButton::Action, this,
                [this, button = row.add.data()] { RuleAddButtonTemplate_Action(button); });
        row.remove = mRules.MakeDeleteButton();
        connect(row.remove, &SuperSpriteButton::Action, this,
                [this, button = row.remove.data()] { RuleDeleteButtonTemplate_Action(button); });
        mRules.AppendRow(row);
        row.Body()->show();
        row.add->show();
        row.remove->show();
    }
    const bool empty = rules->isEmpty();
    NoRulesLabel->setVisible(empty);
    RuleAddFirstButton->setVisible(empty);
    if (empty)
        resize(width(), RuleAddFirstButton->y() + RuleAddFirstButton->height() + 24);
    else
        resize(width(), int(LayoutControlsAndReturnHeight() + 24));
}

int64_t CuePropertiesPanel::LayoutControlsAndReturnHeight()
{
    // Measured from the heading, because a preset panel has moved it up.
    return mRules.Layout(RulesLabel->y() + RulesLabel->height() + kCueRulesRowGap);
}

void CuePropertiesPanel::RuleViewTemplate_SizeChanged(QVRuleView *)
{
    // The rows are placed again by the next fill.
}

void CuePropertiesPanel::RuleViewTemplate_UserChanged(QVRuleView *view, bool relayout)
{
    if (!mCue)
        return;
    const int64_t index = mRules.IndexOf(view);
    // Nothing is written for a view that is in no row, for a row number beyond the list, or for a
    // view without a rule.
    if (index < 1 || index > mCue->rules.size() || !view->rule())
        return;
    mCue->rules[index - 1] = view->rule()->StringValue();
    RaiseDataChanged(relayout);
}

void CuePropertiesPanel::RuleAddButtonTemplate_Action(SuperSpriteButton *button)
{
    const int64_t index = mRules.IndexOf(button);
    // 0 means the button is in no row; passed on, it would insert at the top.
    if (index > 0)
        AddRule(index);
}

void CuePropertiesPanel::RuleDeleteButtonTemplate_Action(SuperSpriteButton *button)
{
    const int64_t index = mRules.IndexOf(button);
    if (index > 0)
        DeleteRule(index);
}

void CuePropertiesPanel::RuleAddFirstButton_Action()
{
    AddRule(0);
}

void CuePropertiesPanel::AddRule(int64_t index)
{
    if (!mCue)
        return;
    // The button of row 2 passes 2, so the new rule lands at position 2 and becomes row 3, just
    // below. "Add Rule" passes 0.
    const qsizetype position = qBound<qsizetype>(0, qsizetype(index), mCue->rules.size());
    mCue->rules.insert(position, CueRulesStartingRule());
    PopulateUIWithData(mCue);
    RaiseDataChanged(true);
}

void CuePropertiesPanel::DeleteRule(int64_t index)
{
    if (!mCue)
        return;
    platform::Ui &ui = platform::Ui::Current();
    // Holding Alt deletes without the question.
    if (!(ui.AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.title = QStringLiteral("Confirm Delete");
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Are you sure you want to delete rule %1?").arg(index);
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (ui.ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
        // The record may have gone while the question was up.
        if (!mCue)
            return;
    }
    // Tested only now, since the list may have changed during the question. Row 3 removes element
    // 2; a number out of range beeps, and the panel is still filled again and the change reported.
    if (index >= 1 && index <= mCue->rules.size())
        mCue->rules.removeAt(qsizetype(index - 1));
    else
        ui.Beep();
    PopulateUIWithData(mCue);
    RaiseDataChanged(true);
}
