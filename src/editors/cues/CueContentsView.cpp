/*
 * Draws a header line and a grid of channel cells for a cue, and fits the view's height to them.
 * Setting a cue runs CalcLayout, which counts the cells through WalkCells; painting runs the same
 * walk with a callback that draws. Cell positions wrap at the mLastX that CalcLayout stores, so a
 * change of width or zone needs a new layout before the next paint. Header and grid are decided
 * separately: a stream has a header but no cells.
 */
#include "editors/cues/CueContentsView.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "controls/GraphicsExtensions.h"
#include "core/MemoryBlockExtensions.h"
#include "core/StringConversions.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"

namespace {
const QColor kContentsCellFill(0xFF, 0xFF, 0xFF);
const QColor kContentsCellOutline(0xCC, 0xCC, 0xCC);
const QColor kContentsChannelColour(0x88, 0x88, 0x88);
const QColor kContentsLevelColour(0x44, 0x44, 0x44);
const QColor kContentsBlankDots(0xAA, 0xAA, 0xAA);
constexpr int kContentsChannelSize = 10;
constexpr int kContentsLevelSize = 14;

// Left edge of a text of width w centred across a cell at x; the halving keeps its half pixel.
double ContentsCentredLeft(int x, double width)
{
    // A width of 13.6 is floored to 13, so in a cell at x = 8 the text starts at 8 + 17 / 2.0 =
    // 16.5.
    return x + (CueContentsView::kCellSize - std::floor(width)) / 2.0;
}
} // namespace

