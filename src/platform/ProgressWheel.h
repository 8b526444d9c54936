#pragma once
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>

// The framework's indeterminate progress wheel: spokes that turn while it is visible.
namespace platform {

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

    // True while the wheel is shown and turning.
    bool IsSpinning() const { return mTimer.isActive(); }
    // The spoke drawn darkest, 0 to 11; it advances with every turn step.
    int Step() const { return mStep; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static constexpr int kSpokes = 12;
    // The wheel at step, drawn on a clear pixmap.
    QPixmap DrawStep(int step) const;

    QTimer mTimer;
    int mStep = 0;
    // Each step's picture, drawn once for the size and pixel ratio it was drawn at: the wheel turns
    // for as long as a long list loads, and its antialiased spokes cost far more than a copy.
    std::array<QPixmap, kSpokes> mSteps;
};

} // namespace platform
