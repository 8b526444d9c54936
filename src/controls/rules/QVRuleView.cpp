/*
 * Shows one rule or one trigger as a list of parts, passes pointer and key input to them, and
 * writes their edits into the phrases they point to. LayoutParts rebuilds the list and sets the
 * height, and Event_Paint then gives the parts their positions. Edits arrive through ChangeData or
 * ChangeScript and end in UserChanged. A rule takes precedence over a trigger when both are set.
 * The focus, tracked and editor parts are held by shared pointers, so they outlive a rebuild and
 * must be dropped when the content is replaced.
 */
#include "controls/rules/QVRuleView.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "controls/rules/RuleScriptEditor.h"
#include "model/TriggerResource.h"
#include "platform/Keys.h"
#include "platform/Ui.h"

namespace {

constexpr int kLeft = 12;
constexpr int kTop = 12;
constexpr int kGap = 8;
// Rows are 20 pixels high, so a step of 26 leaves 6 pixels between them.
constexpr int kLineStep = 26;
// The same height as a single row: 12 + 20 + 12.
constexpr int kEmptyHeight = 44;

// Rule text separates sections, phrases and parameters with these; a parameter cannot hold them.
QString WithoutSeparators(QString text)
{
    text.remove(QChar(29));
    text.remove(QChar(30));
    text.remove(QChar(31));
    return text;
}

} // namespace

QVRuleView::QVRuleView(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Event_KeyDown uses Tab to move between text fields, so the key has to reach this view.
    SetAcceptTabs(true);
}

QVRuleView::~QVRuleView()
{
    DetachScriptWindow();
}

// The old content's input is dropped first, while the old pointers are still valid. With null the
// view falls back to its trigger, or to the empty height if it has none.
void QVRuleView::setRule(QVRule *rule)
{
    ForgetContentInput();
    mRule = rule;
    LayoutParts();
    Invalidate();
}

void QVRuleView::setTrigger(std::shared_ptr<TriggerResource> trigger)
{
    ForgetContentInput();
    mTrigger = std::move(trigger);
    // Parts edit this phrase, not the trigger. The edits reach the trigger object only when
    // trigger() converts the phrase back.
    mTriggerPhrase = mTrigger ? std::make_shared<QVRulePhrase>(ConvertTriggerToPhrase(*mTrigger)) : nullptr;
    LayoutParts();
    Invalidate();
}

// The conversion can throw on a phrase that cannot be read back, so the calls from within this
// class are guarded by a try block.
std::shared_ptr<TriggerResource> QVRuleView::trigger()
{
    if (mTriggerPhrase)
        mTrigger = ConvertPhraseToTrigger(*mTriggerPhrase);
    return mTrigger;
}

void QVRuleView::ForgetContentInput()
{
    // The parts still point into the old content, which the panel may free once it is replaced.
    if (mFocusPart) {
        mFocusPart->highlighted = false;
        mFocusPart = nullptr;
    }
    trackPart = nullptr;
    mEditorPart = nullptr;
    DetachScriptWindow();
}

// Cuts the ties without closing the window. Both the signal connections and the TestScript handler
// refer to this view and must not be called after it is gone or shows other content.
void QVRuleView::DetachScriptWindow()
{
    if (mScriptWindow) {
        disconnect(mScriptWindow, nullptr, this, nullptr);
        mScriptWindow->TestScript = nullptr;
    }
    mScriptWindow = nullptr;
}

QString QVRuleView::StaticObjectName(int64_t id) const
{
    switch (id) {
    case 111: return QStringLiteral("This Button");
    case 112: return QStringLiteral("This Contact");
    case 113: return cueIdiom ? QStringLiteral("This Cue") : QStringLiteral("This Preset");
    case 114: return QStringLiteral("This DMX Trigger");
    case 115: return QStringLiteral("This Page");
    default: return {};
    }
}

void QVRuleView::Invalidate()
{
    update();
}

// Editing -------------------------------------------------------------------------------------

void QVRuleView::ChangeData(QVRulePhrase *phrase, int64_t index, const QString &text, bool relayout)
{
    // A negative index stores nothing, but the repaint and the signal below still happen.
    if (phrase && index >= 0) {
        // Fills gaps with empty entries: with one parameter and index 3, three are appended so
        // that position 3 exists.
        while (phrase->param.size() <= index)
            phrase->param.append(QString());
        phrase->param[index] = WithoutSeparators(text);
        // Parameter 0 holds the kind of the phrase. Changing it makes the parameters behind it
        // meaningless, so they are replaced by the defaults of the new kind.
        if (index == 0)
            SetDefaultParameters(phrase->param);
    }
    if (relayout) {
        // The trigger row takes its shape from the stored trigger: bring it up to date first, so a
        // new function shows its own fields.
        if (!mRule && mTrigger && mTriggerPhrase && phrase == mTriggerPhrase.get()) {
            try {
                trigger();
            } catch (const std::exception &) {
                // A phrase that cannot be read back keeps the last stored shape.
            }
        }
        LayoutParts();
    }
    Invalidate();
    emit UserChanged(relayout);
}

