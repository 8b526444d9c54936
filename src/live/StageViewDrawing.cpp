/*
 * Paints the level grid and works out which boxes a new reply makes out of date. WalkGrid holds
 * the layout for both tasks, so the boxes sent for repainting are the ones Paint draws. Paint
 * stores a key of the settings and selections it drew with; InvalidateChanges compares it with the
 * present key and asks for a full repaint when they differ. DrawCell relies on the fonts and
 * playback colours that Paint has set beforehand.
 */
#include <QRegion>
#include <QScopeGuard>

#include "controls/BrevantUIDrawing.h"
#include "core/MemoryBlockExtensions.h"
#include "core/StringConversions.h"
#include "device/CmdContext.h"
#include "device/DeviceCommands.h"
#include "live/StageView.h"
#include "panels/StaleMark.h"

using platform::Graphics;

namespace {

const QColor kMessage(0xFF, 0x00, 0x00);
const QColor kBoxFill(0x26, 0x26, 0x26);
const QColor kOutsideMask(0x13, 0x13, 0x13);
const QColor kHeaderFrame(0x66, 0x66, 0x66);

void Message(Graphics &g, const QString &text)
{
    g.SetDrawingColor(kMessage);
    g.DrawText(text, 20, 40);
}

// The text centred in a box 30 wide at x; widths are measured once per text.
void DrawCentred(Graphics &g, QHash<QString, int> &widths, const QString &text, int x, int baseline)
{
    // The widths are stored by text alone and so hold for one font; Paint empties them when the
    // font changes.
    auto it = widths.find(text);
    if (it == widths.end())
        it = widths.insert(text, int(g.TextWidth(text)));
    g.DrawText(text, x + (StageView::kBox - *it) / 2.0, baseline);
}

} // namespace

// Calls visit with a header flag, the box, the channel position from 0, the universe index and the
// offset to subtract for its number. The visitor returns false to end the walk.
template <typename Visit> void StageView::WalkGrid(qint64 n, Visit &&visit) const
{
    qint64 first = universe == 0 ? 0 : universeStart;
    qint64 last = universe == 0 ? mPatchedChannels - 1 : universeStart + universeLength - 1;
    // Needs n to be at least 1, or the clamp's upper bound would fall below its lower one; both
    // callers return earlier when n is 0.
    first = std::clamp<qint64>(first, 0, n - 1);
    last = std::min(last, n - 1);
    // The same sum as in RecalculateContentHeight; if the two differed, the rows drawn would not
    // fit the height. A width of 600 gives 18 columns and a header 574 wide.
    const int columns = std::max(1, (width() - 2) / kPitch);
    const int headerWidth = columns * kPitch - 2;
    int penX = 1;
    int penY = 1;
    int previous = -1;
    qint64 offset = 0;
    for (qint64 p = first; p <= last; ++p) {
        // GetUniverseIndex counts positions from 1, the walk from 0.
        const int u = GetUniverseIndex(p + 1);
        if (u != previous) {
            previous = u;
            if (showUniverseGroups) {
                // Ends a partly filled row before the header. After a full row the pen has already
                // moved down, so no empty row appears.
                if (penX != 1) {
                    penX = 1;
                    penY += kPitch;
                }
                if (!visit(true, QRect(penX + 1, penY + 1, headerWidth, kBox), p, u, offset))
                    return;
                penY += kPitch;
                // Positions past the channel list are numbered over all channels.
                if (showLocalChannels)
                    offset = u < mChannelOffset.size() ? mChannelOffset[u] : 0;
            }
        }
        if (!visit(false, QRect(penX + 1, penY + 1, kBox, kBox), p, u, offset))
            return;
        penX += kPitch;
        if (penX + kPitch > width() - 1) {
            penX = 1;
            penY += kPitch;
        }
        // Boxes from here on would lie below the view.
        if (penY >= height() - 1)
            return;
    }
}

// Gathers what changes the picture besides the levels: format, range, grouping, width, channel
// total, and the device's current playback, selection and mask. It is compared as a whole and
// never read back.
QByteArray StageView::HighlightKey() const
{
    QByteArray key = QByteArray::number(displayMode) + ',' + QByteArray::number(universe) + ','
        + QByteArray::number(universeStart) + ',' + QByteArray::number(universeLength) + ','
        + (showUniverseGroups ? '1' : '0') + (showLocalChannels ? '1' : '0') + ','
        + QByteArray::number(width()) + ',' + QByteArray::number(mPatchedChannels);
    if (const DeviceCommands *commands = device.deviceCommands()) {
        const CmdContext &context = commands->CommandContext();
        key += char(context.playback);
        key += char(context.selectChannels);
        key += context.selectBuf;
        key += context.maskBuf;
    }
    return key;
}

