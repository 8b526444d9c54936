#pragma once
#include <QColor>
#include <QString>

class QPlainTextEdit;

// A text area used as a log: lines appended at the end, each in a colour of its own, and the end
// brought into view. Earlier lines keep their colours.
namespace platform::TextAreaLines {

// Appends text and a line end; an invalid colour leaves the line in the area's own text colour.
void Append(QPlainTextEdit &area, const QString &text, const QColor &color = QColor());
// The colour of line (from 0) as it is drawn; invalid for a line the area does not have.
QColor LineColor(const QPlainTextEdit &area, int line);
// Scrolls so that the last line is in view.
void ScrollToEnd(QPlainTextEdit &area);

} // namespace platform::TextAreaLines
