/*
 * Shows a turning wheel from twelve cached pictures, one per step. The timer, which runs between
 * show and hide, advances the step every 80 ms, a full turn in 960 ms, and asks for a repaint.
 */
#include "platform/ProgressWheel.h"

#include <QPainter>

namespace platform {

namespace {
constexpr int kStepMs = 80;
} // namespace

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPixmap &picture = mSteps[size_t(mStep)];
    const qreal ratio = devicePixelRatioF();
    if (picture.isNull() || picture.deviceIndependentSize() != QSizeF(size()) || picture.devicePixelRatio() != ratio) {
        // A new size or pixel ratio makes all steps stale, so all are dropped; each is drawn again
        // when its turn comes.
        for (QPixmap &step : mSteps)
            step = QPixmap();
        picture = DrawStep(mStep);
    }
    QPainter(this).drawPixmap(0, 0, picture);
}

QPixmap ProgressWheel::DrawStep(int step) const
{
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels; with the ratio set, the drawing below can use widget
    // coordinates.
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 10));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (step - i + kSpokes) % kSpokes;
        // Age 0 is opaque and age 11 has alpha 57. At step 0, spoke 11 has age 1 and alpha 237.
        pen.setColor(QColor(60, 60, 60, 255 - age * 18));
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
    return picture;
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mTimer.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    mTimer.stop();
}

} // namespace platform
