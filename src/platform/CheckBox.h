#pragma once
#include <QCheckBox>
#include <functional>

#include "platform/Openable.h"

// The framework's check box: Event_Action follows every change of the state, by the user or by code,
// synchronously; Event_MouseDown comes before the press toggles the box.
namespace platform {

class CheckBox : public QCheckBox, public Openable {
    Q_OBJECT
public:
    explicit CheckBox(const QString &text = {}, QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }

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
