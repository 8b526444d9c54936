#pragma once
#include <QScrollArea>
#include <cstdint>

class BarGraphControl;

// A bar graph in a box of fixed width: the bar fills the box when its segments fit, and is made
// wider and scrolled sideways when they need more room to show their numbers whole. The picked
// segment is brought into view whenever it changes. The scroll bar takes its own band below the
// bar, so nothing shifts when it comes and goes.
class BarGraphStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit BarGraphStrip(QWidget *parent = nullptr);

    BarGraphControl *Bar() const { return mBar; }
    // Sets the bar's number of segments and fits it to them.
    void SetSegments(int64_t count);
    // The box's height for the bar's 48 and the scroll bar's band.
    int StripHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitBar();
    void ShowValue();

    BarGraphControl *mBar = nullptr;
};
