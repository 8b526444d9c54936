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
class MacroPropertiesPanel;
class MacroResource;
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

// The Macros page: the show's macros in a list, the selected one in a properties pane below it,
// and the buttons that apply, revert, create, delete, duplicate and run them. Edits go into the
// row's own macro; Apply stores it through the window, and a store counts as done only once the
// device has acknowledged it.
class MacrosEditorPanel : public QVEditorPanel, public QVWebDAVListener, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit MacrosEditorPanel(QWidget *parent = nullptr);
    ~MacrosEditorPanel() override;

    // -1, or the number of the new macro that lives only in the list until it is applied.
    int64_t mNewResource = -1;
    // The path of the macro in the pane; empty when the pane shows none.
    QString mViewPath;
    MacroPropertiesPanel *propertiesPanel = nullptr;
    // The width entry of the run-button column while it is hidden.
    QString mLiveColumnWidth;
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

    // Storing, creating, deleting, duplicating and running.
    void DoApply(int row);
    void DoNewMacro();
    void DeleteSelectedMacro();
    void DuplicateShowDialog();
    void DuplicateHandler(int64_t sourceID, int64_t targetID);
    void DoExecuteMacroInRow(int row);
    void DataChangedHandler(const std::shared_ptr<Resource> &changed);
    bool TestScriptHandler(const QString &script);

    // The page's own field operations, apart from the base's ClearFields, CopyFromFields and
    // CopyToFields: the host calls those as it shows any panel, and they must change nothing here.
    void PageClearFields();
    void PageCopyFromFields(const QVariant &data);
    void PageCopyToFields(const QVariant &data, bool refresh);
    void LayoutPanels() {}
    void ShowLiveColumn(bool visible);
    void UpdateListCaption();
    void AdjustLayout();

    // QVWebDAVListener: deletes and loads that the page asked for.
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

    // Loading one row at a time: the next row the list will ask for, and what to do when it fails.
    void LoadNextMacro();
    void StoreMacro(const QVResourceListRowDataPtr &record, const std::shared_ptr<MacroResource> &macro,
                    const QString &oldPath, int64_t oldID, int64_t target);

    void TakeSelectedRead(const std::shared_ptr<Resource> &fresh);

    std::weak_ptr<QVResourceListRowData> mLoadingRecord;
    // The last selected row's read, into a copy of its macro.
    std::weak_ptr<QVResourceListRowData> mSelectRecord;
    std::shared_ptr<Resource> mSelectObject;
    bool mRegistered = false;
};
