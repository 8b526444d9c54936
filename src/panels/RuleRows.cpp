/*
 * Shows a list of rule texts as rows of controls, kept in step across four control sets by index:
 * text i stands at index i + 1. The makers set up in the constructor copy place and look from
 * member 0, so the templates must be in before Build. Build makes the rows, all at the template's
 * place, and Place then stacks them. A row's control looks up its index when it raises an event
 * and passes it to the owner's callback; the owner changes its texts through Insert, RemoveRow or
 * TakeEdit.
 */
#include "panels/RuleRows.h"

#include <QLabel>
#include <QLoggingCategory>
#include <memory>

#include "base/RuntimeException.h"
#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "core/Logging.h"
#include "model/QVRule.h"
#include "platform/Anchors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

constexpr int kRuleRowsUnreadableHeight = 40;

// The rule a view shows lives exactly as long as the view, which only points at it.
class RuleRowsRuleKeeper : public QObject {
public:
    // As a child of the view the keeper is deleted by Qt's base class destructors, so the rule is
    // still there while QVRuleView's own destructor runs.
    RuleRowsRuleKeeper(QVRule *rule, QObject *view) : QObject(view), mRule(rule) {}

private:
    std::unique_ptr<QVRule> mRule;
};

// A row's member takes its template's place, edge locks and focus; hidden until placed.
void RuleRowsCopyLook(QWidget *member, const QWidget *from)
{
    member->setGeometry(from->geometry());
    Anchors::Lock(member, Anchors::Locks(from));
    member->setFocusPolicy(from->focusPolicy());
    member->hide();
}

SuperSpriteButton *RuleRowsTemplateButton(QWidget *owner, const char *name, const char *picture, QRect frame)
{
    auto *button = new SuperSpriteButton(owner);
    button->setObjectName(QLatin1String(name));
    button->sprite = platform::Pictures::Named(QLatin1String(picture));
    button->setGeometry(frame);
    button->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(button, Anchors::Top | Anchors::Right);
    button->hide();
    return button;
}

// Members of a set from 1 up no longer reach the owner's handlers.
template <typename Control> void RuleRowsCutOff(const platform::ControlSet<Control> &set, QObject *owner)
{
    // Disconnecting by receiver reaches the makers' lambdas because they are connected with the
    // owner as context object. Index 0 is passed over, so a template the owner supplied keeps its
    // connections.
    for (int index : set.Indexes())
        if (index >= 1)
            QObject::disconnect(set(index), nullptr, owner, nullptr);
}

} // namespace

RuleRows::RuleRows(QWidget *owner) : mOwner(owner)
{
    Views.SetMaker([this](int, QVRuleView *from) {
        auto *view = new QVRuleView(mOwner);
        RuleRowsCopyLook(view, from);
        view->cueIdiom = from->cueIdiom;
        QObject::connect(view, &QVRuleView::UserChanged, mOwner, [this, view](bool relayout) {
            if (RuleEdited)
                RuleEdited(Views.IndexOf(view), relayout);
        });
        QObject::connect(view, &QVRuleView::SizeChanged, mOwner, [this] {
            if (RowHeightChanged)
                RowHeightChanged();
        });
        view->TestScript = [this](const QString &script) { return TestScript ? TestScript(script) : false; };
        return view;
    });
    // One maker serves both button sets. The callback is passed as a pointer to member and read at
    // each press, so the owner may set or change AddPressed and DeletePressed after the rows are
    // made.
    const auto buttonMaker = [this](platform::ControlSet<SuperSpriteButton> &set,
                                    std::function<void(int)> RuleRows::*pressed) {
        set.SetMaker([this, &set, pressed](int, SuperSpriteButton *from) {
            auto *button = new SuperSpriteButton(mOwner);
            button->sprite = from->sprite;
            RuleRowsCopyLook(button, from);
            QObject::connect(button, &SuperSpriteButton::Action, mOwner, [this, &set, pressed, button] {
                const int row = set.IndexOf(button);
                if (row > 0 && this->*pressed)
                    (this->*pressed)(row);
            });
            return button;
        });
    };
    buttonMaker(AddButtons, &RuleRows::AddPressed);
    buttonMaker(DeleteButtons, &RuleRows::DeletePressed);
    // This set has no member 0 of its own: a label borrows place, locks and focus policy from the
    // rule editor's template, and only its height differs.
    Unreadable.SetMaker([this](int, QLabel *) {
        auto *label = new QLabel(mOwner);
        RuleRowsCopyLook(label, Views(0));
        label->resize(Views(0)->width(), kRuleRowsUnreadableHeight);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: #FF0000;"));
        return label;
    });
}

RuleRows::~RuleRows() = default;

void RuleRows::MakeTemplates(QRect viewFrame, QRect addFrame, QRect deleteFrame)
{
    auto *view = new QVRuleView(mOwner);
    view->setObjectName(QStringLiteral("RuleViewTemplate"));
    view->setGeometry(viewFrame);
    view->cueIdiom = false;
    Anchors::Lock(view, Anchors::Left | Anchors::Top | Anchors::Right);
    view->hide();
    SuperSpriteButton *remove =
        RuleRowsTemplateButton(mOwner, "RuleDeleteButtonTemplate", "Row_Delete_Sprite", deleteFrame);
    AdoptTemplates(view, RuleRowsTemplateButton(mOwner, "RuleAddButtonTemplate", "Row_Add_Sprite", addFrame), remove);
}

// Has to come before Build and Place, which both reach for member 0 through the makers or
// directly.
void RuleRows::AdoptTemplates(QVRuleView *view, SuperSpriteButton *add, SuperSpriteButton *remove)
{
    Views.Add(0, view);
    AddButtons.Add(0, add);
    DeleteButtons.Add(0, remove);
}

