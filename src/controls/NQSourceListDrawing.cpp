/*
 * Paints the rows in two passes: first the background with its selection highlight, then the
 * content, where sections and items have separate routines. Both passes find the node by row
 * number in the tree, so they show its present state. Hover looks come from the pointer position
 * that the mouse handlers keep. Controls are placed by plain numbers from the right edge or the
 * indent, and Event_CellClick repeats such numbers for its hit tests, so a moved control has to be
 * moved in both places.
 */
#include "controls/NQSourceList.h"

#include <cmath>

#include "platform/Pictures.h"

namespace {
struct Highlight {
    QRgb topLine;
    QRgb gradientTop;
    QRgb gradientBottom;
};

// The gradientBottom colours come back in DrawBadge as the number's colour on a selected row, so
// the two tables must change together.
Highlight HighlightFor(int style, bool focused)
{
    switch (style) {
    case 0: return focused ? Highlight{0x4580C8, 0x5B92D5, 0x1C58AE} : Highlight{0xA2B0CA, 0xB0BED6, 0x8498B6};
    case 1: return focused ? Highlight{0x4580C8, 0x5B92D5, 0x1C58AE} : Highlight{0xA8A8A8, 0xC2C2C2, 0x9B9B9B};
    case 2: return focused ? Highlight{0xA2B0C9, 0xADBBD4, 0x8296B6} : Highlight{0xA8A8A8, 0xBEBEBE, 0x9C9C9C};
    default: return {0, 0, 0};
    }
}

// Needs at least seven entries: entry 0 is skipped, and 1 to 6 are read in pairs as x and y.
QPolygonF Triangle(const QList<int> &points)
{
    return QPolygonF({QPointF(points[1], points[2]), QPointF(points[3], points[4]), QPointF(points[5], points[6])});
}

// fromRgb ignores the alpha byte and gives an opaque colour, so the six-digit constants, whose
// alpha is 0, do not come out transparent.
QColor Rgb(QRgb value)
{
    return QColor::fromRgb(value);
}
} // namespace

int NQSourceList::Indent(int style, int64_t level)
{
    // Comes first because level - 1 indexes a table of three in look 2. Level 3 gives 32 in looks
    // 0 and 1, and 45 in look 2.
    if (level < 1 || level > 3)
        return 0;
    if (style == 0 || style == 1)
        return int(level - 1) * 16;
    if (style == 2) {
        static const int indents[] = {15, 29, 45};
        return indents[level - 1];
    }
    return 0;
}

bool NQSourceList::ActiveLook() const
{
    return window()->isActiveWindow() && isEnabled();
}

bool NQSourceList::FocusedLook() const
{
    return ActiveLook() && mHasFocus;
}

QString NQSourceList::EjectIcon() const
{
    return QString(QChar(0x23CF));
}

// The order matters: fill, highlight, edge line, then the signal, so a listener paints over all of
// them.
bool NQSourceList::Event_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    g.SetDrawingColor(ActiveLook() ? Rgb(0xD1D7DF) : Rgb(0xEDEDED));
    g.FillRect(0, 0, g.Width(), g.Height());
    if (Selected(row)) {
        const Item item = ItemAtRowNumber(row);
        if (item && !item->Section)
            HighlightRow(g);
    }
    g.SetDrawingColor(Rgb(0x9F9F9F));
    g.DrawLine(g.Width() - 1, 0, g.Width() - 1, g.Height() - 1);
    emit CellBackgroundPaint(g, row, column);
    return true;
}

void NQSourceList::HighlightRow(platform::Graphics &g)
{
    const Highlight colours = HighlightFor(Style, FocusedLook());
    const QColor top = Rgb(colours.gradientTop);
    const QColor bottom = Rgb(colours.gradientBottom);
    const int h = g.Height();
    for (int i = 0; i <= h; ++i) {
        const double down = double(i) / h;
        const double up = double(h - i) / h;
        auto channel = [&](int b, int t) { return int(std::trunc(b * down + t * up)); };
        g.SetDrawingColor(QColor(channel(bottom.red(), top.red()), channel(bottom.green(), top.green()),
                                 channel(bottom.blue(), top.blue())));
        g.DrawLine(0, i, g.Width(), i);
    }
    g.SetDrawingColor(Rgb(colours.topLine));
    g.DrawLine(0, 0, g.Width(), 0);
}

