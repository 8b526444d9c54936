#pragma once
#include <QByteArray>
#include <cstdint>

#include "platform/Canvas.h"

// The levels of one DMX universe in a 516-point strip: a line per channel, or a colour cell per three
// channels read as red, green and blue. At most 512 channels show. Repaints only when data or mode is
// set.
class UniverseVisualizer : public platform::Canvas {
    Q_OBJECT
public:
    enum DisplayType : int64_t { LevelBars = 0, RGBPixels = 1 };

    explicit UniverseVisualizer(QWidget *parent = nullptr);

    // A null block is no data; the block is shared, not copied.
    const QByteArray &data() const { return mData; }
    void SetData(const QByteArray &data);
    int64_t mode() const { return mMode; }
    // Any value; other than the two types only the frame shows.
    void SetMode(int64_t mode);

    // Public for the repaint benchmark.
    void Paint(platform::Graphics &g) override;

private:
    QByteArray mData;
    int64_t mMode = LevelBars;
};
