/*
 * Paints the zone view: one card per zone, stacked from the top, with a status area on the left
 * and a join area on the right. Paint walks the zones, adds up their heights and hands the sum to
 * ApplyHeight, while DrawZone paints one slot through areas clipped from it. Painting also writes
 * state: DrawZoneExtras stores the rectangle of the join button it draws in mJoinMenus. The join
 * lines come back to DrawZone as a list, since they run past the join area and must meet from slot
 * to slot.
 */
#include "controls/BrevantUIDrawing.h"
#include "controls/GraphicsExtensions.h"
#include "live/LiveDrawing.h"
#include "live/QVZonesView.h"
#include "panels/StaleMark.h"

using platform::Graphics;

namespace {

void FillZonesRect(Graphics &g, const QColor &c, int x, int y, int w, int h)
{
    g.SetDrawingColor(c);
    g.FillRect(x, y, w, h);
}

} // namespace

void QVZonesView::Paint(Graphics &g)
{
    FillZonesRect(g, QColor(0, 0, 0), 0, 0, width(), height());
    // Several repaint areas are handled as their union, so no zone in any of them stays stale.
    std::optional<QRect> area;
    // With no repaint areas at all, area stays empty and the test in the loop below draws every
    // zone.
    for (const QRect &r : RepaintAreas())
        area = area ? area->united(r) : r;
    // Sized before any zone is drawn, because DrawZoneExtras writes mJoinMenus[index]. A newly
    // added entry has no rectangle until its zone is drawn; a zone outside the repaint area keeps
    // its earlier one.
    mJoinMenus.resize(mZoneCount);
    mHighlighted.resize(mZoneCount);
    int top = 0;
    // Before a first good reply the device has told nothing of its zones: no hint that there are none.
    const bool known = mPoller.LastGoodReply().isValid();
    if (mZoneCount == 0) {
        if (known) {
            DrawEmpty(*g.Clip(0, 0, g.Width(), 150));
        } else {
            FillZonesRect(g, QColor(0x22, 0x22, 0x22), 4, 4, width() - 8, 150 - 8);
            if (mPoller.IsStale())
                StaleMark::DrawNoData(g, 0, 0, g.Width(), 150, mPoller);
        }
        top = 150;
    }
    for (int i = 0; i < mZoneCount; ++i) {
        const int h = GetZoneHeight(i);
        if (!area || area->intersects(QRect(0, top, g.Width(), h)))
            DrawZone(*g.Clip(0, top, g.Width(), h), i, 0, top);
        // Advanced for skipped zones too, or the zones after them would be drawn too high.
        top += h;
    }
    // A card starts 4 below its slot's top and reaches the slot's bottom, so the last one needs 4
    // more as a margin: three slots of 100 give 304.
    ApplyHeight(top + 4);
    if (mPoller.IsStale() && known)
        StaleMark::Draw(g, 0, 0, width(), height(), mPoller);
}

void QVZonesView::DrawEmpty(Graphics &g)
{
    FillZonesRect(g, QColor(0x22, 0x22, 0x22), 4, 4, width() - 8, g.Height() - 8);
    const int cx = g.Width() / 2;
    g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
    GraphicsExtensions::DrawCenteredString(g, QStringLiteral("No Zones are Defined"), cx, g.Height() / 2 - 10);
    g.SetDrawingColor(QColor(0x66, 0x66, 0x66));
    g.SetItalic(true);
    GraphicsExtensions::DrawCenteredString(g, QStringLiteral("Zones can be created in the Zones panel"), cx,
                                           g.Height() / 2 + 10);
    g.SetItalic(false);
}

void QVZonesView::DrawZone(Graphics &g, int index, int x, int y)
{
    const int W = g.Width();
    const int H = g.Height();
    FillZonesRect(g, QColor(0x22, 0x22, 0x22), 4, 4, W - 8, H - 4);
    const ZoneRecord &record = mZoneData[index];
    const QString title = record.name.isEmpty() ? QStringLiteral("Default Zone") : QString::fromUtf8(record.name);
    const int baseline = int(g.TextAscent() + 6);
    g.SetDrawingColor(QColor(0xFF, 0xFF, 0xFF));
    g.SetBold(true);
    g.DrawText(title, 8, baseline);
    g.SetBold(false);
    // Two areas with a gap of 4: for W = 424, C is 200, the left one spans 8 to 208 and the right
    // one 212 to 412. An odd pixel goes to the right one.
    const int C = (W - 24) / 2;
    DrawZoneStatus(*g.Clip(8, 24, C, H - 28), record);
    // The join lines cross the area's edges, so they go on the slot once the area is done.
    const QList<JoinLine> lines = DrawZoneExtras(*g.Clip(C + 12, 24, W - 24 - C, H - 28), record, index,
                                                 x + C + 12, y + 24, C + 12, 24, H);
    for (const JoinLine &line : lines) {
        g.SetDrawingColor(line.colour);
        g.SetPenSize(3);
        g.DrawLine(line.x, line.top, line.x, line.bottom);
        g.SetPenSize(1);
    }
}