void RuleRows::Close()
{
    // What a closed row still raises (its own handler may be running) concerns no row any more.
    RuleRowsCutOff(Views, mOwner);
    RuleRowsCutOff(AddButtons, mOwner);
    RuleRowsCutOff(DeleteButtons, mOwner);
    // A view still raising its event goes once that has returned.
    Views.CloseFrom(1);
    // The labels are not cut off above, since nothing connects them to the owner.
    Unreadable.CloseFrom(1);
    AddButtons.CloseFrom(1);
    DeleteButtons.CloseFrom(1);
}

void RuleRows::Build(const QStringList &rules, StackAndZoneLists *lists)
{
    Close();
    for (int i = 0; i < rules.size(); ++i) {
        const int row = i + 1;
        std::unique_ptr<QVRule> rule;
        try {
            // A text that makes the constructor throw leaves rule null, so that row gets a label
            // and the remaining rules are still built.
            rule = std::make_unique<QVRule>(rules[i]);
        } catch (const platform::RuntimeException &error) {
            qCWarning(lcUi) << "Rule" << row << "of the" << ownerName << "cannot be read:" << error.Message;
        }
        QWidget *body = nullptr;
        if (rule) {
            QVRuleView *view = Views.Make(row);
            view->editorWindow = lists;
            // Ownership goes from the unique_ptr to the keeper before the view is given the bare
            // pointer.
            QVRule *shown = rule.release();
            new RuleRowsRuleKeeper(shown, view);
            view->setRule(shown);
            body = view;
        } else {
            QLabel *label = Unreadable.Make(row);
            label->setText(QStringLiteral("This rule cannot be read and is kept as stored: ") + UnreadableText(rules[i]));
            body = label;
        }
        body->show();
        // Unreadable rows get both buttons too, so such a rule can still be deleted.
        AddButtons.Make(row)->show();
        DeleteButtons.Make(row)->show();
    }
}

// Build fills exactly one of the two sets for a row, so the order of the lookups does not matter.
QWidget *RuleRows::RowBody(int row) const
{
    if (QVRuleView *view = Views(row))
        return view;
    return Unreadable(row);
}

// Counts up to the first index without a body, which is right because Build numbers the rows from
// 1 without gaps.
int RuleRows::RowCount() const
{
    int rows = 0;
    while (RowBody(rows + 1))
        ++rows;
    return rows;
}

// With y 10, gap 12 and bodies 100 and 40 high, the rows stand at 10 and 122 and the result is
// 174; with no rows y comes back unchanged. Widths and button columns are read from the templates
// each time, so calling this again after a resize brings the rows in line with them.
int RuleRows::Place(int y, int gap, int deleteOffset) const
{
    for (int k = 1; QWidget *body = RowBody(k); ++k) {
        body->setGeometry(body->x(), y, Views(0)->width(), body->height());
        if (SuperSpriteButton *add = AddButtons(k))
            add->move(AddButtons(0)->x(), y);
        if (SuperSpriteButton *remove = DeleteButtons(k))
            remove->move(DeleteButtons(0)->x(), y + deleteOffset);
        y += body->height() + gap;
    }
    return y;
}

// The position counts from 0 while rows count from 1, so passing row n puts the text right after
// that row. In a list of three, position 9 appends and -1 goes to the front. Only the texts
// change; the rows show it after the next Build.
bool RuleRows::Insert(QStringList &rules, qsizetype position, const QString &text) const
{
    if (maxRules > 0 && rules.size() >= maxRules) {
        platform::Ui::Current().Beep();
        return false;
    }
    rules.insert(qBound<qsizetype>(0, position, rules.size()), text);
    return true;
}

bool RuleRows::ConfirmDelete(int64_t row, QWidget *parent)
{
    platform::Ui &ui = platform::Ui::Current();
    if (ui.AsyncModifiers() & Qt::AltModifier)
        return true;
    platform::MessageDialog dialog;
    dialog.title = QStringLiteral("Confirm Delete");
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Are you sure you want to delete rule %1?").arg(row);
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionText = QStringLiteral("Delete");
    dialog.cancelText = QStringLiteral("Cancel");
    // Any answer but Delete counts as no. Nothing is removed here; that is left to RemoveRow.
    return ui.ShowMessage(dialog, parent) == platform::MessageAnswer::Action;
}

// With three rules, row 3 removes index 2, while rows 0 and 4 only beep.
void RuleRows::RemoveRow(QStringList &rules, int64_t row)
{
    if (row >= 1 && row - 1 < rules.size())
        rules.removeAt(row - 1);
    else
        platform::Ui::Current().Beep();
}

// A row standing for an unreadable rule has no view, so it is refused here and its stored text is
// never overwritten. The rows are not rebuilt, so the editor that raised the edit stays in place.
bool RuleRows::TakeEdit(QStringList &rules, int row) const
{
    const QVRuleView *view = Views(row);
    if (row < 1 || row > rules.size() || !view || !view->rule()) {
        qCWarning(lcUi) << "An edit of the" << ownerName << "'s rule row" << row << "has no rule to go to";
        return false;
    }
    rules[row - 1] = view->rule()->StringValue();
    return true;
}

// A tab between a and b shows as a<9>b. Codes from 32 up pass unchanged, and the result is for
// display only.
QString RuleRows::UnreadableText(const QString &ruleText)
{
    QString shown;
    for (QChar c : ruleText)
        shown += c.unicode() < 32 ? QStringLiteral("<%1>").arg(int(c.unicode())) : QString(c);
    return shown;
}
