#include "platform/TextAreaLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::TextAreaLines {

void Append(QPlainTextEdit &area, const QString &text, const QColor &color)
{
    QTextCursor cursor(area.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    if (color.isValid())
        format.setForeground(color);
    else
        format.setForeground(area.palette().color(QPalette::Text));
    // The document always ends in an empty block: the text goes into it, and the line end opens the
    // next one, so every appended line is one block of its own.
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

QColor LineColor(const QPlainTextEdit &area, int line)
{
    const QTextBlock block = area.document()->findBlockByNumber(line);
    if (!block.isValid())
        return QColor();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.length() > 0) {
            const QBrush brush = fragment.charFormat().foreground();
            return brush.style() == Qt::NoBrush ? area.palette().color(QPalette::Text) : brush.color();
        }
    }
    return area.palette().color(QPalette::Text);
}

void ScrollToEnd(QPlainTextEdit &area)
{
    area.moveCursor(QTextCursor::End);
    area.ensureCursorVisible();
    if (QScrollBar *bar = area.verticalScrollBar())
        bar->setValue(bar->maximum());
}

} // namespace platform::TextAreaLines
