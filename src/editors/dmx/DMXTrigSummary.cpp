/*
 * Builds the summary of a trigger as a list of plain and bold pieces and paints it from a given
 * origin. Painter asks LaidOut for glyphs shaped earlier, or shapes them on first use, and draws
 * those; under a scaling transform, or when the action text holds a line break, it prints the
 * pieces through the print cursor instead. Both ways take their text from Pieces. Laid-out
 * summaries are kept by resID and reused only while the font and the displayed fields still match.
 */
#include "editors/dmx/DMXTrigSummary.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "controls/GraphicsExtensions.h"
#include "model/DMXTrigResource.h"
#include "platform/Graphics.h"

namespace DMXTrigSummary {

namespace {

// The print cursor's way of starting a new line inside a piece: a backslash and an n.
const QString kDMXTrigSummaryLineMarker = QStringLiteral("\\n");
// Entries for triggers long gone are dropped in one go past this many.
constexpr qsizetype kDMXTrigSummaryMostLaid = 8192;

} // namespace

// Channels and submasters are stored from 0 and shown from 1, while ranges and delays are shown as
// stored. An inverted submaster trigger with channel 0 and playback 2 reads "Channel: 1,
// Submaster: 3, Inverted".
QList<Piece> Pieces(const DMXTrigResource &trig)
{
    const QString channel = QString::number(trig.channel + 1);
    switch (trig.mode) {
    case DMXTrigResource::kRange:
        return {{QStringLiteral("Channel: "), false},   {channel, true},
                {QStringLiteral(", Range: "), false},   {QString::number(trig.rangeLow), true},
                {QStringLiteral("\u2026"), false},      {QString::number(trig.rangeHigh), true},
                {QStringLiteral(", Rules: "), false},   {QString::number(trig.rules.size()), true}};
    case DMXTrigResource::kSubmaster: {
        QList<Piece> pieces{{QStringLiteral("Channel: "), false},
                            {channel, true},
                            {QStringLiteral(", Submaster: "), false},
                            {QString::number(trig.playback + 1), true}};
        if (trig.invert)
            pieces.append({QStringLiteral(", Inverted"), false});
        return pieces;
    }
    case DMXTrigResource::kActOnChange:
        return {{QStringLiteral("Channel: "), false}, {channel, true},
                {QStringLiteral(", Act: "), false},   {trig.action, true},
                {QStringLiteral(", Delay: "), false}, {QString::number(trig.delay), true}};
    default:
        return {};
    }
}

Painter::Shown Painter::ShownOf(const DMXTrigResource &trig)
{
    // Fields the mode does not display keep their defaults, so a changed delay on a range trigger
    // does not force a new layout. This must stay in step with Pieces: a field shown there but not
    // copied here would leave old text on screen after an edit.
    Shown shown;
    shown.mode = trig.mode;
    shown.channel = trig.channel;
    switch (trig.mode) {
    case DMXTrigResource::kRange:
        shown.rangeLow = trig.rangeLow;
        shown.rangeHigh = trig.rangeHigh;
        shown.rules = trig.rules.size();
        break;
    case DMXTrigResource::kSubmaster:
        shown.playback = trig.playback;
        shown.invert = trig.invert;
        break;
    case DMXTrigResource::kActOnChange:
        shown.action = trig.action;
        shown.delay = trig.delay;
        break;
    default:
        break;
    }
    return shown;
}

// The pointer returned leads into mLaid and holds only until the next insertion or clear, so it
// must be used before another trigger is laid out.
const Painter::Laid *Painter::LaidOut(platform::Graphics &g, const DMXTrigResource &trig)
{
    const QFont &font = g.Font();
    auto found = mLaid.find(trig.resID);
    if (found != mLaid.end() && found->font == font && found->shown == ShownOf(trig))
        return &*found;
    // Such a summary is never stored, so it is printed afresh on each paint.
    if (trig.mode == DMXTrigResource::kActOnChange && trig.action.contains(kDMXTrigSummaryLineMarker))
        return nullptr;

    Laid laid;
    laid.shown = ShownOf(trig);
    // Taken before the loop switches bold on and off, so that it matches the font a later call
    // arrives with.
    laid.font = font;
    QPainter *painter = g.Painter();
    int64_t left = 0;
    for (const Piece &piece : Pieces(trig)) {
        // Set before both shaping and measuring, so that a piece's glyphs and its width come from
        // the same weight.
        g.SetBold(piece.bold);
        // Laid out on the painter's device in its font, as drawing the text there would shape it.
        QTextLayout layout(piece.text, painter->font(), painter->device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        // The layout measures from the top of the line, so its baseline lies at the ascent.
        // Subtracting that moves the baseline to 0: with an ascent of 9, a glyph at 9 ends up at 0
        // and is later drawn exactly on y.
        const qreal ascent = line.isValid() ? line.ascent() : 0;
        for (QGlyphRun &run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF &position : positions)
                position.ry() -= ascent;
            run.setPositions(positions);
        }
        laid.pieces.append({left, runs});
        // The cursor moves on by whole pixels.
        left += int64_t(std::trunc(g.TextWidth(piece.text)));
    }
    // The last piece is often bold, and the caller's drawing should not go on in that weight.
    g.SetBold(false);
    // Only a new trigger can set off the clearing, as laying out a known one again replaces its
    // entry. The clear invalidates found, which is not used after this point.
    if (found == mLaid.end() && mLaid.size() >= kDMXTrigSummaryMostLaid)
        mLaid.clear();
    return &(mLaid[trig.resID] = std::move(laid));
}

void Painter::Paint(platform::Graphics &g, const DMXTrigResource &trig, int x, int y)
{
    QPainter *painter = g.Painter();
    // Glyphs shaped once are drawn as they are only where the device draws them unscaled.
    const Laid *laid = painter->deviceTransform().type() <= QTransform::TxTranslate ? LaidOut(g, trig) : nullptr;
    if (!laid) {
        GraphicsExtensions::PrintOrigin(g, x, y, 99999);
        for (const Piece &piece : Pieces(trig)) {
            if (piece.bold)
                GraphicsExtensions::PrintBold(g, piece.text, -1, false);
            else
                GraphicsExtensions::Print(g, piece.text, -1, false);
        }
        return;
    }
    // Glyph runs are drawn in the painter's pen colour, so the drawing colour has to be handed
    // over first.
    painter->setPen(g.DrawingColor());
    for (const auto &[left, runs] : laid->pieces)
        for (const QGlyphRun &run : runs)
            painter->drawGlyphRun(QPointF(double(x + left), double(y)), run);
}

} // namespace DMXTrigSummary
