#pragma once
#include <QObject>
#include <memory>

#include "platform/Canvas.h"

class CueResource;
class ZoneResource;

// The Contents tab's grid: a header line and one 30 x 30 cell per channel shown, with a blank cell
// for each run of skipped channels. It does not scroll; it sets its own height to what the grid
// needs at its width and says so with SizeChanged.
class CueContentsView : public platform::Canvas {
    Q_OBJECT
public:
    static constexpr int kCellSize = 30;
    static constexpr int kCellPitch = 32;
    static constexpr int kFirstCellX = 8;
    static constexpr int kFirstCellY = 30;
    static constexpr int kOneRowHeight = kFirstCellY + kCellPitch;

    explicit CueContentsView(QWidget *parent = nullptr);

    const std::shared_ptr<CueResource> &cue() const { return mCue; }
    // Lays the grid out and repaints.
    void cue(const std::shared_ptr<CueResource> &value);
    // Read at the next layout and paint; setting it alone does neither.
    std::shared_ptr<ZoneResource> zone;

    int64_t mColumns = 0;
    int64_t mLastX = 0;
    int64_t mCells = 0;
    int64_t mRows = 0;

    virtual void Invalidate(bool eraseBackground);
    // Columns, rows and the height for the current width, cue and zone; SizeChanged when the height
    // changed. Does not repaint.
    virtual void CalcLayout();
    virtual void DrawBlank(platform::Graphics &g, int x, int y);
    // format 0 percent, 1 decimal, 2 hexadecimal; any other draws no level.
    virtual void DrawChannel(platform::Graphics &g, int x, int y, int channel, int level, int format);
    void AdvanceToNextCell(int &x, int &y) const;

    // The header line for the cue and zone held; empty when nothing is drawn.
    QString HeaderText() const;
    // Draws the header and the cells that meet any of areas (the whole context when empty).
    virtual void Event_Paint(platform::Graphics &g, const QList<QRect> &areas);

signals:
    void SizeChanged();

protected:
    void Paint(platform::Graphics &g) override;

private:
    // Calls cell(x, y, channel, level) for every cell the grid holds, channel 0 for a blank one, in
    // drawing order; answers the count. Layout and paint share it so that they never disagree.
    template <typename CellFn>
    int64_t WalkCells(CellFn &&cell) const;
    // Whether the grid has cells at all: a cue or preset with channels in the zone's mask, or in its
    // own mask when there is no zone.
    bool HasGrid() const;

    std::shared_ptr<CueResource> mCue;
};
