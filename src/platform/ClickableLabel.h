#pragma once
#include <QLabel>

// A label that answers a mouse press, as a link does: MouseDown carries the press's position, and
// ShowPointingHand gives it the system's pointing-hand cursor.
namespace platform {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString &text = {}, QWidget *parent = nullptr);

    void ShowPointingHand() { setCursor(Qt::PointingHandCursor); }

signals:
    void MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace platform
