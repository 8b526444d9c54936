#include "editors/stations/forms/TriggerPropertiesPanel.h"

#include <QLabel>
#include <QLoggingCategory>
#include <utility>

#include "base/RuntimeException.h"
#include "controls/CollapseGroup.h"
#include "controls/ColorPropertyButton.h"
#include "controls/Labels.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "controls/rules/StackAndZoneLists.h"
#include "core/Logging.h"
#include "device/DeviceCommands.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "editors/stations/forms/StationPanelParts.h"
#include "model/QVRule.h"
#include "panels/DeviceCommand.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

constexpr int kTriggerRowGap = 12;
constexpr int kTriggerDeleteOffset = 24;
constexpr int kActionViewHeight = 46;

int64_t TriggerCode(const TriggerResource &trigger)
{
    return trigger.resType == 1 ? 112 : 111;
}

} // namespace

TriggerPropertiesPanel::TriggerPropertiesPanel(StationFormHost *host, QWidget *parent) : StationObjectPanel(host, parent)
{
    setObjectName(QStringLiteral("TriggerPropertiesPanel"));
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 8; ++i)
        mOriginalColors.append(QColor(0, 0, 0));
    CreateControls();
    platform::WindowControls::OpenControls(this);
}

TriggerPropertiesPanel::~TriggerPropertiesPanel()
{
    SendRelease();
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
}

QString TriggerPropertiesPanel::NewRuleText(int64_t code)
{
    return QStringLiteral("W:") + QString::number(code) + QChar(31) + QChar(29) + QChar(29) + QStringLiteral("T:");
}

QString TriggerPropertiesPanel::NewStateText(int64_t code)
{
    return QStringLiteral("S:") + QString::number(code) + QChar(31) + QStringLiteral("0") + QChar(29) + QChar(29)
           + QStringLiteral("V:");
}

QString TriggerPropertiesPanel::GetColorNameForIndex(int64_t index)
{
    static const char *const names[] = {"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked"};
    return index >= 0 && index < 8 ? QString::fromLatin1(names[index]) : QString();
}

bool TriggerPropertiesPanel::IsValueNeededForFunction(uint8_t fn)
{
    return fn != 2 && fn != 4 && fn != 5;
}

