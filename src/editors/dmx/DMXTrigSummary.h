#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

class DMXTrigResource;
namespace platform {
class Graphics;
}

// The one-line summary of a DMX trigger in the list's Details column: labels plain, values bold.
namespace DMXTrigSummary {

struct Piece {
    QString text;
    bool bold = false;
};

// The summary's pieces in their order; none for a mode without one.
QList<Piece> Pieces(const DMXTrigResource &trig);

// Prints the summary with its baseline at y, each piece where the print cursor would put it. A
// trigger's pieces are laid out once and drawn from then on as shaped glyphs, until a field they
// show or the font changes: a list scrolled through thousands of triggers shapes only its new rows.
class Painter {
public:
    void Paint(platform::Graphics &g, const DMXTrigResource &trig, int x, int y);

private:
    // The fields a summary shows, as they were when it was laid out.
    struct Shown {
        int64_t mode = -1;
        int64_t channel = 0;
        int64_t rangeLow = 0;
        int64_t rangeHigh = 0;
        qsizetype rules = 0;
        int64_t playback = 0;
        bool invert = false;
        QString action;
        int64_t delay = 0;
        bool operator==(const Shown &) const = default;
    };
    struct Laid {
        Shown shown;
        QFont font;
        // Each piece's glyph runs, baseline at 0, with the piece's left edge from the origin.
        QList<QPair<int64_t, QList<QGlyphRun>>> pieces;
    };
    static Shown ShownOf(const DMXTrigResource &trig);
    // Null when the summary is not one line of glyphs (a line break in the action text).
    const Laid *LaidOut(platform::Graphics &g, const DMXTrigResource &trig);

    QHash<int64_t, Laid> mLaid;
};

} // namespace DMXTrigSummary
