#pragma once
#include <QPlainTextEdit>
#include <functional>

#include "platform/Openable.h"

// The framework's multi-line text area, plain text only. Notifications come through the Event_
// hooks, which by default pass them on; they arrive synchronously also for changes made by code.
// The standard edit keys go through the menu dispatcher.
namespace platform {

class TextArea : public QPlainTextEdit, public Openable {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text) { setPlainText(text); }
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);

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
    virtual bool Event_KeyDown(const QString &key) { return KeyDown && KeyDown(key); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void SelectionMoved();

    int mReportedStart = 0;
    int mReportedLength = 0;
};

} // namespace platform