CueContentsView::CueContentsView(QWidget *parent) : platform::Canvas(parent)
{
    // Paint fills only the channel cells, so Qt must keep clearing what lies between and behind
    // them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

void CueContentsView::cue(const std::shared_ptr<CueResource> &value)
{
    mCue = value;
    CalcLayout();
    // A cue that needs the same height causes no resize, so the repaint is asked for here.
    Invalidate(false);
}

void CueContentsView::Invalidate(bool)
{
    update();
}

bool CueContentsView::HasGrid() const
{
    if (!mCue || (mCue->type != CueResource::kCue && mCue->type != CueResource::kPreset))
        return false;
    // The zone's mask replaces the cue's own mask here; the two are not combined.
    return MemoryBlockExtensions::BitCount(zone ? zone->mask : mCue->mask) > 0;
}

// A run of hidden channels takes one blank cell, drawn when the next shown channel arrives or
// after the loop. With six channels of which 3, 4 and 6 are hidden, the cells are 1, 2, blank, 5,
// blank, and the count is 5.
template <typename CellFn>
int64_t CueContentsView::WalkCells(CellFn &&cell) const
{
    if (!HasGrid())
        return 0;
    const ZoneResource *filter = zone.get();
    int x = kFirstCellX;
    int y = kFirstCellY;
    int64_t count = 0;
    bool skipped = false;
    bool anyShown = false;
    const int64_t channels = mCue->channels;
    for (int64_t n = 1; n <= channels; ++n) {
        // Channel n is bit n - 1 of the mask. A zone shows its channels even where the record has
        // no level for them; without a zone, a negative value hides the channel.
        const bool shown = filter ? MemoryBlockExtensions::BitTest(filter->mask, uint16_t(n - 1))
                                  : mCue->ChannelValue(n, nullptr) >= 0;
        if (!shown) {
            skipped = true;
            continue;
        }
        if (skipped) {
            cell(x, y, 0, 0);
            AdvanceToNextCell(x, y);
            ++count;
        }
        cell(x, y, int(n), int(mCue->ChannelValue(n, filter)));
        AdvanceToNextCell(x, y);
        ++count;
        skipped = false;
        anyShown = true;
    }
    // A grid that shows no channel at all stays empty rather than holding a lone blank cell.
    if (skipped && anyShown) {
        cell(x, y, 0, 0);
        ++count;
    }
    return count;
}

void CueContentsView::CalcLayout()
{
    // 14 is the left margin of 8 plus 6. A width of 580 gives 566 / 32 = 17 columns and mLastX =
    // 550: the 17th cell starts at 520, and the next position, 552, is past mLastX and wraps.
    mColumns = (width() - 14) / kCellPitch;
    mLastX = mColumns * kCellPitch + 6;
    // Counted exactly as the paint draws them, trailing blank included, so that no cell lies below
    // the height asked for.
    mCells = WalkCells([](int, int, int, int) {});
    // A view narrower than one cell keeps the one-row height: it cannot show a grid anyway.
    mRows = mColumns > 0 ? (mCells + mColumns - 1) / mColumns : 1;
    const int needed = kFirstCellY + kCellPitch * int(std::max<int64_t>(mRows, 1));
    // SizeChanged goes out only on a real change, so a listener that lays the view out again at
    // the same width does not start a loop.
    if (needed != height()) {
        resize(width(), needed);
        emit SizeChanged();
    }
}

void CueContentsView::AdvanceToNextCell(int &x, int &y) const
{
    x += kCellPitch;
    if (x > mLastX) {
        x = kFirstCellX;
        y += kCellPitch;
    }
}

void CueContentsView::DrawBlank(platform::Graphics &g, int x, int y)
{
    g.SetDrawingColor(kContentsBlankDots);
    GraphicsExtensions::FillCenteredCircle(g, x + 9, y + 15, 2);
    GraphicsExtensions::FillCenteredCircle(g, x + 15, y + 15, 2);
    GraphicsExtensions::FillCenteredCircle(g, x + 21, y + 15, 2);
}

void CueContentsView::DrawChannel(platform::Graphics &g, int x, int y, int channel, int level, int format)
{
    g.SetDrawingColor(kContentsCellFill);
    g.FillRect(x, y, kCellSize, kCellSize);
    g.SetDrawingColor(kContentsCellOutline);
    g.DrawRect(x, y, kCellSize, kCellSize);

    g.SetBold(false);
    g.SetTextSize(kContentsChannelSize);
    g.SetDrawingColor(kContentsChannelColour);
    const QString number = QString::number(channel);
    g.DrawText(number, ContentsCentredLeft(x, g.TextWidth(number)), y + 11);

    // A channel whose level the record does not hold has nothing to show.
    if (level < 0)
        return;
    // Percent and hexadecimal take only the low byte of the level, while decimal prints it whole:
    // 300 prints as 300 in format 1 but is converted as 44 in the other two.
    QString text;
    switch (format) {
    case 0: text = StringConversions::ValueToPercent(uint8_t(level & 0xFF)); break;
    case 1: text = QString::number(level); break;
    case 2: text = StringConversions::ValueToHex(uint8_t(level & 0xFF)); break;
    default: return;
    }
    g.SetBold(true);
    g.SetTextSize(kContentsLevelSize);
    g.SetDrawingColor(kContentsLevelColour);
    g.DrawText(text, ContentsCentredLeft(x, g.TextWidth(text)), y + 26);
}

QString CueContentsView::HeaderText() const
{
    if (!mCue)
        return {};
    switch (mCue->type) {
    case CueResource::kCue:
    case CueResource::kPreset: {
        // With a zone, the number is the count of bits in its mask, whether or not the cue holds
        // levels for those channels.
        if (zone) {
            const int64_t n = MemoryBlockExtensions::BitCount(zone->mask);
            if (n == 0)
                return QStringLiteral("No channels are defined in Zone Settings");
            return QString::number(n) + (n > 1 ? QStringLiteral(" Channels in Zone") : QStringLiteral(" Channel in Zone"));
        }
        const int64_t n = MemoryBlockExtensions::BitCount(mCue->mask);
        // Tested before the zero case, so a cue with no channels at all reads "0 Channels", while
        // one that has channels but recorded none reads "No Channels".
        if (n == mCue->channels)
            return QString::number(n) + QStringLiteral(" Channels");
        if (n == 0)
            return QStringLiteral("No Channels");
        return QString::number(n) + QStringLiteral(" Recorded Channels");
    }
    case CueResource::kStream:
        // streamDuration is in fortieths of a second, hence the division by 40.
        return QString::number(mCue->channels) + QStringLiteral(" Channels of Streaming Data (") +
               StringConversions::TimecodeString(float(mCue->streamDuration) / 40.0f, 1) + QStringLiteral(")");
    default:
        return {};
    }
}

void CueContentsView::Paint(platform::Graphics &g)
{
    Event_Paint(g, RepaintAreas());
}

void CueContentsView::Event_Paint(platform::Graphics &g, const QList<QRect> &areas)
{
    if (!mCue)
        return;
    const QString header = HeaderText();
    // An empty header ends the paint before the grid, so a resource of any other type draws
    // nothing.
    if (header.isEmpty())
        return;
    g.SetDrawingColor(Qt::black);
    g.DrawText(header, 8, 20);

    // Every area asked for is drawn, not only the first: a paint event may carry several.
    const QList<QRect> drawAreas = areas.isEmpty() ? QList<QRect>{QRect(0, 0, g.Width(), g.Height())} : areas;
    QRect bounding;
    for (const QRect &area : drawAreas)
        bounding |= area;
    // The bounding box is a quick first test only. Two areas in opposite corners have a box that
    // spans the cells between them, so a cell must also meet one of the areas themselves.
    const auto meets = [&drawAreas, &bounding](int x, int y) {
        const QRect cell(x, y, kCellSize, kCellSize);
        if (!bounding.intersects(cell))
            return false;
        for (const QRect &area : drawAreas)
            if (area.intersects(cell))
                return true;
        return false;
    };
    // The walk visits every cell even for a small area, because each position follows from the
    // cells before it; only the drawing is skipped.
    WalkCells([&](int x, int y, int channel, int level) {
        if (!meets(x, y))
            return;
        if (channel == 0)
            DrawBlank(g, x, y);
        else
            DrawChannel(g, x, y, channel, level, 0);
    });
}
