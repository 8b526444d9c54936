#pragma once
#include <QTimer>
#include <QWidget>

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
    QTimer mTimer;
    int mStep = 0;
};

} // namespace platform
