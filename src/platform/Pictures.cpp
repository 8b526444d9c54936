/*
 * Draws small pictures in code and hands them out by name. One table, built on first use, maps
 * each name to a maker function and, once made, its picture. The Register overloads put makers
 * into that table, and Named runs a maker at the first request and from then on returns the stored
 * result. A maker can be replaced until its picture is made; after that the name is fixed. The
 * drawing helpers at the end serve makers here and callers elsewhere, and need nothing from the
 * table.
 */
#include "platform/Pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include "platform/LcdFont.h"

namespace platform::Pictures {

namespace {
// A name's state. While made is false, picture is null and maker may still change; once it is
// true, maker is not run again, even if it gave a null image.
struct Entry {
    std::function<QImage()> maker;
    QImage picture;
    bool made = false;
};

// The caption bar's background: a light vertical gradient with a highlight along the top.
QImage ListControlSprite()
{
    // A new QImage has undefined pixels. No clearing is needed here because the opaque gradient
    // covers the whole sprite.
    QImage sprite(8, 21, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sprite);
    QLinearGradient gradient(0, 0, 0, 21);
    gradient.setColorAt(0, QColor(0xFA, 0xFA, 0xFA));
    gradient.setColorAt(1, QColor(0xDC, 0xDC, 0xDC));
    painter.fillRect(sprite.rect(), gradient);
    painter.fillRect(0, 0, 8, 1, Qt::white);
    return sprite;
}

// The warning bullet, 16 x 16: a yellow triangle with a dark outline and an exclamation mark.
QImage BulletWarning()
{
    QImage picture = Blank(16, 16);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base lies at 14.5 so that the one-pixel pen, half on each side, fills pixel row 14
    // exactly instead of blurring over two rows.
    const QPolygonF triangle({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)});
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0xD0, 0x20));
    painter.drawPolygon(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(7, 5, 2, 5));
    painter.drawRect(QRectF(7, 11, 2, 2));
    return picture;
}

// The default marker's swatch, 14 x 14: a pale circle struck through, "no colour of its own".
QImage DefaultSwatch()
{
    QImage picture = Blank(14, 14);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    painter.drawLine(QPointF(3, 11), QPointF(11, 3));
    return picture;
}

// The on/off masks of the indicator flash patterns 0 to 15, step 0 in the top bit.
constexpr uint8_t flashMasks[16] = {0xFF, 0xF0, 0xCC, 0xAA, 0xC0, 0xFC, 0x80, 0xA0,
                                    0xA8, 0x7F, 0x77, 0xE4, 0x0F, 0x33, 0x55, 0x0A};

// Draws one flash mask as eight cells. Mask 0xCC is 11001100 in binary, so steps 0, 1, 4 and 5 get
// the tall bar and the others the low line.
QImage FlashPicture(uint8_t mask)
{
    QImage picture = Blank(flashPictureWidth, flashPictureHeight);
    QPainter painter(&picture);
    for (int step = 0; step < 8; ++step) {
        // The shift is done in int, so bits moved past bit 7 are still there; the test with 0x80
        // looks at the current step's bit alone.
        const bool on = (mask << step) & 0x80;
        // Each cell is three pixels of ink and one of gap. Step 7 starts at x 29 and ends at 31,
        // inside the width of 34.
        const int x = 1 + step * flashStepWidth;
        if (on)
            painter.fillRect(x, 1, flashStepWidth - 1, flashPictureHeight - 2, QColor(0x20, 0x20, 0x20));
        else
            painter.fillRect(x, flashPictureHeight - 3, flashStepWidth - 1, 2, QColor(0x80, 0x80, 0x80));
    }
    return picture;
}

