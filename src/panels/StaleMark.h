#pragma once
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/Graphics.h"

class LivePoller;
namespace platform {
class ListBox;
}

// How live data the device stopped confirming is shown, in the live views and the live columns alike.
namespace StaleMark {

// The colour of the dimming.
QColor Dim();
// What the label says: the device's error when it answered with one (failureCode as a poller keeps
// it), else that no reply came since the last good one.
QString Text(const QDateTime &lastGoodReply, qint64 failureCode = 0);
QString Text(const LivePoller &poller);
// The area at x, y dimmed and, where it has room, labelled at its top right with the poller's Text
// (or, where that is too long, a shorter form of it).
void Draw(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller);

} // namespace StaleMark

// Draws the stale mark over one column of a list, below its heading, while the poller that fills
// the column says its data is stale. It lies over the list's viewport and lets every input through.
class StaleColumnMark : public QWidget {
    Q_OBJECT
public:
    StaleColumnMark(platform::ListBox *list, int column, const LivePoller *poller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Follow();

    platform::ListBox *mList;
    int mColumn;
    QPointer<const LivePoller> mPoller;
};