void QVZonesView::DrawZoneStatus(Graphics &g, const ZoneRecord &record)
{
    FillZonesRect(g, QColor(0x33, 0x33, 0x33), 0, 0, g.Width(), g.Height());
    int y = 16;
    for (int k = 0; k < record.activePresetCount; ++k) {
        // Words 2k and 2k + 1 belong together: the second preset reads words 2 and 3. value()
        // gives 0 for a word the list does not hold.
        const uint32_t number = record.statusData.value(2 * k);
        const uint32_t state = record.statusData.value(2 * k + 1);
        const QString label = QStringLiteral("Preset ") + QString::number(number);
        g.SetDrawingColor(QColor(0xEE, 0xEE, 0xEE));
        LiveDrawing::DrawPanelString(g, label, 8, y);
        const int base = y - 14;
        const int pillLeft = int(8 + g.TextWidth(label) + 8);
        QString text;
        QColor pill;
        if (state == 1) {
            text = QStringLiteral("ON");
            pill = QColor(0x00, 0xFF, 0x44);
        } else if (state == 2) {
            text = QStringLiteral("MIXED");
            pill = QColor(0xFF, 0xFF, 0x22);
        } else {
            text = QString::number(state);
            pill = QColor(0x88, 0x88, 0x88);
        }
        // Bold is set before the text is measured, so that the pill's width fits the text as
        // drawn, with 6 on its left.
        g.SetBold(true);
        g.SetDrawingColor(pill);
        g.FillRoundRect(pillLeft, base - 10, int(g.TextWidth(text) + 1) + 12, 11, 11, 11);
        g.SetDrawingColor(QColor(0, 0, 0));
        g.DrawText(text, pillLeft + 6, base);
        g.SetBold(false);
    }
    if (y == 16) {
        g.SetDrawingColor(QColor(0x88, 0x88, 0x88));
        LiveDrawing::DrawPanelString(g, QStringLiteral("No Active Presets"), 8, y);
    }
}

QList<QVZonesView::JoinLine> QVZonesView::DrawZoneExtras(Graphics &g, const ZoneRecord &record, int index,
                                                         int absLeft, int absTop, int areaLeft, int areaTop,
                                                         int slotHeight)
{
    FillZonesRect(g, QColor(0x33, 0x33, 0x33), 0, 0, g.Width(), g.Height());
    int y = 16;
    g.SetDrawingColor(QColor(0xEE, 0xEE, 0xEE));
    LiveDrawing::DrawPanelString(g, QStringLiteral("Join:"), 8, y);
    const bool pressed = index < mHighlighted.size() && mHighlighted[index];
    const QColor fill = pressed ? QColor(0x88, 0x88, 0x88) : QColor(0x44, 0x44, 0x44);
    const QColor border = pressed ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x88, 0x88, 0x88);
    const QColor caption = pressed ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDD, 0xDD, 0xDD);
    const QString text = record.joinNumber == 0 ? QStringLiteral("None") : QString::number(record.joinNumber);
    // The same button as drawn below, moved from area to view coordinates; the two must change
    // together.
    mJoinMenus[index] = QRect(absLeft + 40, absTop + 2, 56, 20);
    BrevantUIHelpers::DrawRoundButton(g, text, 40, 2, 56, 20, fill, border, caption, true, false);

    QList<JoinLine> lines;
    // Padded to three digits as in the columns: zone 2 is searched as "002". The commas between
    // entries keep a match from straddling two of them.
    const QString key = QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
    int cx = 120;
    if (mJoinColumn.isEmpty()) {
        LiveDrawing::DrawIndicator(g, 114, 6, 13, 13, QColor(0x22, 0x22, 0x22));
        return lines;
    }
    for (const QString &t : mJoinColumn) {
        // Positions count from 1; the join number's own digits are never searched.
        const int p = int(t.indexOf(key, 4)) + 1;
        const QColor group = BrevantUIHelpers::GetSourceColor(uint8_t(t.left(3).toInt()));
        LiveDrawing::DrawIndicator(g, cx - 6, 6, 13, 13, p >= 1 ? group : QColor(0x22, 0x22, 0x22));
        // In "001,000,002," zone 0 has p = 5 and gets only a line down; zone 2 has p = 9, not
        // below 12 - 3, and gets only a line up. A group of one has p = 5 and size 8, hence no
        // line.
        bool up = p > 5;
        bool down = p >= 5 && p < t.size() - 3;
        // Twelve characters are a join number and two members, the least that can have a zone
        // between them. Zone 1 in "001,000,002," has p = 0, yet gets both halves so that the line
        // passes through it.
        if (t.size() >= 12) {
            const int first = t.mid(4, 3).toInt();
            const int last = t.mid(t.size() - 4, 3).toInt();
            if (first < index && index < last)
                up = down = true;
        }
        // A line ends at the indicator's middle, 12 below the area's top, or at the slot's edge,
        // where it meets the line of the neighbouring slot.
        if (up || down)
            lines.append({group, areaLeft + cx - 1, up ? -1 : areaTop + 12, down ? slotHeight : areaTop + 12});
        // A group takes up its column in every zone, member or not, which keeps its lines aligned
        // down the view.
        cx += 18;
    }
    return lines;
}
