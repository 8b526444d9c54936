#pragma once
#include <QDialog>

#include "panels/FaceLink.h"

class DeviceCommands;
class QLabel;
class SuperCheckbox;
class SuperPushButton;

// The sheet choosing which kinds of activity the device writes into its log as debug messages: a
// mask of seven bits, sent on OK as one command line. Each opening is a sheet of its own, bound to
// the device it was opened for.
class LogDebugWindow : public QDialog {
    Q_OBJECT
public:
    explicit LogDebugWindow(QWidget *parent = nullptr);

    // Where the command goes.
    FaceLink<DeviceCommands> device;

    // The mask of the ticked boxes (0 to 127); setting ticks the boxes of bits 0 to 6.
    int64_t debugFlags() const;
    void debugFlags(int64_t mask);

    // The boxes by bit, 0 to 6.
    SuperCheckbox *Checkbox(int bit) const { return mBoxes[bit]; }
    SuperPushButton *OKButton = nullptr;
    SuperPushButton *CancelButton = nullptr;

private:
    void SetCheckboxes(bool value);
    void OKButton_Action();

    SuperCheckbox *mBoxes[7] = {};
};
