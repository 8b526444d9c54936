#pragma once
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "device/RequestOutcome.h"
#include "platform/Graphics.h"

class LivePoller;
namespace platform {
class ListBox;
}

// How live data the device stopped confirming is shown, in the live views and the live columns alike.
namespace StaleMark {

// The colour of the dimming.
QColor Dim();
// What the label says: the device's error when it answered with one (failure as a poller keeps it),
// else that no reply came since the last good one.
QString Text(const QDateTime &lastGoodReply, const std::optional<RequestOutcome> &failure = std::nullopt);
QString Text(const LivePoller &poller);
// The label's short form, for where the sentence has no room: the device's status in a few words
// ("Not found (404)"), or that no reply came.
QString ShortText(const std::optional<RequestOutcome> &failure);
// The area at x, y dimmed and, where it has room, labelled at its top right (or left) with the
// poller's Text (or, where that is too long, its ShortText).
void Draw(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller,
          Qt::Alignment labelSide = Qt::AlignRight);
// For a view that has nothing to show because no good reply came yet: says so in the middle of the
// area, with the poller's reason below.
void DrawNoData(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller);

} // namespace StaleMark

// Draws the stale mark over a whole widget while the poller that fills it says its data is stale. It
// lies over the widget, follows its size and lets every input through. A widget wider than the area
// that shows it has its label on the left, which is seen first.
class StaleAreaMark : public QWidget {
    Q_OBJECT
public:
    StaleAreaMark(QWidget *target, const LivePoller *poller, Qt::Alignment labelSide = Qt::AlignRight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    QPointer<const LivePoller> mPoller;

private:
    void Follow();

    Qt::Alignment mLabelSide;
};

// Draws the stale mark over one column of a list, below its heading. It lies over the list's
// viewport.
class StaleColumnMark : public StaleAreaMark {
    Q_OBJECT
public:
    StaleColumnMark(platform::ListBox *list, int column, const LivePoller *poller);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    platform::ListBox *mList;
    int mColumn;
};
