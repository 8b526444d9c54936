#pragma once
#include <QImage>
#include <QSize>

#include "platform/Canvas.h"

class SmartSplitter;

// A development aid laid over a whole window: marks a splitter's box, its travel between its limits,
// the inner edges of its offset zones and boxes around chosen controls, each labelled. The marks go
// into an off-screen picture of the main screen's size (a colour plane and a grey opacity plane)
// and stay until it is cleared, which a change of the view's size also does.
class SmartSplitterDebugger : public platform::Canvas {
    Q_OBJECT
public:
    explicit SmartSplitterDebugger(QWidget *parent = nullptr);

    void clearP();
    // A missing control or splitter is refused with no change.
    void markControl(QWidget *control);
    void markSplitter(SmartSplitter *splitter, int minLimit, int maxLimit, bool vertical);

    bool debug = false;

    bool HasPicture() const { return !mColour.isNull(); }
    // The marks as Paint shows them (clear where nothing is drawn), and the drawn region.
    QImage Marks() const;
    QRect DrawnRegion() const { return QRect(QPoint(minXdrawn, minYdrawn), QPoint(maxXdrawn, maxYdrawn)); }

protected:
    void Open() override;
    void Paint(platform::Graphics &g) override;
    // The main screen's size, which the picture takes when it is made.
    virtual QSize ScreenSize() const;

private:
    bool createP();
    void drawBox(QWidget *control);
    void drawBoxedString(const QString &text, int x, int y, int alignment);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);
    void drawX(QWidget *control);

    bool alreadyWarned = false;
    int boxHeight = 0;
    int lastHeight = 0;
    int lastWidth = 0;
    int maxXdrawn = 0;
    int maxYdrawn = 0;
    int minXdrawn = 0;
    int minYdrawn = 0;
    // The picture p: colour plane and opacity plane.
    QImage mColour;
    QImage mMask;
    QColor mCurrent;
};
