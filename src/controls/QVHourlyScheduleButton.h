#pragma once
#include <QList>
#include <QPointer>
#include <optional>

#include "platform/Canvas.h"

class QVHourlyScheduleWindow;

// A timer's hourly schedule shown as one line of text in a pill; a click opens the schedule editor
// below it, and a list it reports becomes the button's schedule (UserChanged).
class QVHourlyScheduleButton : public platform::Canvas {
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
    QString Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth) const;
    QString Text() const;

    QVHourlyScheduleWindow *ScheduleWindow() const { return mScheduleWindow; }
    bool Highlighted() const { return mHighlighted; }
    int64_t PreferredWidth() const { return mPreferredWidth; }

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
    QList<qint16> mSchedule;
    bool mHighlighted = false;
    int64_t mPreferredWidth = 0;
    QPointer<QVHourlyScheduleWindow> mScheduleWindow;
};
