#pragma once
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "device/Brevant.h"

// The program's dialogs, sheets, pop-ups and other windows, each with the way its opener opens it,
// for a walk that looks at every one of them at its default size.
namespace TextFitWindows {

// What the windows are opened over and for: a device that answers on loopback, a window standing for
// the editor window a page's sheet comes up on, a show folder on the disk to upload and a folder to
// download into. Puts back what it changed for the diagnostic windows.
class Scene {
public:
    explicit Scene(std::shared_ptr<Brevant> device);
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    std::shared_ptr<Brevant> device;
    QWidget *owner = nullptr;
    QString localShow;
    QString downloads;

    // Closes window; one that closes itself once its work is done is waited for instead.
    void Finish(QPointer<QWidget> window, bool closesItself);

private:
    QTemporaryDir mFolder;
    std::unique_ptr<QWidget> mOwner;
    Brevant::MonitorWindowFactory mMonitorFactory;
};

struct Entry {
    QString what;
    // Opens the window as its opener does and answers it (the pop-up, for a control that opens one).
    std::function<QWidget *(Scene &)> open;
    bool closesItself = false;
};

// Every window, sheet and pop-up not reached through the editor window's pages or among the
// navigator, preferences, time and network settings and network monitors.
std::vector<Entry> Table();

} // namespace TextFitWindows
