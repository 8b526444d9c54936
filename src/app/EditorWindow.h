#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

#include "app/EditorWindowRequests.h"
#include "app/LeftPages.h"
#include "app/ShowConfigObservers.h"
#include "controls/NQSourceListItem.h"
#include "device/Brevant.h"
#include "device/SystemStatusObserver.h"
#include "panels/PageHost.h"
#include "panels/WarningsChangedObserver.h"

class ClosingSheet;
class ConfigChangedObserver;
class EditorPanelView;
class IdentifyWindow;
class NavigatorWindow;
class NQSourceList;
class QLabel;
class QVCommandField;
class QVEditorPanel;
class QVShowConfig;
class WindowClosing;
class WindowShield;

namespace LibConfig {
class Config;
}

// The window in which one show of one device (or one offline project) is edited: the navigation
// list on the left, the panel of the chosen item beside it and, while the window edits the show the
// device runs, the command line below. Every file request of the show's panels and lists goes
// through it, with the show's path put in front. Pages and views see it only as their PageHost.
//
// Split by concern: EditorWindow.cpp (window, layout, active show, closing), EditorWindowFiles.cpp
// (file requests), EditorWindowNavigation.cpp (navigation list),
// EditorWindowPanels.cpp (panel table and hosting), EditorWindowStacks.cpp (cue-stack and zone
// items), EditorWindowWarnings.cpp, EditorWindowStatus.cpp (status records, identify) and
// EditorWindowMenus.cpp. Who hears of the show's configuration and warnings is ShowConfigObservers';
// storing the pages' edits and waiting for the stores before the window closes is WindowClosing's.
class EditorWindow : public QMainWindow,
                     public PageHost,
                     public SystemStatusObserver,
                     public WarningsChangedObserver {
    Q_OBJECT
public:
    // The tick gap (1/60 s) within which the navigation list hands the focus back to the command line.
    static constexpr qint64 kFocusReturnTicks = 2;
    // Zone listings are numbered this far above the cue listing of the same cycle.
    static constexpr int kPresetsTagOffset = 8192;

    EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath, std::shared_ptr<QVShowConfig> config,
                 QWidget *parent = nullptr);
    ~EditorWindow() override;

    // Set by the maker right after construction.
    QPointer<NavigatorWindow> navigatorWindow;
    // The sub-view the status page showed last; only that page reads and writes it.
    QString lastStatusPanelName;
    // A stack or zone to select once the next listing of its folder has ended.
    QString selectStackAfterRefresh;
    // A one-shot request of the zone list to the cue list panel.
    bool selectZoneSettings = false;

    // The open window that edits the show device runs, as the device counts it; none when no window
    // edits it.
    static EditorWindow *RunningShowWindowOf(const Brevant *device);

    Brevant *brevant() const { return mBrevant.get(); }
    const std::shared_ptr<Brevant> &sharedBrevant() const { return mBrevant; }
    QString showPath() const override { return mShowPath; }
    // A new path after the show was renamed; the title follows.
    void setShowPath(const QString &showPath);
    QVShowConfig *config() const override { return mConfig.get(); }
    // True once the window has begun to close: late replies and records are dropped.
    bool isClosed() const { return mClosed; }

    // Whether this window edits the show the device runs; setting it rearranges the window.
    bool isShowActive() const { return mIsShowActive; }
    void isShowActive(bool value);
    // The show, the device's name (with its address while another device known here goes by the same
    // name) and the show's state.
    void UpdateWindowTitle();
    // The same for every open editor window, after device names may have changed.
    static void UpdateAllWindowTitles();

    // Controls.
    EditorPanelView *EditorPanel() const { return mEditorPanel; }
    QVCommandField *CommandField() const { return mCommandField; }
    NQSourceList *SourceList() const { return mSourceList; }
    WindowShield *OfflineWindowShield() const { return mOfflineWindowShield; }
    // The control in which the window's controls are laid out, below the menu bar.
    QWidget *Content() const { return mContent; }
    void CommandFieldSetFocus() override;
    // Whether the device counts this window as the one editing the show it runs: the last window
    // that became active, until it stops being active or closes.
    bool EditsRunningShow() const override;
    // The keyboard focus is in the command line (on it or on a control inside it).
    bool CommandFieldHasFocus() const;
    void DontStealFocusFromCommandLine();

    // Releases the window's registrations and closes it; harmless when repeated.
    void CloseWindow();
    // The device's list of shows no longer holds this one: the device is asked whether its folder is
    // still there, and the window closes when it is not.
    void CheckShowFolder();
    // Every close first stores what the pages hold unapplied and waits for the window's stores
    // (WindowClosing); until they end, and after one failed until the user chooses, the window stays
    // open under its closing sheet.
    bool isClosing() const;
    ClosingSheet *closingSheet() const;
    // Called by the navigator and the device list. The window follows its device's own status polls,
    // which answer every second, rather than the list's slower and less certain view.
    void HandleOnlineStatus(bool online);
    // The line over the page that says the device is not reachable or that a change waits for it;
    // hidden when all is well.
    QLabel *DeviceNotice() const { return mDeviceNotice; }
    // Puts an online device into identify mode for as long as the dialog is up.
    void HandleIdentify();
    void HandleIdentifyStop(IdentifyWindow *dialog);

    // Navigation.
    bool SelectItemByName(const QString &name, const QString &parentName) override;
    void SourceList_SelectedItem(const NQSourceListItem::Ptr &item);
    void SourceList_ClickedButton(const NQSourceListItem::Ptr &item);
    void SourceList_GotFocus();
    NQSourceListItem::Ptr SelectedSourceListItem() const { return mSelectedSourceListItem; }
    bool isLiveViewShowing() const { return mIsLiveViewShowing; }
    // The pages holding edits not applied, by their items in the navigation list ("Macros", "Cues").
    QStringList PagesWithUnappliedEdits() const;
    // The panel kept under a cache key ("Timers", "Cues/Main"), or none.
    QVEditorPanel *CachedPanel(const QString &key) const;
    bool HasCacheEntry(const QString &key) const;

    // Cue stacks and zones.
    void RefreshCueStacks() override;
    void CueStackDeleted(bool cues, const QString &name) override;
    bool IsCueStackSelected() override;
    QString SelectedItemName() const override;
    void SelectStackAfterRefresh(const QString &name) override { selectStackAfterRefresh = name; }
    QString LastStatusPanelName() const override { return lastStatusPanelName; }
    void SetLastStatusPanelName(const QString &name) override { lastStatusPanelName = name; }
    void MarkZoneDirty(const QString &zoneName) override;
    bool TakeSelectZoneSettings() override { return std::exchange(selectZoneSettings, false); }
    void SelectZoneSettingsNext() override { selectZoneSettings = true; }
    QStringList stackList() const override { return mStackList; }
    QStringList zoneList() const override { return mZoneList; }
    QString lastZoneName() const { return mLastZoneName; }

    // File requests of the show; without a device each is told DeviceCodes::DeviceGone.
    void GetDirectoryListingFromPath(const QString &path, RequestReply *reply) override;
    void RequestCopyFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                         RequestReply *reply) override;
    void RequestCreateDirectory(const QString &path, RequestReply *reply) override;
    void RequestDeletePath(const QString &path, RequestReply *reply) override;
    void RequestLoadFile(const QString &path, RequestReply *reply) override;
    void RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply) override;
    void RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                         RequestReply *reply) override;
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *reply) override;
    void RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                               RequestReply *reply) override;
    void RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path, OnExisting onExisting,
                              RequestReply *reply) override;
    bool MovesWithRange() const override;
    std::shared_ptr<void> HoldChanging(const QString &path) override;
    void RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource, const QString &path,
                             OnExisting onExisting, RequestReply *reply) override;

    // The observers of the show's configuration and of its warnings.
    ShowConfigObservers &Observers() { return mObservers; }
    // The show's configuration has been read: its observers hear of it, and a show.cfg that could
    // be read only in part is told, once.
    void ConfigLoadedHandler();
    // A new /show.cfg text: the configuration observers, then the warnings observers, hear of it.
    void UpdateShowConfig(const QByteArray &text) override;
    void ConfigChangedObserverAdd(ConfigChangedObserver *observer) override;
    void ConfigChangedObserverRemove(ConfigChangedObserver *observer) override;
    // The observer is told the current flags at once.
    void WarningsChangedObserverAdd(WarningsChangedObserver *observer) override;
    void WarningsChangedObserverRemove(WarningsChangedObserver *observer) override;
    // The window's own: a badge on the DMX set-up item.
    void WarningsChanged(uint32_t flags) override;

    // Status records of the device.
    void SystemStatusChanged(Brevant::SystemStatus status, bool isActive) override;

    // The listings of the stack (cues) and zone folders, each of the cycle it was asked in; those of
    // an earlier cycle change nothing.
    void StackFolderEntry(bool cues, int cycle, const QString &path, bool isFolder);
    void StackFolderListingFailed(bool cues, int cycle, const RequestOutcome &outcome, const QString &path);

    // Menu handlers, registered under their items' names.
    bool FileClose_Action();
    bool EditCommandLine_Action();
    bool BrevantIdentify_Action();
    bool BrevantUpdateFirmware_Action();

