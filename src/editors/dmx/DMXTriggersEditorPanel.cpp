/*
 * Sets up a numbered-record page for DMX triggers and supplies what is particular to them: the
 * record type, the properties pane, the captions and the Details column. MakePanes builds the pane
 * once and connects its changes to the page, and the layout methods keep the pane's width and the
 * scrolled height in step. Details has two forms made from the same record: DetailText gives a
 * padded key for sorting, and PaintDetail draws the readable summary.
 */
#include "editors/dmx/DMXTriggersEditorPanel.h"

#include "controls/rules/StackAndZoneLists.h"
#include "editors/dmx/DMXTrigSummary.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace {

NumberedRecordPage::Kind DMXTriggersPageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("DMX Trigger"), QStringLiteral("DMX Triggers"),
                                  QStringLiteral("Nav_Trigger_DMX"), QStringLiteral("Details"),
                                  QStringLiteral("74,40%"));
    kind.pageName = QStringLiteral("DMXTriggersEditorPanel");
    kind.className = QStringLiteral("DMXTrigResource");
    kind.folder = QStringLiteral("dmxtriggers/");
    kind.extension = QStringLiteral("dmxtrig");
    kind.splitterKey = QStringLiteral("SplitterPosiitonDMXTrig");
    kind.reloadCommand = QStringLiteral("LOAD DMXTRIG");
    // A file gone (deleted, or the old file of a renumbered trigger) changes the device's triggers too.
    kind.reloadAfterDelete = true;
    // A trigger fires from its channel only: nothing to run from the list.
    kind.liveColumn = false;
    kind.liveRuns = false;
    return kind;
}

// A number with at least digits digits, leading zeros.
QString DMXTrigDigits(int64_t value, int digits)
{
    // The padding makes text order agree with number order as long as values fit the width: 7 with
    // three digits gives "007". A longer number is not cut, so 1234 stays "1234".
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

} // namespace

DMXTriggersEditorPanel::DMXTriggersEditorPanel(QWidget *parent)
    : NumberedPageOf(DMXTriggersPageKind(), parent), mSummaries(std::make_unique<DMXTrigSummary::Painter>())
{
}

// Defined here because the unique_ptr can delete the Painter only where its full type is known.
DMXTriggersEditorPanel::~DMXTriggersEditorPanel() = default;

std::shared_ptr<Resource> DMXTriggersEditorPanel::ListedRecord(int64_t number) const
{
    return std::make_shared<DMXTrigResource>(number);
}

std::shared_ptr<Resource> DMXTriggersEditorPanel::ShownRecord() const
{
    // Null until MakePanes has built the pane.
    return propertiesPanel ? propertiesPanel->mDMXTrig : nullptr;
}

void DMXTriggersEditorPanel::MakePanes()
{
    // A repeated call must not build and connect a second pane.
    if (propertiesPanel)
        return;
    propertiesPanel = new DMXTriggersPropertiesPanel;
    propertiesPanel->editorWindow = stackAndZoneLists();
    propertiesPanel->TestScript = [this](const QString &script) { return TestScriptHandler(script); };
    connect(propertiesPanel, &DMXTriggersPropertiesPanel::DataChanged, this,
            [this](const std::shared_ptr<Resource> &trig, bool) { DataChangedHandler(trig); });
    // The pane can change its own height, and the scroll view's content height has to follow or
    // the end of the pane could not be reached.
    connect(propertiesPanel, &DMXTriggersPropertiesPanel::SizeChanged, this,
            &DMXTriggersEditorPanel::DoPanelSizeChanged);
    AddPane(propertiesPanel, 0, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
}

void DMXTriggersEditorPanel::DoPanelSizeChanged()
{
    if (propertiesPanel)
        ScrollView->contentHeight(propertiesPanel->height());
}

void DMXTriggersEditorPanel::AdjustLayout()
{
    if (!propertiesPanel)
        return;
    // Only the width follows the scroll canvas; the height stays the pane's own. The content
    // height is then set directly, without relying on the resize to raise SizeChanged.
    propertiesPanel->resize(ScrollView->ScrollCanvas()->width(), propertiesPanel->height());
    DoPanelSizeChanged();
}

QString DMXTriggersEditorPanel::CaptionText(int count) const
{
    if (count == 0)
        return QStringLiteral("No DMX triggers (Click \"+\" to add a new DMX Trigger)");
    if (count == 1)
        return QStringLiteral("1 DMX trigger");
    return QStringLiteral("%1 DMX triggers").arg(count);
}

// The Details text is the column's sort key: by channel, then range triggers before submasters, then
// by range or submaster.
QString DMXTriggersEditorPanel::DetailText(const std::shared_ptr<Resource> &res) const
{
    const std::shared_ptr<DMXTrigResource> trig = RecordOf(res);
    if (!trig)
        return {};
    switch (trig->mode) {
    case DMXTrigResource::kRange:
        // Channel 0 with the range 10 to 200 and 3 rules gives "00001 R 010 200 003". The letter
        // after the channel puts range triggers before submasters, since R sorts before S.
        return DMXTrigDigits(trig->channel + 1, 5) + QStringLiteral(" R ") + DMXTrigDigits(trig->rangeLow, 3) + u' ' +
               DMXTrigDigits(trig->rangeHigh, 3) + u' ' + DMXTrigDigits(trig->rules.size(), 3);
    case DMXTrigResource::kSubmaster:
        // Channel 0 with playback 2 gives "00001 S 03 ", and inverted "00001 S 03 I", which sorts
        // just after it.
        return DMXTrigDigits(trig->channel + 1, 5) + QStringLiteral(" S ") + DMXTrigDigits(trig->playback + 1, 2) +
               u' ' + (trig->invert ? QStringLiteral("I") : QString());
    default:
        return {};
    }
}

// Returns true on every path, also for a row that has no record or is still loading, for which
// nothing is drawn.
bool DMXTriggersEditorPanel::PaintDetail(platform::Graphics &g, int row, int x, int y)
{
    // Set before painting because the font is part of what a stored layout is matched by; the same
    // size each time lets the painter reuse its glyphs.
    g.SetTextSize(10);
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record || record->loading)
        return true;
    if (const std::shared_ptr<DMXTrigResource> trig = RecordOf(record->res))
        mSummaries->Paint(g, *trig, x, y - 1);
    return true;
}
