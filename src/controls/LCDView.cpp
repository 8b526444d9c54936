#include "controls/LCDView.h"

#include "controls/ColorExtensions.h"
#include "platform/Pictures.h"

namespace {
const QColor defaultBacklight(0xF2, 0xFA, 0xFF);
const QColor unlit(0x8F, 0x8F, 0x88);
constexpr int lineLength = 40;

QString Line(const QString &left, const QString &right)
{
    qsizetype l = std::min<qsizetype>(left.size(), lineLength);
    const qsizetype r = std::min<qsizetype>(right.size(), lineLength);
    // The right-hand field wins: the left one loses its end.
    if (l + r > lineLength)
        l = lineLength - r;
    return left.left(l) + QString(lineLength - l - r, QLatin1Char(' ')) + right.left(r);
}
} // namespace

LCDView::LCDView(QWidget *parent) : platform::Canvas(parent) {}

void LCDView::backlight(int level)
{
    mBacklight = level;
    update();
}

void LCDView::text(const QString &value)
{
    mText = value;
    mTextTL.clear();
    mTextTR.clear();
    mTextBL.clear();
    mTextBR.clear();
    update();
}

void LCDView::textTL(const QString &value)
{
    mTextTL = value;
    RebuildTextFromFields();
    update();
}

void LCDView::textTR(const QString &value)
{
    mTextTR = value;
    RebuildTextFromFields();
    update();
}

void LCDView::textBL(const QString &value)
{
    mTextBL = value;
    RebuildTextFromFields();
    update();
}

void LCDView::textBR(const QString &value)
{
    mTextBR = value;
    RebuildTextFromFields();
    update();
}

void LCDView::RebuildTextFromFields()
{
    mText = Line(mTextTL, mTextTR) + Line(mTextBL, mTextBR);
}

QColor LCDView::FillColor() const
{
    const QColor base = backlightColor.rgb() == QColor(Qt::black).rgb() ? defaultBacklight : backlightColor;
    return ColorExtensions::Mix(base, unlit, 1 - double(mBacklight) / 255);
}

namespace {

constexpr int kLCDMargin = 12;

// The glyph cell of a size; any other size draws the smallest.
QSize LCDGlyphCell(int size)
{
    if (size == 2)
        return {10, 16};
    if (size == 3)
        return {15, 24};
    return {5, 8};
}

} // namespace

QSize LCDView::PictureSize(int glyphSize)
{
    const QSize cell = LCDGlyphCell(glyphSize);
    const int gap = glyphSize == 2 || glyphSize == 3 ? glyphSize : 1;
    return {2 * kLCDMargin + lineLength * cell.width() + (lineLength - 1) * gap,
            2 * kLCDMargin + 2 * cell.height() + 2 * gap};
}

void LCDView::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(FillColor());
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(Qt::black);
    g.DrawRect(0, 0, g.Width(), g.Height());

    QString sheetName = QStringLiteral("LCD_5x8");
    int w = 5, h = 8;
    if (size == 2) {
        sheetName = QStringLiteral("LCD_10x16");
        w = 10;
        h = 16;
    } else if (size == 3) {
        sheetName = QStringLiteral("LCD_15x24");
        w = 15;
        h = 24;
    }
    const QImage &sheet = platform::Pictures::Named(sheetName);
    int x = 12;
    int y = 12;
    for (qsizetype i = 0; i < mText.size(); ++i) {
        int c = mText.at(i).unicode();
        // The device keeps these letters in its low cells.
        if (c == 228)
            c = 23;
        else if (c == 229)
            c = 24;
        else if (c == 230)
            c = 27;
        // Codes beyond the sheet have no glyph.
        if (c != 32 && c < 256)
            g.DrawPicture(sheet, x, y, w, h, w * (c % 32), h * (c / 32), w, h);
        x += w + size;
        if (i + 1 == lineLength) {
            x = 12;
            y += h + 2 * size;
        }
    }
}
