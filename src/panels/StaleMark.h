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
// When the last good reply came, as the label says it.
QString Text(const QDateTime &lastGoodReply);
// The area at x, y dimmed and, where it has room, labelled at its top right with Text.
void Draw(platform::Graphics &g, int x, int y, int width, int height, const QDateTime &lastGoodReply);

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
