#include "editors/stations/TriggerPropertiesPanel.h"

#include <QLabel>
#include <QLoggingCategory>
#include <limits>
#include <utility>

#include "controls/CollapseGroup.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/EditorWindowLists.h"
#include "controls/rules/QVRuleView.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "editors/stations/StationPanelParts.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/QVRule.h"
#include "model/StationResource.h"
#include "panels/PageHost.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/RuntimeException.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

constexpr int kTriggerRowGap = 12;
constexpr int kTriggerDeleteOffset = 24;
constexpr int kTriggerUnreadableHeight = 40;
constexpr int kActionViewHeight = 46;

int64_t TriggerCode(const TriggerResource &trigger)
{
    return trigger.resType == 1 ? 112 : 111;
}

} // namespace

TriggerPropertiesPanel::TriggerPropertiesPanel(QWidget *parent) : StationObjectPanel(parent)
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
    if (mObserved)
        mObserved->SystemStatusObserverRemove(this);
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
    TitleLabel = StationPanelParts::Label(this, "TitleLabel", QStringLiteral("Button"), {12, 8, 340, 20}, StationPanelParts::kHeadingPixelSize, true);
    NameLabel = StationPanelParts::Label(this, "NameLabel", QStringLiteral("Name:"), {36, 72, 96, 20});
    NameField = new SuperTextField(this);
    NameField->setObjectName(QStringLiteral("NameField"));
    NameField->setGeometry(144, 71, 142, 22);
    Anchors::Lock(NameField, Anchors::Left | Anchors::Top | Anchors::Right);
    connect(NameField, &SuperTextField::TextChange, this, &TriggerPropertiesPanel::NameField_TextChange);

    auto *viewTemplate = new QVRuleView(this);
    viewTemplate->setObjectName(QStringLiteral("RuleViewTemplate"));
    viewTemplate->setGeometry(36, 232, 292, 65);
    viewTemplate->cueIdiom = false;
    Anchors::Lock(viewTemplate, Anchors::Left | Anchors::Top | Anchors::Right);
    viewTemplate->hide();
    RuleViewTemplate.Add(0, viewTemplate);
    RuleViewTemplate.SetMaker([this](int, QVRuleView *from) {
        auto *view = new QVRuleView(this);
        StationPanelParts::CopyLook(view, from);
        view->cueIdiom = from->cueIdiom;
        connect(view, &QVRuleView::UserChanged, this,
                [this, view](bool relayout) { RuleViewTemplate_UserChanged(view, relayout); });
        view->TestScript = [this](const QString &script) { return AnswerTestScript(script); };
        return view;
    });
    NoRulesLabel = StationPanelParts::Label(this, "NoRulesLabel", QStringLiteral("No rules are defined."), {36, 232, 288, 20});
    NoRulesLabel->hide();

    const auto makeButton = [this](const char *name, const char *picture, QRect frame) {
        auto *button = new SuperSpriteButton(this);
        button->setObjectName(QLatin1String(name));
        button->sprite = platform::Pictures::Named(QLatin1String(picture));
        button->setGeometry(frame);
        button->setFocusPolicy(Qt::NoFocus);
        Anchors::Lock(button, Anchors::Top | Anchors::Right);
        button->hide();
        return button;
    };
    RuleDeleteButtonTemplate.Add(0, makeButton("RuleDeleteButtonTemplate", "Row_Delete_Sprite", {336, 256, 16, 16}));
    RuleDeleteButtonTemplate.SetMaker([this](int, SuperSpriteButton *from) {
        auto *button = new SuperSpriteButton(this);
        button->sprite = from->sprite;
        StationPanelParts::CopyLook(button, from);
        connect(button, &SuperSpriteButton::Action, this,
                [this, button] { DeleteRule(RuleDeleteButtonTemplate.IndexOf(button)); });
        return button;
    });
    RuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
    RuleAddFirstButton->setObjectName(QStringLiteral("RuleAddFirstButton"));
    RuleAddFirstButton->setGeometry(56, 257, 96, 20);
    RuleAddFirstButton->setAutoDefault(false);
    Anchors::Lock(RuleAddFirstButton, Anchors::Left | Anchors::Top);
    RuleAddFirstButton->hide();
    connect(RuleAddFirstButton, &SuperPushButton::Action, this, [this] { AddRule(0); });

    IndicatorLabel = StationPanelParts::Label(this, "IndicatorLabel", QStringLiteral("Indicators:"), {36, 104, 96, 20});
    IndicatorColors = new ColorPropertyButton(this);
    IndicatorColors->setObjectName(QStringLiteral("IndicatorColors"));
    IndicatorColors->setGeometry(144, 105, 208, 20);
    IndicatorColors->allowsDefault = true;
    IndicatorColors->disableFlash = false;
    IndicatorColors->offColor = QColor(0x00, 0x00, 0x3F);
    IndicatorColors->useInternalTimer = true;
    IndicatorColors->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(IndicatorColors, Anchors::Left | Anchors::Top | Anchors::Right);
    IndicatorColors->propertyIndices = {4, 5, 6, 7, 0, 1, 2, 3};
    for (const char *state : {"On", "Off", "Mixed", "Locked", "User 1", "User 2", "User 3", "User 4"}) {
        IndicatorColors->propertyNames.append(QString::fromLatin1(state));
        IndicatorColors->propertyColors.append(platform::ColorFromRGBT(0, 0, 0, 0xFF));
    }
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

    RuleAddButtonTemplate.Add(0, makeButton("RuleAddButtonTemplate", "Row_Add_Sprite", {336, 232, 16, 16}));
    RuleAddButtonTemplate.SetMaker([this](int, SuperSpriteButton *from) {
        auto *button = new SuperSpriteButton(this);
        button->sprite = from->sprite;
        StationPanelParts::CopyLook(button, from);
        connect(button, &SuperSpriteButton::Action, this, [this, button] { RuleAddButtonTemplate_Action(button); });
        return button;
    });
    UnreadableRule.SetMaker([this](int, QLabel *) {
        auto *label = new QLabel(this);
        StationPanelParts::CopyLook(label, RuleViewTemplate(0));
        label->resize(RuleViewTemplate(0)->width(), kTriggerUnreadableHeight);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: #FF0000;"));
        return label;
    });

    ActionLabel = StationPanelParts::Label(this, "ActionLabel", QStringLiteral("Action"), {12, 136, 64, 20}, StationPanelParts::kHeadingPixelSize);
    ActionView = new QVRuleView(this);
    ActionView->setObjectName(QStringLiteral("ActionView"));
    ActionView->setGeometry(36, 168, 292, kActionViewHeight);
    ActionView->cueIdiom = false;
    Anchors::Lock(ActionView, Anchors::Left | Anchors::Top | Anchors::Right);
    connect(ActionView, &QVRuleView::UserChanged, this, &TriggerPropertiesPanel::ActionView_UserChanged);

    NumberLabel = StationPanelParts::Label(this, "NumberLabel", QStringLiteral("Number:"), {36, 40, 96, 20});
    NumberField = new SuperTextField(this);
    NumberField->setObjectName(QStringLiteral("NumberField"));
    NumberField->setGeometry(144, 39, 80, 22);
    NumberField->allowNumbersOnly = true;
    NumberField->selectAllOnFocus = true;
    Anchors::Lock(NumberField, Anchors::Left | Anchors::Top);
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
    Brevant *device = Device();
    if (device && device != mObserved) {
        if (mObserved)
            mObserved->SystemStatusObserverRemove(this);
        mObserved = device;
        device->SystemStatusObserverAdd(this, dynamic_cast<QObject *>(Host()));
    }
}

