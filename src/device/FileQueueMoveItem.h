#pragma once
#include "device/FileQueueItem.h"

// Moves a file; its user data is the two paths joined by "|".
class FileQueueMoveItem : public FileQueueItem {
public:
    FileQueueMoveItem(const QString &from, const QString &to, QVWebDAVListener *l)
        : dstPath(to), srcPath(from) { listener = l; }

    QString dstPath;
    QString srcPath;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
};