void QVRuleView::OpenScriptEditor(std::shared_ptr<QVRulePart> part)
{
    if (mScriptWindow) {
        // One editor at a time: it keeps editing the script it was opened for.
        mScriptWindow->Show();
        return;
    }
    if (!part)
        return;
    // Held for as long as the window edits it, because a layout in the meantime clears mParts.
    mEditorPart = part;
    RuleScriptEditor::Placement placement;
    placement.anchor = this;
    placement.script = part->value;
    placement.showTest = true;
    placement.dx = int(part->x);
    placement.dy = int(part->y);
    placement.width = int(part->width);
    placement.height = int(part->height);
    RuleScriptEditor *window = RuleScriptEditor::Make(placement);
    mScriptWindow = window;
    connect(window, &RuleScriptEditor::Closing, this, &QVRuleView::ScriptEditorClosing);
    connect(window, &RuleScriptEditor::ChangeScript, this, &QVRuleView::ChangeScript);
    window->TestScript = [this](RuleScriptEditor *sender, const QString &script) {
        return TestScriptHandler(sender, script);
    };
    window->Show();
}

void QVRuleView::ChangeScript(RuleScriptEditor *, const QString &text)
{
    if (mEditorPart) {
        QString script = WithoutSeparators(text);
        mEditorPart->value = script;
        // Writes to the phrase directly, with the same padding and separator removal as
        // ChangeData, but without setting defaults or laying out.
        if (QVRulePhrase *phrase = mEditorPart->phrase; phrase && mEditorPart->phraseIndex >= 0) {
            while (phrase->param.size() <= mEditorPart->phraseIndex)
                phrase->param.append(QString());
            phrase->param[mEditorPart->phraseIndex] = script;
        }
    }
    Invalidate();
    emit UserChanged(true);
}

void QVRuleView::ScriptEditorClosing(RuleScriptEditor *)
{
    if (mEditorPart) {
        mEditorPart->highlighted = false;
        mEditorPart = nullptr;
    }
    // The window is gone whether or not it still had a part to edit.
    DetachScriptWindow();
    Invalidate();
}

bool QVRuleView::TestScriptHandler(QObject *, const QString &script)
{
    return TestScript ? TestScript(script) : false;
}

void QVRuleView::setFocusPart(std::shared_ptr<QVRulePart> part)
{
    if (part)
        setFocus(Qt::OtherFocusReason);
    // The old highlight goes before the new one is set, so handing in the part that already has
    // the focus leaves it highlighted.
    if (mFocusPart)
        mFocusPart->highlighted = false;
    mFocusPart = std::move(part);
    if (mFocusPart)
        mFocusPart->highlighted = true;
    Invalidate();
}

// Layout and painting -------------------------------------------------------------------------

void QVRuleView::LayoutParts()
{
    mParts.clear();
    int lines = 0;
    if (mRule) {
        // The index tells PressRowButton which row was used: 0 is the opening phrase, conditions
        // count up from 1 and actions count down from -1. The second condition gets 2, the first
        // action -1.
        AddPartsForPhrase(&mRule->whenever, 0, nullptr);
        for (qsizetype i = 0; i < mRule->conditions.size(); ++i)
            AddPartsForPhrase(&mRule->conditions[i], i + 1, mRule);
        for (qsizetype i = 0; i < mRule->actions.size(); ++i)
            AddPartsForPhrase(&mRule->actions[i], -(i + 1), nullptr);
        lines = 1 + int(mRule->conditions.size() + mRule->actions.size());
    } else if (mTrigger) {
        AddPartsForTrigger();
        int64_t flags = mTrigger->optionFlags;
        // Bits 2 and 4 each add a row, while 8 and 16 share one. Flags of 26 (2 + 8 + 16) give 1 +
        // 1 + 0 + 1 = 3 rows.
        lines = 1 + ((flags & 2) ? 1 : 0) + ((flags & 4) ? 1 : 0) + ((flags & (8 | 16)) ? 1 : 0);
    } else {
        resize(width(), kEmptyHeight);
        emit SizeChanged();
        return;
    }
    // Counts one row per phrase. Three rows give 12 + 60 + 12 + 12 = 96 pixels, one row gives 44.
    int newHeight = kTop + lines * QVRulePart::kHeight + (lines - 1) * (kLineStep - QVRulePart::kHeight) + kTop;
    if (newHeight != height()) {
        resize(width(), newHeight);
        emit SizeChanged();
    }
}

