#pragma once
#include <QString>
#include <QStringList>

#include "platform/Canvas.h"
#include "platform/DrawnTexts.h"

// A column heading: lines separated by the two characters backslash and n, each centred, stacked
// upwards from the bottom edge, the bottom line underlined, in the small system font.
class HeadingLabel : public platform::Canvas, public platform::DrawnTexts {
    Q_OBJECT
public:
    explicit HeadingLabel(QWidget *parent = nullptr);

    QString label() const { return mLabel; }
    // Repaints even when the text is the same.
    void label(const QString &text);

    // Each line against the room it has about the label's centre, within what is shown of the label.
    QList<platform::DrawnText> TextsDrawn() const override;
    // The width that shows every line whole.
    int NeededWidth() const;

protected:
    void Paint(platform::Graphics &g) override;

private:
    static void SetFont(platform::Graphics &g);
    QStringList Lines() const;

    QString mLabel;
};
