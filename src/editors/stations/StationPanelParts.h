#pragma once
// Pieces the station, page and button panels build their forms from.
#include <QRect>
#include <QString>

class ColorPropertyButton;
class QLabel;
class QWidget;

namespace StationPanelParts {

constexpr int kHeadingPixelSize = 14;

// A label held at the panel's left and top (and right, when it stretches); bold at headingPixelSize
// when that is given.
QLabel *Label(QWidget *parent, const char *name, const QString &text, QRect frame, int headingPixelSize = 0,
              bool stretches = false);

// The eight indicator colours of a station or a button, stretching with the panel. Shown On, Off,
// Mixed, Locked, then User 1 to 4; the colours stay in the record's order.
ColorPropertyButton *IndicatorColors(QWidget *parent, QRect frame);

} // namespace StationPanelParts
