#pragma once
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "device/SystemStatusObserver.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/forms/StationFormHost.h"
#include "editors/stations/writes/StationWrites.h"
#include "editors/stations/writes/StationWritesHost.h"
#include "panels/FolderListing.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListRowData.h"

class LayoutEditorPanel;
class ListControlFillerBar;
class ListRetry;
class OutputPropertiesPanel;
class PagePropertiesPanel;
class PageResource;
class PortPropertiesPanel;
class QLabel;
class QVPageMenu;
class QVResourceListBox;
class QVStationMenu;
class RecordListController;
class Resource;
class ScrollContainer;
class StationButtonFolder;
class GoneFolders;
class StationObjectPanel;
class StationPropertiesPanel;
class StationResource;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class TriggerPropertiesPanel;
namespace platform {
class Canvas;
class Graphics;
class ProgressWheel;
} // namespace platform

// The Stations page: the show's button stations in a menu, the pages of a paged station in a second
// menu, everything of the chosen station that can be edited in the navigation list below them, and
// the chosen row's properties to the right. The page is kept while the window lives: leaving it
// keeps its unsaved edits, and it stays a status observer until it is closed.
class StationsEditorPanel : public QVEditorPanel,
                            public SystemStatusObserver,
                            public StationFormHost,
                            public StationWritesHost {
    Q_OBJECT
public:
    explicit StationsEditorPanel(QWidget *parent = nullptr);
    ~StationsEditorPanel() override;

    // The device and the window as the page's parts reach them: as the page does.
    const PageDevice &pageDevice() const override { return *this; }
    const PageWindow &pageWindow() const override { return *this; }

    // What the page's host, its panels and its tests read; the page alone changes them.
    StationPropertiesPanel *stationPanel() const { return mStationPanel; }
    PagePropertiesPanel *pagePanel() const { return mPagePanel; }
    TriggerPropertiesPanel *triggerPanel() const { return mTriggerPanel; }
    OutputPropertiesPanel *outputPanel() const { return mOutputPanel; }
    PortPropertiesPanel *portPanel() const { return mPortPanel; }
    LayoutEditorPanel *layoutPanel() const { return mLayoutPanel; }
    // The number of the new station that waits to be stored; -1 while none does.
    int64_t newResource() const override { return mNewResource; }
    int64_t lastTriggerSeed() const { return mLastTriggerSeed; }
    bool checkingRows() const { return mCheckingRows; }
    int64_t buttonsSection() const { return mButtonsSection; }
    int64_t contactsSection() const { return mContactsSection; }
    int64_t outputsSection() const { return mOutputsSection; }
    int64_t portsSection() const { return mPortsSection; }
    bool reselectRowAfterLayoutSave() const { return mReselectRowAfterLayoutSave; }
    StationButtonFolder *buttonFolder() const { return mButtonFolder; }
    // Every write of the page goes through them, and through their one file queue.
    StationWrites &writes() const { return *mWrites; }
    const StationFileQueue &fileQueue() const { return mWrites->Queue(); }
    platform::ProgressWheel *LoadIndicator() const { return mLoadIndicator; }
    QVStationMenu *StationMenu() const { return mStationMenu; }
    SuperSpriteButton *StationAddButton() const { return mStationAddButton; }
    SuperSpriteButton *StationDeleteButton() const { return mStationDeleteButton; }
    QLabel *PageLabel() const { return mPageLabel; }
    QVPageMenu *PageMenu() const override { return mPageMenu; }
    SuperSpriteButton *PageAddButton() const { return mPageAddButton; }
    SuperSpriteButton *PageDeleteButton() const { return mPageDeleteButton; }
    QVResourceListBox *NavigationList() const { return mNavigationList; }
    SuperSpriteButton *ResourceAddButton() const { return mResourceAddButton; }
    SuperSpriteButton *ResourceDeleteButton() const { return mResourceDeleteButton; }
    ScrollContainer *ScrollView() const { return mScrollView; }
    SuperPushButton *RevertButton() const { return mRevertButton; }
    SuperPushButton *ApplyButton() const { return mApplyButton; }

    // Computed from the menus.
    int64_t CurrentStationID() const override;
    std::shared_ptr<StationResource> CurrentStation() const;
    int64_t CurrentPageID() const override;
    std::shared_ptr<PageResource> CurrentPage() const;
    QVResourceListRowDataPtr CurrentRowData() const;
    bool IsVariableButtonStation() const override;
    // Why no button can be added to the station shown now; empty when one can.
    QString ButtonAddRefusal() const;
    QString StationPath() const;
    QString PagePath() const;
    // What the page shows, as one of its writes is queued.
    StationsShown WritesShown() const;

    // Showing (StationsEditorDisplay.cpp).
    void ShowStation(int64_t number);
    void ChangeNavigationToPage(int64_t number);
    void BuildNavigationList(const std::shared_ptr<StationResource> &station, bool keepSelection);
    bool CheckForDirtyRows();
    void UpdatePageDeleteEnable();

    // Applying (StationsEditorApply.cpp): the shown panel's edits taken, then the writes store them.
    void DoApply(const QVResourceListRowDataPtr &rowData, bool newStationAfter);
    // What the page shows once a write has ended.
    void BuildNavigationListCallback() override;
    void RefreshPagesCallback() override;

    // Pages (StationsEditorPages.cpp).
    void NewPageCompletionCallback(const QVariant &userData) override;

    // Storing (StationsEditorStorage.cpp).
    void DoNewStation();
    void DeleteSelectedStation();
    void DoResourceAdd();
    // The button shown deleted; ask: once the user agrees (a cut, which keeps it on the clipboard,
    // asks nothing).
    void DoResourceDelete(bool ask = true);
    void AddResourceItem(const std::shared_ptr<Resource> &res, const QString &category);
    void DisplayPagesUI(bool show);
    void EnableResourceButtons();

    // Handlers of the embedded panels: an edit of the record shown, redrawn at once with redraw.
    void RecordEdited(const std::shared_ptr<Resource> &res, bool redraw);
    void LayoutSavedHandler();
    // The content follows the height of the trigger panel shown (else the page panel's).
    void TriggerPanelSizeChangedHandler();

    // Buttons of a touch-screen page (StationsEditorButtons.cpp): the layout editor's requests, and
    // bringing a button into view.
    void SelectButtonWithID(int64_t buttonID);

    // The list's paste, one record of the clipboard at a time (StationsEditorPaste.cpp).
    bool NavigationList_PasteResource(const std::shared_ptr<Resource> &res);

    // The lists' chained reads of the page's records: one arrived, or could not be read.
    void RowArrived(const std::shared_ptr<Resource> &res);
    void RowNotRead(const RequestOutcome &outcome, const QString &path);

    // What the page's menus and list could not get from the device, said under the list; nothing
    // when they have it all.
    void UpdateFailureCaption();
    // SystemStatusObserver.
    void SystemStatusChanged(SystemStatus status, bool isActive) override;


    // Leaving the page keeps its edits; closing the window stores them as Save does, and waits for
    // the page's files and the layout editor's page.
    void StorePendingEdits() override;
    // Also a record left with edits the device has not taken: refused, or of a station or page that
    // has gone, whichever station or page is shown; and a new station not yet saved.
    bool HasPendingEdits() const override;
    // A record of a station or page that has gone counts as not stored, whatever the user declined.
    QStringList DeclinedRecords() const override;
    bool HasPendingEditsBesidesDeclined() const override;
    QStringList UnstoredNames() const override;
    QStringList StoresUnderWay() const override;

private:
    // HasPendingEdits; declinedToo false: but for what the user declined to store over what is there.
    bool PendingEdits(bool declinedToo) const;

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override;
    void Event_PanelWillBecomeInactive() override;
    bool Event_PanelWillBeSuspended() override;
    void Event_TouchedChanged(bool value) override;

private:
    void CreateControls();
    void BindControls();
    void ApplyButton_Action();
    void RevertButton_Action();
    // Revert has something to go back to for the record.
    bool CanRevert(const QVResourceListRowDataPtr &record) const;

    // The new station waiting to be saved under a number the card lists by now (another client's
    // station, made since "+" chose it): it waits under a free number, the one taken typed for the
    // user to change, and the menu lists that number once, for the card's.
    void MoveNewStationOffListedNumber();

    // The menus and their buttons (StationsEditorMenus.cpp).
    QString StationMenu_GetRowText(const std::shared_ptr<Resource> &res) const;
    QString PageMenu_GetRowText(const std::shared_ptr<Resource> &res) const;
    void StationMenu_DirectoryUpdated();
    void StationMenu_UserChanged();
    void PageMenu_DirectoryUpdated();
    void PageMenu_UserChanged();
    // Another station or page chosen in menu: what the record shown holds unapplied is stored first,
    // as leaving its row stores it, with the menu naming its own (shown) again meanwhile, for every
    // store goes where the menus point; refused or declined, it stays with its row, to apply. A new
    // station is stored as any other.
    void StoreShownBeforeChoice(SuperPopupMenu &menu, int64_t shown);
    // The same for a changed layout, whose page editor goes with the choice: it is saved first, the
    // menu naming its own (shown) meanwhile, and the choice is made again once the save is reported;
    // one not saved stays shown, to apply. False when nothing waits.
    bool SaveLayoutBeforeChoice(SuperPopupMenu &menu, int64_t shown);
    SuperPopupMenu *mMenuAfterLayoutSave = nullptr;
    int64_t mChoiceAfterLayoutSave = -1;
    // The record now shown, and the Apply and Revert buttons following it rather than the one before.
    void FollowChosenRecord(const QVResourceListRowDataPtr &before);
    // The new station waiting to be saved is the one shown: Save and Cancel are its own.
    bool NewStationShown() const { return mNewResource >= 0 && CurrentStationID() == mNewResource; }

    // The navigation list (StationsEditorNavigation.cpp).
    QString NavigationList_GetCellText(const std::shared_ptr<Resource> &res);
    void NavigationList_CellIconPaint(platform::Graphics &g, int row, int column, int &x);
    bool NavigationList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void NavigationList_UserChanged();
    bool NavigationList_EnableMenuItems();
    bool NavigationList_HandleEditCut();

    // The page's own field operations, apart from the base's: a host's calls of those change nothing.
    void PageClearFields();
    // The page of a show without stations: no station, page or object shown.
    void ShowNoStation();
    void PageCopyToFields(const QVariant &data, bool refresh);
    void ClosePanelsExcept(QWidget *keep);
    StationObjectPanel *ShownObjectPanel() const;
    template <class Panel> Panel *OpenObjectPanel(Panel *&slot);
    bool IsUnsaved(const std::shared_ptr<Resource> &res) const;

    // StationWritesHost: what the writes show once they have ended.
    void CreateNewStationCallback() override;
    void RecordStoreEnded(const QVResourceListRowDataPtr &row, bool stored, bool renumbered) override;
    void ShowRecord(const std::shared_ptr<Resource> &res, const Showing &how) override;
    void NumberPutBack(const std::shared_ptr<Resource> &record, int64_t numberBefore, int64_t typed) override;
    void NewStationWaits(int64_t number, bool waits) override;
    // The property area shows res.
    bool Shows(const std::shared_ptr<Resource> &res) const;
    // The station shown has its folder under another number now (renumbered, or put back).
    void FollowStationFolder(const QString &folder) override;
    // The chosen row's record shown untouched, or touched where the device has not taken it (an edit
    // to apply, RecordRowStates::EditToApply); true for the latter.
    bool ShowEditToApply(const QVResourceListRowDataPtr &record);
    void KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh,
                           bool asked) override;
    QString StationsCategory() const { return QString::number(CurrentStationID()); }
    StationNavigation::Sections NavigationSections() const
    {
        return {.buttons = mButtonsSection, .contacts = mContactsSection, .outputs = mOutputsSection, .ports = mPortsSection};
    }

    // The embedded panel, at most one at a time; none while not open.
    StationPropertiesPanel *mStationPanel = nullptr;
    PagePropertiesPanel *mPagePanel = nullptr;
    TriggerPropertiesPanel *mTriggerPanel = nullptr;
    OutputPropertiesPanel *mOutputPanel = nullptr;
    PortPropertiesPanel *mPortPanel = nullptr;
    LayoutEditorPanel *mLayoutPanel = nullptr;

    // The new station that lives only in the station menu until it is stored; -1 for none.
    int64_t mNewResource = -1;
    // The station that was chosen when the new one was made: Revert goes back to it.
    int64_t mRevertStationID = 0;
    // Change counter 5 of the device's status as last seen; -1: none seen since the activation.
    int64_t mLastTriggerSeed = 0;
    // The first record of station 0 to arrive is chosen and shown.
    bool mFirstRefresh = true;
    // Set each time the page controls are shown: the first page to arrive is chosen.
    bool mFirstPagesRefresh = false;
    // A chain of loads of rows still to be read is running.
    bool mCheckingRows = false;
    // A station of this run of reads could not be read, and the user has been told.
    bool mReadFailureTold = false;
    RowReads mRowReads;
    // Section numbers of the navigation list's object sections; -1 when absent.
    int64_t mButtonsSection = 0;
    int64_t mContactsSection = 0;
    int64_t mOutputsSection = 0;
    int64_t mPortsSection = 0;
    int64_t mHighestButtonID = 0;
    // The list was built before the station's page was chosen: its buttons follow the choice.
    bool mButtonsAwaitPage = false;
    // What the list was last built for.
    StationNavigation::Shape mListShape;
    // The row whose panel was shown last: the one pending edits belong to.
    QVResourceListRowDataPtr mLastRowData;
    // A change of navigation row waits for the layout to be saved.
    bool mReselectRowAfterLayoutSave = false;
    // The path of the record the property area shows; empty when none.
    QString mViewPath;
    StationWrites *mWrites = nullptr;

    // Controls.
    platform::Canvas *mIconCanvas = nullptr;
    QLabel *mTitleLabel = nullptr;
    platform::ProgressWheel *mLoadIndicator = nullptr;
    QVStationMenu *mStationMenu = nullptr;
    SuperSpriteButton *mStationAddButton = nullptr;
    SuperSpriteButton *mStationDeleteButton = nullptr;
    QLabel *mPageLabel = nullptr;
    QVPageMenu *mPageMenu = nullptr;
    SuperSpriteButton *mPageAddButton = nullptr;
    SuperSpriteButton *mPageDeleteButton = nullptr;
    QVResourceListBox *mNavigationList = nullptr;
    SuperSpriteButton *mResourceAddButton = nullptr;
    SuperSpriteButton *mResourceDeleteButton = nullptr;
    ListControlFillerBar *mResourceListCaption = nullptr;
    ScrollContainer *mScrollView = nullptr;
    SuperPushButton *mRevertButton = nullptr;
    SuperPushButton *mApplyButton = nullptr;

    bool mRegistered = false;
    // The files of a touch screen's button folder, which are its buttons.
    StationButtonFolder *mButtonFolder = nullptr;
    // Asks again for the button folder whose listing failed, and hears the device come back.
    ListRetry *mButtonRetry = nullptr;
    // A row whose file a read found gone stays for now: a place of the station's counts stays for
    // good, emptied, as one that never had a file; a listed button until a listing of its folder ends
    // without it. Its read has ended either way.
    bool KeepRowWithoutFile(const QVResourceListRowDataPtr &record);
    void EmptyPlace(const QVResourceListRowDataPtr &record);
    // The deletion of a station's folder has been acknowledged.
    void StationFolderDeleted(const QString &path) override;
    // The list's part that the pages with a record list share.
    RecordListController *mRecords = nullptr;
    // The record of a station, page or navigation row shown is read once more from the card, before
    // the others still to be read, one read at a time across the page's lists.
    void ReadShownRecordAgain(const QVResourceListRowDataPtr &record);
    // A read that found the record shown edited: what the card holds now is under the edits.
    void RowEditsKept(const QVResourceListRowDataPtr &record);
    // The station shown holds what the card does now: its page controls and list follow it.
    void FollowStationShown(const std::shared_ptr<StationResource> &station);
    // A navigation row whose file has gone has left the list.
    void NavigationRowGone(const QVResourceListRowDataPtr &record);

    // A station or a page another client moved or deleted (StationsEditorGone.cpp), as the window's
    // record of what has gone finds it: told once, the menus list what the card holds, and nothing
    // more is read or stored under it; the station or page shown stays, with what it holds unstored,
    // until another is chosen, and is read again once the card lists it again. What lies beside it
    // (a gone page's station, its other pages) is read and stored as ever.
    bool IsGone(const QString &path) const;
    void FolderFoundGone(const QString &gone);
    void FolderFoundBack(const QString &folder);
    // The station or page shown that has gone is chosen in neither menu once it lists the card
    // without it; true when the page menu's choice was taken away.
    bool UnchooseGoneShown();
    // What the folder that has gone held unstored, as the message names it: the record shown with
    // edits ("Button 3", "The station's settings") and the rows left with theirs.
    QStringList UnstoredUnder(const QString &gone) const;
    // The rows left with edits, in the station or page shown that has gone: edits not stored, which
    // the closing asks about, until another station or page is shown.
    std::vector<QVResourceListRowDataPtr> mGoneEdits;
    // The navigation rows that left the list, for another page or station, with an edit the device
    // has not taken (refused, declined, or not stored): still to apply, asked about at closing, and
    // back in the list with their page or station; gone with its folder when that is deleted.
    std::vector<QVResourceListRowDataPtr> mLeftEdits;
    // The menu rows of the station and page shown that have gone from their menus: their settings
    // stay shown, as their other rows do, until another is shown.
    QVResourceListRowDataPtr mGoneStationRow;
    QVResourceListRowDataPtr mGonePageRow;
    // The chosen station's or page's menu row, or the one kept for it while it has gone.
    QVResourceListRowDataPtr SettingsRow(bool page) const;
    // The folder of the station or page shown, which it stays on while the menus no longer list it.
    void ShowFolder(const QString &folder);
    QString mShownFolder;
    QPointer<GoneFolders> mRecord;
};
