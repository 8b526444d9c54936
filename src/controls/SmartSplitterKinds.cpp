/*
 * Sorts widgets into kinds and, from the kind and the bar's orientation, suggests how a
 * SmartSplitter should treat an attached control. The kind tests go by class, some also by a
 * property such as a pixmap, word wrap or frame shape. A widget can fit several kinds, so the
 * suggest methods return at the first match, and reordering their tests can change the answer.
 * With isVertical set the bar moves sideways and the sizes are widths; otherwise they are heights.
 */
#include "controls/SmartSplitterKinds.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "controls/SmartSplitter.h"
#include "controls/SuperSeparator.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"

namespace SmartSplitterKinds {

bool IsTabPanel(const QWidget *w) { return qobject_cast<const QTabWidget *>(w); }
bool IsPagePanel(const QWidget *w) { return qobject_cast<const QStackedWidget *>(w); }
bool IsGroupBox(const QWidget *w) { return qobject_cast<const QGroupBox *>(w); }
// Tables and trees match too, as they derive from QAbstractItemView. w is dereferenced, so it must
// not be null; tests that just use qobject_cast answer false for null.
bool IsListBox(const QWidget *w)
{
    return w->inherits("platform::ListBox") || qobject_cast<const QAbstractItemView *>(w);
}
bool IsTextEntry(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}
bool IsMultiline(const QWidget *w)
{
    // A label counts by its word wrap setting, whatever its text holds.
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->wordWrap();
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}
bool IsCheckOrRadio(const QWidget *w) { return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w); }
bool IsPopupMenu(const QWidget *w) { return qobject_cast<const QComboBox *>(w); }
bool IsLabel(const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    // The pixmap splits QLabel into two kinds that exclude each other; an empty label counts as
    // text.
    return label && label->pixmap().isNull();
}
bool IsImageWell(const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->pixmap().isNull();
}
// A splitter counts as a canvas, so suggestWhetherControlShouldResize has to test for nested
// splitters before canvases.
bool IsCanvas(const QWidget *w) { return qobject_cast<const platform::Canvas *>(w) || qobject_cast<const SmartSplitter *>(w); }
bool IsSeparator(const QWidget *w) { return qobject_cast<const SuperSeparator *>(w); }
bool IsLineShape(const QWidget *w)
{
    auto *frame = qobject_cast<const QFrame *>(w);
    // The exact class is compared because QLabel, QStackedWidget and the scroll areas derive from
    // QFrame too and would pass the cast.
    return frame && frame->metaObject() == &QFrame::staticMetaObject &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}
bool IsRectangle(const QWidget *w)
{
    auto *frame = qobject_cast<const QFrame *>(w);
    return frame && frame->metaObject() == &QFrame::staticMetaObject && !IsLineShape(w) &&
           frame->frameShape() != QFrame::NoFrame;
}
bool ScrollBarShown(const QWidget *w, Qt::Orientation orientation)
{
    auto *area = qobject_cast<const QAbstractScrollArea *>(w);
    if (!area)
        return false;
    // The policy decides, not what is on screen: ScrollBarAsNeeded counts as shown even while the
    // content fits.
    Qt::ScrollBarPolicy policy =
        orientation == Qt::Vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy();
    return policy != Qt::ScrollBarAlwaysOff;
}

} // namespace SmartSplitterKinds

// ---- What the attaching rules suggest for each kind

bool SmartSplitter::controlCommonlyHasEmbeddedControls(const QWidget *c) const
{
    using namespace SmartSplitterKinds;
    return IsTabPanel(c) || IsPagePanel(c) || IsGroupBox(c) || IsCanvas(c) || IsRectangle(c) || IsTextEntry(c) ||
           IsListBox(c);
}

int64_t SmartSplitter::suggestMinSizeControlShouldBeVisible(const QWidget *c) const
{
    using namespace SmartSplitterKinds;
    if (IsListBox(c))
        return 20;
    // This and the next two minimums are widths. With a horizontal bar, check boxes, text entries
    // and combo boxes fall through to 2.
    if (isVertical && IsCheckOrRadio(c))
        return 18;
    if (isVertical && IsTextEntry(c))
        return 20;
    if (isVertical && IsPopupMenu(c))
        return 18;
    if (IsGroupBox(c) || IsPagePanel(c) || IsTabPanel(c))
        return 28;
    return 2;
}

int64_t SmartSplitter::suggestOffsetSizeForControl(const QWidget *c) const
{
    using namespace SmartSplitterKinds;
    if (IsTabPanel(c))
        return 140;
    if (IsGroupBox(c) || IsPagePanel(c))
        return 100;
    if (IsListBox(c) && isVertical)
        return 86;
    // Here the size is a height, which a horizontal scroll bar eats into. A list with that bar
    // switched off falls through to 30.
    if (IsListBox(c) && !isVertical && ScrollBarShown(c, Qt::Horizontal))
        return 66;
    // A QLineEdit is no scroll area, so it gets 60; a QTextEdit gets 80 unless its vertical bar is
    // switched off.
    if (IsTextEntry(c) && isVertical)
        return ScrollBarShown(c, Qt::Vertical) ? 80 : 60;
    if (IsTextEntry(c) && IsMultiline(c) && !isVertical && ScrollBarShown(c, Qt::Horizontal))
        return 46;
    if (IsCheckOrRadio(c) && isVertical)
        return 60;
    if ((IsPopupMenu(c) || IsLabel(c)) && isVertical)
        return 40;
    return 30;
}

bool SmartSplitter::suggestWhetherControlShouldResize(const QWidget *c) const
{
    using namespace SmartSplitterKinds;
    // A nested bar of the same orientation keeps its thickness: beside a vertical bar, one 8 wide
    // and 200 high is not resized. One 200 wide and 8 high passes on and resizes as a canvas.
    if (qobject_cast<const SmartSplitter *>(c) && (c->width() < c->height()) == isVertical)
        return false;
    // Locks on both sides along the direction of travel outrank the kind, so even a check box then
    // resizes.
    if (isVertical ? platform::Anchors::LockedLeft(c) && platform::Anchors::LockedRight(c)
                   : platform::Anchors::LockedTop(c) && platform::Anchors::LockedBottom(c))
        return true;
    if (IsSeparator(c) || IsRectangle(c))
        return true;
    if (IsImageWell(c) || IsCanvas(c) || IsListBox(c))
        return true;
    // A one-line field stretches in width alone, a multiline one in height too.
    if (IsTextEntry(c))
        return isVertical || IsMultiline(c);
    if (IsLabel(c))
        return !isVertical && IsMultiline(c);
    if (IsPopupMenu(c))
        return isVertical;
    if (IsGroupBox(c) || IsPagePanel(c) || IsTabPanel(c))
        return true;
    return false;
}
