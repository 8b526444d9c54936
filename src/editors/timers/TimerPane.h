#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class QLabel;
class QRect;
class Resource;
class SuperPopupMenu;
class TimerResource;

// What the three panes of the Timers page share: each edits the timer the page handed over in place
// and tells the page through DataChanged, paints its own flat background and repaints without erasing.
class TimerPane : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    ~TimerPane() override;

    // ResourceViewDelegate. The edits are already in the timer.
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    // refresh false: data's timer is the one to edit from now on; true: show the held one again.
    void CopyToFields(const QVariant &data, bool refresh) override;

    virtual void PopulateUIWithData(const std::shared_ptr<TimerResource> &timer) = 0;
    // Both repaint without erasing first, whatever they are asked.
    void Invalidate(bool eraseBackground = false);
    void Refresh(bool eraseBackground = false);

    std::shared_ptr<TimerResource> mTimer;

signals:
    void DataChanged(QWidget *pane, const std::shared_ptr<Resource> &data);

protected:
    explicit TimerPane(QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    // A new timer was taken: the pane's hints start again from it, before it is shown.
    virtual void HintsFromTimer() {}
    void RaiseDataChanged();
};

// A pane's caption: kept at its place, taking neither selection nor focus.
QLabel *TimerPaneLabel(QWidget *parent, const char *name, const QString &text, const QRect &frame);
// A pane's bold heading.
void TimerPaneHeading(QLabel *label);
// A popup menu of rows ("id|text", "-" for a line, or bare text counted by position).
SuperPopupMenu *TimerPaneMenu(QWidget *parent, const char *name, const QRect &frame, const QStringList &rows);