void StageView::InvalidateChanges(const std::optional<QByteArray> &before, qint64 sourceBefore)
{
    mLastInvalidated.clear();
    // Comparing byte by byte needs two blocks of equal size from the same source, and a picture
    // painted with the present settings. An empty key means that no grid has been painted yet.
    if (!before || !mData || before->size() != mData->size() || sourceBefore != mDataSource
        || mPaintedHighlights.isEmpty() || HighlightKey() != mPaintedHighlights) {
        update();
        return;
    }
    const qint64 n = mData->size() / 2;
    RefreshChannelList();
    if (n == 0 || mPatchedChannels <= 0) {
        update();
        return;
    }
    // Only the boxes whose level or flags changed; they come row by row, left to right.
    QList<QRect> changed;
    const char *now = mData->constData();
    const char *was = before->constData();
    WalkGrid(n, [&](bool header, const QRect &box, qint64 p, int, qint64) {
        // Byte p is the level and byte n + p its flags: with n = 512, position 0 is held in bytes
        // 0 and 512.
        if (!header && (now[p] != was[p] || now[n + p] != was[n + p]))
            changed.append(box);
        return true;
    });
    // An identical reply leaves the picture as it is, with no repaint.
    if (changed.isEmpty())
        return;
    mLastInvalidated = changed;
    QRegion region;
    // QRegion::setRects takes its rectangles unchecked: they must be sorted by row and then
    // column, must not overlap, and must share top and height within a row. The walk's order and
    // its boxes of 30 at a pitch of 32 meet this.
    region.setRects(changed.constData(), int(changed.size()));
    update(region);
}

QString StageView::MissingLevelsText() const
{
    // The other text is for missing levels without a failed poll, as after an empty input reply,
    // which counts as arrived but leaves no data.
    if (mPoller.IsStale())
        return StaleMark::Text(mPoller);
    return QStringLiteral("An internal Brevant error has occurred.");
}

void StageView::Paint(Graphics &g)
{
    // Brings the playback colours up to date before any cell uses them.
    if (const DeviceCommands *commands = device.deviceCommands())
        setCurPlayback(commands->CommandContext().playback);
    g.SetDrawingColor(Qt::black);
    g.FillRect(0, 0, width(), height());
    // Before any good reply there are no levels to put a mark on, so the notice takes the place of
    // the grid.
    if (mPoller.IsStale() && !mPoller.LastGoodReply().isValid()) {
        StaleMark::DrawNoData(g, 0, 0, width(), height(), mPoller);
        return;
    }
    // Whatever the levels show, levels the device stopped confirming are marked over them.
    const auto mark = qScopeGuard([&] {
        if (mPoller.IsStale())
            StaleMark::Draw(g, 0, 0, width(), height(), mPoller);
    });
    if (!mData) {
        Message(g, MissingLevelsText());
        return;
    }
    const qint64 n = mData->size() / 2;
    // The view starts with a single zero byte, so until the first reply n is 1 / 2 = 0 and the
    // ground stays black.
    if (n == 0)
        return;
    const QList<QRect> &areas = RepaintAreas();
    // The rectangle around all areas rejects a distant box with one test, before the areas are
    // tried one by one.
    QRect bounds;
    for (const QRect &r : areas)
        bounds = bounds.united(r);
    // Every box inside any of the areas is drawn, so none of them is left stale.
    auto wanted = [&](const QRect &box) {
        if (areas.isEmpty())
            return true;
        if (!bounds.intersects(box))
            return false;
        for (const QRect &r : areas) {
            if (r.intersects(box))
                return true;
        }
        return false;
    };
    RefreshChannelList();
    // Only 0 means an empty patch; -1 means that no configuration has been read, and the walk over
    // all universes then visits nothing.
    if (mPatchedChannels == 0) {
        Message(g, QStringLiteral("No channels are patched."));
        return;
    }
    // Taken after RefreshChannelList because the key contains mPatchedChannels; an earlier key
    // could hold the old total and force a full repaint at the next reply.
    mPaintedHighlights = HighlightKey();
    // Static, so that the references below can bind to it when there is no device.
    static const QByteArray kNoBits;
    const CmdContext *context = device ? &device.deviceCommands()->CommandContext() : nullptr;
    const bool selecting = context && context->selectChannels != 0;
    const QByteArray &selectBuf = context ? context->selectBuf : kNoBits;
    const QByteArray &maskBuf = context ? context->maskBuf : kNoBits;
    const QByteArray &data = *mData;

    QFont headerFont = g.Font();
    headerFont.setPixelSize(14);
    headerFont.setBold(true);
    QFont numberFont = g.Font();
    numberFont.setPixelSize(10);
    numberFont.setBold(false);
    if (numberFont != mNumberFont) {
        mNumberFont = numberFont;
        mNumberWidths.clear();
    }
    if (headerFont != mValueFont) {
        mValueFont = headerFont;
        mValueWidths.clear();
    }
    WalkGrid(n, [&](bool header, const QRect &box, qint64 p, int u, qint64 offset) {
        if (!wanted(box))
            return true;
        if (header) {
            g.SetDrawingColor(kBoxFill);
            g.FillRect(box.x(), box.y(), box.width(), box.height());
            g.SetDrawingColor(kHeaderFrame);
            g.DrawRect(box.x(), box.y(), box.width(), box.height());
            // A universe past the name list gets its number alone.
            const QString text = UniverseCaption(u + 1, u < mNameList.size() ? mNameList[u] : QString());
            g.SetFont(headerFont);
            g.SetDrawingColor(Qt::white);
            g.DrawText(text, box.x() + 7, box.y() + 20);
            return true;
        }
        // Adds up two facts: 1 for selected, 2 for outside the mask, so 3 is both.
        int kind = 0;
        if (selecting && MemoryBlockExtensions::BitTest(selectBuf, uint16_t(p)))
            kind = 1;
        if (!MemoryBlockExtensions::BitTest(maskBuf, uint16_t(p)))
            kind += 2;
        // With an offset of 512, position 512 is shown as 1; with an offset of 0 it is 513. The
        // casts keep a byte of 0xFF at 255 where char is signed.
        DrawCell(g, box.x(), box.y(), p + 1 - offset, uint8_t(data[p]), uint8_t(data[n + p]), kind);
        return true;
    });
}

