/*
 * Edits one cell at a time through a line edit laid over the viewport. EditCell opens it,
 * eventFilter watches its keys and focus, and FinishEdit closes it and writes the text back. The
 * edited row is remembered by id, not by position, because rows can move or vanish while the
 * editor is open.
 */
#include "platform/ListBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/Keys.h"

namespace platform {

// ---------------------------------------------------------------- editing

void ListBox::EditCell(int row, int column)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    if (mEditor) {
        if (mRows.IdAt(row) == mEditRowId && column == mEditColumn)
            return;
        // Finishing the old edit raises Event_CellAction, whose handler may move or delete rows.
        // The id finds the wanted row again; if it is gone, or the handler opened an editor
        // itself, this request is dropped.
        const quint64 target = mRows.IdAt(row);
        FinishEdit(true);
        row = mRows.IndexOf(target);
        if (row < 0 || mEditor)
            return;
    }
    // Scrolling comes first because PlaceEditor works from the row's position on screen.
    ScrollRowIntoView(row);
    mEditor = new QLineEdit(viewport());
    mEditRowId = mRows.IdAt(row);
    mEditColumn = column;
    mEditOriginal = Cell(row, column);
    mEditor->setText(mEditOriginal);
    mEditor->selectAll();
    mEditor->installEventFilter(this);
    PlaceEditor();
    mEditor->show();
    mEditor->setFocus(Qt::OtherFocusReason);
}

QLineEdit *ListBox::ActiveCell() const
{
    return mEditor;
}

void ListBox::PlaceEditor()
{
    if (!mEditor)
        return;
    const int row = mRows.IndexOf(mEditRowId);
    // The extra 1 admits a row partly visible at the bottom: from top row 10 with 5 visible, rows
    // 10 to 15 count. Otherwise the editor is moved away, not hidden, since hiding would cost it
    // the focus and so end the edit.
    if (row < mTop || row >= mTop + VisibleRowCount() + 1) {
        mEditor->setGeometry(-1000, -1000, 10, 10);
        return;
    }
    const QRect cell = CellRect(row, mEditColumn);
    const int left = TextLeft(row, mEditColumn) - 2;
    mEditor->setGeometry(cell.adjusted(left, 0, 0, 0));
}

void ListBox::FinishEdit(bool keep)
{
    QLineEdit *editor = mEditor;
    if (!editor)
        return;
    // Cleared before anything else, so that a focus change caused by hiding the editor cannot
    // finish the same edit twice.
    mEditor = nullptr;
    const bool hadFocus = editor->hasFocus();
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion is deferred because this can run from within the editor's own event.
    editor->deleteLater();
    const int row = mRows.IndexOf(mEditRowId);
    const int column = mEditColumn;
    mEditRowId = 0;
    mEditColumn = -1;
    if (row < 0)
        return;
    // Cancelling writes the original text back, and Event_CellAction follows in both cases.
    SetCell(row, column, keep ? text : mEditOriginal);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    Event_CellAction(row, column);
}

bool ListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (mEditor && watched == mEditor) {
        if (event->type() == QEvent::KeyPress) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            const QString key = Keys::KeyText(*keyEvent);
            if (key.isEmpty())
                return false;
            // The handler sees the key before the list does, and returning true keeps it from both
            // the list and the editor.
            if (Event_CellKeyDown(mRows.IndexOf(mEditRowId), mEditColumn, key))
                return true;
            switch (key.at(0).unicode()) {
            case Keys::Escape: FinishEdit(false); return true;
            case Keys::Return:
            case Keys::Enter:
            case Keys::Tab: FinishEdit(true); return true;
            default: return false;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            auto *focusEvent = static_cast<QFocusEvent *>(event);
            // Switching windows or opening a popup, such as the editor's own menu, leaves the edit
            // open; other losses of focus keep the text.
            if (focusEvent->reason() != Qt::ActiveWindowFocusReason && focusEvent->reason() != Qt::PopupFocusReason)
                FinishEdit(true);
        }
        return false;
    }
    if (watched == window() && event->type() == QEvent::Close)
        Event_Close();
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace platform
