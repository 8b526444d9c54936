#pragma once
#include <QPointer>
#include <cstdint>

#include "panels/QVConfigEditorPanel.h"
#include "panels/WarningsChangedObserver.h"

class EditorPanelScrollContainer;
class QLabel;
class SuperListBox;
class SuperPushButton;
namespace platform {
class Canvas;
class Graphics;
} // namespace platform

// SETTINGS > DMX: the show's DMX set-up in /show.cfg. Its list names the sub-panels (resources,
// universe patch, ports, one row per playback); a fresh sub-panel is made at every pick and edits the
// page's tree in place. The page is made anew at every selection and never suspended.
class DMXEditorPanel : public QVConfigEditorPanel, public WarningsChangedObserver {
    Q_OBJECT
public:
    explicit DMXEditorPanel(QWidget *parent = nullptr);
    ~DMXEditorPanel() override;

    QLabel *TitleLabel = nullptr;
    SuperListBox *UniverseListBox = nullptr;
    EditorPanelScrollContainer *ScrollView = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;

    QPointer<QVEditorPanel> mPanel;
    bool mResizePanel = false;
    uint32_t mWarningFlags = 0;

    void ApplyChanges() override;
    // A universe's open details window hands over its edits before the page stores them.
    void StorePendingEdits() override;
    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void WarningsChanged(uint32_t flags) override;

    void AdjustLayout();
    void BuildSourceList();

protected:
    void Event_PanelWillBecomeInactive() override;
    void Event_TouchedChanged(bool value) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void PageBecameActive();
    void UniverseListBox_UserChanged();
    bool UniverseListBox_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void ApplyButton_Action();
    void RevertButton_Action();
    void Unregister();

    bool mRegistered = false;
    bool mBuildingList = false;

    platform::Canvas *IconCanvas = nullptr;
};
