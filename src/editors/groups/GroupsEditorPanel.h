#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "device/QVWebDAVListener.h"
#include "device/SystemStatusObserver.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListRowData.h"

class GroupPropertiesPanel;
class GroupResource;
class ListControlFillerBar;
class QLabel;
class QVResourceListBox;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
namespace platform {
class Canvas;
class Graphics;
class ProgressWheel;
struct MenuItem;
} // namespace platform

// The Groups page: the show's channel groups in a list, the selected one in a properties pane below
// it, the buttons that apply, revert, create, delete and duplicate them, and a live column that
// selects a group on the device. Edits go into the row's own group; Apply stores it through the
// window, and a store counts as done only once the device has acknowledged it.
class GroupsEditorPanel : public QVEditorPanel, public QVWebDAVListener, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit GroupsEditorPanel(QWidget *parent = nullptr);
    ~GroupsEditorPanel() override;

    GroupPropertiesPanel *propertiesPanel = nullptr;
    // -1, or the number of the new group that lives only in the list until it is applied.
    int64_t mNewResource = -1;
    // The device's group change counter as last seen; -1 when none was seen since the activation.
    int64_t mLastGroupSeed = 0;
    // The width entry of the live column while it is hidden.
    QString mLiveColumnWidth;
    // The path of the group in the pane; empty when the pane shows none.
    QString mViewPath;
    bool mLiveColumnVisible() const;

    platform::Canvas *IconCanvas = nullptr;
    QLabel *TitleLabel = nullptr;
    platform::ProgressWheel *LoadIndicator = nullptr;
    QVResourceListBox *ObjectList = nullptr;
    SuperSpriteButton *NewButton = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;
    SuperSpriteButton *SettingsButton = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    SmartSplitter *Splitter = nullptr;
    ScrollContainer *ScrollView = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;

    // Storing, creating, deleting, duplicating and selecting on the device.
    void DoApply(int row);
    void DoNewGroup();
    void DeleteSelectedGroup();
    void DuplicateShowDialog();
    void DuplicateHandler(int64_t sourceID, int64_t targetID);
    void DoSelectGroupInRow(int row, int64_t playback);
    void DataChangedHandler(const std::shared_ptr<Resource> &changed);
    void ApplyButton_Action();
    void RevertButton_Action();

    // The page's own field operations, apart from the base's ClearFields, CopyFromFields and
    // CopyToFields: the host calls those as it shows any panel, and they must change nothing here.
    void PageClearFields();
    void PageCopyFromFields(const QVariant &data);
    void PageCopyToFields(const QVariant &data, bool refresh);
    void LayoutPanels() {}
    void ShowLiveColumn(bool visible);
    void UpdateListCaption();

    // QVWebDAVListener: stores, deletes and loads that the page asked for.
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

    // SystemStatusObserver.
    void SystemStatusChanged(Brevant::SystemStatus status, bool isActive) override;

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override;
    void Event_PanelWillBecomeInactive() override;
    bool Event_PanelWillBeSuspended() override;
    void Event_TouchedChanged(bool value) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateControls();
    void ConnectControls();
    void RegisterForStatus();
    void Event_Resized();
    void AdjustLayout();
    void ObjectList_UserChanged();
    bool ObjectList_SelectionWillChange(int oldRow, int newRow);
    void ObjectList_DirectoryUpdated();
    void ObjectList_Loading(bool loading);
    QString ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const;
    bool ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column);
    bool ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    platform::MenuItem SettingsButton_BuildMenu();
    void SettingsButton_MenuAction(const platform::MenuItem &item);
    void Splitter_Open();
    void Splitter_UserMoved();
    bool _FileNew_Action();
    void Event_EnableMenuItems();

    // Loading one row at a time: the next row the list will ask for, and what to do when it fails.
    void LoadNextGroup();
    void TakeSelectedRead(const std::shared_ptr<Resource> &fresh);
    void StoreGroup(const QVResourceListRowDataPtr &record, const std::shared_ptr<GroupResource> &group,
                    const QString &oldPath, int64_t oldID, int64_t target);

    std::weak_ptr<QVResourceListRowData> mLoadingRecord;
    // The last selected row's read, into a copy of its group.
    std::weak_ptr<QVResourceListRowData> mSelectRecord;
    std::shared_ptr<Resource> mSelectObject;
    bool mRegistered = false;
};
