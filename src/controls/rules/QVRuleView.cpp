#include "controls/rules/QVRuleView.h"

#include <QFocusEvent>
#include <QTimer>

#include "platform/Keys.h"
#include "platform/Ui.h"

namespace {

constexpr int kLeft = 12;
constexpr int kTop = 12;
constexpr int kGap = 8;
constexpr int kLineStep = 26;

QString Heading(QVRulePhrase::PhraseType type)
{
    switch (type) {
    case QVRulePhrase::Whenever: return QStringLiteral("WHENEVER");
    case QVRulePhrase::And: return QStringLiteral("    AND");
    case QVRulePhrase::Or: return QStringLiteral("        OR");
    case QVRulePhrase::Then: return QStringLiteral("THEN");
    case QVRulePhrase::Set: return QStringLiteral("SET");
    case QVRulePhrase::To: return QStringLiteral("    TO");
    case QVRulePhrase::QuickTrigger: return {};
    }
    return {};
}

} // namespace

QVRuleView::QVRuleView(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void QVRuleView::SetRule(QVRule *rule)
{
    mRule = rule;
    LayoutParts();
}

void QVRuleView::AddPart(std::shared_ptr<QVRulePart> part)
{
    if (part->type == QVRulePart::ScriptButton)
        part->TestScript = [this](const QString &script) { return TestScriptHandler(this, script); };
    mParts.append(std::move(part));
}

void QVRuleView::Invalidate()
{
    update();
}

void QVRuleView::ChangeData(QVRulePhrase *phrase, int64_t index, const QString &value, bool relayout)
{
    if (phrase && index >= 0) {
        while (phrase->param.size() <= index)
            phrase->param.append(QString());
        phrase->param[index] = value;
        if (index == 0)
            SetDefaultParameters(phrase->param);
    }
    if (relayout)
        LayoutParts();
    Invalidate();
    emit UserChanged(relayout);
}

void QVRuleView::OpenScriptEditor(QVRulePart *part)
{
    mScriptPart = part;
    if (part)
        emit ScriptEditorRequested(part->value, QRect(int(part->x), int(part->y), int(part->width), int(part->height)));
}

void QVRuleView::ScriptEdited(const QString &text)
{
    QVRulePart *part = mScriptPart;
    if (!part)
        return;
    part->value = text;
    if (part->phrase && part->phraseIndex >= 0) {
        while (part->phrase->param.size() <= part->phraseIndex)
            part->phrase->param.append(QString());
        part->phrase->param[part->phraseIndex] = text;
    }
    Invalidate();
    emit UserChanged(true);
}

void QVRuleView::PressRowButton(const QString &, int64_t buttonType, int64_t index)
{
    if (!mRule)
        return;
    switch (QVRulePart::ButtonType(buttonType)) {
    case QVRulePart::Delete:
        if (index >= 1 && index <= mRule->conditions.size())
            mRule->conditions.removeAt(index - 1);
        else if (index <= -1 && -index <= mRule->actions.size())
            mRule->actions.removeAt(-index - 1);
        break;
    case QVRulePart::And:
        if (index >= 0)
            mRule->conditions.append(QVRulePhrase(QStringLiteral("A:")));
        break;
    case QVRulePart::Or:
        if (index >= 0)
            mRule->conditions.append(QVRulePhrase(QStringLiteral("O:")));
        break;
    case QVRulePart::Then:
        if (index < 0)
            mRule->actions.append(QVRulePhrase(QStringLiteral("T:")));
        break;
    case QVRulePart::MoreMenu:
        // The More menu of an action row comes with the action phrases.
        break;
    }
    LayoutParts();
    Invalidate();
    emit UserChanged(true);
}

bool QVRuleView::TestScriptHandler(QObject *, const QString &script)
{
    return TestScript ? TestScript(script) : false;
}

void QVRuleView::setFocusPart(QVRulePart *part)
{
    if (part)
        setFocus(Qt::OtherFocusReason);
    if (mFocusPart)
        mFocusPart->highlighted = false;
    mFocusPart = part;
    if (part)
        part->highlighted = true;
    Invalidate();
}

void QVRuleView::SetDefaultParameters(QStringList &params)
{
    // Which parameters an id takes and their defaults come with the phrase menus; until an id is
    // known the list keeps what it has, and never loses its id.
    if (params.isEmpty())
        params.append(QString());
}

void QVRuleView::LayoutParts()
{
    // The part that asked for this layout may still be running: keep the old parts alive until the
    // event that caused it has finished.
    auto retired = std::make_shared<QList<std::shared_ptr<QVRulePart>>>(std::move(mParts));
    QTimer::singleShot(0, this, [retired] {});
    mParts.clear();
    mFocusPart = nullptr;
    trackPart = nullptr;
    if (mScriptPart)
        mScriptPart = nullptr;
    if (!mRule)
        return;
    LayoutRow(mRule->whenever, 0, Heading(mRule->whenever.type));
    for (qsizetype i = 0; i < mRule->conditions.size(); ++i)
        LayoutRow(mRule->conditions[i], i + 1, Heading(mRule->conditions[i].type));
    for (qsizetype i = 0; i < mRule->actions.size(); ++i)
        LayoutRow(mRule->actions[i], -(i + 1), Heading(mRule->actions[i].type));
    int lines = 0;
    for (const auto &part : mParts)
        if (part->newLine)
            ++lines;
    setMinimumHeight(kTop * 2 + std::max(1, lines) * kLineStep);
}

void QVRuleView::LayoutRow(QVRulePhrase &phrase, int64_t rowIndex, const QString &heading)
{
    AddPart(QVRulePart::MakeStaticText(this, heading, QVRulePart::kBold, true));
    for (qsizetype i = 0; i < phrase.param.size(); ++i)
        AddPart(QVRulePart::MakeTextField(this, &phrase, i));
    if (rowIndex != 0)
        AddPart(QVRulePart::MakeRowButton(this, rowIndex, QVRulePart::Delete, {}));
    if (rowIndex >= 0) {
        AddPart(QVRulePart::MakeRowButton(this, rowIndex, QVRulePart::And, {}));
        AddPart(QVRulePart::MakeRowButton(this, rowIndex, QVRulePart::Or, {}));
    } else {
        AddPart(QVRulePart::MakeRowButton(this, rowIndex, QVRulePart::Then, {}));
    }
}

QList<QVRulePart *> QVRuleView::TextFields() const
{
    QList<QVRulePart *> fields;
    for (const auto &part : mParts)
        if (part->type == QVRulePart::TextField)
            fields.append(part.get());
    return fields;
}

void QVRuleView::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(Qt::white);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(QColor::fromRgb(isEnabled() ? 0x909090 : 0xC8C8C8));
    g.DrawRect(0, 0, g.Width(), g.Height());
    auto inner = g.Clip(1, 1, g.Width() - 2, g.Height() - 2);
    // Parts place themselves in the view's coordinates; the clip only keeps them off the outline.
    inner->Painter()->translate(-1, -1);
    int64_t x = kLeft, y = kTop;
    bool first = true;
    for (const auto &part : mParts) {
        if (!first) {
            if (part->newLine) {
                x = kLeft;
                y += kLineStep;
            }
        }
        part->Draw(*inner, x, y);
        x = part->x + part->width + kGap;
        first = false;
    }
}

