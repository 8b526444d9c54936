#pragma once
#include <QPointer>
#include <cstdint>

#include "platform/Canvas.h"

class QVDateWindow;

// One part of a timer's day rule shown as a pill of text; a click opens the date-pattern editor
// below it, and a mask the editor reports becomes the button's date (UserChanged).
class QVDateButton : public platform::Canvas {
    Q_OBJECT
public:
    explicit QVDateButton(QWidget *parent = nullptr);
    ~QVDateButton() override;

    // 0 days of the week (with the week-of-the-month ordinal in bits 8 to 15), 1 months, 2 days of
    // the month, 3 years.
    int64_t dateType = 0;

    int64_t date() const { return mDate; }
    // Repaints; raises nothing.
    void date(int64_t value);

    QString GetDateString() const;
    QString Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth) const;
    void OpenDateEditor();

    QVDateWindow *DateWindow() const { return mDateWindow; }
    bool Highlighted() const { return mHighlighted; }
    int64_t PreferredWidth() const { return mPreferredWidth; }

    void ChangeDate(QVDateWindow *window, quint32 value);
    void ScriptEditorClosing(QVDateWindow *window);

signals:
    void UserChanged();

protected:
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseExit();
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Paint(platform::Graphics &g);

    bool MouseDown(int x, int y) override { return Event_MouseDown(x, y); }
    void MouseExit() override { Event_MouseExit(); }
    void MouseUp(int x, int y) override { Event_MouseUp(x, y); }
    void Paint(platform::Graphics &g) override { Event_Paint(g); }

private:
    int64_t mDate = 0;
    QPointer<QVDateWindow> mDateWindow;
    bool mHighlighted = false;
    int64_t mPreferredWidth = 0;
};
