#pragma once
#include <QString>

#include "platform/Anchors.h"

class QWidget;
class SuperSpriteButton;

// Names a page's control, places it and locks its edges to the page's; tests and the page's own
// lookups find it by the name.
template <typename Control>
Control *PlaceNamedControl(Control *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
    return control;
}

// One of the small sprite buttons (add, remove, settings) along the foot of a page's list; it stays
// at the page's bottom left.
SuperSpriteButton *ListFootButton(QWidget *parent, const char *name, const char *sprite, int left, int top);
