#pragma once
#include <QToolButton>

#include "platform/Openable.h"

// The framework's bevel button: a flat button with a caption or an icon, optionally sticky (toggles
// its value on each click); Action when clicked.
namespace platform {

class BevelButton : public QToolButton, public Openable {
    Q_OBJECT
public:
    explicit BevelButton(const QString &text = {}, QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }
    void SetSticky(bool sticky) { setCheckable(sticky); }

signals:
    void Open();
    void Action();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_Action() { emit Action(); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
};

} // namespace platform
