#pragma once
#include <QString>

#include "platform/Canvas.h"

// A column heading: lines separated by the two characters backslash and n, each centred, stacked
// upwards from the bottom edge, the bottom line underlined, in the small system font.
class HeadingLabel : public platform::Canvas {
    Q_OBJECT
public:
    explicit HeadingLabel(QWidget *parent = nullptr);

    QString label() const { return mLabel; }
    // Repaints even when the text is the same.
    void label(const QString &text);

protected:
    void Paint(platform::Graphics &g) override;

private:
    QString mLabel;
};
