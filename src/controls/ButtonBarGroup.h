#pragma once
#include <QList>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "controls/ButtonBarAction.h"
#include "platform/Openable.h"

class ButtonBarGroupCanvas;

// How a press changes the Down flags of a group's actions; other values change nothing.
enum ButtonBarGroupMode : int64_t { Momentary = 0, Exclusive = 1, Latching = 2 };

// A segmented run of toolbar buttons, one segment per action, with a margin at both ends. Its canvas
// draws the segments and turns presses into Down changes and DownAction/UpAction calls; the group
// raises ButtonPressed and ButtonReleased with the actions' data strings.
class ButtonBarGroup : public QWidget, public platform::Openable {
    Q_OBJECT
public:
    explicit ButtonBarGroup(QWidget *parent = nullptr);

    QList<std::shared_ptr<ButtonBarAction>> Actions;
    int64_t Mode = ButtonBarGroupMode::Momentary;
    int64_t ItemWidth = 28;
    int64_t Margin = 5;

    bool Enabled() const { return mEnabled; }
    // Always invalidates the canvas, also when the value stays.
    void SetEnabled(bool enabled);

    ButtonBarGroupCanvas *GroupCanvas() const { return mCanvas; }

    // Appends the action and repaints; the group's size stays.
    void AddAction(const std::shared_ptr<ButtonBarAction> &action);
    // Raise ButtonPressed / ButtonReleased with the action's data, only when someone listens.
    virtual void DownAction(int index);
    virtual void UpAction(int index);
    // The width the group asks for: actions times ItemWidth plus both margins.
    int64_t Width() const;

signals:
    void ButtonPressed(const QString &data);
    void ButtonReleased(const QString &data);

protected:
    virtual void Event_Open();

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool mEnabled = true;
    ButtonBarGroupCanvas *mCanvas = nullptr;
};
