#include "editors/rules/RulePropertiesPanel.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "base/RuntimeException.h"
#include "controls/Labels.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "core/Logging.h"
#include "model/QVRule.h"
#include "model/RuleResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

constexpr int kRulePaneMinHeight = 213;

} // namespace

RulePropertiesPanel::RulePropertiesPanel(StackAndZoneLists *editorWindow, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RulePropertiesPanel"));
    resize(580, kRulePaneMinHeight);

    Label2 = MakeLabel(
        this, QStringLiteral("Properties"),
        {.frame = QRect(12, 8, 100, 20), .locks = Anchors::Left | Anchors::Top, .bold = true, .pixelSize = 14});
    Label4 = MakeLabel(this, QStringLiteral("Number:"),
                       {.frame = QRect(36, 40, 60, 20), .locks = Anchors::Left | Anchors::Top});
    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 80, 22));

    Label1 = MakeLabel(this, QStringLiteral("Name:"),
                       {.frame = QRect(36, 72, 60, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 72, 436, 22));

    RuleLabel = MakeLabel(
        this, QStringLiteral("Rule"),
        {.frame = QRect(12, 104, 100, 20), .locks = Anchors::Left | Anchors::Top, .bold = true, .pixelSize = 14});
    RuleView = new QVRuleView(this);
    RuleView->setObjectName(QStringLiteral("RuleView"));
    RuleView->setGeometry(36, 136, 524, 65);
    RuleView->cueIdiom = false;
    RuleView->editorWindow = editorWindow;
    RuleView->TestScript = [this](const QString &script) { return TestScript ? TestScript(script) : false; };
    Anchors::Lock(RuleView, Anchors::Left | Anchors::Top | Anchors::Right);

    BadRuleLabel = MakeLabel(this, QStringLiteral("This rule cannot be shown."),
                             {.frame = QRect(36, 136, 524, 20), .locks = Anchors::Left | Anchors::Top});
    Anchors::Lock(BadRuleLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    BadRuleLabel->hide();

    setTabOrder(NumberField, NameField);
    setTabOrder(NameField, RuleView);

    connect(NameField, &SuperTextField::TextChange, this, &RulePropertiesPanel::NameField_TextChange);
    connect(NumberField, &SuperTextField::TextChange, this, &RulePropertiesPanel::NumberField_TextChange);
    connect(RuleView, &QVRuleView::UserChanged, this, &RulePropertiesPanel::RuleView_UserChanged);
    connect(RuleView, &QVRuleView::SizeChanged, this, [this] {
        FitHeight();
        emit SizeChanged();
    });
}

RulePropertiesPanel::~RulePropertiesPanel()
{
    // The view must not outlive the rule it borrows; the host, going too, hears nothing of it.
    blockSignals(true);
    RuleView->blockSignals(true);
    RuleView->setRule(nullptr);
}

void RulePropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void RulePropertiesPanel::ClearFields()
{
    NumberNameFields::Clear({NumberField, NameField});
    RuleView->hide();
    BadRuleLabel->hide();
}

void RulePropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh)
        mRule = std::dynamic_pointer_cast<RuleResource>(data.value<std::shared_ptr<Resource>>());
    PopulateUIWithData(mRule, refresh);
}

void RulePropertiesPanel::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

void RulePropertiesPanel::PopulateUIWithData(const std::shared_ptr<RuleResource> &rule, bool refresh)
{
    if (!rule || !rule->valid) {
        ClearFields();
        return;
    }
    NumberNameFields::ShowNumber(NumberField, *rule);
    NumberNameFields::ShowName(NameField, rule->name);
    // A refresh raised by the view itself must not rebuild the view inside its own event.
    const bool rebuild = !refresh || !RuleView->rule() || RuleView->rule()->StringValue() != rule->ruleStr;
    if (rebuild) {
        std::unique_ptr<QVRule> fresh;
        try {
            fresh = std::make_unique<QVRule>(rule->ruleStr);
        } catch (const platform::RuntimeException &error) {
            qCWarning(lcUi) << "rule" << rule->resID << "cannot be shown:" << error.Message;
        }
        RuleView->setRule(fresh.get());
        mShownRule = std::move(fresh);
    }
    RuleView->setVisible(mShownRule != nullptr);
    BadRuleLabel->setVisible(mShownRule == nullptr);
    FitHeight();
    emit SizeChanged();
}

void RulePropertiesPanel::FitHeight()
{
    const QWidget *shown = RuleView->isVisibleTo(this) ? static_cast<QWidget *>(RuleView) : BadRuleLabel;
    resize(width(), std::max(kRulePaneMinHeight, shown->y() + shown->height() + 12));
}

void RulePropertiesPanel::NameField_TextChange()
{
    if (!mRule)
        return;
    mRule->name = NameField->Text();
    emit DataChanged(mRule);
}

void RulePropertiesPanel::NumberField_TextChange()
{
    if (!mRule)
        return;
    NumberNameFields::TakeNumber(*mRule, NumberField);
    emit DataChanged(mRule);
}

void RulePropertiesPanel::RuleView_UserChanged()
{
    if (!mRule || !RuleView->rule())
        return;
    mRule->ruleStr = RuleView->rule()->StringValue();
    emit DataChanged(mRule);
}
