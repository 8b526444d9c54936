/*
 * Keeps the controls attached to a splitter bar, decides from their positions how each should
 * behave when the bar moves, and brings the bar to its opening state. The attachments live in
 * eight lists that share one index, so adding or removing a control must touch them all. Opening,
 * attach and attachNearbyControls lead to initializeSmartSplitter, which does its work once: it
 * measures the bar and its window, lets the owner attach controls through Open, falls back to the
 * neighbours and then sets limits and proportion. Closing empties the lists and raises Close.
 */
#include "controls/SmartSplitter.h"

#include <QShowEvent>

#include "controls/SmartSplitterKinds.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

namespace Controls = platform::WindowControls;

} // namespace

const QString SmartSplitter::lineEnd = QStringLiteral("\n");

SmartSplitter::SmartSplitter(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

SmartSplitter::~SmartSplitter()
{
    // In a destructor this is SmartSplitter's own Event_Close even if a subclass overrides it. It
    // does nothing if the bar was closed before.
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

// The window's extent along the way the bar travels: a vertical bar moves left and right, so the
// width counts. Without a window it is 0.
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
    // A deleted control leaves a null pointer in the list, so a search for null would match that
    // entry if it were not answered here.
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
    // Must come first, since initialising empties the lists and would drop an entry added before
    // it. It may also attach this very control as a neighbour, and the loop below then treats the
    // call as a duplicate. In an Open handler it returns at once.
    initializeSmartSplitter();
    if (!control || control == this || SmartSplitterKinds::IsLineShape(control))
        return;
    bool embedded = false;
    QWidget *parentControl = Controls::ParentControl(control);
    for (int i = 0; i < attachedControl.size(); ++i) {
        // Embedded means that the control's container is itself attached, so a container has to be
        // attached before what it holds.
        if (parentControl && parentControl == attachedControl[i])
            embedded = true;
        if (control == attachedControl[i]) {
            if (showWarningsDialogs)
                platform::Ui::Current().Message(this, QStringLiteral("The control '") + control->objectName() +
                                                QStringLiteral("' is already attached to smartSplitter '") +
                                                objectName() +
                                                QStringLiteral("'.   This attach request will be ignored."));
            return;
        }
    }
    attachedControl.append(control);
    // isHidden tells whether the control itself is hidden, so one in a window not yet shown can
    // still count as visible.
    attachedControlNormallyVisible.append(!control->isHidden());
    attachedControlShouldCenter.append(false);
    attachedControlMinSizeVisible.append(suggestMinSizeControlShouldBeVisible(control));
    attachedControlSize.append(Size(control));

    // The near edges decide: with the bar at 200, a control at 50 is behind and one at 200 or 208
    // is ahead.
    bool behind = Near(control) < Near(this);
    bool shouldMove = false;
    bool shouldResize = false;
    if (behind) {
        if (!embedded) {
            shouldResize = suggestWhetherControlShouldResize(control);
        } else {
            QRect p = Controls::Bounds(parentControl);
            QRect c = Controls::Bounds(control);
            // An embedded control may stretch only if it reaches its container's far edge: a
            // container ending at 210 and a control ending at 207 give a gap of 3, below 5; one
            // ending at 200 gives 10 and does not resize.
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

    // A limit offset grows to the largest need among the controls on its side, unless the owner
    // gave one before initialisation.
    int64_t offset = suggestOffsetSizeForControl(control);
    if (behind && !minLimitOffsetPropSet)
        MinLimitOffset = std::max(MinLimitOffset, offset);
    if (!behind && !maxLimitOffsetPropSet)
        MaxLimitOffset = std::max(MaxLimitOffset, offset);

    if (doNotAttachEmbeddedControls || !controlCommonlyHasEmbeddedControls(control))
        return;
    // The container is in the lists by now, so attach sees its children as embedded, and their own
    // children in turn.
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
    bool onPages = parentControl && (SmartSplitterKinds::IsTabPanel(parentControl) ||
                                     SmartSplitterKinds::IsPagePanel(parentControl));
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
        // Along the bar's length a candidate counts if its start or its end falls within the bar's
        // span widened by d, or if it covers the whole bar.
        bool overlap = (sNear - d < cNear && cNear < sNear + sLength + d) ||
                       (sNear - d < cNear + cLength && cNear + cLength < sNear + sLength + d) ||
                       (cNear - d < sNear && sNear + sLength < cNear + cLength + d);
        double sPos = isVertical ? s.left() : s.top();
        double sThick = isVertical ? s.width() : s.height();
        double cPos = isVertical ? c.left() : c.top();
        double cThick = isVertical ? c.width() : c.height();
        // Across the bar either facing pair of edges may be close. For a bar from 200 to 208 and d
        // of 5, a control ending at 198 is 2 away and one starting at 212 is 4 away, so both are
        // near; one starting at 214 is not.
        bool near = std::abs(sPos - (cPos + cThick)) < d || std::abs((sPos + sThick) - cPos) < d;
        if (overlap && near)
            attach(candidate);
    }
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
    // Centring and resizing exclude each other, so switching one on switches the other off;
    // switching one off leaves the other as it is.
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
    // Children go with their container. They are taken out silently, as some may not have been
    // attached.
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
    platform::Ui::Current().Message(this, text);
}

bool SmartSplitter::warningIfNonAttached(const QString &methodName)
{
    if (!attachedControl.isEmpty())
        return false;
    if (showWarningsDialogs)
        platform::Ui::Current().Message(this, QStringLiteral("SmartSplitter '") + objectName() + QStringLiteral("' method '") +
                                        methodName + QStringLiteral("' WARNING:") + lineEnd + lineEnd +
                                        QStringLiteral("All controls should be attached BEFORE calling this method.   "
                                                       "Call will be ignored."));
    return true;
}

// ---- Initialisation and closing

void SmartSplitter::initializeSmartSplitter()
{
    // The second flag ends the nested call made when an Open handler or attachNearbyControls
    // attaches a control further down.
    if (initializedSmartSplitter || initializingSmartSplitter)
        return;
    initializingSmartSplitter = true;
    isVertical = width() < height();
    // Noted before the defaults below overwrite the fields; 0 counts as not set.
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;
    if (Debug)
        setDebug(true);
    // Has to precede the measuring, because position, WindowSize and Size all read isVertical.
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
    initializeColors();
    assignCursor();
    // The near edge may go as far as keeps the bar inside: a window of 800 and a bar of 8 give
    // 792.
    if (!maxLimitPropSet)
        MaxLimit = WindowSize() - Size(this);
    setHandleType(HandleType);
    // Open goes out with empty lists, so the owner can attach its own choice. Only if nothing is
    // attached by then are the neighbours within 5 pixels taken.
    unAttachAllControls();
    emit Open();
    if (attachedControl.isEmpty())
        attachNearbyControls(5);
    assignLimits();
    double range = double(proportionMax - proportionMin);
    // With a range from 100 to 500, a position of 300 gives 200 / 400 = 0.5. An empty range gives
    // 0 instead of a division by zero.
    proportionValue = range != 0 ? double(position() - proportionMin) / range : 0.0;
    proportionAtOpen = proportionValue;
    initializedSmartSplitter = true;
    initializingSmartSplitter = false;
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

void SmartSplitter::showEvent(QShowEvent *event)
{
    // Showing the bar opens it; once it is initialised, initializeSmartSplitter returns at once
    // and a later show keeps the state.
    OpenControl();
    QWidget::showEvent(event);
}
