#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class StackAndZoneLists;
class QLabel;
class QVRule;
class QVRuleView;
class Resource;
class RuleResource;
class SuperTextField;

// The properties of one global rule: number, name and the rule itself in a rule view that grows
// with its lines. Edits go straight into the rule handed over (DataChanged); a rule text the view
// cannot read is shown as such and never rewritten.
class RulePropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit RulePropertiesPanel(StackAndZoneLists *editorWindow, QWidget *parent = nullptr);
    ~RulePropertiesPanel() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    std::shared_ptr<RuleResource> mRule;

    // Runs a rule's action on the device; the empty text asks whether that is possible now.
    std::function<bool(const QString &script)> TestScript;

    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    QLabel *RuleLabel = nullptr;
    QVRuleView *RuleView = nullptr;
    QLabel *BadRuleLabel = nullptr;

signals:
    void DataChanged(const std::shared_ptr<Resource> &resource);
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PopulateUIWithData(const std::shared_ptr<RuleResource> &rule, bool refresh);
    void FitHeight();
    void NameField_TextChange();
    void NumberField_TextChange();
    void RuleView_UserChanged();

    // The rule the view edits; the view only borrows it.
    std::unique_ptr<QVRule> mShownRule;
};
