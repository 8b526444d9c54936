/*
 * Runs the plain script pop-up from construction to its single report of the result. OK, Cancel,
 * Escape, loss of activation and a close from outside all end in Finish, which lets the first
 * through and ignores the rest. Only OK and loss of activation send the text. The Test button
 * follows two things: the text, and the answer TestScript gave at the last activation.
 */
#include "controls/rules/RuleScriptPopup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 170;

} // namespace

RuleScriptPopup::RuleScriptPopup(const Placement &placement)
    : RuleScriptEditor(placement.anchor ? placement.anchor->window() : nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWidth, kHeight);
    mText = new QPlainTextEdit(this);
    mText->setGeometry(8, 8, kWidth - 16, kHeight - 52);
    mText->setPlainText(placement.script);
    mText->moveCursor(QTextCursor::Start);
    mTest = new QPushButton(tr("Test"), this);
    mTest->setGeometry(8, kHeight - 36, 80, 28);
    mTest->setVisible(placement.showTest);
    mCancel = new QPushButton(tr("Cancel"), this);
    mCancel->setGeometry(kWidth - 184, kHeight - 36, 84, 28);
    mOK = new QPushButton(tr("OK"), this);
    mOK->setGeometry(kWidth - 92, kHeight - 36, 84, 28);
    mOK->setDefault(true);
    connect(mOK, &QPushButton::clicked, this, &RuleScriptPopup::Commit);
    connect(mCancel, &QPushButton::clicked, this, &RuleScriptPopup::Cancel);
    connect(mTest, &QPushButton::clicked, this, [this] {
        if (TestScript)
            TestScript(this, Text());
    });
    connect(mText, &QPlainTextEdit::textChanged, this, &RuleScriptPopup::UpdateTestButton);
    // mTestPossible is still false, so Test starts disabled; TestScript can only be set after
    // construction, and activation asks it.
    UpdateTestButton();
    if (placement.anchor) {
        // A negative height stands for the anchor's own: with dy 0, height -1 and an anchor 24
        // high, the top lands at 23, overlapping its last row.
        int height = placement.height < 0 ? placement.anchor->height() : placement.height;
        move(placement.anchor->mapToGlobal(QPoint(placement.dx, placement.dy + height - 1)));
    }
    setFocusProxy(mText);
}

QString RuleScriptPopup::Text() const
{
    return mText->toPlainText();
}

void RuleScriptPopup::SetText(const QString &text)
{
    mText->setPlainText(text);
}

void RuleScriptPopup::Commit()
{
    Finish(true);
}

void RuleScriptPopup::Cancel()
{
    Finish(false);
}

void RuleScriptPopup::Finish(bool commit)
{
    // Closing deactivates the window, and a click elsewhere may follow OK: report only once.
    if (mDone)
        return;
    // Set before the signals and close(), which can lead back here through closeEvent or a
    // deactivation.
    mDone = true;
    if (commit)
        emit ChangeScript(this, Text());
    emit Closing(this);
    close();
}

void RuleScriptPopup::UpdateTestButton()
{
    mTest->setEnabled(mTestPossible && !Text().isEmpty());
}

bool RuleScriptPopup::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !mDone) {
        mTestPossible = TestScript && TestScript(this, QString());
        UpdateTestButton();
    } else if (event->type() == QEvent::WindowDeactivate && !mDone && isVisible()) {
        Commit();
    }
    return RuleScriptEditor::event(event);
}

void RuleScriptPopup::closeEvent(QCloseEvent *event)
{
    // Does nothing after Finish; a close begun elsewhere reports Closing and drops the text.
    Finish(false);
    RuleScriptEditor::closeEvent(event);
}

void RuleScriptPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    RuleScriptEditor::keyPressEvent(event);
}