void TriggerPropertiesPanel::CreateControls()
{
    TitleLabel = StationPanelParts::Heading(this, "TitleLabel", QStringLiteral("Button"), QRect(12, 8, 340, 20));
    NameLabel = StationPanelParts::Caption(this, "NameLabel", QStringLiteral("Name:"), QRect(36, 72, 96, 20));
    NameField = NumberNameFields::MakeNameField(this, QRect(144, 71, 142, 22));
    connect(NameField, &SuperTextField::TextChange, this, &TriggerPropertiesPanel::NameField_TextChange);

    mRuleRows.ownerName = QStringLiteral("trigger");
    mRuleRows.maxRules = TriggerResource::kMaxRules;
    mRuleRows.MakeTemplates({36, 232, 292, 65}, {336, 232, 16, 16}, {336, 256, 16, 16});
    mRuleRows.RuleEdited = [this](int index, bool relayout) { RuleViewTemplate_UserChanged(index, relayout); };
    mRuleRows.TestScript = [this](const QString &script) { return AnswerTestScript(script); };
    mRuleRows.AddPressed = [this](int row) { RuleAddButtonTemplate_Action(row); };
    mRuleRows.DeletePressed = [this](int row) { DeleteRule(row); };
    NoRulesLabel = StationPanelParts::Caption(this, "NoRulesLabel", QStringLiteral("No rules are defined."),
                                              QRect(36, 232, 288, 20));
    NoRulesLabel->hide();

    RuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
    RuleAddFirstButton->setObjectName(QStringLiteral("RuleAddFirstButton"));
    RuleAddFirstButton->setGeometry(56, 257, 96, 20);
    RuleAddFirstButton->setAutoDefault(false);
    Anchors::Lock(RuleAddFirstButton, Anchors::Left | Anchors::Top);
    RuleAddFirstButton->hide();
    connect(RuleAddFirstButton, &SuperPushButton::Action, this, [this] { AddRule(0); });

    IndicatorLabel = StationPanelParts::Caption(this, "IndicatorLabel", QStringLiteral("Indicators:"),
                                                QRect(36, 104, 96, 20));
    IndicatorColors = StationPanelParts::IndicatorColors(this, {144, 105, 208, 20});
    connect(IndicatorColors, &ColorPropertyButton::UserChanged, this,
            &TriggerPropertiesPanel::IndicatorColors_UserChanged);

    TestButton = new platform::BevelButton(QStringLiteral("Test"), this);
    TestButton->setObjectName(QStringLiteral("TestButton"));
    TestButton->setGeometry(298, 71, 54, 22);
    {
        QFont font = TestButton->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        TestButton->setFont(font);
    }
    TestButton->setCheckable(true);
    Anchors::Lock(TestButton, Anchors::Top | Anchors::Right);
    TestButton->hide();
    TestButton->MouseDown = [this](int x, int y) { return TestButton_MouseDown(x, y); };
    TestButton->MouseUp = [this](int x, int y) { return TestButton_MouseUp(x, y); };

    ActionLabel = MakeLabel(this, QStringLiteral("Action"),
                            {.name = QStringLiteral("ActionLabel"),
                             .frame = QRect(12, 136, 64, 20),
                             .locks = Anchors::Left | Anchors::Top,
                             .bold = true,
                             .pixelSize = StationPanelParts::kHeadingPixelSize});
    ActionView = new QVRuleView(this);
    ActionView->setObjectName(QStringLiteral("ActionView"));
    ActionView->setGeometry(36, 168, 292, kActionViewHeight);
    ActionView->cueIdiom = false;
    Anchors::Lock(ActionView, Anchors::Left | Anchors::Top | Anchors::Right);
    connect(ActionView, &QVRuleView::UserChanged, this, &TriggerPropertiesPanel::ActionView_UserChanged);

    NumberLabel = StationPanelParts::Caption(this, "NumberLabel", QStringLiteral("Number:"), QRect(36, 40, 96, 20));
    NumberField = NumberNameFields::MakeNumberField(this, QRect(144, 39, 80, 22));
    connect(NumberField, &SuperTextField::TextChange, this, &TriggerPropertiesPanel::NumberField_TextChange);
    NumberGroup = new CollapseGroup(this);
    NumberGroup->setObjectName(QStringLiteral("NumberGroup"));
    NumberGroup->setGeometry(0, 33, 8, 32);
    NumberGroup->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(NumberGroup, Anchors::Left | Anchors::Top);

    setTabOrder(NameField, RuleAddFirstButton);
    setTabOrder(RuleAddFirstButton, TestButton);
    setTabOrder(TestButton, ActionView);
    setTabOrder(ActionView, NumberField);
}

// ---------------------------------------------------------------- open, close, status

void TriggerPropertiesPanel::showEvent(QShowEvent *event)
{
    StationObjectPanel::showEvent(event);
    DeviceStatus *device = Status();
    if (device && device != mObserved.Get()) {
        if (DeviceStatus *observed = mObserved.Get())
            observed->SystemStatusObserverRemove(this);
        mObserved = device;
        device->SystemStatusObserverAdd(this, WindowObject());
    }
}

void TriggerPropertiesPanel::hideEvent(QHideEvent *event)
{
    // Closed by the page while the Test button was held: the device's button is let go.
    SendRelease();
    StationObjectPanel::hideEvent(event);
}

void TriggerPropertiesPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    Q_UNUSED(status)
    if (!isActive)
        SendRelease();
    if (TestButton->isVisibleTo(this) != isActive)
        TestButton->setVisible(isActive);
}

// ---------------------------------------------------------------- showing a trigger

void TriggerPropertiesPanel::TakeHostState()
{
    const StationFormHost *host = Host();
    if (!host || !mTrigger)
        return;
    resID = mTrigger->resID;
    stationID = host->CurrentStationID();
    pageID = host->CurrentPageID();
    allowButtonRenumber = host->IsVariableButtonStation();
}

void TriggerPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        const auto trigger = std::dynamic_pointer_cast<TriggerResource>(data.value<std::shared_ptr<Resource>>());
        if (!trigger)
            return;
        if (!HoldsUnchanged(trigger)) {
            mTrigger = trigger;
            record = trigger;
            for (int i = 0; i < 8; ++i)
                mOriginalColors[i] = platform::ColorFromValue(mTrigger->colors[i]);
        }
    }
    PopulateUIWithData();
}

