#pragma once
#include <QList>
#include <QString>

// A control that draws its own texts (list headings, numbered strips, column captions) tells what
// each text needs and what room it has, so that a text cut by its cell can be found without
// looking at pixels: the standard controls answer the same question through their style.
namespace platform {

struct DrawnText {
    QString text;
    // The text's width in the font it is drawn in, and the width its cell leaves for it, in pixels.
    int needed = 0;
    int available = 0;
};

class DrawnTexts {
public:
    virtual ~DrawnTexts() = default;
    // What the control draws at its present size and content, one entry per text.
    virtual QList<DrawnText> TextsDrawn() const = 0;
};

} // namespace platform
