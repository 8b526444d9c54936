/*
 * Fills in what a page of numbered records needs to handle rules. RulesPageKind goes to the base
 * constructor with the page's texts and switches, and the overrides supply the record behind a
 * list entry, the record being edited, the edit pane and the detail sentence. MakePanes ties the
 * pane back to the page: edits arrive as DataChanged, height changes go to the scroll view, and
 * test runs go through TestScriptHandler.
 */
#include "editors/rules/RulesEditorPanel.h"

#include "base/RuntimeException.h"
#include "controls/rules/StackAndZoneLists.h"
#include "editors/rules/RulePropertiesPanel.h"
#include "model/QVRule.h"
#include "model/RuleResource.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"

namespace {

NumberedRecordPage::Kind RulesPageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("Rule"), QStringLiteral("Rules"), QStringLiteral("Nav_Trigger_Rules"),
                                  QStringLiteral("Details"), QStringLiteral("30,72,25%"));
    kind.title = QStringLiteral("Global Rules");
    kind.splitterKey = QStringLiteral("SplitterPositionRules");
    // Stations read the global rules when they load.
    kind.reloadCommand = QStringLiteral("LOAD STATIONS");
    kind.reloadAfterDelete = true;
    kind.liveRuns = false;
    return kind;
}

} // namespace

RulesEditorPanel::RulesEditorPanel(QWidget *parent) : NumberedPageOf(RulesPageKind(), parent) {}

RulesEditorPanel::~RulesEditorPanel() = default;

QString RulesEditorPanel::RuleSentence(const QString &ruleText)
{
    // A text that cannot be read throws a RuntimeException, turned here into an empty sentence so
    // that one bad rule does not break the list's detail column. Other exception types pass
    // through.
    try {
        return QVRule(ruleText).Text();
    } catch (const platform::RuntimeException &) {
        return {};
    }
}

std::shared_ptr<Resource> RulesEditorPanel::ListedRecord(int64_t number) const
{
    return std::make_shared<RuleResource>(number);
}

std::shared_ptr<Resource> RulesEditorPanel::ShownRecord() const
{
    // Null until MakePanes has built the pane.
    return propertiesPanel ? propertiesPanel->mRule : nullptr;
}

void RulesEditorPanel::MakePanes()
{
    // A second call keeps the existing pane; building another would connect the handlers again and
    // lose the rule being edited.
    if (propertiesPanel)
        return;
    propertiesPanel = new RulePropertiesPanel(stackAndZoneLists());
    connect(propertiesPanel, &RulePropertiesPanel::DataChanged, this, &RulesEditorPanel::DataChangedHandler);
    connect(propertiesPanel, &RulePropertiesPanel::SizeChanged, this,
            [this] { ScrollView->contentHeight(propertiesPanel->height()); });
    propertiesPanel->TestScript = [this](const QString &script) { return TestScriptHandler(script); };
    AddPane(propertiesPanel, 0, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
}

QString RulesEditorPanel::DetailText(const std::shared_ptr<Resource> &res) const
{
    const auto rule = RecordOf(res);
    return rule ? RuleSentence(rule->ruleStr) : QString();
}
