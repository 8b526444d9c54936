#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "controls/TabBevelButton.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/SystemStatusObserver.h"
#include "editors/cues/CueStackChanges.h"
#include "editors/cues/CueStackInfo.h"
#include "editors/cues/CueStackLive.h"
#include "panels/FolderListing.h"
#include "panels/NumberedRecordStorer.h"
#include "panels/ObjectStore.h"
#include "panels/PendingNewRecord.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListRowData.h"
#include "platform/ControlSet.h"

class CueCapturePanel;
class CueContentsPanel;
class CuePropertiesPanel;
class CueResource;
class CueZonePanel;
class DeleteCueStackWindow;
class DuplicateWindow;
class ListControlFillerBar;
class QLabel;
class NewCueStackWindow;
class QVResourceListBox;
class RecordListController;
class RenameCueStackWindow;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
class ZoneResource;
namespace platform {
class Canvas;
class ContextualMenu;
class Graphics;
class ProgressWheel;
struct MenuItem;
}

// The page of the cues of one cue stack (or of the default cue list), or of the presets of one zone:
// the list of records on top, the tabs of the selected record below it, Apply and Revert, the
// settings menu of the stacks and zones and the live column of what the device plays. One instance
// shows one list for its whole life; the editor window keeps it while other pages show.
//
// What the device plays (the poll and the live column) is CueStackLive's, storing, renumbering,
// copying and deleting the records the storer's that the numbered pages share, and the wait for the
// device's answers before a stack's folder moves CueStackChanges'. The rest is split by topic: CuesEditorPanel.cpp (state and activation),
// CuesEditorLayout.cpp (controls, splitter, captions), CuesEditorRows.cpp (list rows),
// CuesEditorTabs.cpp (tab panels), CuesEditorStoring.cpp, CuesEditorNewDelete.cpp (new, delete and
// duplicate) and CuesEditorStacks.cpp.
class CuesEditorPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    // The tab buttons: a tab bevel button that knows its index in the row. (Named apart from the
    // accessor Tab(index), which C++ would not let share the name.)
    class TabButton : public TabBevelButton {
    public:
        TabButton(int index, const QString &caption, QWidget *parent);
        int index() const { return mIndex; }

    private:
        int mIndex;
    };
    using CueStackInfo = ::CueStackInfo;

    static constexpr int kTabCount = 4;
    static constexpr int kGeneralTab = 0;
    static constexpr int kContentsTab = 1;
    static constexpr int kCaptureTab = 2;
    static constexpr int kZoneSettingsTab = 3;

    // cueIdiom true: cues of a stack; false: presets of a zone.
    explicit CuesEditorPanel(bool cueIdiom, QWidget *parent = nullptr);
    ~CuesEditorPanel() override;

    // Control accessors: the only way the rest of the class reaches its controls.
    QVResourceListBox *ObjectList() const { return mObjectList; }
    SuperPushButton *ApplyButton() const { return mApplyButton; }
    SuperPushButton *RevertButton() const { return mRevertButton; }
    ScrollContainer *ScrollView() const { return mScrollView; }
    platform::ProgressWheel *LoadIndicator() const { return mLoadIndicator; }
    QLabel *TitleLabel() const { return mTitleLabel; }
    SuperSpriteButton *DeleteButton() const { return mDeleteButton; }
    ListControlFillerBar *ListCaption() const { return mListCaption; }
    SuperSpriteButton *NewButton() const { return mNewButton; }
    SuperSpriteButton *SettingsButton() const { return mSettingsButton; }
    SmartSplitter *Splitter() const { return mSplitter; }
    platform::Canvas *IconCanvas() const { return mIconCanvas; }
    // nullptr for an index outside 0 to 3.
    TabBevelButton *Tab(int index) const;

    bool cueIdiom() const { return mCueIdiom; }
    QString stackName() const { return mStackName; }
    // The record shown in the tabs, or none.
    const std::shared_ptr<CueResource> &shownCue() const { return mCue; }
    QString viewPath() const { return mViewPath; }
    // The number of the new record that waits to be stored; -1 while none does.
    int64_t newResource() const { return mPending.Number(); }
    const std::shared_ptr<ZoneResource> &zone() const { return mZone; }
    CuePropertiesPanel *propertiesPanel() const { return mPropertiesPanel; }
    CueContentsPanel *contentsPanel() const { return mContentsPanel; }
    CueCapturePanel *capturePanel() const { return mCapturePanel; }
    CueZonePanel *zonePanel() const { return mZonePanel; }
    // What the device plays, in the live column.
    CueStackLive &Live() const { return *mLive; }
    // Stores, renumbers, copies and deletes the page's records.
    NumberedRecordStorer &Storer() const { return *mStorer; }

    // The host's field operations do nothing here: the page shows what its list selects, and the
    // host hands it only the stack's name.
    void ClearFields() final {}
    void CopyFromFields(const QVariant &) final {}
    void CopyToFields(const QVariant &, bool) final {}

    // Always without erasing the background.
    void Invalidate(bool eraseBackground = false) override;
    void Refresh(bool eraseBackground = false) override;

    // Tab panels (CuesEditorTabs.cpp).
    void ShowTabPanel(int index);
    // Shows the General tab unless it shows already.
    void ShowGeneralTab();
    bool TestScriptHandler(QWidget *sender, const QString &script);

    // Layout (CuesEditorLayout.cpp).
    void UpdateListCaption();
    void UpdatePanelTitle();
    void LayoutPanels() {}
    void PropertiesSizeChangedHandler(QWidget *propertiesPanel);
    void ContentSizeChangedHandler(QWidget *contentsPanel);

    // Editing and storing (CuesEditorStoring.cpp).
    // What the list's chained reads of the page's records hand the page.
    const RowReads &rowReads() const { return mRowReads; }
    void DataChangedHandler(QWidget *sender, const std::shared_ptr<Resource> &record, bool refresh);
    void OverrideTouchedHandler(CueZonePanel *sender, bool touched, bool release);
    void ApplyButton_Action();
    void RevertButton_Action();
    void DoApply(int row);
    // The row's edits stored without being asked (leaving the row, the page or the window), as Apply
    // stores them, unless the device refused just that and the user was told.
    void StoreUnasked(int row);
    // The zone's settings tab keeps its edits apart from the record's: both are stored.
    void StorePendingEdits() override;
    bool HasPendingEdits() const override;
    QStringList DeclinedRecords() const override;
    bool HasPendingEditsBesidesDeclined() const override;
    QStringList UnstoredNames() const override;
    bool StaysAfterItsItemLeft() const override { return folderGone(); }
    void ItemLeftTheCard() override;
    // The stack's or zone's folder has gone from the card, as the window's record says: nothing more
    // is read or stored there.
    bool folderGone() const;
    void UpdateTouched(bool touched);

    // New and deleted (CuesEditorNewDelete.cpp).
    void DoNewCue();
    void DeleteSelectedCue();
    // Removes the new record the device never had, and its row; false for any other.
    bool ForgetNeverStored(const std::shared_ptr<Resource> &record);

    // Stacks and zones (CuesEditorStacks.cpp).
    std::optional<platform::MenuItem> SettingsButton_BuildMenu();
    void SettingsButton_MenuAction(const platform::MenuItem &item);
    void AddNewCueStackShowDialog();
    void CreateNewCueStackHandler(NewCueStackWindow *dialog, const QString &name);
    void CreateEmptyZone(const QString &folder);
    void RenameCueStackShowDialog(const QString &name);
    void RenameCueStackHandler(RenameCueStackWindow *dialog, const QString &oldName, const QString &newName);
    void DeleteCueStackShowDialog(const QString &name);
    void DeleteCueStackHandler(DeleteCueStackWindow *dialog, const QString &name);
    void ZoneUpdatedHandler(CueZonePanel *sender, const std::shared_ptr<ZoneResource> &zone, bool stored);

    // The live column shows while the device is there; the list follows the device's changes.
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    // Asks for the number of the selected record's copy.
    void DuplicateShowDialog();

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override;
    void Event_PanelWillBecomeInactive() override;
    bool Event_PanelWillBeSuspended() override;
    void Event_TouchedChanged(bool value) override;
    virtual void Event_Close();
    virtual void Event_Resized();
    void resizeEvent(QResizeEvent *event) override;
    // Return and Enter press Apply, Escape presses Revert, when the control with the focus leaves them.

