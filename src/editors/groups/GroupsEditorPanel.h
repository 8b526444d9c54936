#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "model/GroupResource.h"
#include "panels/NumberedRecordPage.h"

class GroupPropertiesPanel;
class Resource;

// The Groups page: the show's channel groups in a list, the selected one in a properties pane below
// it, and a live column that selects a group on the device. The list is read again whenever the
// device reports that its groups have changed.
class GroupsEditorPanel : public NumberedPageOf<GroupResource> {
    Q_OBJECT
public:
    explicit GroupsEditorPanel(QWidget *parent = nullptr);
    ~GroupsEditorPanel() override;

    GroupPropertiesPanel *propertiesPanel = nullptr;
    // The device's group change counter as last seen; -1 when none was seen since the activation.
    int64_t mLastGroupSeed = 0;

    void DoSelectGroupInRow(int row, int64_t playback);

    // SystemStatusObserver.
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

protected:
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    void AdjustLayout() override;
    QString DetailText(const std::shared_ptr<Resource> &res) const override;
    bool PaintDetail(platform::Graphics &g, int row, int x, int y) override;
    void RunRow(int row) override { DoSelectGroupInRow(row, 0); }
    void Event_PanelDidBecomeActive() override;
};
