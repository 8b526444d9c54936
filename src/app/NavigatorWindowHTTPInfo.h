#pragma once
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <memory>

#include "device/Brevant.h"

// What a show command's reply needs: the device, the show's name and which step the reply ends.
// It travels as the request's user data; a create's record goes on with its activation.
class NavigatorWindowHTTPInfo {
public:
    QPointer<Brevant> brevant;
    QString showName;
    qint64 state = 0;
};
using NavigatorWindowHTTPInfoPtr = std::shared_ptr<NavigatorWindowHTTPInfo>;
Q_DECLARE_METATYPE(NavigatorWindowHTTPInfoPtr)

// What a show's move needs once it is acknowledged. The names travel here rather than being cut
// out of the acknowledgement, whose two paths are joined by a comma that a name may hold too.
class NavigatorRenameInfo {
public:
    QPointer<Brevant> brevant;
    bool offline = false;
    // A device show's old and new names, or an offline project's old and new folders.
    QString from;
    QString to;
};
using NavigatorRenameInfoPtr = std::shared_ptr<NavigatorRenameInfo>;
Q_DECLARE_METATYPE(NavigatorRenameInfoPtr)
