#pragma once
#include <QList>
#include <QMainWindow>
#include <QNetworkInterface>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/NavigatorWindowHTTPInfo.h"

class Brevant;
class FocusRing;
class IdentifyWindow;
class NavigatorToolbar;
class QLabel;
class QUdpSocket;
class QVDeviceListBox;
class QVProjectListBox;
class RequestOutcome;
class RequestReply;
class RoundedRectLabel;
class SmartSplitter;
class DownloadShowWindow;
class EditorWindow;
class UploadShowWindow;

namespace platform {
class ContextualMenu;
class DragItem;
class ListBox;
class ToolItem;
} // namespace platform

// The program's main window: the devices found on the networks or added by address, with their
// shows, above; the offline show projects below. It pings every interface once a second, and runs
// every operation on a device or a show that is not an editor's.
// Its work is split by topic: NavigatorWindow.cpp (frame, life, layout), NavigatorDiscovery.cpp,
// NavigatorOpening.cpp, NavigatorProjects.cpp, NavigatorShowOperations.cpp,
// NavigatorDeviceCommands.cpp, NavigatorTransfer.cpp and NavigatorMenus.cpp.
class NavigatorWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kDesignedWidth = 700, kDesignedHeight = 400;
    static constexpr int kMinimumWidth = 600, kMinimumHeight = 300;
    static constexpr int kSplitterMinLimit = 100;
    // A reply gives its row this many ticks before the row counts as silent.
    static constexpr qint64 kReplyTicks = 3;

    // The states of a show command's request record.
    static constexpr qint64 kStateCreate = 99001;
    static constexpr qint64 kStateActivate = 99002;
    static constexpr qint64 kStateDelete = 99003;

    // The one navigator window, made, opened and shown on first use.
    static NavigatorWindow *Instance();
    static bool Exists();
    ~NavigatorWindow() override;

    // Where the discovery sockets go; tests point these at loopback. Read at every tick.
    std::function<QList<QNetworkInterface>()> networkInterfaces = [] { return QNetworkInterface::allInterfaces(); };

    // Controls.
    FocusRing *ProjectFocusRing() const { return mProjectFocusRing; }
    FocusRing *DeviceFocusRing() const { return mDeviceFocusRing; }
    QVDeviceListBox *DeviceList() const { return mDeviceList; }
    NavigatorToolbar *WindowToolbar() const { return mToolbar; }
    QLabel *OnlineLabel() const { return mOnlineLabel; }
    QLabel *OfflineLabel() const { return mOfflineLabel; }
    QVProjectListBox *ProjectList() const { return mProjectList; }
    RoundedRectLabel *OfflineNoItemsLabel() const { return mOfflineNoItemsLabel; }
    SmartSplitter *Splitter() const { return mSplitter; }
    RoundedRectLabel *OnlineNoItemsLabel() const { return mOnlineNoItemsLabel; }
    // The area the controls are laid out in; its size is what the window stores as its size.
    QWidget *Content() const { return mContent; }
    QTimer *Timer() const { return mTimer; }

    // Life (NavigatorWindow.cpp).
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    void TimerAction();
    void StatusChangedHandler(Brevant *device);
    int StartupCount() const { return mStartupCount; }
    // The content area's size, as the window restores and stores it.
    void SetContentSize(int width, int height);

    // Layout handlers.
    void DeviceList_Open();
    void DeviceList_Close();
    void ProjectList_Open();
    void DeviceList_GotFocus();
    void DeviceList_LostFocus();
    void ProjectList_GotFocus();
    void ProjectList_LostFocus();
    void Splitter_Open();
    void Splitter_UserMoved();
    void Event_Resized();

    // Discovery (NavigatorDiscovery.cpp).
    void CheckInterfaces();
    void SendPings();
    void DiscoveryUDPDataAvailable(QUdpSocket *socket);
    void HandleUDPPingResponse(const QStringList &fields, qint64 interfaceNumber);
    // addedByUser: a remote device the user just added by address, which is remembered and asked at once.
    void AddBrevantToList(const std::shared_ptr<Brevant> &device, bool addedByUser);
    void AddRemoteByAddress(const QString &address);
    void DoAddRemoteDevice();
    int DiscoverySocketCount() const { return int(mDiscoverySockets.size()); }
    const QList<QUdpSocket *> &DiscoverySockets() const { return mDiscoverySockets; }

    // Opening (NavigatorOpening.cpp).
    void DoEditSelectedDevices();
    void DoEditSelectedProjects();
    void OpenWindowForDevice(int row);
    void OpenWindowForProject(int row);
    void DoOpenURL();
    void HandleOpenShow(const QString &folder);
    // The program found a show of this device gone (its window's folder, or the settings file an
    // open asked for): the list leaves out what the card no longer holds, as any finished listing
    // does. listed: the device's list of shows as the finding got it, which the list then shows;
    // without one the device's shows are listed again.
    void ShowFoundGone(const Brevant &device, const std::optional<QStringList> &listed = std::nullopt);

    // Offline projects (NavigatorProjects.cpp).
    void AddFolderItemToProjectList(const QString &folder, bool openEditor);
    void DoCreateNewOfflineShow(const QString &folder);
    void HandleRemoveShow();
    bool ProjectList_DragEnter(const platform::DragItem &drag);
    void ProjectList_DropObject(const platform::DragItem &drag);
    bool ProjectList_DragRow(platform::DragItem &drag, int row);
    bool ProjectList_ConstructContextualMenu(platform::ContextualMenu &menu);
    bool ProjectList_ContextualMenuAction(int tag);

    // Show operations (NavigatorShowOperations.cpp).
    void ShowNewShowDialog();
    void DelegateCreateNewShow(QObject *sender, const std::shared_ptr<Brevant> &device, const QString &name);
    void DoCreateNewDeviceShow(Brevant *device, const QString &name);
    void DeviceList_DeleteShow();
    void HandleDeleteShow();
    void DoDeleteShow(Brevant *device, const QString &name);
    void HandleSetActiveShow();
    void DoSetActiveShow(Brevant *device, const QString &name);
    void ShowRenameShowDialog(platform::ListBox *list);
    void DelegateRenameShow(QObject *sender, const std::shared_ptr<Brevant> &device, const QString &oldName,
                            const QString &newName);
    void DoRenameShow(const std::shared_ptr<Brevant> &device, const QString &oldName, const QString &newName);
    // Why name may not be given to a new show of device (a character the card cannot name, a name too
    // long, or a show of that name the list holds); empty when it may.
    QString NewShowRefusal(Brevant &device, const QString &name);
    // Why oldName may not become newName (a character the card cannot name, a name too long, or
    // another show of the device or project folder with that name); empty when it may.
    QString RenameRefusal(Brevant &device, const QString &oldName, const QString &newName);

    // The outcomes of a show command (create, activate, delete) and of a show's move.
    void ShowCommandAnswered(const NavigatorWindowHTTPInfoPtr &info, const RequestOutcome &outcome);
    void ShowMoved(const NavigatorRenameInfoPtr &info, const QString &path);
    void ShowMoveFailed(const NavigatorRenameInfoPtr &info, const RequestOutcome &outcome, const QString &path);

    // Device commands (NavigatorDeviceCommands.cpp).
    void HandleSendCommand();
    void SendCommandHandler(QObject *sender, const QString &command);
    // Sends command to each selected device; a command of blanks, or one the device cannot read,
    // goes nowhere.
    void DoSendCommand(const QString &command);
    // Why command cannot go to a device (a character beyond U+00FF, which the device's escapes cannot
    // carry); empty when it can.
    static QString CommandRefusal(const QString &command);
    void HandleIdentify();
    void DelegateIdentifyStop(IdentifyWindow *window);
    void HandleNetworkSettings();
    void HandleSetPassword();
    void HandleTimeSettings();
    void HandleUpdateFirmware();

    // Transfer and the device list's drag and drop (NavigatorTransfer.cpp).
    void HandleDownloadShow();
    void DoDownloadShow(const std::shared_ptr<Brevant> &device, const QString &showPath, const QString &destination,
                        bool addToProjects);
    void DelegateDownloadFinished(DownloadShowWindow *window, const QString &folder);
    // A download that replaces a project folder editor windows have open: they close first, as Close
    // closes them, and the download starts once they have gone.
    void CloseThenDownload(const std::shared_ptr<Brevant> &device, const QString &showPath, const QString &destination,
                           bool addToProjects, const QList<QPointer<EditorWindow>> &windows);
    void StartDownload(const std::shared_ptr<Brevant> &device, const QString &showPath, const QString &destination,
                       bool addToProjects, bool replaces);
    void HandleUploadShow();
    // afterClose runs once the upload's window has closed, however the upload ended.
    void DoUploadShow(const std::shared_ptr<Brevant> &device, const QString &folder,
                      std::function<void()> afterClose = {});
    void DelegateUploadFinished(UploadShowWindow *window, const QString &folder, Brevant *device);
    bool DeviceList_DragRow(platform::DragItem &drag, int row);
    bool DeviceList_DragEnter(const platform::DragItem &drag);
    void DeviceList_DropObject(const platform::DragItem &drag);
    // Uploads folders to device one at a time, each once the window of the one before has closed.
    void UploadShowsInTurn(const std::shared_ptr<Brevant> &device, QStringList folders);

    // Menus, rules, toolbar and contextual menu (NavigatorMenus.cpp).
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    bool MenuEnableSetActive();
    bool MenuCheckedSetActive();
    bool MenuEnableNewShow();
    bool MenuEnableRenameShow();
    bool MenuEnableDeleteShow();
    bool MenuEnableDownloadShow();
    bool MenuEnableUploadShow();
    bool MenuEnableIdentify();
    bool MenuEnableSendCommand();
    bool MenuEnableNetworkSettings();
    bool MenuEnableTimeSettings();
    bool MenuEnableSetPassword();
    bool MenuEnableUpdateFirmware();
    bool MenuEnableOpenWeb();
    bool MenuEnableRemoveShow();
    void EnableToolbarItems();
    void WindowToolbar_Action(platform::ToolItem *item);
    bool DeviceList_ConstructContextualMenu(platform::ContextualMenu &menu);
    bool DeviceList_ContextualMenuAction(int tag);
    // The control of this window that has the keyboard focus, or null.
    QWidget *FocusedControl() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The listener of one show move, its handlers bound to info.
    RequestReply *RenameReply(const NavigatorRenameInfoPtr &info);
    NavigatorWindow();
    void CreateControls();
    void BindEvents();
    QUdpSocket *MakeDiscoverySocket(const QNetworkInterface &iface);
    // The three sheets (NavigatorSheets.cpp): each shows at once, its answer comes through its event.
    void OpenNewShowSheet(const std::shared_ptr<Brevant> &device);
    void OpenRenameShowSheet(const std::shared_ptr<Brevant> &device, const QString &name);
    void TellShowNameRefusal(const QString &text, QWidget *over);
    void OpenSendCommandSheet();
    void TellCommandRefusal(const QString &why, QWidget *over);
    // The device of the device list's first selected row, shared; null when none.
    std::shared_ptr<Brevant> SelectedDevice();
    // Rows whose device is that very object, device and show rows alike.
    void RedrawDeviceList();

    QWidget *mContent = nullptr;
    FocusRing *mProjectFocusRing = nullptr;
    FocusRing *mDeviceFocusRing = nullptr;
    QVDeviceListBox *mDeviceList = nullptr;
    NavigatorToolbar *mToolbar = nullptr;
    QLabel *mOnlineLabel = nullptr;
    QLabel *mOfflineLabel = nullptr;
    QVProjectListBox *mProjectList = nullptr;
    RoundedRectLabel *mOfflineNoItemsLabel = nullptr;
    SmartSplitter *mSplitter = nullptr;
    RoundedRectLabel *mOnlineNoItemsLabel = nullptr;

    QList<QUdpSocket *> mDiscoverySockets;
    int mLastInterfaceCount = 0;
    int mStartupCount = 2;
    QTimer *mTimer = nullptr;
    // The serial numbers the last stop of identify mode went to.
    QStringList mIdentifyStopped;
    bool mOpened = false;
    bool mClosed = false;
};
