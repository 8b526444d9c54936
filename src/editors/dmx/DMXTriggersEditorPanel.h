#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "model/DMXTrigResource.h"
#include "panels/NumberedRecordPage.h"

class DMXTriggersPropertiesPanel;
class Resource;
namespace DMXTrigSummary {
class Painter;
}

// The DMX Triggers page: the show's DMX triggers in a list with a one-line summary of each, the
// selected one in a properties pane below it. Every stored or deleted trigger file has the device
// reload its DMX triggers.
class DMXTriggersEditorPanel : public NumberedPageOf<DMXTrigResource> {
    Q_OBJECT
public:
    explicit DMXTriggersEditorPanel(QWidget *parent = nullptr);
    ~DMXTriggersEditorPanel() override;

    DMXTriggersPropertiesPanel *propertiesPanel = nullptr;

    // The pane's height is the scroll view's.
    void DoPanelSizeChanged();

protected:
    // A listed file's record before it is read: its number only, the range at 0 thru 0.
    std::shared_ptr<Resource> ListedRecord(int64_t number) const override;
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    void AdjustLayout() override;
    QString DetailText(const std::shared_ptr<Resource> &res) const override;
    bool PaintDetail(platform::Graphics &g, int row, int x, int y) override;
    void RunRow(int row) override { Q_UNUSED(row) }
    QString CaptionText(int count) const override;

private:
    std::unique_ptr<DMXTrigSummary::Painter> mSummaries;
};
