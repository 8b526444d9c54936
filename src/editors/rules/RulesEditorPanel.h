#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "model/RuleResource.h"
#include "panels/NumberedRecordPage.h"

class Resource;
class RulePropertiesPanel;

// The Global Rules page: the show's rules that hold everywhere, one file each, the selected one
// edited in a pane that grows with its rule. The device takes stored rules with its stations.
class RulesEditorPanel : public NumberedPageOf<RuleResource> {
    Q_OBJECT
public:
    explicit RulesEditorPanel(QWidget *parent = nullptr);
    ~RulesEditorPanel() override;

    RulePropertiesPanel *propertiesPanel = nullptr;

    // The sentence of a rule's whenever phrase; empty for a text that is no rule.
    static QString RuleSentence(const QString &ruleText);

protected:
    // A listed file's rule has no text until it is read.
    std::shared_ptr<Resource> ListedRecord(int64_t number) const override;
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    QString DetailText(const std::shared_ptr<Resource> &res) const override;
    bool PaintDetail(platform::Graphics &, int, int, int) override { return false; }
    // Nothing is run from the live column: it shows that the device is there.
    void RunRow(int) override {}
};
