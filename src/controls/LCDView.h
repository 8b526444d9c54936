#pragma once
#include <QColor>
#include <QSize>
#include <QString>

#include "platform/Canvas.h"

// The device's two-line, 40-column character LCD on its backlight. Shows either a whole text (the
// device's 80 characters, one per byte, read as Latin-1) or four corner fields merged into the two
// lines the way the device lays out its own fields.
class LCDView : public platform::Canvas {
    Q_OBJECT
public:
    explicit LCDView(QWidget *parent = nullptr);

    int backlight() const { return mBacklight; }
    void backlight(int level);
    QString text() const { return mText; }
    // Empties the corner fields.
    void text(const QString &value);
    QString textTL() const { return mTextTL; }
    void textTL(const QString &value);
    QString textTR() const { return mTextTR; }
    void textTR(const QString &value);
    QString textBL() const { return mTextBL; }
    void textBL(const QString &value);
    QString textBR() const { return mTextBR; }
    void textBR(const QString &value);

    // Plain fields: shown at the next repaint. Black stands for the default colour.
    QColor backlightColor = QColor(0xF2, 0xFA, 0xFF);
    // 1, 2 or 3: glyph cells of 5 x 8, 10 x 16 or 15 x 24 (others draw 5 x 8); also the gap between glyphs.
    int size = 1;

    // The backlight's fill at the current level.
    QColor FillColor() const;
    // The whole picture at a glyph size: both lines with the margin around them.
    static QSize PictureSize(int glyphSize);

protected:
    void Paint(platform::Graphics &g) override;

private:
    void RebuildTextFromFields();

    int mBacklight = 255;
    QString mText;
    QString mTextBL;
    QString mTextBR;
    QString mTextTL;
    QString mTextTR;
};
