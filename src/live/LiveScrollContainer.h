#pragma once
#include <QPointer>
#include <QWidget>

class QScrollBar;

// A vertically scrolling area: a canvas that holds the embedded content and a 15-pixel scroll bar
// at its right edge.
class LiveScrollContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollBarWidth = 15;

    explicit LiveScrollContainer(QWidget *parent = nullptr);

    int contentHeight() const { return mContentHeight; }
    // Stores the height and sets the scroll bar's range and steps from it.
    void setContentHeight(int height);
    bool scrollBarVisible() const { return mScrollBarVisible; }
    void setScrollBarVisible(bool visible);

    // Embeds container at (x, y) of the scrolled content with the canvas's width. With grow the
    // scroll bar shows and the content height rises to hold the container; without, the container
    // takes the canvas's height. The container is then shown.
    void EmbedPanel(QWidget *container, int x, int y, bool grow);

    QWidget *Canvas() const { return mCanvas; }
    QScrollBar *ScrollBar() const { return mScrollBar; }
    int ScrollOffset() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Layout();
    void UpdateScrollBar();
    void Scrolled(int value);

    QWidget *mCanvas;
    QScrollBar *mScrollBar;
    int mContentHeight = 0;
    bool mScrollBarVisible = false;
    int mLastOffset = 0;
};
