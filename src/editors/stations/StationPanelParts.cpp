/*
 * Builds a form label with a fixed object name and frame, in bold when it is a heading.
 */
#include "editors/stations/StationPanelParts.h"

#include <QLabel>

#include "platform/Anchors.h"

namespace StationPanelParts {

QLabel *Label(QWidget *parent, const char *name, const QString &text, QRect frame, int headingPixelSize,
              bool stretches)
{
    using platform::Anchors;
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    // A size of zero or less keeps the default font.
    if (headingPixelSize > 0) {
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(headingPixelSize);
        label->setFont(font);
    }
    // Adding the right anchor lets the label widen with its parent.
    Anchors::Lock(label, Anchors::Left | Anchors::Top | (stretches ? Anchors::Right : 0));
    return label;
}

} // namespace StationPanelParts