// The empty panel area's placeholder: a framed pale card with a struck-through sheet, 128 x 64.
QImage NoEditor()
{
    QImage picture(128, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(232, 232, 232));
    QPainter painter(&picture);
    painter.setPen(QColor(210, 210, 210));
    // With a one-pixel pen drawRect covers one pixel more than the given size, so 127 x 63 frames
    // all of 128 x 64. It is drawn before antialiasing is turned on, which keeps the lines sharp.
    painter.drawRect(0, 0, 127, 63);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 200), 2));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRoundedRect(QRectF(40, 4, 48, 56), 4, 4);
    painter.drawLine(QPointF(48, 52), QPointF(80, 12));
    return picture;
}

// A 16 x 16 arrow pointing up or down.
QImage FadeArrow(bool up)
{
    QImage picture = Blank(16, 16);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(up ? QColor(60, 140, 60) : QColor(170, 60, 50));
    // The two outlines mirror each other about y 8: each y of one is 16 less the y of the other,
    // so the tip at 1 becomes 15.
    QPolygonF arrow;
    if (up)
        arrow << QPointF(8, 1) << QPointF(15, 9) << QPointF(11, 9) << QPointF(11, 15) << QPointF(5, 15)
              << QPointF(5, 9) << QPointF(1, 9);
    else
        arrow << QPointF(8, 15) << QPointF(15, 7) << QPointF(11, 7) << QPointF(11, 1) << QPointF(5, 1)
              << QPointF(5, 7) << QPointF(1, 7);
    painter.drawPolygon(arrow);
    return picture;
}

// A list button's three looks (normal, pressed, disabled), 26 x 21 each, stacked: a plus or a minus.
QImage ListButtonSprite(bool add)
{
    // Three looks of 21 rows make 63. The faces are opaque and together cover every row, so the
    // sprite is not cleared first.
    QImage sprite(26, 63, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sprite);
    const QColor faces[3] = {QColor(0xF4, 0xF4, 0xF4), QColor(0xC8, 0xC8, 0xC8), QColor(0xF4, 0xF4, 0xF4)};
    const QColor marks[3] = {QColor(0x30, 0x30, 0x30), QColor(0x10, 0x10, 0x10), QColor(0xB0, 0xB0, 0xB0)};
    for (int look = 0; look < 3; ++look) {
        // The first row of this look: 0, 21 or 42. All drawing below is relative to it, so a user
        // of the sprite picks a look by its row offset.
        const int top = look * 21;
        painter.fillRect(0, top, 26, 21, faces[look]);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(0, top, 25, 20);
        // The horizontal bar is the whole minus; the plus is the same bar with an upright one
        // across it.
        painter.fillRect(9, top + 10, 9, 2, marks[look]);
        if (add)
            painter.fillRect(12, top + 6, 2, 10, marks[look]);
    }
    return sprite;
}

// The settings button under a list: three dots and a small arrow that says a menu opens.
QImage ListSettingsSprite()
{
    QImage sprite(26, 63, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sprite);
    const QColor faces[3] = {QColor(0xF4, 0xF4, 0xF4), QColor(0xC8, 0xC8, 0xC8), QColor(0xF4, 0xF4, 0xF4)};
    const QColor marks[3] = {QColor(0x30, 0x30, 0x30), QColor(0x10, 0x10, 0x10), QColor(0xB0, 0xB0, 0xB0)};
    for (int look = 0; look < 3; ++look) {
        const int top = look * 21;
        painter.fillRect(0, top, 26, 21, faces[look]);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(0, top, 25, 20);
        // The dots start at x 6, 10 and 14, which leaves the space from 18 on for the arrow.
        for (int dot = 0; dot < 3; ++dot)
            painter.fillRect(6 + dot * 4, top + 9, 2, 2, marks[look]);
        // The arrow is filled without an outline. The frame's grey pen is set again at the start
        // of the next look.
        painter.setPen(Qt::NoPen);
        painter.setBrush(marks[look]);
        painter.drawPolygon(QPolygon({QPoint(18, top + 9), QPoint(23, top + 9), QPoint(20, top + 12)}));
        // Without this, the next look's drawRect would fill its frame with this look's mark colour
        // and hide the face just painted.
        painter.setBrush(Qt::NoBrush);
    }
    return sprite;
}

