#pragma once
#include <QList>
#include <optional>

#include "platform/PopupWindow.h"

class ListControlFillerBar;
class SuperListBox;
class SuperSpriteButton;

// The popup in which an hourly schedule is edited: one "MM:SS" row per moment of the hour, edited
// in place, then rewritten, sorted and freed of duplicates. Return, Enter or a click elsewhere report
// the rows once (ChangeSchedule); Escape reports nothing; Closing comes last on every way out.
class QVHourlyScheduleWindow : public platform::PopupWindow {
    Q_OBJECT
public:
    // A negative height places the window by the anchor's own height.
    QVHourlyScheduleWindow(QWidget *anchor, const std::optional<QList<qint16>> &schedule, int dx, int dy, int height);
    ~QVHourlyScheduleWindow() override;

    QList<qint16> GetSchedule() const;
    void DoAddItem();
    void DoDeleteItem();
    void CheckDeleteEnabled();
    void SortListCallback();
    void FocusListCallback();
    // True when the key (a one-character text) was handled.
    bool Event_KeyDown(const QString &key);

    SuperListBox *List = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;
    SuperSpriteButton *NewButton = nullptr;

signals:
    void ChangeSchedule(const QList<qint16> &schedule);

protected:
    void Event_Deactivate() override;
    void Event_Open();
    void keyPressEvent(QKeyEvent *event) override;

private:
    void List_CellAction(int row, int column);
};