bool NQSourceList::Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool)
{
    const Item item = ItemAtRowNumber(row);
    if (!item) {
        SetError(2, QStringLiteral("CellTextPaint: item = nil."));
        return true;
    }
    if (item->Section)
        DrawSection(item, g, row);
    else
        DrawItem(item, g, row);
    emit CellTextPaint(g, row, column, x, y);
    return true;
}

void NQSourceList::DrawSection(const Item &item, platform::Graphics &g, int)
{
    if (Style < 0 || Style > 2)
        return;
    const QColor nameColour = Rgb(0x515F6E);
    g.SetBold(true);
    g.SetTextSize(11);
    if (Style == 0) {
        g.SetDrawingColor(nameColour);
        g.DrawText(item->Name, 1, g.TextHeight() + 2);
        // Look 0 has no triangle; this caption replaces it while the pointer is on the row.
        // Event_CellClick takes clicks between W - 32 and W - 5, whatever the caption's width.
        if (item->Collapsible && ItemUnderMouse() == item) {
            g.SetDrawingColor(Rgb(0x727481));
            g.SetTextSize(10);
            const QString caption = item->Expanded() ? QStringLiteral("Hide") : QStringLiteral("Show");
            g.DrawText(caption, g.Width() - g.TextWidth(caption) - 5, g.TextHeight() + 2);
        }
        return;
    }
    const int offset = Style == 1 ? 0 : 3;
    int x = Style == 1 ? 1 : 7;
    if (item->Collapsible) {
        g.SetDrawingColor(Rgb(0x818F9D));
        g.FillPolygon(Triangle(item->Expanded() ? ExpandedDisclosedTriangle(offset) : CollapsedDisclosedTriangle(offset)));
        x = Style == 1 ? 15 : 18;
    }
    g.SetDrawingColor(nameColour);
    g.DrawText(item->Name, x, g.TextHeight() + 1);
}

void NQSourceList::DrawItem(const Item &item, platform::Graphics &g, int row)
{
    const int E = Indent(Style, item->Level);
    const int W = width();
    const bool selected = Selected(row);
    if (!item->Children.empty()) {
        g.SetDrawingColor(selected ? Rgb(0xE5EEF7) : Rgb(0x818F9D));
        g.FillPolygon(Triangle(item->Expanded() ? ExpandedDisclosedTriangle(E) : CollapsedDisclosedTriangle(E)));
    }
    if (!item->BadgeList.isEmpty())
        DrawBadgeList(g, item);
    if (item->EjectButton())
        DrawEjectButton(g, item, selected);
    if (item->TotalBadgeCount() > 0 && item->ShowBadge && !item->EjectButton())
        DrawBadge(item, g, selected);
    if (item->Button)
        DrawCustomButton(g, item);

    // The helpers above leave their own size, weight and colour on the same g, so the name has to
    // set all three again.
    g.SetTextSize(11);
    g.SetBold(selected);
    g.SetDrawingColor(selected ? Qt::white : Qt::black);
    if (item->Icon)
        g.DrawPicture(*item->Icon, E + 14, 2);

    const bool image = item->Button && item->ButtonImage;
    const int p = image ? item->ButtonImage->width() : 0;
    // m is the room for the name, which starts at E + 35. With W 200, E 16 and a badge 22 wide it
    // is 200 - 16 - 22 - 47 = 115, so the name ends at 166, 7 short of a badge at 173.
    int m = W - E;
    if (item->EjectButton())
        m = image ? W - E - p - 65 : W - E - 65;
    else if (item->ShowBadge)
        m = image ? int(W - E - item->BadgeWidth() - p - 55) : int(W - E - item->BadgeWidth() - 47);
    else if (image)
        m = W - E - p - 45;
    if (m > 0)
        g.DrawText(item->Name, E + 35, 14, m, true);
}

void NQSourceList::DrawBadgeList(platform::Graphics &g, const Item &item)
{
    double x = g.Width();
    for (const NQSourceListItem::Picture &picture : item->BadgeList) {
        if (!picture)
            continue;
        x -= picture->width() + 2;
        g.DrawPicture(*picture, x, (g.Height() - picture->height()) / 2.0);
    }
}

