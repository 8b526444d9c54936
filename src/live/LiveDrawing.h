#pragma once
#include <QColor>
#include <QString>

#include "platform/Graphics.h"

// Drawing shared by the live views.
namespace LiveDrawing {

// One line of text at x on baseline y, shortened with an ellipsis to the context's width less x
// less 8; y moves on by 14.
void DrawPanelString(platform::Graphics &g, const QString &text, int x, int &y);
// An outlined bar in the current colour with its inner part filled to fraction (held to 0..1) in
// fill (an invalid fill keeps the current colour); nothing below a width of 5.
void DrawBar(platform::Graphics &g, int x, int y, int w, int h, float fraction, const QColor &fill);
// A filled oval in c; the current colour stays.
void DrawIndicator(platform::Graphics &g, int x, int y, int w, int h, const QColor &c);
// Pictures the views draw, made once.
void RegisterPictures();

} // namespace LiveDrawing
