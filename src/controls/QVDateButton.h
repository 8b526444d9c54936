#pragma once
#include <QPointer>
#include <cstdint>

#include "controls/PillButton.h"

class QVDateWindow;

// One part of a timer's day rule shown as a pill of text; a click opens the date-pattern editor
// below it, and a mask the editor reports becomes the button's date (UserChanged).
class QVDateButton : public PillButton {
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
    void OpenDateEditor();

    QVDateWindow *DateWindow() const { return mDateWindow; }

    void ChangeDate(QVDateWindow *window, quint32 value);
    void ScriptEditorClosing(QVDateWindow *window);

signals:
    void UserChanged();

protected:
    void OpenEditor() override { OpenDateEditor(); }
    bool EditorOpen() const override { return mDateWindow; }
    void Event_Paint(platform::Graphics &g) override;

private:
    int64_t mDate = 0;
    QPointer<QVDateWindow> mDateWindow;
};
