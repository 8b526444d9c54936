/*
 * Draws the inspector's small button pictures in code and adds them to the shared picture registry
 * by name. The drawing functions each return a new image made on a blank canvas; a sprite stacks
 * its three looks vertically in cells of equal height. Register() hands the functions over as
 * pairs of name and maker, and leaves names that are already there alone, so it can run once for
 * each new inspector.
 */
#include "editors/stations/layout/inspector/InspectorPictures.h"

#include <QFont>
#include <QPainter>

#include "platform/Pictures.h"

namespace InspectorPictures {

namespace {

// Three 16-high looks stacked (normal, pressed, disabled) of a letter button; selected ones are dark.
QImage InspectorFontStyleSprite(const QString &letter, bool italic, bool selected)
{
    constexpr int width = 17;
    constexpr int height = 19;
    QImage sprite = platform::Pictures::Blank(width, height * 3);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int look = 0; look < 3; ++look) {
        // Cells are 19 high and the box in them is 16 by 16, so the box of look 1 spans 20.5 to
        // 36.5. The half pixels centre the one-pixel outline on whole pixels, which keeps it sharp
        // under antialiasing.
        const QRectF box(0.5, look * height + 1.5, width - 1, height - 3);
        QColor fill = selected ? QColor(0x55, 0x55, 0x55) : QColor(0xF4, 0xF4, 0xF4);
        if (look == 1)
            fill = fill.darker(125);
        // Set after the other two, so a disabled button has the same grey fill whether it is
        // selected or not; the letter's colour still differs.
        if (look == 2)
            fill = QColor(0xDD, 0xDD, 0xDD);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        font.setBold(!italic);
        font.setItalic(italic);
        painter.setFont(font);
        painter.setPen(selected ? Qt::white : Qt::black);
        painter.drawText(box, Qt::AlignCenter, letter);
    }
    return sprite;
}

// A chain link, three 16 x 16 looks stacked.
QImage InspectorLinkSprite()
{
    QImage sprite = platform::Pictures::Blank(16, 48);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[3] = {QColor(0x2A, 0x6E, 0xD6), QColor(0x1A, 0x45, 0x8A), QColor(0xB0, 0xB0, 0xB0)};
    for (int look = 0; look < 3; ++look) {
        painter.setPen(QPen(colours[look], 2));
        painter.setBrush(Qt::NoBrush);
        const int top = look * 16;
        // The rings span x 2 to 9 and 7 to 14; the 2 pixels they share make them look linked.
        painter.drawRoundedRect(QRectF(2, top + 5, 7, 6), 3, 3);
        painter.drawRoundedRect(QRectF(7, top + 5, 7, 6), 3, 3);
    }
    return sprite;
}

// A red disc with a white cross.
QImage InspectorDeleteIcon()
{
    // As large as the 16 by 16 corner in which a press on the inspector's thumbnail clears the
    // picture.
    QImage icon = platform::Pictures::Blank(16, 16);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x30, 0x28));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(5, 5), QPointF(11, 11));
    painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    return icon;
}

// A pencil on a blue disc.
QImage InspectorEditIcon()
{
    QImage icon = platform::Pictures::Blank(24, 24);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2A, 0x6E, 0xD6));
    painter.drawEllipse(QRectF(0.5, 0.5, 23, 23));
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(7, 17), QPointF(16, 8));
    return icon;
}

} // namespace

void Register()
{
    using platform::Pictures::Existing;
    using platform::Pictures::Exists;
    using platform::Pictures::Listed;
    using platform::Pictures::Register;
    // The four font sprites come and go together: one of them there means all are.
    const Listed fontSprites[] = {
        {"Font_Bold_Sprite", [] { return InspectorFontStyleSprite(QStringLiteral("B"), false, false); }},
        {"Font_Bold_Selected_Sprite", [] { return InspectorFontStyleSprite(QStringLiteral("B"), false, true); }},
        {"Font_Italic_Sprite", [] { return InspectorFontStyleSprite(QStringLiteral("I"), true, false); }},
        {"Font_Italic_Selected_Sprite", [] { return InspectorFontStyleSprite(QStringLiteral("I"), true, true); }},
    };
    // FontStyleButtonTemplate_Action() knows the selected look by the image's cacheKey(). Sprites
    // drawn anew would have new keys, and a button still showing the old selected one would be
    // read as off.
    if (!Exists(QStringLiteral("Font_Bold_Sprite")))
        Register(fontSprites);
    const Listed icons[] = {
        {"delete", InspectorDeleteIcon},
        {"edit", InspectorEditIcon},
        {"Link_Sprite", InspectorLinkSprite},
    };
    Register(icons, Existing::Keep);
}

} // namespace InspectorPictures
