#pragma once
#include <QImage>

#include "platform/Canvas.h"

// A thin horizontal line between groups of fields, drawn from the Separator_Sprite strip: its left
// and right ends copied as they are, its middle column stretched over any extra width.
class SuperSeparator : public platform::Canvas {
    Q_OBJECT
public:
    explicit SuperSeparator(QWidget *parent = nullptr);

    // The 300 x 2 strip the line is drawn from, made once for the program's run.
    static const QImage &Separator_Sprite();

protected:
    void Paint(platform::Graphics &g) override { Event_Paint(g); }
    virtual void Event_Paint(platform::Graphics &g);
};
