/*
 * Widens controls whose text does not fit and pushes the neighbours on their right. The event
 * filter starts the work: a Show fits the widget itself, a LayoutRequest fits the receiver's
 * children. Fit takes its target from NeededWidth, which adds the shortfall found by Measured to
 * the present width. No state is kept between calls; each one works from the current geometry, so
 * a control that already fits is left alone.
 */
#include "platform/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "platform/Anchors.h"
#include "platform/ListBox.h"

namespace platform {

namespace {
// The least space kept between a grown control and the neighbour it pushes.
constexpr int kSpacing = 6;

// The widest line counts, not the sum. With mnemonics on, the ampersand that marks a shortcut
// letter takes no width.
int TextWidth(const QFontMetrics &metrics, const QString &text, bool mnemonics)
{
    int widest = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = std::max(widest, metrics.size(mnemonics ? Qt::TextShowMnemonic : 0, line).width());
    return widest;
}

// Tells whether two rectangles overlap vertically by more than one pixel row. With heights of 20,
// tops 0 and 18 share a row, but tops 0 and 19 do not, as bottom() is the last row inside.
bool InRow(const QRect &a, const QRect &b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}
} // namespace

TextFit::TextFit(QObject *parent) : QObject(parent) {}

// Pass a fresh measure: the list branch adds to its fields instead of setting them.
bool TextFit::Measured(const QWidget *control, Measure &measure)
{
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() || label->movie() ||
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return false;
        measure.text = label->text();
        // A label shows mnemonics only when it has a buddy; otherwise the ampersand is drawn and
        // must be counted.
        measure.textWidth = TextWidth(label->fontMetrics(), measure.text, label->buddy() != nullptr);
        // A negative indent means Qt chooses: half the width of an x for a framed label, none
        // without a frame.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        measure.available = label->contentsRect().width() - 2 * label->margin() - std::max(0, indent);
        return true;
    }
    if (auto *button = qobject_cast<const QPushButton *>(control)) {
        if (button->text().isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (button->isDefault() || button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        measure.text = button->text();
        measure.textWidth = TextWidth(button->fontMetrics(), measure.text, true) +
                            (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        measure.available = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        return true;
    }
    if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control)) {
        // The style's size for the box, its spacing, the text and the focus frame around it.
        auto *button = static_cast<const QAbstractButton *>(control);
        if (button->text().isEmpty())
            return false;
        measure.text = button->text();
        // Both widths here include the box and its spacing, so their difference is still the
        // text's shortfall.
        measure.textWidth = button->sizeHint().width();
        measure.available = button->width();
        return true;
    }
    if (auto *combo = qobject_cast<const QComboBox *>(control)) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return false;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        option.frame = combo->hasFrame();
        measure.text = combo->currentText();
        const QIcon icon = combo->itemIcon(combo->currentIndex());
        measure.textWidth = TextWidth(combo->fontMetrics(), measure.text, false) +
                            (icon.isNull() ? 0 : combo->iconSize().width() + 4);
        // The style's edit field less the label's own inset on each side.
        measure.available =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() -
            2;
        return true;
    }
    if (auto *list = qobject_cast<const ListBox *>(control)) {
        if (!list->HasHeading())
            return false;
        // Each column is at least as wide as its heading: the list holds them all side by side.
        for (int column = 0; column < list->ColumnCount(); ++column) {
            measure.textWidth += list->HeadingWidth(column);
            measure.text += (column > 0 ? QStringLiteral(", ") : QString()) + list->Heading(column);
        }
        // The viewport leaves out the frame and any vertical scroll bar, which the columns cannot
        // use.
        measure.available = list->viewport()->width();
        return measure.textWidth > 0;
    }
    if (auto *tool = qobject_cast<const QToolButton *>(control)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return false;
        measure.text = tool->text();
        measure.textWidth = tool->sizeHint().width();
        measure.available = tool->width();
        return true;
    }
    return false;
}

int TextFit::NeededWidth(const QWidget *control)
{
    Measure measure;
    if (!Measured(control, measure))
        return 0;
    // The space around the text is kept: a control 80 wide with 70 available and a text of 90
    // needs 80 + 90 - 70 = 100. A result below the present width means there is room to spare.
    return control->width() + measure.textWidth - measure.available;
}

