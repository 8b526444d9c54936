/*
 * Sets up the shared numbered-record page for timecode events and joins it to the pane that edits
 * the selected one. The page's wording, folder and reload command go to the base class as one Kind
 * value, and the overrides supply the row texts and the pane. Edits come back through the pane's
 * DataChanged signal. The shown record is read from the pane, so it is not held a second time
 * here.
 */
#include "editors/timecode/TimecodeEditorPanel.h"

#include "editors/timecode/TimecodePropertiesPanel.h"
#include "model/TimecodeResource.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"

namespace {

NumberedRecordPage::Kind TimecodePageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("Timecode Event"), QStringLiteral("Timecode Events"),
                                  QStringLiteral("Nav_Trigger_Timecode"), QStringLiteral("Action"),
                                  QStringLiteral("100,30%"));
    kind.pageName = QStringLiteral("TimecodeEditorPanel");
    kind.className = QStringLiteral("TimecodeResource");
    kind.folder = QStringLiteral("timecode/");
    kind.extension = QStringLiteral("tcevent");
    // The key has always been spelt this way; stored positions are found by it.
    kind.splitterKey = QStringLiteral("SplitterPosiitonTimecode");
    kind.reloadCommand = QStringLiteral("LOAD TIMECODE");
    kind.reloadAfterDelete = true;
    kind.liveColumn = false;
    kind.liveRuns = false;
    kind.numberHeading = QStringLiteral("Timecode");
    return kind;
}

} // namespace

TimecodeEditorPanel::TimecodeEditorPanel(QWidget *parent) : NumberedPageOf(TimecodePageKind(), parent) {}

TimecodeEditorPanel::~TimecodeEditorPanel() = default;

// The sign is taken off in unsigned arithmetic because negating the lowest int64_t value directly
// would overflow.
QString TimecodeEditorPanel::TimecodeText(int64_t number)
{
    // At least four pairs of digits; more hours digits stay in front.
    const uint64_t magnitude = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
    QString digits = QString::number(magnitude).rightJustified(8, u'0');
    // Colons go in from the right, and each step allows for those already added: "01020304" takes
    // them at 6, 4 and 2 and becomes "01:02:03:04".
    for (int pair = 1; pair <= 3; ++pair)
        digits.insert(digits.size() - pair * 2 - (pair - 1), u':');
    return number < 0 ? u'-' + digits : digits;
}

// Gives null until MakePanes has built the pane, and while the pane holds no event.
std::shared_ptr<Resource> TimecodeEditorPanel::ShownRecord() const
{
    return propertiesPanel ? propertiesPanel->mEvent : nullptr;
}

void TimecodeEditorPanel::MakePanes()
{
    // A second call must not add another pane and connect its signals again.
    if (propertiesPanel)
        return;
    propertiesPanel = new TimecodePropertiesPanel;
    connect(propertiesPanel, &TimecodePropertiesPanel::DataChanged, this, &TimecodeEditorPanel::DataChangedHandler);
    connect(propertiesPanel, &TimecodePropertiesPanel::SizeChanged, this,
            [this] { ScrollView->contentHeight(propertiesPanel->height()); });
    propertiesPanel->TestScript = [this](const QString &script) { return TestScriptHandler(script); };
    AddPane(propertiesPanel, 0, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
}

QString TimecodeEditorPanel::CaptionText(int count) const
{
    if (count == 0)
        return QStringLiteral("No Timecode Events (Click \"+\" to add a new Event)");
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("Timecode Event")
                                                             : QStringLiteral("Timecode Events"));
}

QString TimecodeEditorPanel::DetailText(const std::shared_ptr<Resource> &res) const
{
    // A record that RecordOf does not give back as an event has an empty action column.
    const auto event = RecordOf(res);
    return event ? event->action : QString();
}
