/*
 * Turns Qt's text, cursor, focus and key events into Event_ hooks. Cursor and selection signals
 * meet in SelectionMoved, which compares the selection with the last one reported. Keys are
 * offered to EditKeys before the base class.
 */
#include "platform/TextArea.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

#include "platform/EditKeys.h"

namespace platform {

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Event_TextChange(); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::SelectionMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextArea::SelectionMoved);
}

int TextArea::SelStart() const
{
    return textCursor().selectionStart();
}

int TextArea::SelLength() const
{
    QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextArea::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    // Moving the position without KeepAnchor drops the selection, so set the start before the
    // length.
    c.setPosition(std::clamp(start, 0, int(toPlainText().size())));
    setTextCursor(c);
}

void TextArea::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    c.setPosition(start);
    // The anchor stays at the start and the caret goes to the end. A negative length gives an
    // empty selection.
    c.setPosition(std::clamp(start + length, start, int(toPlainText().size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextArea::SelectionMoved()
{
    int start = SelStart();
    int length = SelLength();
    // One move can raise both connected signals; the second finds the same pair and stops here.
    if (start == mReportedStart && length == mReportedLength)
        return;
    // Stored before the hook runs, so a handler that moves the selection again is compared with
    // the new values.
    mReportedStart = start;
    mReportedLength = length;
    Event_SelChange();
}

void TextArea::showEvent(QShowEvent *event)
{
    OpenControl();
    QPlainTextEdit::showEvent(event);
}

void TextArea::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // Opening a popup or switching windows is not reported as a change of focus.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Event_GotFocus();
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Event_LostFocus();
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    if (!EditKeys::TakeKeyPress(*event, this, [this](const QString &key) { return Event_KeyDown(key); }))
        QPlainTextEdit::keyPressEvent(event);
}

bool TextArea::event(QEvent *event)
{
    return EditKeys::TakeShortcutOverride(*event) || QPlainTextEdit::event(event);
}

} // namespace platform
