#pragma once
#include "device/FileQueueItem.h"

// Creates a folder; its path ends in "/".
class FileQueueCreateDirectory : public FileQueueItem {
public:
    FileQueueCreateDirectory(const QString &path, QVWebDAVListener *l)
        : dstPath(path) { listener = l; }

    QString dstPath;

    QString Description() const override;
    bool Execute(ShowFileRequests *window) override;
};
