#pragma once
#include <QImage>
#include <memory>

// The row button of one list row: a picture at the right edge that changes while the mouse is
// over it. The list's mouse handling sets and clears hover.
class SuperListBoxButton {
public:
    std::shared_ptr<QImage> buttonHover;
    std::shared_ptr<QImage> buttonNormal;
    bool hover = false;
};
