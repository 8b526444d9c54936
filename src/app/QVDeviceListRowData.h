#pragma once
#include <QMetaType>
#include <QString>
#include <memory>

class Brevant;

// The record in the tag of every device-list row: a device row's device, countdowns and state, or a
// show row's path. A device row's record keeps its device alive.
class QVDeviceListRowData {
public:
    std::shared_ptr<Brevant> brevant;
    bool isActive = false;
    bool isHierarchical = false;
    bool isRemote = false;
    bool isShow = false;
    bool markedForDelete = false;
    qint64 refreshTimeout = 0;
    qint64 remotePingTimeout = 0;
    QString showPath;
    // The device's shows could not be listed: the row says so until a listing ends.
    bool showsNotListed = false;
    bool stateUnknown = true;
    // The row was open when its device stopped answering: it opens again once the device answers.
    bool openWhenBack = false;
};

using QVDeviceListRowDataPtr = std::shared_ptr<QVDeviceListRowData>;
Q_DECLARE_METATYPE(QVDeviceListRowDataPtr)
