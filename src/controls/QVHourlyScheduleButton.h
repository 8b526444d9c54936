#pragma once
#include <QList>
#include <QPointer>
#include <optional>

#include "controls/PillButton.h"

class QVHourlyScheduleWindow;

// A timer's hourly schedule shown as one line of text in a pill; a click opens the schedule editor
// below it, and a list it reports becomes the button's schedule (UserChanged).
class QVHourlyScheduleButton : public PillButton {
    Q_OBJECT
public:
    explicit QVHourlyScheduleButton(QWidget *parent = nullptr);
    ~QVHourlyScheduleButton() override;

    // Seconds after the start of the hour, in the order given.
    const QList<qint16> &schedule() const { return mSchedule; }
    // Repaints; raises nothing.
    void schedule(const std::optional<QList<qint16>> &values);

    void OpenScheduleEditor();
    void ChangeScheduleHandler(QObject *sender, const QList<qint16> &values);
    void ScheduleEditorClosingHandler(QVHourlyScheduleWindow *window);
    QString Text() const;

    QVHourlyScheduleWindow *ScheduleWindow() const { return mScheduleWindow; }

signals:
    void UserChanged();

protected:
    void OpenEditor() override { OpenScheduleEditor(); }
    bool EditorOpen() const override { return mScheduleWindow; }
    void Event_Paint(platform::Graphics &g) override;

private:
    QList<qint16> mSchedule;
    QPointer<QVHourlyScheduleWindow> mScheduleWindow;
};
