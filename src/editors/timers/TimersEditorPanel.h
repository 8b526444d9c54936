#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "device/QVWebDAVListener.h"
#include "device/SystemStatusObserver.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListRowData.h"

class ListControlFillerBar;
class QLabel;
class QVResourceListBox;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
class TimerPanelDate;
class TimerPanelHeader;
class TimerPanelTime;
class TimerResource;
namespace platform {
class Canvas;
class Graphics;
class ProgressWheel;
struct MenuItem;
} // namespace platform

// The Timers page: the show's timers in a list with a summary of each, the selected one in three
// stacked panes (header, time, date) below it, and the buttons that apply, revert, create, delete,
// duplicate and run them. The panes edit the row's own timer; Apply stores it through the window,
// and only the device's acknowledgement makes it stored and has the device reload its timers.
class TimersEditorPanel : public QVEditorPanel, public QVWebDAVListener, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit TimersEditorPanel(QWidget *parent = nullptr);
    ~TimersEditorPanel() override;

    // -1, or the number of the new timer that lives only in the list until it is stored.
    int64_t mNewResource = -1;
    // The timer last handed to the panes, and its path as it is stored; empty when none is shown.
    std::shared_ptr<TimerResource> mTimer;
    QString mViewPath;
    // The width entry of the run-mark column while it is hidden.
    QString mLiveColumnWidth;
    bool mLiveColumnVisible() const;

    TimerPanelHeader *panelHeader = nullptr;
    TimerPanelTime *panelTime = nullptr;
    TimerPanelDate *panelDate = nullptr;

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

    // Storing, creating, deleting, duplicating and running.
    void DoApply(int row);
    void DoNewTimer();
    void DeleteSelectedTimer();
    void DuplicateShowDialog();
    void DuplicateHandler(int64_t sourceID, int64_t targetID);
    void DoExecuteTimerInRow(int row);
    void DataChangedHandler(QWidget *pane, const std::shared_ptr<Resource> &changed);
    bool TestScriptHandler(QWidget *pane, const QString &script);

    // The page's own field operations, apart from the base's ClearFields, CopyFromFields and
    // CopyToFields, which the host calls as it shows any panel and which change nothing here.
    void PageClearFields();
    void PageCopyFromFields(const QVariant &data);
    void PageCopyToFields(const QVariant &data, bool refresh);
    void LayoutPanels();
    void ShowLiveColumn(bool visible);
    void UpdateListCaption();

    // QVWebDAVListener.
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
    void BindListEvents();
    void MakePanes();
    void RegisterForStatus();
    void Event_Resized();
    void ObjectList_UserChanged();
    bool ObjectList_SelectionWillChange(int oldRow, int newRow);
    void ObjectList_DirectoryUpdated();
    void ObjectList_Loading(bool loading);
    QString ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const;
    bool ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column);
    bool ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void ApplyButton_Action();
    void RevertButton_Action();
    platform::MenuItem SettingsButton_BuildMenu();
    void SettingsButton_MenuAction(const platform::MenuItem &item);
    void Splitter_Open();
    void Splitter_UserMoved();
    bool _FileNew_Action();
    void Event_EnableMenuItems();

    // Reading one row at a time, and going on past a row that cannot be read.
    void LoadNextTimer();
    void TakeSelectedRead(const std::shared_ptr<Resource> &fresh);
    void StoreTimer(const QVResourceListRowDataPtr &record, const std::shared_ptr<TimerResource> &timer,
                    const QString &oldPath, int64_t oldID, int64_t target);

    std::weak_ptr<QVResourceListRowData> mLoadingRecord;
    // The last selected row's read, into a copy of its timer.
    std::weak_ptr<QVResourceListRowData> mSelectRecord;
    std::shared_ptr<Resource> mSelectObject;
    bool mRegistered = false;
};
