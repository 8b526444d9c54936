/*
 * Makes labels and the indicator colour button with the names, positions and anchoring that the
 * station forms share. Each function returns a new widget created under the given parent, and the
 * caller places it by the frame it passes in.
 */
#include "editors/stations/forms/StationPanelParts.h"

#include "controls/ColorPropertyButton.h"
#include "controls/Labels.h"
#include "platform/Anchors.h"
#include "platform/Colors.h"

namespace StationPanelParts {

QLabel *Heading(QWidget *parent, const char *name, const QString &text, QRect frame)
{
    using platform::Anchors;
    return MakeLabel(parent, text,
                     {.name = QString::fromLatin1(name),
                      .frame = frame,
                      .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                      .bold = true,
                      .pixelSize = kHeadingPixelSize});
}

QLabel *Caption(QWidget *parent, const char *name, const QString &text, QRect frame)
{
    using platform::Anchors;
    return MakeLabel(parent, text,
                     {.name = QString::fromLatin1(name), .frame = frame, .locks = Anchors::Left | Anchors::Top});
}

ColorPropertyButton *IndicatorColors(QWidget *parent, QRect frame)
{
    using platform::Anchors;
    auto *colours = new ColorPropertyButton(parent);
    colours->setObjectName(QStringLiteral("IndicatorColors"));
    colours->setGeometry(frame);
    colours->allowsDefault = true;
    colours->disableFlash = false;
    colours->offColor = QColor(0x00, 0x00, 0x3F);
    colours->useInternalTimer = true;
    colours->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(colours, Anchors::Left | Anchors::Top | Anchors::Right);
    // Pairs each name below with its place in the record: On, listed first, has index 4, and User
    // 1, listed fifth, has index 0.
    colours->propertyIndices = {4, 5, 6, 7, 0, 1, 2, 3};
    for (const char *state : {"On", "Off", "Mixed", "Locked", "User 1", "User 2", "User 3", "User 4"}) {
        colours->propertyNames.append(QString::fromLatin1(state));
        // Names and colours grow together, so both lists end with eight entries, as many as
        // propertyIndices. A state added to one must be added to all three.
        colours->propertyColors.append(platform::ColorFromRGBT(0, 0, 0, 0xFF));
    }
    return colours;
}

} // namespace StationPanelParts