void StageView::DrawCell(Graphics &g, int x, int y, qint64 number, int level, int flags, int kind)
{
    bool hasValue = true;
    bool dim = false;
    bool red = false;
    // For the output the second byte is the number of the source whose colour the level takes. For
    // other layers it holds bits, and the colour comes from the polled source.
    int colourSource = int(mDataSource);
    if (mDataSource != 255) {
        hasValue = flags & 0x01;
        dim = flags & 0x08;
        red = flags & 0x20;
    } else {
        colourSource = flags;
    }
    // A selected box inside the mask gets the dim playback fill. One outside it keeps the mask's
    // fill and shows its selection by the frame alone.
    g.SetDrawingColor(kind == 1 ? mPlaybackColorDim : (kind == 2 || kind == 3) ? kOutsideMask : kBoxFill);
    g.FillRect(x, y, kBox, kBox);
    if (kind == 1 || kind == 3) {
        g.SetDrawingColor(mPlaybackColor);
        g.DrawRect(x, y, kBox, kBox);
    }
    g.SetFont(mNumberFont);
    g.SetDrawingColor(dim ? QColor(0x59, 0x59, 0x59) : red ? QColor(0xFF, 0, 0) : QColor(0xCC, 0xCC, 0xCC));
    DrawCentred(g, mNumberWidths, QString::number(number), x, y + 11);

    g.SetFont(mValueFont);
    QString text;
    QColor colour;
    if (!hasValue) {
        text = QStringLiteral("-");
        colour = QColor(0x6C, 0x6C, 0x6C);
    } else {
        // An output level of 0 shows a dash, while a 0 on the input or a playback is formatted as
        // a number.
        if (mDataSource == 255 && level == 0)
            text = QStringLiteral("-");
        else if (displayMode == 0)
            text = StringConversions::ValueToPercent(uint8_t(level));
        else if (displayMode == 1)
            text = QString::number(level);
        else if (displayMode == 2)
            text = StringConversions::ValueToHex(uint8_t(level));
        colour = BrevantUIHelpers::GetSourceColor(uint8_t(colourSource));
    }
    // Dim greys the level as well as the number; red colours just the number.
    if (dim)
        colour = QColor(0x59, 0x59, 0x59);
    g.SetDrawingColor(colour);
    DrawCentred(g, mValueWidths, text, x, y + 26);
}
