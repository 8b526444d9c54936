#pragma once
// Pieces the station, page and button panels build their forms from.
#include <QRect>
#include <QString>

class ColorPropertyButton;
class QLabel;
class QWidget;

namespace StationPanelParts {

constexpr int kHeadingPixelSize = 14;

// A section's bold heading, stretching with the panel.
QLabel *Heading(QWidget *parent, const char *name, const QString &text, QRect frame);
// A field's caption, kept at its place.
QLabel *Caption(QWidget *parent, const char *name, const QString &text, QRect frame);

// The eight indicator colours of a station or a button, stretching with the panel. Shown On, Off,
// Mixed, Locked, then User 1 to 4; the colours stay in the record's order.
ColorPropertyButton *IndicatorColors(QWidget *parent, QRect frame);

} // namespace StationPanelParts