void TriggerPropertiesPanel::hideEvent(QHideEvent *event)
{
    // Closed by the page while the Test button was held: the device's button is let go.
    SendRelease();
    StationObjectPanel::hideEvent(event);
}

void TriggerPropertiesPanel::SystemStatusChanged(Brevant::SystemStatus status, bool isActive)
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
    const auto *page = qobject_cast<StationsEditorPanel *>(HostPage());
    if (!page || !mTrigger)
        return;
    resID = mTrigger->resID;
    stationID = page->mCurrentStationID();
    pageID = page->mCurrentPageID();
    const auto station = page->mCurrentStation();
    allowButtonRenumber = station && station->buttons() == -1;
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
                mOriginalColors[i] = mTrigger->colors[i];
        }
    }
    PopulateUIWithData();
}

QWidget *TriggerPropertiesPanel::RowBody(int index) const
{
    if (QVRuleView *view = RuleViewTemplate(index))
        return view;
    return UnreadableRule(index);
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
    NumberField->mText(QString::number(t.newResID >= 0 ? t.newResID : t.resID));
    NameField->setEnabled(true);
    ShowExactText(NameField, t.name);
    for (int i = 0; i < 8; ++i)
        IndicatorColors->propertyColors[i] = t.colors[i];
    IndicatorColors->update();
    auto *lists = dynamic_cast<EditorWindowLists *>(Host());
    ActionView->editorWindow = lists;
    ActionView->setTrigger(mTrigger);
    // The quick action keeps at least its design height, so the rule area stands where the form puts it.
    if (ActionView->height() < kActionViewHeight)
        ActionView->resize(ActionView->width(), kActionViewHeight);
    mRulesVisible = t.fn == 0;

    // Rows are made anew; a view still raising its event goes once that has returned.
    RuleViewTemplate.CloseFrom(1);
    UnreadableRule.CloseFrom(1);
    RuleAddButtonTemplate.CloseFrom(1);
    RuleDeleteButtonTemplate.CloseFrom(1);
    if (mRulesVisible) {
        for (int i = 0; i < t.rules.size(); ++i) {
            const int index = i + 1;
            std::unique_ptr<QVRule> rule;
            try {
                rule = std::make_unique<QVRule>(t.rules[i]);
            } catch (const platform::RuntimeException &error) {
                qCWarning(lcUi) << "Rule" << index << "of the trigger cannot be read:" << error.Message;
            }
            QWidget *body = nullptr;
            if (rule) {
                QVRuleView *view = RuleViewTemplate.Make(index);
                view->editorWindow = lists;
                QVRule *shown = rule.release();
                StationPanelParts::KeepRuleWithView(shown, view);
                view->setRule(shown);
                body = view;
            } else {
                QLabel *label = UnreadableRule.Make(index);
                label->setText(QStringLiteral("This rule cannot be read and is kept as stored: ")
                               + StationPanelParts::UnreadableRuleText(t.rules[i]));
                body = label;
            }
            body->show();
            RuleAddButtonTemplate.Make(index)->show();
            RuleDeleteButtonTemplate.Make(index)->show();
        }
    }
    resize(width(), LayoutControlsAndReturnHeight());
    RememberHeldText();
    // The page's scroll view is as tall as the panel.
    if (auto *page = qobject_cast<StationsEditorPanel *>(HostPage()); page && page->ScrollView)
        page->ScrollView->contentHeight(height());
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
    for (int k = 1; QWidget *body = RowBody(k); ++k) {
        body->setGeometry(body->x(), y, RuleViewTemplate(0)->width(), body->height());
        if (SuperSpriteButton *add = RuleAddButtonTemplate(k))
            add->move(RuleAddButtonTemplate(0)->x(), y);
        if (SuperSpriteButton *remove = RuleDeleteButtonTemplate(k))
            remove->move(RuleDeleteButtonTemplate(0)->x(), y + kTriggerDeleteOffset);
        y += body->height() + kTriggerRowGap;
    }
    return y;
}

