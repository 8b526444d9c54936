#pragma once
#include <QWidget>

#include "platform/Graphics.h"
#include "platform/Openable.h"

// A drawing widget with the program's event hooks. Only a press that MouseDown claims (returns
// true) is followed by MouseDrag and MouseUp; keys arrive as one-character texts. Open runs once, when
// the window opens its controls (WindowControls::OpenControls) or at the first show; Close when the
// window that holds the canvas closes. MouseExit and MouseEnter also arrive while a claimed press is
// held and the pointer leaves or comes back (Qt holds its own back until the release). The backdrop
// picture is drawn at the top-left corner, in its own size, before Paint.
namespace platform {

class Canvas : public QWidget, public Openable {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    // Draws the canvas into an image of its size, as it would appear on screen; areas stand for the
    // repaint areas of a paint event (empty: the whole canvas).
    QImage Render(const QList<QRect> &areas = {});

    // Tab and Shift-Tab go to KeyDown instead of moving the focus to the next control.
    void SetAcceptTabs(bool accept) { mAcceptTabs = accept; }
    bool AcceptTabs() const { return mAcceptTabs; }

    // While Paint runs from a paint event: the areas to repaint, in the canvas's coordinates. Empty
    // when the whole canvas is drawn (no paint in progress, or Render without areas).
    const QList<QRect> &RepaintAreas() const { return mRepaintAreas; }

    const QImage &Backdrop() const { return mBackdrop; }
    void SetBackdrop(const QImage &picture);

protected:
    virtual void Paint(Graphics &g);
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual bool KeyDown(const QString &key);
    virtual void DoubleClick(int x, int y);
    virtual void Open();
    virtual void Close();
    virtual void GotFocus();
    virtual void LostFocus();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void RunOpen() override;

private:
    void PaintWithBackdrop(Graphics &g);
    // Raises MouseEnter or MouseExit when the pointer's side of the edge changed.
    void TrackInside(bool inside);

    QImage mBackdrop;
    bool mInside = false;
    bool mPressClaimed = false;
    bool mAcceptTabs = false;
    QList<QRect> mRepaintAreas;
};

} // namespace platform