void TriggerPropertiesPanel::PopulateUIWithData()
{
    if (!mTrigger)
        return;
    TakeHostState();
    const TriggerResource &t = *mTrigger;
    const bool contact = t.resType == 1;
    TitleLabel->setText((contact ? QStringLiteral("Contact ") : QStringLiteral("Button ")) + QString::number(t.resID));
    NoRulesLabel->setText(contact ? QStringLiteral("No rules are defined for this Contact.")
                                  : QStringLiteral("No rules are defined for this Button."));
    NumberGroup->SetVisibleState(!contact && allowButtonRenumber);
    NumberNameFields::ShowNumber(NumberField, t);
    NumberNameFields::ShowName(NameField, t.name);
    for (int i = 0; i < 8; ++i)
        IndicatorColors->propertyColors[i] = platform::ColorFromValue(t.colors[i]);
    IndicatorColors->update();
    StackAndZoneLists *lists = Lists();
    ActionView->editorWindow = lists;
    ActionView->setTrigger(mTrigger);
    // The quick action keeps at least its design height, so the rule area stands where the form puts it.
    if (ActionView->height() < kActionViewHeight)
        ActionView->resize(ActionView->width(), kActionViewHeight);
    mRulesVisible = t.fn == 0;

    if (mRulesVisible)
        mRuleRows.Build(t.rules, lists);
    else
        mRuleRows.Close();
    resize(width(), LayoutControlsAndReturnHeight());
    RememberHeldText();
    // The page's scroll view follows the panel's height.
    emit SizeChanged();
}

int TriggerPropertiesPanel::LayoutControlsAndReturnHeight()
{
    const int actionBottom = ActionView->y() + ActionView->height();
    if (!mRulesVisible) {
        NoRulesLabel->hide();
        RuleAddFirstButton->hide();
        return actionBottom + kTriggerRowGap;
    }
    const bool empty = mTrigger && mTrigger->rules.isEmpty();
    NoRulesLabel->setVisible(empty);
    RuleAddFirstButton->setVisible(empty);
    int y = actionBottom + kTriggerRowGap;
    if (empty)
        y = RuleAddFirstButton->y() + RuleAddFirstButton->height() + kTriggerRowGap;
    return mRuleRows.Place(y, kTriggerRowGap, kTriggerDeleteOffset);
}

// ---------------------------------------------------------------- the rules