private:
    // Layout (CuesEditorLayout.cpp).
    void ShowZoneSettingsTabForIdiom();
    void Layout();
    void CreateControls();
    void Splitter_Open();
    void Tab_UserSelected(int index);
    bool TakeZoneSettingsRequest();

    // List rows (CuesEditorRows.cpp).
    void ObjectList_UserChanged();
    void ObjectList_PasteNotStored(const QVResourceListRowDataPtr &record);
    void ObjectList_DirectoryUpdated();
    // The stack's or zone's folder; none for the default list, whose folder is a kind's own.
    QString StackFolder() const;
    // The window's record found a folder gone (another client moved or deleted it): when it is the
    // page's, the user is told once, over the page if it is shown; nothing more is read or stored
    // there, nor polled; the navigation shows what the card holds, and the page stays, with what it
    // holds unstored, until it is left. Found back while the page is shown, the page reads it again
    // and stores there.
    void FolderFoundGone(const QString &gone);
    void FolderFoundBack(const QString &folder);
    // A store refused for want of the stack's or zone's folder: the folder is looked for, and the
    // user told either that it has gone or, once, told. False for any other failure, and for the
    // default list, whose folder the store makes.
    bool StoreFailed(const QString &told, const RequestOutcome &outcome);
    // The records whose edits the card does not have, as the message names them ("Cue 5").
    QStringList UnstoredRecords() const;
    // "-" deletes the selected row's file: it is enabled while a row that has one is selected.
    void EnableDeleteButton();
    QString ObjectList_GetCellText(const std::shared_ptr<Resource> &record, int64_t column);
    void ObjectList_Loading(bool isLoading);
    std::shared_ptr<Resource> ObjectList_MakeNewResource(int64_t id, int64_t resourceType);
    bool ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    bool ObjectList_ValidateFilePath(const QString &path);
    void ObjectList_DeleteSelectedItems();
    bool ObjectList_ConstructContextualMenu(platform::ContextualMenu &base, int x, int y);
    bool ObjectList_ContextualMenuAction(int tag);
    bool ObjectList_IsResourceUnsaved(const std::shared_ptr<Resource> &record);
    bool ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column);
    void ObjectList_HoverAction(int row);
    void ObjectList_HoverContextualAction(int row, int x, int y);
    void DeleteButton_Action();
    void NewButton_Action();

    // The page's own field operations (CuesEditorStoring.cpp): they take the record itself and never
    // stand in for QVEditorPanel's, which the host calls with the stack's name. ClearRecordFields is
    // ClearFields under another name, since QVEditorPanel's takes no arguments either.
    void ClearRecordFields();
    void CopyFromFields(const std::shared_ptr<Resource> &record);
    void CopyToFields(const std::shared_ptr<Resource> &record, bool refresh);

    // State.
    const bool mCueIdiom;
    QString mStackName;
    QString mViewPath;
    std::shared_ptr<CueResource> mCue;
    // The new record that lives only in the page until it is first stored.
    PendingNewRecord mPending;
    bool IsNewRecord(const std::shared_ptr<Resource> &record) const;
    std::shared_ptr<ZoneResource> mZone;
    bool mTouchedCache = false;
    bool mTouchedOverride = false;
    CuePropertiesPanel *mPropertiesPanel = nullptr;
    CueContentsPanel *mContentsPanel = nullptr;
    CueCapturePanel *mCapturePanel = nullptr;
    CueZonePanel *mZonePanel = nullptr;
    int64_t mLastCueSeed = 0;

    // Controls.
    QVResourceListBox *mObjectList = nullptr;
    SuperPushButton *mApplyButton = nullptr;
    SuperPushButton *mRevertButton = nullptr;
    ScrollContainer *mScrollView = nullptr;
    platform::ProgressWheel *mLoadIndicator = nullptr;
    QLabel *mTitleLabel = nullptr;
    SuperSpriteButton *mDeleteButton = nullptr;
    ListControlFillerBar *mListCaption = nullptr;
    SuperSpriteButton *mNewButton = nullptr;
    SuperSpriteButton *mSettingsButton = nullptr;
    SmartSplitter *mSplitter = nullptr;
    platform::Canvas *mIconCanvas = nullptr;
    platform::ControlSet<TabButton> mTabs;
    // The list's part that the pages with a record list share.
    RecordListController *mRecords = nullptr;

    // Editing and storing (members the storing files add go here).
    // "Cue 1.5" or "Preset 3": a record's number as the list shows it, after its kind.
    QString RecordName(int64_t id) const;
    void RowArrived(const std::shared_ptr<Resource> &object);
    // A read that found the record shown edited: what the card holds now is under the edits.
    void RowEditsKept(const QVResourceListRowDataPtr &record);
    // A row whose file has gone has left the list.
    void RowGone(const QVResourceListRowDataPtr &record);
    void ReadFailed(const RequestOutcome &outcome, const QString &path);
    void RequestNextRecord();
    void ClearWindowFocus();
    // A record that could not be read is told once for each run of loads.
    bool mLoadFailureTold = false;
    RowReads mRowReads;
    // The folder the page lists is being moved: the page is about to give way to the stack's new
    // name, and what it still reads or lists there is gone once the move is done.
    bool mFolderMoving = false;
    // The page's stores, deletes and copies that the device has not answered yet.
    CueStackChanges mChanges;
    // What follows the device's acknowledgement of each of the page's own requests.
    void ListAgain();
    void RecordDeleted(const QString &path);
    void RecordCopied(int64_t newNumber);
    void MarkShownZoneDirty();

    // Stacks and zones.
    QString CueStackFolderPrefix() const;
    QString CueStackKindWord() const;
    // Runs proceed once the device's folder of stacks (or zones) holds no entry of that name in any
    // letter case; otherwise tells the user and does nothing.
    void IfCueStackNameIsFree(const QString &name, std::function<void()> proceed);
    void MoveCueStackFolder(const QString &oldName, const QString &newName);

    // After mChanges and mPending, which the storer uses, so that they go after it.
    std::unique_ptr<CueStackLive> mLive;
    std::unique_ptr<NumberedRecordStorer> mStorer;
};
