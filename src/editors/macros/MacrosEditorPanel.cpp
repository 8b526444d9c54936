#include "editors/macros/MacrosEditorPanel.h"

#include <algorithm>

#include "controls/GraphicsExtensions.h"
#include "controls/SmartSplitter.h"
#include "core/BrevantUIHelpers.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "model/MacroResource.h"
#include "panels/DeviceCommand.h"
#include "panels/QVResourceListBox.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Ui.h"

namespace {

NumberedRecordPage::Kind MacrosPageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("Macro"), QStringLiteral("Macros"),
                                  QStringLiteral("Nav_Resource_Macro"), QStringLiteral("Script"),
                                  QStringLiteral("30,72,25%"));
    kind.applyAlwaysDefault = true;
    return kind;
}

} // namespace

MacrosEditorPanel::MacrosEditorPanel(QWidget *parent) : NumberedPageOf(MacrosPageKind(), parent) {}

MacrosEditorPanel::~MacrosEditorPanel() = default;

std::shared_ptr<Resource> MacrosEditorPanel::ShownRecord() const
{
    return propertiesPanel ? propertiesPanel->mMacro : nullptr;
}

void MacrosEditorPanel::MakePanes()
{
    if (propertiesPanel)
        return;
    propertiesPanel = new MacroPropertiesPanel;
    connect(propertiesPanel, &MacroPropertiesPanel::DataChanged, this, &MacrosEditorPanel::DataChangedHandler);
    propertiesPanel->TestScript = [this](const QString &script) { return TestScriptHandler(script); };
    propertiesPanel->resize(propertiesPanel->width(),
                            std::max(MacroPropertiesPanel::kDesignHeight, ScrollView->height() - 16));
    AddPane(propertiesPanel, 0,
            platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right | platform::Anchors::Bottom);
}



void MacrosEditorPanel::AdjustLayout()
{
    // The pane fills the area; below its designed height the area scrolls.
    if (!propertiesPanel)
        return;
    const int height = std::max(MacroPropertiesPanel::kDesignHeight, ScrollView->height() - 16);
    propertiesPanel->resize(ScrollView->ScrollCanvas()->width(), height);
    ScrollView->contentHeight(height);
}

void MacrosEditorPanel::Event_PanelDidResume()
{
    // Files may have come and gone on the device meanwhile; the rows, selection and pane stay.
    ObjectList->RefreshListing(-1);
    NumberedRecordPage::Event_PanelDidResume();
}

void MacrosEditorPanel::Splitter_Open()
{
    NumberedRecordPage::Splitter_Open();
    Splitter->setMinLimitOffset(int64_t(0));
    Splitter->setMaxLimitOffset(int64_t(0));
}

QString MacrosEditorPanel::DetailText(const std::shared_ptr<Resource> &res) const
{
    const auto macro = RecordOf(res);
    return macro ? BrevantUIHelpers::MakeSingleLineKelscript(macro->action) : QString();
}

bool MacrosEditorPanel::PaintDetail(platform::Graphics &g, int row, int x, int y)
{
    g.SetTextSize(10);
    GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
    GraphicsExtensions::Print(g, ObjectList->Cell(row, 3), -1, false);
    return true;
}

void MacrosEditorPanel::ListingDone()
{
    // Where each run mark lies in the window, for those who drive the program from outside.
    if (!lcUi().isInfoEnabled() || !isVisible())
        return;
    for (int row = 0; row < ObjectList->ListCount(); ++row) {
        const QPoint mark = ObjectList->viewport()->mapTo(
            window(), QPoint(ObjectList->ColumnLeft(0) + ObjectList->ColumnWidth(0) / 2,
                             ObjectList->HeadingHeight() +
                                 (row - ObjectList->ScrollPosition()) * ObjectList->DefaultRowHeight() +
                                 ObjectList->DefaultRowHeight() / 2));
        qCInfo(lcUi).noquote() << QStringLiteral("run mark of macro %1 at %2,%3")
                                      .arg(ObjectList->rowData(row)->resID)
                                      .arg(mark.x())
                                      .arg(mark.y());
    }
}

void MacrosEditorPanel::DoExecuteMacroInRow(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    DeviceCommands *device = deviceCommands();
    DeviceStatus *status = deviceStatus();
    if (!record || !device) {
        platform::Ui::Current().Beep();
        return;
    }
    // Macros run only while an editor window shows the show the device runs.
    if (!status->HasActiveWindow()) {
        platform::Ui::Current().Beep();
        return;
    }
    DeviceCommand::Send(device, QStringLiteral("M%1").arg(record->resID),
                        {window(), QStringLiteral("Macro %1 could not be run.").arg(record->resID),
                         {QStringLiteral("Macro %1").arg(record->resID), QStringLiteral("run")}});
}
