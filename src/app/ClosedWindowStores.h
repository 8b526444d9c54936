#pragma once
#include <QString>
#include <memory>

#include "device/DeviceFolderFiles.h"

class Brevant;
class QChildEvent;

// What an editor window had sent when it closed: its stores still waiting for their outcome and the
// reloads not yet answered go on here, under the Navigator, so that a store's reload or read-back
// still follows it and a failure is told once, over the Navigator. Its file requests go straight to
// the device with the show's path in front. It goes once the last of them has ended.
class ClosedWindowStores : public DeviceFolderFiles {
    Q_OBJECT
public:
    // Takes over what window has under way; nothing when it has nothing.
    static void TakeOver(QObject *window, std::shared_ptr<Brevant> device, const QString &showPath);

protected:
    void childEvent(QChildEvent *event) override;

private:
    ClosedWindowStores(QObject *parent, std::shared_ptr<Brevant> device, const QString &showPath)
        : DeviceFolderFiles(parent, std::move(device), showPath)
    {
    }
};