void NQSourceList::DrawEjectButton(platform::Graphics &g, const Item &item, bool selected)
{
    g.SetTextFont(QStringLiteral("Lucida Grande"));
    if (Style < 0 || Style > 2)
        return;
    g.SetTextSize(Style == 0 ? 12 : 14);
    const int W = width();
    const bool hovered = ItemUnderMouse() == item && W - 20 < mMouseX && mMouseX < W - 7;
    QRgb circle = 0;
    bool hasCircle = true;
    QRgb glyph = 0xFFFFFF;
    // Look 0 always has a circle, and on a selected row hovering swaps the colours of circle and
    // glyph. Looks 1 and 2 show a circle only under the pointer.
    if (Style == 0) {
        if (!selected)
            circle = hovered ? 0x6482A0 : 0x99AAC5;
        else if (hovered)
            circle = 0x1C58AE;
        else {
            circle = 0xFFFFFF;
            glyph = 0x1C58AE;
        }
    } else if (hovered) {
        circle = selected ? 0x365A7C : 0x7F8285;
    } else {
        hasCircle = false;
        glyph = selected ? 0xD3E3F2 : 0x4D4F51;
    }
    if (hasCircle) {
        g.SetDrawingColor(Rgb(circle));
        if (Style == 0)
            g.FillOval(g.Width() - 21, 3, 14, 14);
        else
            g.FillOval(g.Width() - 22, 1, 18, 18);
    }
    g.SetDrawingColor(Rgb(glyph));
    g.DrawText(EjectIcon(), g.Width() - 19, g.TextHeight() - (Style == 0 ? 1 : 2));
}

void NQSourceList::DrawBadge(const Item &item, platform::Graphics &g, bool selected)
{
    // An open item shows its own count, a closed one the sum of its subtree: 2 of its own with
    // children of 3 and 4 shows 2 open and 9 closed. BadgeWidth chooses likewise, so the width
    // fits the number.
    const int64_t count = item->Expanded() ? item->BadgeCount : item->TotalBadgeCount();
    if (count == 0)
        return;
    g.SetTextSize(11);
    g.SetBold(true);
    const int w = int(item->BadgeWidth());
    const int h = int(std::trunc(g.TextHeight() + 1));
    if (w <= 0 || h <= 0)
        return;
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(selected ? Qt::white : item->BadgeColor());
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
        // The inner block ends the life of shape before the mask is used; text below ends the same
        // way before the picture is drawn.
        platform::Graphics shape(&mask);
        shape.SetDrawingColor(Qt::black);
        shape.FillRoundRect(0, 0, w, h, 13, 13);
    }
    QRgb number = 0xFFFFFF;
    if (selected) {
        const bool focused = FocusedLook();
        switch (Style) {
        case 0: number = focused ? 0x1C58AE : 0x8498B6; break;
        case 1: number = focused ? 0x1C58AE : 0x9B9B9B; break;
        case 2: number = focused ? 0x8296B6 : 0x9C9C9C; break;
        default: number = 0x000000; break;
        }
    }
    {
        platform::Graphics text(&picture);
        text.SetBold(true);
        text.SetTextSize(11);
        text.SetTextFont(QStringLiteral("Arial Bold"));
        text.SetDrawingColor(Rgb(number));
        const QString digits = QString::number(count);
        text.DrawText(digits, w / 2.0 - std::trunc(text.TextWidth(digits)) / 2, 11 / 2.0 + h / 2.0 - 1);
    }
    g.DrawPicture(platform::Pictures::WithGreyMask(picture, mask), g.Width() - w - 5, g.Height() / 2.0 - h / 2.0);
}

void NQSourceList::DrawCustomButton(platform::Graphics &g, const Item &item)
{
    if (!item->ButtonImage)
        return;
    // r is the gap between the right edge and the button, past whatever is drawn there already.
    // Event_CellClick works out the same gaps: 5, 26, or the badge's width plus 10.
    int64_t r = 5;
    if (item->EjectButton())
        r = 26;
    else if (item->BadgeCount >= 1 && item->ShowBadge)
        r = item->BadgeWidth() + 10;
    const int W = width();
    const int p = item->ButtonImage->width();
    // For W 200, an image 16 wide and r 32, this is x 153 to 167. ButtonImage sets the zone even
    // while the hover picture shows, so a picture of another width does not move it.
    const bool hovered =
        item->ButtonHoverImage && ItemUnderMouse() == item && W - p - r < mMouseX && mMouseX < W - r;
    const QImage &picture = hovered ? *item->ButtonHoverImage : *item->ButtonImage;
    g.DrawPicture(picture, g.Width() - picture.width() - r, 2);
}