void TriggerPropertiesPanel::InsertRule(int64_t position, const QString &text)
{
    if (!mTrigger)
        return;
    if (!mRuleRows.Insert(mTrigger->rules, qsizetype(position), text))
        return;
    PopulateUIWithData();
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::AddRule(int64_t position)
{
    if (mTrigger)
        InsertRule(position, NewRuleText(TriggerCode(*mTrigger)));
}

void TriggerPropertiesPanel::AddState(int64_t position)
{
    if (mTrigger)
        InsertRule(position, NewStateText(TriggerCode(*mTrigger)));
}

void TriggerPropertiesPanel::RuleAddButtonTemplate_Action(int index)
{
    SuperSpriteButton *button = RuleAddButtonTemplate(index);
    if (index < 1 || !button)
        return;
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    const int chosen = platform::Ui::Current().PopupMenu({QStringLiteral("Add Whenever…"), QStringLiteral("Add Set…")},
                                                         below);
    if (chosen == 0)
        AddRule(index);
    else if (chosen == 1)
        AddState(index);
}

void TriggerPropertiesPanel::DeleteRule(int64_t row)
{
    if (!mTrigger || row < 1)
        return;
    if (!RuleRows::ConfirmDelete(row, window()) || !mTrigger)
        return;
    RuleRows::RemoveRow(mTrigger->rules, row);
    PopulateUIWithData();
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::RuleViewTemplate_UserChanged(int index, bool relayout)
{
    if (!mTrigger)
        return;
    mRuleRows.TakeEdit(mTrigger->rules, index);
    emit DataChanged(mTrigger, relayout);
}

bool TriggerPropertiesPanel::AnswerTestScript(const QString &script)
{
    if (TestScript)
        return TestScript(script);
    DeviceCommands *device = Device();
    return device && DeviceCommand::TestScript(*device, script, this);
}

void TriggerPropertiesPanel::ActionView_UserChanged(bool relayout)
{
    if (!mTrigger)
        return;
    // The view brings the very trigger it was given up to date.
    mTrigger = ActionView->trigger();
    record = mTrigger;
    emit DataChanged(mTrigger, relayout);
}

// ---------------------------------------------------------------- the fields and colours

void TriggerPropertiesPanel::NameField_TextChange()
{
    if (!mTrigger)
        return;
    mTrigger->name = NameField->Text();
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::NumberField_TextChange()
{
    if (!mTrigger)
        return;
    NumberNameFields::TakeNumber(*mTrigger, NumberField);
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::IndicatorColors_UserChanged()
{
    if (!mTrigger)
        return;
    DeviceCommands *device = Device();
    for (int i = 0; i < IndicatorColors->propertyColors.size() && i < 8; ++i) {
        const QColor colour = IndicatorColors->propertyColors[i];
        if (platform::ColorValue(colour) == mTrigger->colors[i])
            continue;
        mTrigger->colors[i] = platform::ColorValue(colour);
        DeviceCommand::ShowStationColor(device, stationID, resID, GetColorNameForIndex(i), platform::ColorValue(colour),
                                        {window(),
                                         QStringLiteral("The new colour could not be shown on the station."),
                                         {QStringLiteral("The new colour"), QStringLiteral("shown on the station")}});
    }
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::DoApply()
{
    if (!mTrigger)
        return;
    for (int i = 0; i < 8; ++i)
        mOriginalColors[i] = platform::ColorFromValue(mTrigger->colors[i]);
}

void TriggerPropertiesPanel::DoRevert()
{
    StationObjectPanel::DoRevert();
    if (!mTrigger)
        return;
    DeviceCommands *device = Device();
    for (int i = 0; i < 8; ++i) {
        if (!device || mTrigger->colors[i] == platform::ColorValue(mOriginalColors[i]))
            continue;
        DeviceCommand::ShowStationColor(device, stationID, resID, GetColorNameForIndex(i),
                                        platform::ColorValue(mOriginalColors[i]),
                                        {window(),
                                         QStringLiteral("The station could not be given back its colours."),
                                         {QStringLiteral("The station"), QStringLiteral("given back its colours")}});
    }
}

// ---------------------------------------------------------------- the Test button

QString TriggerPropertiesPanel::TestCommand() const
{
    QString command = QStringLiteral("STATION ") + QString::number(stationID);
    if (mTrigger && mTrigger->resType == 1)
        return command + QStringLiteral(" CONTACT ") + QString::number(resID);
    if (pageID > 0)
        command += QStringLiteral(" PAGE ") + QString::number(pageID);
    return command + QStringLiteral(" BUTTON ") + QString::number(resID);
}

bool TriggerPropertiesPanel::TestButton_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    TestButton->SetValue(true);
    SendRelease();
    DeviceCommands *device = Device();
    auto press = std::make_shared<TestPress>();
    press->device = device;
    press->command = TestCommand();
    press->window = window();
    // Held until let go; a press never sent is ended as such, and nothing is released for it.
    mPress = press;
    DeviceCommand::Send(device, press->command + QStringLiteral(" PRESS"),
                        {window(), QStringLiteral("The button could not be pressed on the device."),
                         {QStringLiteral("The button"), QStringLiteral("pressed on the device")}},
                        [press](const RequestOutcome &outcome) { PressEnded(press, outcome); });
    return true;
}

bool TriggerPropertiesPanel::TestButton_MouseUp(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    TestButton->SetValue(false);
    // Wherever the pointer is let go; a press that was never sent, or was let go already, has none.
    SendRelease();
    return true;
}

void TriggerPropertiesPanel::SendRelease()
{
    if (!mPress)
        return;
    const std::shared_ptr<TestPress> press = std::exchange(mPress, nullptr);
    if (TestButton)
        TestButton->SetValue(false);
    // A release that overtook a press still waiting for a connection would come to a button the
    // device never saw pressed, or the press would come after it.
    if (!press->ended)
        press->releaseOwed = true;
    else if (press->sent)
        Release(*press);
}

void TriggerPropertiesPanel::PressEnded(const std::shared_ptr<TestPress> &press, const RequestOutcome &outcome)
{
    press->ended = true;
    // A press the device refused left the button up: only one it took, or may have taken, is let go.
    press->sent = outcome.ok() || outcome.unanswered();
    if (press->sent && std::exchange(press->releaseOwed, false))
        Release(*press);
}

void TriggerPropertiesPanel::Release(const TestPress &press)
{
    DeviceCommand::Send(press.device.Get(), press.command + QStringLiteral(" RELEASE"),
                        {press.window, QStringLiteral("The button could not be released on the device."),
                         {QStringLiteral("The button"), QStringLiteral("released on the device")}});
}
