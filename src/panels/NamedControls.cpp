#include "panels/NamedControls.h"

#include "controls/SuperSpriteButton.h"
#include "platform/Pictures.h"

SuperSpriteButton *ListFootButton(QWidget *parent, const char *name, const char *sprite, int left, int top)
{
    using platform::Anchors;
    auto *button =
        PlaceNamedControl(new SuperSpriteButton(parent), name, left, top, 26, 21, Anchors::Left | Anchors::Bottom);
    button->sprite = platform::Pictures::Named(QString::fromLatin1(sprite));
    return button;
}
