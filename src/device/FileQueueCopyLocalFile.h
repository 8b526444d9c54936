#pragma once
#include "device/FileQueueItem.h"

// Stores the bytes of a local file at a device path.
class FileQueueCopyLocalFile : public FileQueueItem {
public:
    FileQueueCopyLocalFile(const QString &file, const QString &path, QVWebDAVListener *l)
        : dstPath(path), srcFile(file) { listener = l; }

    QString dstPath;
    QString srcFile;

    QString Description() const override;
    bool Execute(EditorWindowRequests *window) override;
};
