#pragma once
#include <QMainWindow>
#include <QTimer>
#include <memory>

class Brevant;
class IdentifyWindow;
class NavigatorToolbar;
class QLabel;
class QVDeviceListBox;
class QVProjectListBox;

namespace platform {
class ToolItem;
}

// The program's main window: the devices with their shows above, the offline projects below.
class NavigatorWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    // The one navigator window, made (visible) on first use.
    static NavigatorWindow *Instance();
    static bool Exists();

    QVDeviceListBox *DeviceList() const { return mDeviceList; }
    QVProjectListBox *ProjectList() const { return mProjectList; }
    NavigatorToolbar *WindowToolbar() const { return mToolbar; }
    QLabel *OfflineNoItemsLabel() const { return mOfflineNoItemsLabel; }
    QTimer *Timer() { return &mTimer; }

    // The File menu's Open: a show folder joins the project list and opens.
    void HandleOpenShow(const QString &folder);
    void AddFolderItemToProjectList(const QString &folder, bool openEditor);
    // A device row (the active show) or a show row of the device list.
    void OpenWindowForDevice(int row);
    void OpenWindowForProject(int row);
    void DoEditSelectedDevices();
    void DoEditSelectedProjects();
    // Lists a device; one just added by address is pinged on the tick after next.
    void AddBrevantToList(const std::shared_ptr<Brevant> &device, bool justAdded);
    void DoAddRemoteDevice();
    void HandleIdentify();
    void DelegateIdentifyStop(IdentifyWindow *dialog);
    // The 1000 ms tick; nothing while a password window is open.
    void TimerAction();

    void WindowToolbar_Action(platform::ToolItem *item);
    void EnableToolbarItems();

private:
    NavigatorWindow();
    void AddRememberedRemoteDevices();

    QVDeviceListBox *mDeviceList;
    QVProjectListBox *mProjectList;
    NavigatorToolbar *mToolbar;
    QLabel *mOfflineNoItemsLabel;
    QTimer mTimer;
};
