/*
 * Tells user changes from code changes by one flag, which SetValue raises around setValue and the
 * valueChanged handler checks.
 */
#include "platform/Slider.h"

namespace platform {

Slider::Slider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    // Dragging reports nothing until the thumb is let go.
    setTracking(false);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (!mSettingInCode)
            Event_ValueChanged();
    });
}

void Slider::SetValue(int value)
{
    // Restoring the earlier state, not false, keeps an outer SetValue silent after a nested one.
    const bool wasSetting = mSettingInCode;
    mSettingInCode = true;
    setValue(value);
    mSettingInCode = wasSetting;
}

void Slider::showEvent(QShowEvent *event)
{
    OpenControl();
    QSlider::showEvent(event);
}

} // namespace platform