// A row's own small button, 16 x 16 in three looks stacked (normal, pressed, disabled): a round
// green plus or a round red minus.
QImage RowButtonSprite(bool add)
{
    QImage sprite(16, 48, QImage::Format_ARGB32_Premultiplied);
    // The discs leave the corners of each look uncovered, so these must be cleared here or they
    // would show undefined pixels.
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = add ? QColor(0x3C, 0x9A, 0x3C) : QColor(0xC0, 0x3C, 0x32);
    // darker(140) divides the brightness by 1.4 for the pressed look. The disabled disc is the
    // same grey for plus and minus.
    const QColor discs[3] = {base, base.darker(140), QColor(0xC4, 0xC4, 0xC4)};
    for (int look = 0; look < 3; ++look) {
        const int top = look * 16;
        painter.setPen(Qt::NoPen);
        painter.setBrush(discs[look]);
        painter.drawEllipse(QRectF(1, top + 1, 14, 14));
        painter.fillRect(4, top + 7, 8, 2, Qt::white);
        if (add)
            painter.fillRect(7, top + 4, 2, 8, Qt::white);
    }
    return sprite;
}

// The one table behind Named, Exists and Register. As a function's static it is built at the first
// call, so names can be registered early without depending on the order in which other statics are
// set up.
QHash<QString, Entry> &Registry()
{
    static QHash<QString, Entry> registry = [] {
        QHash<QString, Entry> builtIn;
        // The pictures the program ships; add new names here.
        builtIn.insert(QStringLiteral("LCD_5x8"), {[] { return LcdFont::Sheet(1); }, {}, false});
        builtIn.insert(QStringLiteral("LCD_10x16"), {[] { return LcdFont::Sheet(2); }, {}, false});
        builtIn.insert(QStringLiteral("LCD_15x24"), {[] { return LcdFont::Sheet(3); }, {}, false});
        builtIn.insert(QStringLiteral("List_Control_Sprite"), {ListControlSprite, {}, false});
        builtIn.insert(QStringLiteral("Bullet_Warning"), {BulletWarning, {}, false});
        builtIn.insert(QStringLiteral("Default"), {DefaultSwatch, {}, false});
        for (int n = 0; n < 16; ++n) {
            // Each lambda keeps its own copy of the mask, since it runs long after the loop has
            // ended. For n = 2 the name is Flash_2 and the mask 0xCC.
            const uint8_t mask = flashMasks[n];
            builtIn.insert(QStringLiteral("Flash_%1").arg(n), {[mask] { return FlashPicture(mask); }, {}, false});
        }
        builtIn.insert(QStringLiteral("No_Editor"), {NoEditor, {}, false});
        builtIn.insert(QStringLiteral("Fade_Up"), {[] { return FadeArrow(true); }, {}, false});
        builtIn.insert(QStringLiteral("Fade_Down"), {[] { return FadeArrow(false); }, {}, false});
        builtIn.insert(QStringLiteral("List_Add_Sprite"), {[] { return ListButtonSprite(true); }, {}, false});
        builtIn.insert(QStringLiteral("List_Remove_Sprite"), {[] { return ListButtonSprite(false); }, {}, false});
        builtIn.insert(QStringLiteral("List_Settings_Sprite"), {ListSettingsSprite, {}, false});
        builtIn.insert(QStringLiteral("Row_Add_Sprite"), {[] { return RowButtonSprite(true); }, {}, false});
        builtIn.insert(QStringLiteral("Row_Delete_Sprite"), {[] { return RowButtonSprite(false); }, {}, false});
        return builtIn;
    }();
    return registry;
}
} // namespace

