#pragma once
#include <QRadioButton>
#include <functional>

#include "platform/Openable.h"

// The framework's radio button: turning one on turns off the others of the same parent; Event_Action
// follows every change of its state, by the user or by code, synchronously. Unlike Qt's, code may
// turn the button that is on off, leaving its siblings all off.
namespace platform {

class RadioButton : public QRadioButton, public Openable {
    Q_OBJECT
public:
    explicit RadioButton(const QString &text = {}, QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value);

    std::function<bool(int x, int y)> MouseDown;

signals:
    void Open();
    void Action();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_Action() { emit Action(); }
    virtual bool Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace platform
