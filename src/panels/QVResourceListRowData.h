#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

class Resource;

// What a list of show objects keeps beside each of its rows: the object's number and, once read,
// the object itself, with the marks of the listing that keeps the rows in step with the device.
struct QVResourceListRowData {
    int64_t resID = 0;
    std::shared_ptr<Resource> res;
    // A copy of the loaded object that its editor changes until it applies.
    std::shared_ptr<Resource> resCopy;
    QString category;
    QString folder;
    int64_t refreshSeed = 0;
    // Seen by the listing running now.
    bool visited = false;
    // The object's record still has to be read.
    bool dirty = false;
    // Added without an object: the row shows "*" until one arrives.
    bool loading = false;
    // Invalid when no date is known.
    QDateTime lastModified;
};
