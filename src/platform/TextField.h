#pragma once
#include <QLineEdit>
#include <functional>

#include "platform/Openable.h"

// The framework's single-line text field. Its notifications come through the Event_ hooks, which
// by default pass them on to the owner; they arrive synchronously also for changes made by code.
// Selection positions count characters from 0. The standard edit keys go through the menu
// dispatcher, as the Edit menu's items would.
namespace platform {

class TextField : public QLineEdit, public Openable {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);
    void SetBorder(bool shown);
    void SetTextColor(const QColor &color);
    QColor TextColor() const;
    void SetBackgroundColor(const QColor &color);
    QColor BackgroundColor() const;

    // The owner's handlers of the notifications that carry a result.
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(const QString &key)> KeyDown;

signals:
    void Open();
    void TextChange();
    void SelChange();
    void GotFocus();
    void LostFocus();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_TextChange() { emit TextChange(); }
    virtual void Event_SelChange() { emit SelChange(); }
    virtual void Event_GotFocus() { emit GotFocus(); }
    virtual void Event_LostFocus() { emit LostFocus(); }
    // True: the press is handled and the field does not see it.
    virtual bool Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }
    // True: the key is consumed.
    virtual bool Event_KeyDown(const QString &key) { return KeyDown && KeyDown(key); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void SelectionMoved();

    int mReportedStart = 0;
    int mReportedLength = 0;
};

} // namespace platform
