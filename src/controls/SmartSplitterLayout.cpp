/*
 * Keeps the bar within its limits and carries the attached controls along. assignLimits works out
 * how far the bar may go, moveDistance turns a wished distance into an allowed one and moves the
 * bar, and adjustAttachedControls then moves, resizes, shows or hides the controls. behave runs
 * this chain as a forced layout, while drags and setPosition make unforced moves. Positions and
 * limits refer to the bar's near edge, which is its left when isVertical is set and its top
 * otherwise.
 */
#include "controls/SmartSplitter.h"

#include <cmath>

#include "platform/Anchors.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {
namespace Controls = platform::WindowControls;
} // namespace

// ---- Limits, moving and layout

void SmartSplitter::assignLimits()
{
    if (MinLimit == 9999)
        MinLimit = 0;
    if (minAttachedControl) {
        // At this limit the bar's far edge touches the control's near edge: a control at 0 and a
        // bar of 8 give -8.
        proportionMin = Near(minAttachedControl) - Size(this);
        if (!minLimitPropSet)
            MinLimit = proportionMin;
    }
    if (maxAttachedControl) {
        proportionMax = Near(maxAttachedControl) + Size(maxAttachedControl);
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    } else {
        // Without a control the limit keeps its distance from the window's far edge: 600 in a
        // window of 800 becomes 700 at 900.
        proportionMax = WindowSize() + MaxLimit - windowSizeLast;
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    }
    // Stored last, because the line for proportionMax needs the old size. A second call at the
    // same size then adds nothing.
    windowSizeLast = WindowSize();
}