bool QVRuleView::MouseDown(int x, int y)
{
    // A copy: a press may lay the view out again.
    const auto parts = mParts;
    for (const auto &part : parts)
        if (part->MouseDown(x, y))
            return true;
    return false;
}

void QVRuleView::MouseDrag(int x, int y)
{
    if (trackPart)
        trackPart->MouseDrag(x, y);
}

void QVRuleView::MouseUp(int x, int y)
{
    if (trackPart)
        trackPart->MouseUp(x, y);
}

void QVRuleView::MouseMove(int x, int y)
{
    mPointer = QPoint(x, y);
    qsizetype lastHover = -1;
    for (qsizetype i = 0; i < mParts.size(); ++i) {
        if (mParts[i]->TestHover(x, y))
            lastHover = i;
        mParts[i]->hoverButtonsVisible = false;
    }
    for (qsizetype i = lastHover; i >= 0; --i) {
        if (mParts[i]->newLine)
            break;
        mParts[i]->hoverButtonsVisible = true;
    }
}

void QVRuleView::MouseExit()
{
    mPointer = QPoint(-1, -1);
    for (const auto &part : mParts) {
        part->TestHover(-1, -1);
        part->hoverButtonsVisible = false;
    }
}

bool QVRuleView::KeyDown(const QString &key)
{
    if (!mFocusPart)
        return false;
    if (key == platform::Keys::Key(platform::Keys::Tab)) {
        QList<QVRulePart *> fields = TextFields();
        if (fields.isEmpty())
            return true;
        qsizetype at = fields.indexOf(mFocusPart);
        bool back = platform::Ui::Current().AsyncModifiers().testFlag(Qt::ShiftModifier);
        qsizetype next = back ? (at <= 0 ? fields.size() - 1 : at - 1) : (at + 1) % fields.size();
        QVRulePart *target = fields.at(next);
        setFocusPart(target);
        target->selectAllText = true;
        return true;
    }
    mFocusPart->KeyDown(key);
    return true;
}

void QVRuleView::focusOutEvent(QFocusEvent *event)
{
    if (mFocusPart) {
        mFocusPart->highlighted = false;
        mFocusPart = nullptr;
        Invalidate();
    }
    platform::Canvas::focusOutEvent(event);
}
