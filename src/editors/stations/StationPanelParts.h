#pragma once
// Pieces the station, page and button panels build their forms from.
#include <QRect>
#include <QString>

class ColorPropertyButton;
class QWidget;

namespace StationPanelParts {

constexpr int kHeadingPixelSize = 14;

// The eight indicator colours of a station or a button, stretching with the panel. Shown On, Off,
// Mixed, Locked, then User 1 to 4; the colours stay in the record's order.
ColorPropertyButton *IndicatorColors(QWidget *parent, QRect frame);

} // namespace StationPanelParts
