#pragma once
#include <QString>

#include "platform/Canvas.h"

// Covers a window's content (or a control) with a dark veil and a message in a red box, and takes
// every press and, while it has the focus, every key. Show places it at 0, 0 of its parent with the
// target's size, its right and bottom edges following the parent.
class WindowShield : public platform::Canvas {
    Q_OBJECT
public:
    explicit WindowShield(QWidget *parent = nullptr);

    // Plain storage: setting it does not repaint.
    QString message;

    // The target only lends its size; it is left as it is. A missing target leaves the shield hidden.
    virtual void Show(const QString &message, QWidget *target);
    virtual void Hide();

    // The message box as the last paint placed it.
    QRect BoxRect() const { return mBox; }

protected:
    bool KeyDown(const QString &key) override;
    void LostFocus() override;
    bool MouseDown(int x, int y) override;
    void Paint(platform::Graphics &g) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QRect mBox;
};
