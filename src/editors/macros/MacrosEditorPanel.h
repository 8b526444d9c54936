#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "model/MacroResource.h"
#include "panels/NumberedRecordPage.h"

class MacroPropertiesPanel;
class Resource;

// The Macros page: the show's macros in a list, the selected one in a properties pane below it, and
// a live column that runs a macro on the device.
class MacrosEditorPanel : public NumberedPageOf<MacroResource> {
    Q_OBJECT
public:
    explicit MacrosEditorPanel(QWidget *parent = nullptr);
    ~MacrosEditorPanel() override;

    MacroPropertiesPanel *propertiesPanel = nullptr;

    void DoExecuteMacroInRow(int row);

protected:
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    void AdjustLayout() override;
    QString DetailText(const std::shared_ptr<Resource> &res) const override;
    bool PaintDetail(platform::Graphics &g, int row, int x, int y) override;
    void RunRow(int row) override { DoExecuteMacroInRow(row); }
    void ListingDone() override;
    void Splitter_Open() override;
    void Event_PanelDidResume() override;
};
