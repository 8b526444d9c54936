#pragma once
#include <QColor>
#include <QWidget>
#include <cstdint>

class QScrollBar;
class QWheelEvent;
namespace platform {
class Canvas;
class Graphics;
}

// The program's vertically scrolling view: panels embedded in its canvas at content positions move
// with the scroll bar and the mouse wheel; the bar's range follows the content height its users set.
class ScrollContainer : public QWidget {
    Q_OBJECT
public:
    explicit ScrollContainer(QWidget *parent = nullptr);
    ~ScrollContainer() override;

    QScrollBar *ScrollBarV() const { return mScrollBarV; }
    platform::Canvas *ScrollCanvas() const { return mScrollCanvas; }

    int64_t contentHeight() const { return mContentHeight; }
    void contentHeight(int64_t height);
    bool scrollBarVisible() const;
    void scrollBarVisible(bool visible);

    // Embeds panel at left, top (content coordinates) with the canvas's width; grow raises the content
    // height to cover it and shows the bar, otherwise the panel fills the view and the bar goes.
    void EmbedPanel(QWidget *panel, int64_t left, int64_t top, bool grow);
    void UpdateScrollBars();

    // How far the content is scrolled up; equals the bar's value after every scroll.
    int64_t currentValue = 0;
    // The canvas's own background colour, used only while hasBackColor is on.
    bool hasBackColor = false;
    QColor backColor = QColor(255, 128, 0);

protected:
    virtual void ScrollBarV_ValueChanged();
    virtual void ScrollCanvas_Paint(platform::Graphics &g);
    // Always handled: the wheel goes no further.
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual void Event_Paint(platform::Graphics &g);
    virtual void Event_Resized() { UpdateScrollBars(); }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void ScrollTo(int64_t value);

    QScrollBar *mScrollBarV = nullptr;
    platform::Canvas *mScrollCanvas = nullptr;
    int64_t mContentHeight = 0;
    // Kept apart from the bar's widget state, which reads hidden until the container is first shown.
    bool mScrollBarShown = true;
};
