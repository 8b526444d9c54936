#pragma once
#include <QCoreApplication>

#include "device/OfflineProject.h"

// An offline project answers from the event loop: runs it until every project has answered what it
// was asked, as a page that has just been shown would.
inline void AwaitOfflineReplies()
{
    while (OfflineProject::PendingRepliesOfAll() > 0)
        QCoreApplication::processEvents();
}