// Looks up with find, so asking for an unknown name does not add it. The reference points into the
// table, and adding names may move entries: copy the QImage to keep it beyond a later Register.
const QImage &Named(const QString &name)
{
    static const QImage none;
    auto it = Registry().find(name);
    if (it == Registry().end())
        return none;
    if (!it->made) {
        // Set before the maker runs, so a maker that asks for its own name gets a null image
        // instead of calling itself without end.
        it->made = true;
        // An empty maker counts as made too and leaves a null picture.
        it->picture = it->maker ? it->maker() : QImage();
    }
    return it->picture;
}

// True from registration on, whether or not the picture has been made; it does not run the maker.
bool Exists(const QString &name)
{
    return Registry().contains(name);
}

void Register(const QString &name, std::function<QImage()> maker)
{
    // For a new name the index operator inserts an empty entry, which then receives the maker. If
    // the picture has been made, the new maker is dropped without notice, so what Named has
    // already handed out stays the same.
    Entry &entry = Registry()[name];
    if (!entry.made)
        entry.maker = std::move(maker);
}

// If a name occurs twice in the table, Replace lets the later row win, while Keep lets the first
// one stand, because the earlier row already exists when the later one is reached.
void Register(std::span<const Listed> table, Existing existing)
{
    for (const Listed &row : table) {
        const QString name = QString::fromLatin1(row.name);
        if (existing == Existing::Keep && Exists(name))
            continue;
        Register(name, row.maker);
    }
}

void Register(std::span<const SignTileRow> table, const TileShape &shape, Existing existing)
{
    for (const SignTileRow &row : table) {
        const QString name = QString::fromLatin1(row.name);
        if (existing == Existing::Keep && Exists(name))
            continue;
        // The maker runs later, when the table and the shape may be gone. It therefore captures
        // copies, with the sign already converted to a QString.
        const QColor colour = row.colour;
        const QString sign = QString::fromUtf8(row.sign);
        Register(name, [colour, sign, shape] { return SignTile(colour, sign, shape); });
    }
}

QImage Blank(int w, int h)
{
    // QImage does not clear its memory, hence the fill. A width or height of zero or less gives a
    // null image.
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// Draws the body first and the sign over it. shape.fontPixels must be above zero, as QFont
// requires of a pixel size.
QImage SignTile(const QColor &colour, const QString &sign, const TileShape &shape)
{
    QImage picture = Blank(shape.side, shape.side);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    if (shape.outlined)
        painter.setPen(colour.darker(130));
    else
        painter.setPen(Qt::NoPen);
    // The inset is taken off on both sides: side 16 with inset 1.5 gives a body of 13, from 1.5 to
    // 14.5.
    const qreal body = shape.side - 2 * shape.inset;
    painter.drawRoundedRect(QRectF(shape.inset, shape.inset, body, body), shape.radius, shape.radius);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(shape.fontPixels);
    font.setBold(true);
    painter.setFont(font);
    // The text uses the pen, which until here is the outline's or none at all; without this line a
    // flat tile would show no sign.
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, shape.side, shape.side), Qt::AlignCenter, sign);
    return picture;
}

QImage WithGreyMask(const QImage &colour, const QImage &mask, bool whiteIsClear)
{
    // This format is not premultiplied, so alpha can be replaced while red, green and blue stay as
    // they are. The opacity that colour had before is discarded.
    QImage result = colour.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    // The sizes may differ: pixels of colour beyond the mask become clear, and a null mask clears
    // them all.
    const int width = std::min(result.width(), grey.width());
    const int height = std::min(result.height(), grey.height());
    for (int y = 0; y < result.height(); ++y) {
        // The writable scanLine detaches result first, so the caller's image is untouched even
        // when the conversion shared its data.
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const auto *maskLine = y < height ? reinterpret_cast<const QRgb *>(grey.constScanLine(y)) : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            // A mask grey of 64 gives alpha 191.
            int alpha = maskLine && x < width ? 255 - qGray(maskLine[x]) : 0;
            // Only the colour bits are compared, so white counts whatever its former alpha.
            if (whiteIsClear && (pixel & 0xFFFFFF) == 0xFFFFFF)
                alpha = 0;
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return result;
}

} // namespace platform::Pictures
