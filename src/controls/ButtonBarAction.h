#pragma once
#include <QImage>
#include <QString>

// One segment of a button bar group. The owner keeps a shared reference and may change Down itself;
// it then invalidates the group's canvas to show it.
struct ButtonBarAction {
    QString Caption; // the help tag of the segment; never drawn
    QImage Icon;
    bool Down = false;
    QString DownActionData;
    QString UpActionData;
};
