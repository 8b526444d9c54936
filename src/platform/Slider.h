#pragma once
#include <QSlider>

#include "platform/Openable.h"

// The framework's slider: ValueChanged reports a value the user gave it, once, when the thumb is let
// go (or at once for a key or a click on the track); a value set in code reports nothing, so a page
// that sends every change to the device sends one request for one change.
namespace platform {

class Slider : public QSlider, public Openable {
    Q_OBJECT
public:
    explicit Slider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

    int Value() const { return value(); }
    // Quiet: no ValueChanged follows.
    void SetValue(int value);

signals:
    void Open();
    void ValueChanged();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_ValueChanged() { emit ValueChanged(); }
    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;

private:
    bool mSettingInCode = false;
};

} // namespace platform
