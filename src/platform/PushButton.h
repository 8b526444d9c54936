/*
 * Passes clicks and opening through virtual handlers, whose defaults emit the matching signals.
 */
#pragma once
#include <QPushButton>

#include "platform/Openable.h"

// The framework's push button: Action when clicked.
namespace platform {

class PushButton : public QPushButton, public Openable {
    Q_OBJECT
public:
    explicit PushButton(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void Open();
    void Action();

protected:
    virtual void Event_Open() { emit Open(); }
    // An override that does not call this one keeps Action from being emitted on a click.
    virtual void Event_Action() { emit Action(); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
};

} // namespace platform
