#include "controls/SmartSplitter.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <cmath>

#include "controls/SuperSeparator.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

namespace Controls = platform::WindowControls;

// The kinds of control the attaching rules tell apart.
bool IsTabPanel(const QWidget *w) { return qobject_cast<const QTabWidget *>(w); }
bool IsPagePanel(const QWidget *w) { return qobject_cast<const QStackedWidget *>(w); }
bool IsGroupBox(const QWidget *w) { return qobject_cast<const QGroupBox *>(w); }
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
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->wordWrap();
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}
bool IsCheckOrRadio(const QWidget *w) { return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w); }
bool IsPopupMenu(const QWidget *w) { return qobject_cast<const QComboBox *>(w); }
bool IsLabel(const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    return label && label->pixmap().isNull();
}
bool IsImageWell(const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->pixmap().isNull();
}
bool IsCanvas(const QWidget *w) { return qobject_cast<const platform::Canvas *>(w) || qobject_cast<const SmartSplitter *>(w); }
bool IsSeparator(const QWidget *w) { return qobject_cast<const SuperSeparator *>(w); }
// Plain frames stand for the framework's shapes: a line, or a rectangle.
bool IsLineShape(const QWidget *w)
{
    auto *frame = qobject_cast<const QFrame *>(w);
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
    Qt::ScrollBarPolicy policy =
        orientation == Qt::Vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy();
    return policy != Qt::ScrollBarAlwaysOff;
}

QColor Grey(double value)
{
    int level = int(std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5));
    return QColor(level, level, level);
}

// Axis-aligned lines and single pixels, both ends included.
void Line(platform::Graphics &g, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 || y1 == y2) {
        g.FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
        return;
    }
    int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i)
        g.FillRect(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, 1, 1);
}

void FillTable(double table[6][6], const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    int field = 0;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            table[column][row] = fields.value(field++).trimmed().toDouble() / 100.0;
}

const QString lineEnd = QStringLiteral("\n");

} // namespace

