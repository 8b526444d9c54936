#pragma once
#include "platform/Canvas.h"

// A warning picture (its backdrop) beside an entry field; its help tag is the warning. Showing or
// hiding it through SetShow adds the text to, or removes it from, every warning list of its window.
class WarningIconCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit WarningIconCanvas(QWidget *parent = nullptr);

    bool Show() const { return isVisible(); }
    void SetShow(bool show);
};
