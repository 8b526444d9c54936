#pragma once
#include <Qt>

class QWidget;

// The kinds of control the splitter's attaching rules tell apart, found among Qt's widgets by class;
// plain frames stand for the framework's shapes.
namespace SmartSplitterKinds {

bool IsTabPanel(const QWidget *w);
bool IsPagePanel(const QWidget *w);
bool IsGroupBox(const QWidget *w);
bool IsListBox(const QWidget *w);
bool IsTextEntry(const QWidget *w);
bool IsMultiline(const QWidget *w);
bool IsCheckOrRadio(const QWidget *w);
bool IsPopupMenu(const QWidget *w);
bool IsLabel(const QWidget *w);
bool IsImageWell(const QWidget *w);
bool IsCanvas(const QWidget *w);
bool IsSeparator(const QWidget *w);
// A line, or a rectangle.
bool IsLineShape(const QWidget *w);
bool IsRectangle(const QWidget *w);
bool ScrollBarShown(const QWidget *w, Qt::Orientation orientation);

} // namespace SmartSplitterKinds