// Moves the bar by distance as far as limits and offsets allow. forced marks a layout pass: it
// restores the proportion if StayProportional is set, keeps a bar that sits at a limit there, and
// adjusts the controls even when the distance is 0.
void SmartSplitter::moveDistance(int64_t distance, bool forced)
{
    initializeSmartSplitter();
    if (MinLimit == 9999)
        MinLimit = 0;
    const int64_t p = position();
    // The passed distance is replaced by the way to the stored proportion: with a range of 0 to
    // 400, a proportion of 0.25 and the bar at 60, it is 40.
    if (forced && StayProportional)
        distance = int64_t(std::trunc(double(proportionMin) + double(proportionMax - proportionMin) * proportionValue -
                                      double(p)));

    int64_t t = p + distance;
    // Within the offset the bar snaps to one end or the other. With MinLimit 100 and an offset of
    // 60, a target of 120 is below the midpoint 130 and goes to 100, while 140 goes to 160.
    // StopAtMinOffset turns off the snap to the limit, so 120 goes to 160 too.
    if ((double(MinLimit) + double(MinLimitOffset) / 2.0 > double(t) || (forced && atMinLimit)) && !StopAtMinOffset) {
        atMinLimit = true;
        distance = MinLimit - p;
    } else {
        atMinLimit = false;
        if (t < MinLimit + MinLimitOffset)
            distance = MinLimit + MinLimitOffset - p;
    }
    // Taken again, since the minimum side may have changed distance. The maximum side mirrors it
    // and has the later say if the two zones overlap.
    t = p + distance;
    if ((double(t) > double(MaxLimit) - double(MaxLimitOffset) / 2.0 || (forced && atMaxLimit)) && !StopAtMaxOffset) {
        atMaxLimit = true;
        distance = MaxLimit - p;
    } else {
        atMaxLimit = false;
        if (t > MaxLimit - MaxLimitOffset)
            distance = MaxLimit - MaxLimitOffset - p;
    }
    // The offsets can push the bar past the opposite limit in a narrow range. If the limits
    // themselves cross, MaxLimit wins.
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
    // The bar moves before its controls, because adjustAttachedControls reads the new position for
    // centring and for the cover test.
    if (isVertical)
        Controls::SetLeft(this, int(p + distance));
    else
        Controls::SetTop(this, int(p + distance));
    // Controls and signals are left to Event_MouseUp, and for setPosition the controls are
    // adjusted by that method. A forced layout has no such follow-up, so it adjusts them here.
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

// Expects the bar to have moved by distance already. The attachedControl lists run in parallel, so
// index i must mean the same control in each of them.
void SmartSplitter::adjustAttachedControls(int64_t distance, bool forced)
{
    const int64_t barNear = position();
    const int64_t barSize = Size(this);
    for (int i = 0; i < attachedControl.size(); ++i) {
        QWidget *control = attachedControl[i];
        // The entry of a destroyed control is skipped and not removed, which keeps the indexes in
        // step.
        if (!control)
            continue;
        int64_t size = Size(control);
        int64_t controlNear = Near(control);
        int64_t nearEdge = controlNear + distance;
        if (attachedControlBehind[i]) {
            if (attachedControlShouldCenter[i]) {
                // Centres between MinLimit plus the bar's size and the bar. With MinLimit -8, a
                // bar of 8 at 200 and a control of 50, that is 75, the middle of 0 to 200.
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
                // Ahead of the bar, moving and shrinking together keep the far edge in place: 208
                // with size 292 moved by 40 becomes 248 with size 252.
                if (attachedControlShouldResize[i])
                    size -= distance;
            }
        }
        // isHidden and not isVisible, which is also false for a child whose window is not shown
        // yet.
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
            // A control whose flag is not set stays hidden even when there is room.
            if (control->isHidden() && attachedControlNormallyVisible[i])
                control->show();
        } else if (!control->isHidden()) {
            control->hide();
        }
    }
    // The loop below walks a copy, so a change to the list during a nested layout does not disturb
    // it.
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
    // Comes first, so the forced move works with limits that fit the current window and controls.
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
    // Measured from where the bar ended up, as limits and offsets may have changed the requested
    // value.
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
        // With warnings on, a whole number such as 2 is turned down, while 0 and 1 pass as the two
        // ends.
        if (whole != 0 && whole != 1) {
            platform::Ui::Current().Message(this,
                QStringLiteral("The value type passed to the SmartSplitter '") + objectName() +
                QStringLiteral("' method 'setProportion' is not a single or double.") + lineEnd + lineEnd +
                QStringLiteral("Proportion must be referenced as a single or double - double is preferred as that is "
                               "how it is referenced internally."));
            return;
        }
    }
    proportionValue = value.toDouble();
    // Left set, these flags would make the forced move hold the bar at its limit.
    atMinLimit = false;
    atMaxLimit = false;
    bool stay = StayProportional;
    // Lent for this one call, since moveDistance applies proportionValue only when it is set.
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
    // A bar locked to the far side keeps its distance from that edge: opened at 500 in a window of
    // 800, it returns to 600 at 900.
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
    // Debug stays false whatever is passed; asking for true at most shows the message.
    Debug = false;
    if (value && showWarningsDialogs)
        platform::Ui::Current().Message(this, QStringLiteral("SmartSplitter '") + objectName() +
                                        QStringLiteral("' enableDebugCanvasCode is set to False so it cannot connect "
                                                       "to CanvasSmartSplitterDebugger."));
}

// With onlyIfFarther a control replaces the present one if its far edge lies beyond it, and null
// changes nothing. Without it, null clears the control. MaxLimit follows at the next assignLimits.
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
    // Dropped so that assignLimits does not derive the limit from the control again.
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
    // Makes the bar stop with its far edge at the control: MaxLimit 500, a bar of 8 and a control
    // at 400 give 108, so it stops at 392.
    MaxLimitOffset = MaxLimit + Size(this) - Near(control);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(QWidget *control)
{
    if (!control)
        return;
    assignLimits();
    // Makes the bar stop at the control's far edge: MinLimit -8 and a control from 0 to 120 give
    // 128, so it stops at 120.
    MinLimitOffset = Near(control) + Size(control) - MinLimit;
    refreshDebugCanvas(true);
}
