/*
 * Turns Qt's line edit events into Event_ hooks and gives selection a start and length that are
 * valid even when nothing is selected. SelectionMoved filters repeated signals through the last
 * reported pair. Mouse and key handlers can consume an event before QLineEdit acts on it.
 */
#include "platform/TextField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/EditKeys.h"

namespace platform {

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Event_TextChange(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextField::SelectionMoved);
    connect(this, &QLineEdit::selectionChanged, this, &TextField::SelectionMoved);
}

int TextField::SelStart() const
{
    // Qt answers -1 for the start when nothing is selected, so the caret stands in for it.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextField::SelLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void TextField::SetSelStart(int start)
{
    // This also drops any selection, so the start must be set before the length.
    setCursorPosition(std::clamp(start, 0, int(text().size())));
}

void TextField::SetSelLength(int length)
{
    int start = SelStart();
    // Cut to the text after the start: with 5 characters and start 3, a length of 10 becomes 2.
    length = std::clamp(length, 0, int(text().size()) - start);
    if (length == 0)
        setCursorPosition(start);
    else
        setSelection(start, length);
}

void TextField::SetBorder(bool shown)
{
    setFrame(shown);
}

void TextField::SetTextColor(const QColor &color)
{
    QPalette p = palette();
    // Without a colour group this sets the active, inactive and disabled colours alike.
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor TextField::TextColor() const
{
    return palette().color(QPalette::Text);
}

// A disabled field keeps the style's disabled look, so it is never taken for one to type in.
void TextField::SetBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Base, color);
    p.setColor(QPalette::Inactive, QPalette::Base, color);
    setPalette(p);
}

QColor TextField::BackgroundColor() const
{
    // Reads the active group, one of the two that SetBackgroundColor writes; the disabled one
    // keeps the style's colour.
    return palette().color(QPalette::Active, QPalette::Base);
}

void TextField::SelectionMoved()
{
    int start = SelStart();
    int length = SelLength();
    // The cursor and selection signals may both follow one change; only a new pair is reported.
    if (start == mReportedStart && length == mReportedLength)
        return;
    // Stored first, because the hook may change the selection and re-enter this method.
    mReportedStart = start;
    mReportedLength = length;
    Event_SelChange();
}

void TextField::showEvent(QShowEvent *event)
{
    OpenControl();
    QLineEdit::showEvent(event);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The framework selects the whole text whenever a field gains focus, also by a click.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        selectAll();
    Event_GotFocus();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Event_LostFocus();
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    // Only the left button is offered to the hook, in the field's own coordinates. A handled press
    // never reaches QLineEdit, so it neither moves the caret nor starts a selection.
    if (event->button() == Qt::LeftButton && Event_MouseDown(p.x(), p.y())) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    if (!EditKeys::TakeKeyPress(*event, this, [this](const QString &key) { return Event_KeyDown(key); }))
        QLineEdit::keyPressEvent(event);
}

bool TextField::event(QEvent *event)
{
    return EditKeys::TakeShortcutOverride(*event) || QLineEdit::event(event);
}

} // namespace platform