void QVRuleView::Event_Paint(platform::Graphics &g)
{
    g.SetDrawingColor(Qt::white);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(QColor::fromRgb(isEnabled() ? 0x909090 : 0xC8C8C8));
    g.DrawRect(0, 0, g.Width(), g.Height());
    auto inner = g.Clip(1, 1, g.Width() - 2, g.Height() - 2);
    // Parts are placed in the view's coordinates, where the pointer arrives; the clip only keeps
    // them off the frame.
    inner->Painter()->translate(-1, -1);
    int64_t x = kLeft, y = kTop;
    bool first = true;
    for (const auto &part : mParts) {
        // The first part starts at the top margin even if it asks for a new line.
        if (part->newLine && !first) {
            x = kLeft;
            y += kLineStep;
        }
        part->Draw(*inner, x, y);
        // Valid only after Draw, which measures the part.
        x += part->width + kGap;
        first = false;
    }
}

// Pointer -------------------------------------------------------------------------------------

bool QVRuleView::Event_MouseDown(int x, int y)
{
    trackPart = nullptr;
    // The focus is given up before the parts are asked, so a click beside them ends text editing.
    if (mFocusPart) {
        mFocusPart->highlighted = false;
        mFocusPart = nullptr;
        Invalidate();
    }
    // A copy: a menu choice lays the view out again while its part is still answering.
    const auto parts = mParts;
    for (const auto &part : parts)
        if (part->MouseDown(x, y))
            return true;
    return false;
}

void QVRuleView::Event_MouseDrag(int x, int y)
{
    // The local copy keeps the part alive if its handler clears trackPart or causes a layout.
    if (auto part = trackPart)
        part->MouseDrag(x, y);
}

void QVRuleView::Event_MouseUp(int x, int y)
{
    if (auto part = trackPart)
        part->MouseUp(x, y);
}

void QVRuleView::Event_MouseMove(int x, int y)
{
    qsizetype hovered = -1;
    for (qsizetype i = 0; i < mParts.size(); ++i) {
        // The parts after a hit are tested too, so that one the pointer has just left can drop its
        // hover state.
        if (mParts[i]->TestHover(x, y))
            hovered = i;
        mParts[i]->hoverButtonsVisible = false;
    }
    // Walks back from the hovered part and stops at the part that begins the row. With a row of
    // parts 4 to 7, hovering 6 marks 6 and 5.
    for (qsizetype i = hovered; i >= 0; --i) {
        if (mParts[i]->newLine)
            break;
        mParts[i]->hoverButtonsVisible = true;
    }
}

void QVRuleView::Event_MouseExit()
{
    for (const auto &part : mParts) {
        // Parts are placed at coordinates of 12 and up, so this point hits none of them.
        part->TestHover(-1, -1);
        part->hoverButtonsVisible = false;
    }
}

// Keys and focus ------------------------------------------------------------------------------

void QVRuleView::keyPressEvent(QKeyEvent *event)
{
    // KeyDown sees one character; the Shift of a Shift-Tab comes with the event.
    mKeyShift = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
    platform::Canvas::keyPressEvent(event);
    mKeyShift.reset();
}

bool QVRuleView::ShiftIsDown() const
{
    // The recorded state exists only while a key event is handled; otherwise the current keyboard
    // state is asked.
    if (mKeyShift)
        return *mKeyShift;
    return platform::Ui::Current().AsyncModifiers().testFlag(Qt::ShiftModifier);
}

bool QVRuleView::Event_KeyDown(const QString &key)
{
    if (!mFocusPart)
        return false;
    if (key == platform::Keys::Key(platform::Keys::Tab)) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < mParts.size(); ++i)
            if (mParts[i] == mFocusPart)
                at = i;
        // A focused part that is no longer in the list has no neighbours. Tab is consumed and the
        // focus stays.
        if (at < 0)
            return true;
        qsizetype step = ShiftIsDown() ? -1 : 1;
        qsizetype count = mParts.size();
        for (qsizetype tries = 0; tries < count; ++tries) {
            // Adding count keeps the result from going negative: stepping back from 0 among 5
            // parts gives -1, then 4. After count tries the search is back where it began, so it
            // ends even without a text field.
            at = ((at + step) % count + count) % count;
            if (mParts[at]->type == QVRulePart::TextField)
                break;
        }
        auto target = mParts[at];
        setFocusPart(target);
        target->selectAllText = true;
        return true;
    }
    // Keeps the part alive while its own edit may lay the view out or move the focus.
    auto part = mFocusPart;
    part->KeyDown(key);
    return true;
}

void QVRuleView::Event_LostFocus()
{
    if (mFocusPart) {
        mFocusPart->highlighted = false;
        Invalidate();
        mFocusPart = nullptr;
    }
}

void QVRuleView::focusOutEvent(QFocusEvent *event)
{
    Event_LostFocus();
    platform::Canvas::focusOutEvent(event);
}