SmartSplitter::SmartSplitter(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

SmartSplitter::~SmartSplitter()
{
    Event_Close();
}

SmartSplitter::Attachment SmartSplitter::AttachedAt(int i) const
{
    return {attachedControl[i],           attachedControlBehind[i],          attachedControlSize[i],
            attachedControlMinSizeVisible[i], attachedControlNormallyVisible[i], attachedControlShouldCenter[i],
            attachedControlShouldMove[i], attachedControlShouldResize[i]};
}

QWidget *SmartSplitter::Window() const
{
    QWidget *window = Controls::WindowOf(this);
    return window ? window : parentWidget();
}

int64_t SmartSplitter::WindowSize() const
{
    QWidget *window = Window();
    if (!window)
        return 0;
    return isVertical ? window->width() : window->height();
}

int64_t SmartSplitter::Near(const QWidget *control) const
{
    QRect r = Controls::Bounds(control);
    return isVertical ? r.left() : r.top();
}

int64_t SmartSplitter::Size(const QWidget *control) const
{
    return isVertical ? control->width() : control->height();
}

int SmartSplitter::IndexOf(const QWidget *control) const
{
    if (!control)
        return -1;
    for (int i = 0; i < attachedControl.size(); ++i)
        if (attachedControl[i] == control)
            return i;
    return -1;
}

int64_t SmartSplitter::position() const
{
    return Near(this);
}

// ---- Attaching

void SmartSplitter::attach(QWidget *control)
{
    initializeSmartSplitter();
    if (!control || control == this || IsLineShape(control))
        return;
    bool embedded = false;
    QWidget *parentControl = Controls::ParentControl(control);
    for (int i = 0; i < attachedControl.size(); ++i) {
        if (parentControl && parentControl == attachedControl[i])
            embedded = true;
        if (control == attachedControl[i]) {
            if (showWarningsDialogs)
                platform::Ui::Current().Message(QStringLiteral("The control '") + control->objectName() +
                                                QStringLiteral("' is already attached to smartSplitter '") +
                                                objectName() +
                                                QStringLiteral("'.   This attach request will be ignored."));
            return;
        }
    }
    attachedControl.append(control);
    attachedControlNormallyVisible.append(!control->isHidden());
    attachedControlShouldCenter.append(false);
    attachedControlMinSizeVisible.append(suggestMinSizeControlShouldBeVisible(control));
    attachedControlSize.append(Size(control));

    bool behind = Near(control) < Near(this);
    bool shouldMove = false;
    bool shouldResize = false;
    if (behind) {
        if (!embedded) {
            shouldResize = suggestWhetherControlShouldResize(control);
        } else {
            QRect p = Controls::Bounds(parentControl);
            QRect c = Controls::Bounds(control);
            int64_t gap = isVertical ? std::abs((p.left() + p.width()) - (c.left() + c.width()))
                                     : std::abs((p.top() + p.height()) - (c.top() + c.height()));
            shouldResize = gap < 5 && suggestWhetherControlShouldResize(control);
        }
        setMinAttachedControl(control, true);
    } else {
        shouldMove = !embedded;
        shouldResize = !embedded && suggestWhetherControlShouldResize(control);
        setMaxAttachedControl(control, true);
    }
    attachedControlBehind.append(behind);
    attachedControlShouldMove.append(shouldMove);
    attachedControlShouldResize.append(shouldResize);

    int64_t offset = suggestOffsetSizeForControl(control);
    if (behind && !minLimitOffsetPropSet)
        MinLimitOffset = std::max(MinLimitOffset, offset);
    if (!behind && !maxLimitOffsetPropSet)
        MaxLimitOffset = std::max(MaxLimitOffset, offset);

    if (doNotAttachEmbeddedControls || !controlCommonlyHasEmbeddedControls(control))
        return;
    const QList<QWidget *> controls = Controls::ControlsOf(Window());
    for (QWidget *child : controls)
        if (Controls::ParentControl(child) == control)
            attach(child);
}

void SmartSplitter::attachNearbyControls(int64_t distance)
{
    initializeSmartSplitter();
    const double d = double(distance);
    QWidget *parentControl = Controls::ParentControl(this);
    bool onPages = parentControl && (IsTabPanel(parentControl) || IsPagePanel(parentControl));
    QRect s = Controls::Bounds(this);
    const QList<QWidget *> controls = Controls::ControlsOf(Window());
    for (QWidget *candidate : controls) {
        if (Controls::ParentControl(candidate) != parentControl)
            continue;
        if (onPages && Controls::PageIndex(candidate) != Controls::PageIndex(this))
            continue;
        QRect c = Controls::Bounds(candidate);
        double sNear = isVertical ? s.top() : s.left();
        double sLength = isVertical ? s.height() : s.width();
        double cNear = isVertical ? c.top() : c.left();
        double cLength = isVertical ? c.height() : c.width();
        bool overlap = (sNear - d < cNear && cNear < sNear + sLength + d) ||
                       (sNear - d < cNear + cLength && cNear + cLength < sNear + sLength + d) ||
                       (cNear - d < sNear && sNear + sLength < cNear + cLength + d);
        double sPos = isVertical ? s.left() : s.top();
        double sThick = isVertical ? s.width() : s.height();
        double cPos = isVertical ? c.left() : c.top();
        double cThick = isVertical ? c.width() : c.height();
        bool near = std::abs(sPos - (cPos + cThick)) < d || std::abs((sPos + sThick) - cPos) < d;
        if (overlap && near)
            attach(candidate);
    }
}

bool SmartSplitter::controlCommonlyHasEmbeddedControls(const QWidget *c) const
{
    return IsTabPanel(c) || IsPagePanel(c) || IsGroupBox(c) || IsCanvas(c) || IsRectangle(c) || IsTextEntry(c) ||
           IsListBox(c);
}

int64_t SmartSplitter::suggestMinSizeControlShouldBeVisible(const QWidget *c) const
{
    if (IsListBox(c))
        return 20;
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
    if (IsTabPanel(c))
        return 140;
    if (IsGroupBox(c) || IsPagePanel(c))
        return 100;
    if (IsListBox(c) && isVertical)
        return 86;
    if (IsListBox(c) && !isVertical && ScrollBarShown(c, Qt::Horizontal))
        return 66;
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
    if (qobject_cast<const SmartSplitter *>(c) && (c->width() < c->height()) == isVertical)
        return false;
    if (isVertical ? platform::Anchors::LockedLeft(c) && platform::Anchors::LockedRight(c)
                   : platform::Anchors::LockedTop(c) && platform::Anchors::LockedBottom(c))
        return true;
    if (IsSeparator(c) || IsRectangle(c))
        return true;
    if (IsImageWell(c) || IsCanvas(c) || IsListBox(c))
        return true;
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

// ---- Limits, moving and layout

void SmartSplitter::assignLimits()
{
    if (MinLimit == 9999)
        MinLimit = 0;
    if (minAttachedControl) {
        proportionMin = Near(minAttachedControl) - Size(this);
        if (!minLimitPropSet)
            MinLimit = proportionMin;
    }
    if (maxAttachedControl) {
        proportionMax = Near(maxAttachedControl) + Size(maxAttachedControl);
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    } else {
        proportionMax = WindowSize() + MaxLimit - windowSizeLast;
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    }
    windowSizeLast = WindowSize();
}

void SmartSplitter::moveDistance(int64_t distance, bool forced)
{
    initializeSmartSplitter();
    if (MinLimit == 9999)
        MinLimit = 0;
    const int64_t p = position();
    if (forced && StayProportional)
        distance = int64_t(std::trunc(double(proportionMin) + double(proportionMax - proportionMin) * proportionValue -
                                      double(p)));

    int64_t t = p + distance;
    if ((double(MinLimit) + double(MinLimitOffset) / 2.0 > double(t) || (forced && atMinLimit)) && !StopAtMinOffset) {
        atMinLimit = true;
        distance = MinLimit - p;
    } else {
        atMinLimit = false;
        if (t < MinLimit + MinLimitOffset)
            distance = MinLimit + MinLimitOffset - p;
    }
    t = p + distance;
    if ((double(t) > double(MaxLimit) - double(MaxLimitOffset) / 2.0 || (forced && atMaxLimit)) && !StopAtMaxOffset) {
        atMaxLimit = true;
        distance = MaxLimit - p;
    } else {
        atMaxLimit = false;
        if (t > MaxLimit - MaxLimitOffset)
            distance = MaxLimit - MaxLimitOffset - p;
    }
    if (p + distance < MinLimit)
        distance = MinLimit - p;
    if (p + distance > MaxLimit)
        distance = MaxLimit - p;

    // Equal ends give no range: the bar then counts as at its start.
    double range = double(proportionMax - proportionMin);
    double value = range != 0 ? double(p + distance - proportionMin) / range : 0.0;
    if (std::isnan(value))
        value = 0;
    proportionValue = std::clamp(value, 0.0, 1.0);

    if (distance == 0 && !forced)
        return;
    if (isVertical)
        Controls::SetLeft(this, int(p + distance));
    else
        Controls::SetTop(this, int(p + distance));
    if (DisableLiveDrag) {
        if (forced)
            adjustAttachedControls(distance, true);
        return;
    }
    adjustAttachedControls(distance, forced);
    emit Moved(distance);
    if (mouseDownTriggered)
        emit UserMoved(distance);
}

void SmartSplitter::adjustAttachedControls(int64_t distance, bool forced)
{
    const int64_t barNear = position();
    const int64_t barSize = Size(this);
    for (int i = 0; i < attachedControl.size(); ++i) {
        QWidget *control = attachedControl[i];
        if (!control)
            continue;
        int64_t size = Size(control);
        int64_t controlNear = Near(control);
        int64_t nearEdge = controlNear + distance;
        if (attachedControlBehind[i]) {
            if (attachedControlShouldCenter[i]) {
                nearEdge = int64_t(std::trunc(double(MinLimit) + double(barSize) / 2.0 +
                                              double(barNear - MinLimit) / 2.0 - double(size) / 2.0));
            } else {
                if (!attachedControlShouldMove[i])
                    nearEdge = controlNear;
                if (attachedControlShouldResize[i])
                    size += distance;
            }
        } else {
            if (attachedControlShouldCenter[i]) {
                nearEdge = int64_t(std::trunc(double(barNear + barSize) + double(MaxLimit - barNear - barSize) / 2.0 -
                                              double(size) / 2.0));
            } else {
                if (!attachedControlShouldMove[i])
                    nearEdge = controlNear;
                if (attachedControlShouldResize[i])
                    size -= distance;
            }
        }
        if (size < 1 && !control->isHidden())
            control->hide();
        if (size != Size(control)) {
            int newSize = int(std::max<int64_t>(0, size));
            if (isVertical)
                control->resize(newSize, control->height());
            else
                control->resize(control->width(), newSize);
        }
        if (nearEdge != Near(control)) {
            if (isVertical)
                Controls::SetLeft(control, int(nearEdge));
            else
                Controls::SetTop(control, int(nearEdge));
        }

        bool mayShow = size >= 1 && size >= attachedControlMinSizeVisible[i];
        if (!attachedControlShouldMove[i] && !attachedControlShouldResize[i]) {
            // The bar must not cover it, give or take 1 pixel (vertical) or 2 (horizontal).
            int64_t tolerance = isVertical ? 1 : 2;
            int64_t cNear = Near(control);
            int64_t cFar = cNear + Size(control);
            bool covered = attachedControlBehind[i] ? barNear + tolerance < cFar : cNear < barNear + barSize - tolerance;
            mayShow = mayShow && !covered;
        }
        if (mayShow) {
            if (control->isHidden() && attachedControlNormallyVisible[i])
                control->show();
        } else if (!control->isHidden()) {
            control->hide();
        }
    }
    if (forced)
        return;
    // Nested bars of the same orientation follow once; their own layout is forced, so it stops there.
    for (const QPointer<QWidget> &control : QList<QPointer<QWidget>>(attachedControl))
        if (auto *nested = qobject_cast<SmartSplitter *>(control.data()))
            if (nested->isVertical == isVertical)
                nested->behave();
}

void SmartSplitter::behave()
{
    initializeSmartSplitter();
    assignLimits();
    moveDistance(0, true);
    refreshDebugCanvas(false);
}

void SmartSplitter::setPosition(int64_t value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setPosition")))
        return;
    int64_t old = position();
    moveDistance(value - position(), false);
    if (DisableLiveDrag)
        adjustAttachedControls(position() - old, true);
    refreshDebugCanvas(true);
}

void SmartSplitter::setProportion(const QVariant &value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setProportion")))
        return;
    bool isNumber = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    if (showWarningsDialogs && !isNumber) {
        qlonglong whole = value.toLongLong();
        if (whole != 0 && whole != 1) {
            platform::Ui::Current().Message(
                QStringLiteral("The value type passed to the SmartSplitter '") + objectName() +
                QStringLiteral("' method 'setProportion' is not a single or double.") + lineEnd + lineEnd +
                QStringLiteral("Proportion must be referenced as a single or double - double is preferred as that is "
                               "how it is referenced internally."));
            return;
        }
    }
    proportionValue = value.toDouble();
    atMinLimit = false;
    atMaxLimit = false;
    bool stay = StayProportional;
    StayProportional = true;
    behave();
    StayProportional = stay;
    refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition()
{
    initializeSmartSplitter();
    if (StayProportional) {
        setProportion(proportionAtOpen);
        return;
    }
    bool lockedFar = isVertical ? platform::Anchors::LockedRight(this) : platform::Anchors::LockedBottom(this);
    if (lockedFar)
        setPosition(WindowSize() + positionAtOpen - windowSizeAtOpen);
    else
        setPosition(positionAtOpen);
}

void SmartSplitter::setConceal(bool value)
{
    conceal = value;
    update();
}

void SmartSplitter::setDebug(bool value)
{
    Debug = false;
    if (value && showWarningsDialogs)
        platform::Ui::Current().Message(QStringLiteral("SmartSplitter '") + objectName() +
                                        QStringLiteral("' enableDebugCanvasCode is set to False so it cannot connect "
                                                       "to CanvasSmartSplitterDebugger."));
}

void SmartSplitter::setMaxAttachedControl(QWidget *control, bool onlyIfFarther)
{
    if (!onlyIfFarther || !maxAttachedControl) {
        maxAttachedControl = control;
    } else if (control && Near(control) + Size(control) > Near(maxAttachedControl) + Size(maxAttachedControl)) {
        maxAttachedControl = control;
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinAttachedControl(QWidget *control, bool onlyIfFarther)
{
    if (!onlyIfFarther || !minAttachedControl) {
        minAttachedControl = control;
    } else if (control && Near(control) < Near(minAttachedControl)) {
        minAttachedControl = control;
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimit(int64_t value)
{
    MaxLimit = value;
    maxAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimit(int64_t value)
{
    MinLimit = value;
    minAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(int64_t value)
{
    MaxLimitOffset = std::max<int64_t>(value, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(int64_t value)
{
    MinLimitOffset = std::max<int64_t>(value, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(QWidget *control)
{
    if (!control)
        return;
    assignLimits();
    MaxLimitOffset = MaxLimit + Size(this) - Near(control);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(QWidget *control)
{
    if (!control)
        return;
    assignLimits();
    MinLimitOffset = Near(control) + Size(control) - MinLimit;
    refreshDebugCanvas(true);
}

// ---- Settings of attached controls, detaching and warnings

void SmartSplitter::setAttachedControlMinSizeVisible(QWidget *control, int64_t size)
{
    int i = IndexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlMinSizeVisible"));
    attachedControlMinSizeVisible[i] = size;
}

void SmartSplitter::setAttachedControlNormallyVisible(QWidget *control, bool value)
{
    int i = IndexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlNormallyVisible"));
    attachedControlNormallyVisible[i] = value;
}

void SmartSplitter::setAttachedControlShouldCenter(QWidget *control, bool value)
{
    int i = IndexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldCenter"));
    attachedControlShouldCenter[i] = value;
    if (value)
        attachedControlShouldResize[i] = false;
    assignLimits();
    adjustAttachedControls(0, false);
}

void SmartSplitter::setAttachedControlShouldMove(QWidget *control, bool value)
{
    int i = IndexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldMove"));
    attachedControlShouldMove[i] = value;
}

void SmartSplitter::setAttachedControlShouldResize(QWidget *control, bool value)
{
    int i = IndexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldResize"));
    attachedControlShouldResize[i] = value;
    if (value)
        attachedControlShouldCenter[i] = false;
}

void SmartSplitter::unAttach(QWidget *control, bool silent)
{
    int i = IndexOf(control);
    if (i < 0) {
        if (!silent)
            warningForControlNotAttached(control, QStringLiteral("unAttach"));
        return;
    }
    attachedControl.removeAt(i);
    attachedControlBehind.removeAt(i);
    attachedControlMinSizeVisible.removeAt(i);
    attachedControlNormallyVisible.removeAt(i);
    attachedControlShouldCenter.removeAt(i);
    attachedControlShouldMove.removeAt(i);
    attachedControlShouldResize.removeAt(i);
    attachedControlSize.removeAt(i);
    if (!controlCommonlyHasEmbeddedControls(control))
        return;
    const QList<QWidget *> controls = Controls::ControlsOf(Window());
    for (QWidget *child : controls)
        if (Controls::ParentControl(child) == control)
            unAttach(child, true);
}

void SmartSplitter::unAttachAllControls()
{
    attachedControl.clear();
    attachedControlBehind.clear();
    attachedControlMinSizeVisible.clear();
    attachedControlNormallyVisible.clear();
    attachedControlShouldCenter.clear();
    attachedControlShouldMove.clear();
    attachedControlShouldResize.clear();
    attachedControlSize.clear();
    minAttachedControl = nullptr;
    maxAttachedControl = nullptr;
}

void SmartSplitter::warningForControlNotAttached(QWidget *control, const QString &methodName)
{
    if (!showWarningsDialogs)
        return;
    QString text;
    if (!control)
        text = QStringLiteral("The control passed to the SmartSplitter '") + objectName() + QStringLiteral("' method '") +
               methodName + QStringLiteral("' is NIL.") + lineEnd + lineEnd +
               QStringLiteral("Don't go calling this method with nonexistent controls!");
    else
        text = QStringLiteral("The control '") + control->objectName() +
               QStringLiteral("' passed to the SmartSplitter '") + objectName() + QStringLiteral("' method '") +
               methodName + QStringLiteral("' has not been attached.") + lineEnd + lineEnd +
               QStringLiteral("Control must be attached BEFORE calling this method.");
    platform::Ui::Current().Message(text);
}

bool SmartSplitter::warningIfNonAttached(const QString &methodName)
{
    if (!attachedControl.isEmpty())
        return false;
    if (showWarningsDialogs)
        platform::Ui::Current().Message(QStringLiteral("SmartSplitter '") + objectName() + QStringLiteral("' method '") +
                                        methodName + QStringLiteral("' WARNING:") + lineEnd + lineEnd +
                                        QStringLiteral("All controls should be attached BEFORE calling this method.   "
                                                       "Call will be ignored."));
    return true;
}

// ---- Initialisation, drawing and the mouse

void SmartSplitter::initializeSmartSplitter()
{
    if (initializedSmartSplitter || initializingSmartSplitter)
        return;
    initializingSmartSplitter = true;
    isVertical = width() < height();
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;
    if (Debug)
        setDebug(true);
    if (SwapOrientation)
        isVertical = !isVertical;
    positionAtOpen = position();
    windowSizeAtOpen = WindowSize();
    windowSizeLast = windowSizeAtOpen;
    setFocusPolicy(Qt::NoFocus);
    showWarningsDialogs = false;
    MaxLimitOffset = std::max<int64_t>(0, MaxLimitOffset);
    MinLimitOffset = std::max<int64_t>(0, MinLimitOffset);
    atMaxLimit = false;
    atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    if (!minLimitPropSet)
        MinLimit = 9999;
    backgroundDark = true;
    colorLight = Grey(0.58);
    colorMedium = Grey(0.50);
    colorDark = Grey(0.42);
    colorLightDisabled = Grey(0.63);
    colorMediumDisabled = Grey(0.55);
    colorDarkDisabled = Grey(0.50);
    assignCursor();
    if (!maxLimitPropSet)
        MaxLimit = WindowSize() - Size(this);
    setHandleType(HandleType);
    FillTable(dimplePixelValue, QStringLiteral("-1,49, 9,48,-1,48, 2,22,29,56,11,37,64,75,65,57,64,100,100,83,-1,75,96,84,-1"));
    FillTable(dimplePixelValueDisabled,
              QStringLiteral("-1,62,42,62,-1,61,38,48,51,65,44,57,71,76,72,67,70,88,89,80,-1,77,87,81,-1"));
    unAttachAllControls();
    emit Open();
    if (attachedControl.isEmpty())
        attachNearbyControls(5);
    assignLimits();
    double range = double(proportionMax - proportionMin);
    proportionValue = range != 0 ? double(position() - proportionMin) / range : 0.0;
    proportionAtOpen = proportionValue;
    initializedSmartSplitter = true;
    initializingSmartSplitter = false;
}

void SmartSplitter::setHandleType(int64_t type)
{
    initializeSmartSplitter();
    switch (type) {
    case 0: {
        int thickness = isVertical ? width() : height();
        int length = isVertical ? height() : width();
        QWidget *parentControl = platform::WindowControls::ParentControl(this);
        // Frame type 9 is the framework's textured window; a window may say it is one.
        handleDimple = window()->property("frameType").toInt() == 9 && !(parentControl && IsTabPanel(parentControl));
        handleLarge = false;
        if (handleDimple) {
            handleCount = 3;
            if (thickness > 5 && length > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else {
            handleCount = 3;
            if (thickness > 12 && length > 120) {
                handleLarge = true;
                handleCount = 2;
            } else if (thickness < 10) {
                handleCount = 2;
            }
        }
        break;
    }
    case 1: handleDimple = false, handleLarge = false, handleCount = 3; break;
    case 2: handleDimple = false, handleLarge = true, handleCount = 2; break;
    case 3: handleDimple = true, handleLarge = false, handleCount = 3; break;
    case 4: handleDimple = true, handleLarge = true, handleCount = 1; break;
    default: handleCount = 0; break;
    }
    update();
}

bool SmartSplitter::Usable() const
{
    return (isActiveWindow() && isEnabled()) || !initializedSmartSplitter;
}

void SmartSplitter::drawHandle(platform::Graphics &g)
{
    if (conceal)
        return;
    int cx = width() / 2;
    int cy = height() / 2;
    if (DisableLiveDrag && mouseDownTriggered) {
        g.SetDrawingColor(colorMedium);
        g.ClearRect(1, 1, width() - 2, height() - 2);
        g.DrawRect(0, 0, width(), height());
    }
    double n = double(handleCount);
    double s = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
    for (double o = std::trunc(s - n * s); o <= n * s; o = std::trunc(o + 2 * s)) {
        int offset = int(o);
        if (handleDimple) {
            if (isVertical)
                drawDimple(g, cx, cy - offset);
            else
                drawDimple(g, cx - offset, cy);
        } else {
            if (isVertical)
                drawBar(g, cx + offset, cy);
            else
                drawBar(g, cx, cy + offset);
        }
    }
}

void SmartSplitter::drawBar(platform::Graphics &g, int x, int y)
{
    bool usable = Usable();
    const QColor &light = usable ? colorLight : colorLightDisabled;
    const QColor &medium = usable ? colorMedium : colorMediumDisabled;
    const QColor &dark = usable ? colorDark : colorDarkDisabled;
    int h = handleLarge ? 9 : 5;
    if (!handleLarge) {
        g.SetDrawingColor(dark);
        if (isVertical)
            Line(g, x, y - h, x, y + h);
        else
            Line(g, x - h, y, x + h, y);
        return;
    }
    g.SetDrawingColor(light);
    if (isVertical)
        Line(g, x, y - h, x, y + h);
    else
        Line(g, x - h, y, x + h, y);
    g.SetDrawingColor(medium);
    if (isVertical) {
        Line(g, x - 1, y - h, x - 1, y + h);
        Line(g, x - 1, y - h, x, y - h);
        Line(g, x - 1, y + h, x, y + h);
    } else {
        Line(g, x - h, y - 1, x + h, y - 1);
        Line(g, x - h, y - 1, x - h, y);
        Line(g, x + h, y - 1, x + h, y);
    }
}

void SmartSplitter::drawDimple(platform::Graphics &g, int x, int y)
{
    if (handleLarge) {
        const double(*table)[6] = Usable() ? dimplePixelValue : dimplePixelValueDisabled;
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c) {
                double v = table[c][r];
                if (v < 0)
                    continue;
                g.SetDrawingColor(Grey(v));
                g.FillRect(x + c - 3, y + r - 3, 1, 1);
            }
        }
        return;
    }
    double shade = ((!isActiveWindow() && isEnabled()) || !initializedSmartSplitter) ? 0.2 : 0.0;
    double base = backgroundDark ? 0.68 : 0.8;
    g.SetDrawingColor(Grey(base + shade));
    g.FillRect(x - 1, y - 1, 3, 3);
    g.SetDrawingColor(Grey(0.44 + shade));
    Line(g, x - 1, y, x, y - 1);
    g.SetDrawingColor(Grey(0.6 + shade));
    Line(g, x, y + 1, x + 1, y);
    g.SetDrawingColor(Grey(0.3 + shade));
    g.FillRect(x, y, 1, 1);
}

void SmartSplitter::assignCursor()
{
    if (conceal || !isEnabled())
        unsetCursor();
    else
        setCursor(isVertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void SmartSplitter::Event_Open()
{
    initializeSmartSplitter();
}

void SmartSplitter::Event_Close()
{
    if (closed)
        return;
    closed = true;
    unAttachAllControls();
    emit Close();
}

void SmartSplitter::Event_Paint(platform::Graphics &g)
{
    drawHandle(g);
    emit Paint(g);
}

bool SmartSplitter::Event_MouseDown(int x, int y)
{
    if (conceal)
        return false;
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    positionAtMouseDown = position();
    refreshDebugCanvas(true);
    if (MouseDown)
        MouseDown(x, y);
    return true;
}

void SmartSplitter::Event_MouseDrag(int x, int y)
{
    moveDistance(isVertical ? x - mouseDownX : y - mouseDownY, false);
    emit MouseDrag(x, y);
}

void SmartSplitter::Event_MouseEnter()
{
    assignCursor();
    emit MouseEnter();
}

void SmartSplitter::Event_MouseUp(int x, int y)
{
    if (DisableLiveDrag) {
        int64_t distance = position() - positionAtMouseDown;
        adjustAttachedControls(distance, false);
        emit Moved(distance);
        if (mouseDownTriggered)
            emit UserMoved(distance);
    }
    mouseDownTriggered = false;
    if (DisableLiveDrag)
        window()->update();
    refreshDebugCanvas(true);
    emit MouseUp(x, y);
}

void SmartSplitter::showEvent(QShowEvent *event)
{
    OpenControl();
    QWidget::showEvent(event);
}

void SmartSplitter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    platform::Graphics g(&painter, width(), height());
    Event_Paint(g);
}

void SmartSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPoint p = event->position().toPoint();
    pressClaimed = Event_MouseDown(p.x(), p.y());
    if (!pressClaimed)
        event->ignore();
}

void SmartSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (pressClaimed && (event->buttons() & Qt::LeftButton)) {
        QPoint p = event->position().toPoint();
        Event_MouseDrag(p.x(), p.y());
    }
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressClaimed)
        return;
    pressClaimed = false;
    QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void SmartSplitter::enterEvent(QEnterEvent *)
{
    Event_MouseEnter();
}