signals:
    // The user kept the window open while it was closing.
    void CloseCancelled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether another device listed in the navigator or open in an editor window goes by the name of
    // this window's device, letter case aside.
    bool DeviceNameShared() const;
    // Every file request of the window goes this way, with its asker's reply: send sends it to the device.
    void SendFileRequest(RequestReply *reply, const QString &path, EditorWindowRequests::Sender send,
                         bool resendable = true);
    // The line that says the device is not reachable or a store waits, shown while either holds.
    void UpdateDeviceNotice();
    // Where the menu bar has no corner of ours: the line across the top, the page below it.
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Resized();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void CommandField_LostFocus();
    void CommandField_CommandSubmitted(const QString &command);
    // The device says that the folder of the show at showPath has gone.
    void ShowFolderGone(const QString &showPath);
    // This show's folder has gone from the device or the disk: the user is told once, and the window
    // closes, storing nothing more and asking nothing.
    void FolderGone();
    // The window must close, as the message about to be shown says: from now on it stores nothing
    // and asks nothing, and its pages poll the device no more, though it stays until the message is
    // answered.
    void MustClose();

    // The pages that may hold edits: the one shown and every kept one.
    QList<QVEditorPanel *> OpenPanels() const;
    // Where a message stands that says why the window closes: the Navigator, which stays.
    static QWidget *Navigator();

    void BuildSourceList();
    // Selects again, after a rebuild of the list, the item that stands for the page chosen, without
    // showing the page again. listed: a parent whose listing has just ended, so that a stack or zone
    // chosen under it that it no longer holds has gone.
    void KeepSelection(const NQSourceListItem::Ptr &listed = nullptr);
    void DisplayPanelForSourceListItem(const NQSourceListItem::Ptr &item);
    QVEditorPanel *EditorPanelLookup(const NQSourceListItem::Ptr &item);
    QVEditorPanel *CachedChildPanel(const QString &key, const std::function<QVEditorPanel *()> &make);
    // Forgets the panel of a stack or zone whose folder has gone, so a new one of that name starts afresh.
    // leftTheCard: the item went with a finished listing of the folder that held it.
    void DropChildPanel(const QString &parentName, const QString &childName, bool leftTheCard = false);
    void RemoveChild(const NQSourceListItem::Ptr &parent, const NQSourceListItem::Ptr &child, bool leftTheCard = false);
    // Lists the zones, after the cue stacks.
    void ListZones();
    void ListStackFolder(bool cues, int cycle);
    void SelectRecentlyUsedZone();
    void SetStatusBadge(const NQSourceListItem::Ptr &item, bool on);

    std::shared_ptr<Brevant> mBrevant;
    QString mShowPath;
    std::shared_ptr<QVShowConfig> mConfig;
    bool mClosed = false;
    WindowClosing *mClosing = nullptr;
    bool mFolderGone = false;
    bool mIsShowActive = true;
    bool mIsLiveViewShowing = false;
    bool mDisplayedSDCardMessage = false;
    bool mToldConfigReadInPart = false;
    // The window was told it must close (its show folder gone, its card failing): it stores nothing
    // more and asks nothing, as the message that said so promised.
    bool mMustClose = false;
    // Failures of the window's own listings are told to this; it goes when the window closes, and
    // any such message not yet shown goes with it.
    QObject *mListingNotices = nullptr;
    // A failed listing of cues/ or presets/ was told; until one ends, failing again is only logged.
    bool mStackListingToldFailed[2] = {false, false};
    qint64 mCommandLostFocusTicks = 0;
    // The navigation list's last focus came by Tab or Shift-Tab.
    bool mSourceListTabbedTo = false;
    int mOriginalCommandLineTopMargin = 0;

    QWidget *mContent = nullptr;
    EditorPanelView *mEditorPanel = nullptr;
    QVCommandField *mCommandField = nullptr;
    NQSourceList *mSourceList = nullptr;
    WindowShield *mOfflineWindowShield = nullptr;
    QLabel *mDeviceNotice = nullptr;
    EditorWindowRequests *mRequests = nullptr;

    NQSourceListItem::Ptr mCuesItem;
    NQSourceListItem::Ptr mPresetsItem;
    NQSourceListItem::Ptr mDMXItem;
    NQSourceListItem::Ptr mStatusItem;
    NQSourceListItem::Ptr mSelectedSourceListItem;
    // Its names from its section down: a rebuilt list makes its items anew.
    QStringList mSelectedPath;

    int mCuesTag = 0;
    int mPresetsTag = 0;
    QStringList mStackList;
    QStringList mZoneList;
    QStringList mStackListArriving;
    QStringList mZoneListArriving;
    // The default zone's record, presets/0.zone, as the last listing of "presets/" found it.
    bool mHasDefaultZone = false;
    bool mDefaultZoneArriving = false;
    QString mLastZoneName;

    // Keys as the items name them; second-level keys are "Cues/", "Presets/" or "Stations/" and the
    // child's name in lower case, since children are told apart without regard to letter case.
    QHash<QString, QPointer<QVEditorPanel>> mPanelCache;
    LeftPages mLeftPages;
    ShowConfigObservers mObservers;
};
