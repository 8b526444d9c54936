#pragma once
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>

// What the device file browser keeps in each row's tag: the entry as its listing reported it.
struct QVFileBrowserRowData {
    bool dirty = false;
    int64_t fileSize = 0;
    // 0 for an entry of the root folder, one more than its folder's row otherwise.
    int64_t indentLevel = 0;
    bool isDirectory = false;
    // Invalid when the listing gave no date.
    QDateTime lastModified;
    // Relative to the show folder, beginning with the root folder; a folder's path ends with "/".
    QString path;
    // Reported since the last refresh began.
    bool visited = false;
};

Q_DECLARE_METATYPE(std::shared_ptr<QVFileBrowserRowData>)