void TextFit::Fit(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent || control->isWindow() || parent->layout())
        return;
    // A control that cannot be measured yields 0 and so leaves at the next test.
    int needed = std::min(NeededWidth(control), control->maximumWidth());
    if (needed <= control->width())
        return;
    // The geometry before any change; all the distances below are measured from it.
    const QRect was = control->geometry();
    // Never past the parent's right edge: what can only show there is cut rather than pushed away.
    if (!parent->isWindow())
        needed = std::min(needed, std::max(was.width(), parent->width() - was.left()));
    // Example of the limit: at left 150 in a parent 200 wide, a control 40 wide that needs 70 gets
    // 50, a growth of 10. One already past the edge keeps its width and stops here.
    const int growth = needed - was.width();
    if (growth <= 0)
        return;
    QList<QWidget *> row;
    // Free space to the left, at first up to the parent's edge, then narrowed by each neighbour on
    // that side.
    int leftRoom = was.left();
    int nearestRight = INT_MAX;
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == control || sibling->isWindow() || !InRow(sibling->geometry(), was))
            continue;
        const QRect r = sibling->geometry();
        // An overlap of up to two pixels still counts as standing to the right. Siblings that
        // overlap more are in neither group and stay put. Hidden siblings are included.
        if (r.left() >= was.right() - 1) {
            row << sibling;
            nearestRight = std::min(nearestRight, r.left());
        } else if (r.right() < was.left()) {
            // A neighbour whose last pixel is 49 and a control at 60 leave a gap of 10, so 4 to
            // grow into.
            leftRoom = std::min(leftRoom, was.left() - r.right() - 1 - kSpacing);
        }
    }
    auto *label = qobject_cast<QLabel *>(control);
    if (label && (label->alignment() & Qt::AlignRight) && leftRoom >= growth) {
        // Only the left edge moves, so no neighbour has to.
        control->setGeometry(was.adjusted(-growth, 0, 0, 0));
        return;
    }
    control->setGeometry(QRect(was.left(), was.top(), needed, was.height()));
    if (row.isEmpty())
        return;
    // A gap narrower than kSpacing is kept as it was, a wider one may shrink to kSpacing, and an
    // overlap counts as 0.
    const int gap = std::clamp(nearestRight - was.right() - 1, 0, kSpacing);
    // A control at 10 grows from 50 to 80 wide with a neighbour at 64: the gap is 4 and the shift
    // 10 + 80 + 4 - 64 = 30. With the neighbour at 100 the shift is -4, so the free space takes up
    // the growth.
    const int shift = was.left() + needed + gap - nearestRight;
    if (shift <= 0)
        return;
    int rightmost = 0;
    for (QWidget *sibling : row) {
        // Each left edge moves by the same shift, which keeps the order and the distances between
        // them.
        QRect r = sibling->geometry();
        // A control stretched between both edges keeps its right edge.
        if (Anchors::LockedLeft(sibling) && Anchors::LockedRight(sibling) && r.width() > shift)
            r.setLeft(r.left() + shift);
        else
            r.translate(shift, 0);
        sibling->setGeometry(r);
        rightmost = std::max(rightmost, r.right() + 1);
    }
    // A window's own controls never end outside it.
    if (parent->isWindow() && rightmost + kSpacing > parent->width()) {
        const int width = rightmost + kSpacing;
        // Equal limits mean a fixed width, which resize alone could not exceed; setFixedWidth
        // moves both limits.
        if (parent->minimumWidth() == parent->maximumWidth())
            parent->setFixedWidth(width);
        else
            parent->resize(width, parent->height());
    }
}

void TextFit::FitChildren(QWidget *parent)
{
    if (parent->layout())
        return;
    // Each child is measured where the earlier ones left it, so pushes add up along a row.
    for (QObject *child : parent->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            Fit(widget);
}

bool TextFit::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: this filter sees every event of the program, some sent to objects still being
    // built or torn down, which must not be touched.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::LayoutRequest)
        return false;
    if (!watched->isWidgetType())
        return false;
    if (type == QEvent::Show)
        Fit(static_cast<QWidget *>(watched));
    else // a control without a layout whose text changes while shown asks its parent to lay it out
        FitChildren(static_cast<QWidget *>(watched));
    // The event is never consumed: the widget still receives it, after its geometry has been
    // adjusted.
    return false;
}

} // namespace platform
