/*
 * Scrolls by moving the canvas's direct children, not the canvas: the bar's value is the offset,
 * and Scrolled shifts the children by its change. Layout places canvas and bar and ends in
 * UpdateScrollBar, which derives the range from the content height.
 */
#include "live/LiveScrollContainer.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

LiveScrollContainer::LiveScrollContainer(QWidget *parent)
    : QWidget(parent), mCanvas(new QWidget(this)), mScrollBar(new QScrollBar(Qt::Vertical, this))
{
    mScrollBar->hide();
    connect(mScrollBar, &QScrollBar::valueChanged, this, &LiveScrollContainer::Scrolled);
    Layout();
}

int LiveScrollContainer::ScrollOffset() const
{
    return mScrollBar->value();
}

void LiveScrollContainer::setContentHeight(int height)
{
    mContentHeight = height;
    UpdateScrollBar();
    update();
}

void LiveScrollContainer::setScrollBarVisible(bool visible)
{
    mScrollBarVisible = visible;
    Layout();
}

void LiveScrollContainer::EmbedPanel(QWidget *container, int x, int y, bool grow)
{
    setScrollBarVisible(grow);
    container->setParent(mCanvas);
    // Content at y 100 with an offset of 30 lands at 70, where scrolling would have taken it.
    container->move(x, y - ScrollOffset());
    container->resize(mCanvas->width(), container->height());
    if (grow) {
        if (y + container->height() > mContentHeight)
            mContentHeight = y + container->height();
        UpdateScrollBar();
    } else {
        container->resize(container->width(), mCanvas->height());
    }
    container->show();
}

void LiveScrollContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void LiveScrollContainer::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch of 120 units moves 30 pixels, upward for a positive delta; the scroll
    // bar keeps the value within its range.
    mScrollBar->setValue(mScrollBar->value() - event->angleDelta().y() / 4);
    event->accept();
}

void LiveScrollContainer::Layout()
{
    const int barWidth = mScrollBarVisible ? kScrollBarWidth : 0;
    mCanvas->setGeometry(0, 0, std::max(0, width() - barWidth), height());
    mScrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    mScrollBar->setVisible(mScrollBarVisible);
    // Embedded content follows the canvas's width.
    for (QWidget *child : mCanvas->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->resize(mCanvas->width(), child->height());
    UpdateScrollBar();
}

void LiveScrollContainer::UpdateScrollBar()
{
    const int canvasHeight = mCanvas->height();
    // Both steps round up: a canvas 95 high gives a page of 86 and a single step of 9.
    const int page = int(std::ceil(0.9 * canvasHeight));
    mScrollBar->setMinimum(0);
    // Content of 500 in a canvas of 300 scrolls by up to 200. A maximum that falls below the
    // current value pulls the value down, and Scrolled then moves the children back.
    mScrollBar->setMaximum(std::max(0, mContentHeight - canvasHeight));
    mScrollBar->setPageStep(page);
    mScrollBar->setSingleStep(int(std::ceil(0.1 * page)));
}

void LiveScrollContainer::Scrolled(int value)
{
    // Going from 30 to 50 gives -20, so the children move up.
    const int delta = mLastOffset - value;
    mLastOffset = value;
    for (QWidget *child : mCanvas->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + delta);
}