// ---------------------------------------------------------------- the rules

void TriggerPropertiesPanel::InsertRule(int64_t position, const QString &text)
{
    if (!mTrigger)
        return;
    mTrigger->rules.insert(qBound<qsizetype>(0, qsizetype(position), mTrigger->rules.size()), text);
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

void TriggerPropertiesPanel::RuleAddButtonTemplate_Action(SuperSpriteButton *button)
{
    const int index = RuleAddButtonTemplate.IndexOf(button);
    if (index < 1)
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
    platform::Ui &ui = platform::Ui::Current();
    if (!(ui.AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Are you sure you want to delete rule %1?").arg(row);
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (ui.ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
        if (!mTrigger)
            return;
    }
    if (row - 1 < mTrigger->rules.size())
        mTrigger->rules.removeAt(row - 1);
    else
        ui.Beep();
    PopulateUIWithData();
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::RuleViewTemplate_UserChanged(QVRuleView *view, bool relayout)
{
    if (!mTrigger)
        return;
    const int index = RuleViewTemplate.IndexOf(view);
    if (index < 1 || index > mTrigger->rules.size() || !view->rule())
        qCWarning(lcUi).noquote() << QStringLiteral("Failed to set mTrigger.rules(%1)").arg(index - 1);
    else
        mTrigger->rules[index - 1] = view->rule()->StringValue();
    emit DataChanged(mTrigger, relayout);
}

bool TriggerPropertiesPanel::AnswerTestScript(const QString &script)
{
    if (TestScript)
        return TestScript(script);
    Brevant *device = Device();
    return device && device->TestKelscript(script);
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
    mTrigger->name = NameField->mText();
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::NumberField_TextChange()
{
    if (!mTrigger)
        return;
    const QString text = NumberField->mText();
    bool ok = false;
    const qlonglong value = text.isEmpty() ? 0 : text.toLongLong(&ok);
    mTrigger->newResID = text.isEmpty() || ok ? value : std::numeric_limits<int64_t>::max();
    if (mTrigger->newResID == mTrigger->resID)
        mTrigger->newResID = -1;
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::IndicatorColors_UserChanged()
{
    if (!mTrigger)
        return;
    Brevant *device = Device();
    for (int i = 0; i < IndicatorColors->propertyColors.size() && i < 8; ++i) {
        const QColor colour = IndicatorColors->propertyColors[i];
        if (platform::ColorValue(colour) == platform::ColorValue(mTrigger->colors[i]))
            continue;
        mTrigger->colors[i] = colour;
        if (device)
            (void)device->RequestSetStationColor(stationID, resID, GetColorNameForIndex(i), platform::ColorValue(colour),
                                                 nullptr, 0);
    }
    emit DataChanged(mTrigger, true);
}

void TriggerPropertiesPanel::DoApply()
{
    if (!mTrigger)
        return;
    for (int i = 0; i < 8; ++i)
        mOriginalColors[i] = mTrigger->colors[i];
}

void TriggerPropertiesPanel::DoRevert()
{
    StationObjectPanel::DoRevert();
    if (!mTrigger)
        return;
    Brevant *device = Device();
    for (int i = 0; i < 8; ++i) {
        if (!device || platform::ColorValue(mTrigger->colors[i]) == platform::ColorValue(mOriginalColors[i]))
            continue;
        (void)device->RequestSetStationColor(stationID, resID, GetColorNameForIndex(i),
                                             platform::ColorValue(mOriginalColors[i]), nullptr, 0);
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
    Brevant *device = Device();
    const QString command = TestCommand();
    if (device && device->SendKelscript(command + QStringLiteral(" PRESS"), nullptr, {}, -1)) {
        mPressDevice = device;
        mPressSent = command;
    }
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
    if (mPressSent.isEmpty())
        return;
    const QString command = std::exchange(mPressSent, QString());
    if (TestButton)
        TestButton->SetValue(false);
    if (mPressDevice)
        (void)mPressDevice->SendKelscript(command + QStringLiteral(" RELEASE"), nullptr, {}, -1);
    mPressDevice = nullptr;
}
