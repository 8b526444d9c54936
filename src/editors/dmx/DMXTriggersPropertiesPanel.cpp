/*
 * Builds the properties pane for one DMX trigger and keeps it in step with the record.
 * CopyToFields takes the record into mDMXTrig, and Fill writes it to the controls, showing just
 * the group that belongs to its type. An edit runs the other way: a change handler stores the
 * control's value in mDMXTrig and raises DataChanged, and a refresh then comes back through Fill
 * without force, so text being typed is kept. The rule rows have a cycle of their own, in which
 * mShownRules, mRowsMade and mBuilding decide whether rows are made again or merely placed.
 */
#include "editors/dmx/DMXTriggersPropertiesPanel.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "controls/Labels.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "model/DMXTrigResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

// Used between rule rows and again as the margin under the last row, or under the Add Rule button
// when there are no rules.
constexpr int kDMXTrigRowGap = 12;
constexpr int kDMXTrigDeleteOffset = 24;

// Makes a number field with its limits. The change handlers store numericValue without a check of
// their own, so the limits given here are the bounds this pane puts on what the user enters.
SuperTextField *DMXTrigNumberField(QWidget *parent, const char *name, QRect frame, int64_t pinMin, int64_t pinMax,
                                   bool pinDuringEntry)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(frame);
    field->allowNumbersOnly = true;
    field->selectAllOnFocus = true;
    field->pinMin = pinMin;
    field->pinMax = pinMax;
    field->pinDuringEntry = pinDuringEntry;
    Anchors::Lock(field, Anchors::Left | Anchors::Top);
    return field;
}

// The field shows value; unless forced, a field that already reads it keeps its text as typed.
void ShowDMXTrigNumber(SuperTextField *field, int64_t value, bool force)
{
    // The test compares numbers, not text: a field holding 007 for a value of 7 is left alone on a
    // refresh, so the user's text and cursor are not disturbed.
    if (force || field->numericValue() != value) {
        field->numericValue(value);
        field->StoreTextChanges();
    }
}

} // namespace

DMXTriggersPropertiesPanel::DMXTriggersPropertiesPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DMXTriggersPropertiesPanel"));
    // Comes before CreateControls, whose frames are measured for this width: the separator ends at
    // 12 + 556 = 568, which leaves 12 at the right edge as at the left. The height is a starting
    // value; PlaceRows sets it from the rules.
    resize(580, 404);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

DMXTriggersPropertiesPanel::~DMXTriggersPropertiesPanel() = default;

QString DMXTriggersPropertiesPanel::NewRuleText()
{
    // Characters 31 and 29 do not print, so they are added as QChar to keep them visible in the
    // source.
    return QStringLiteral("W:114") + QChar(31) + QChar(29) + QChar(29) + QStringLiteral("T:");
}

// Makes the controls of all three trigger types at once. The groups overlap, each beginning near y
// 217, so at most one may be visible. A control added to a group must also go into the lists in
// Fill and ShowMode, or it would stay visible on top of another type's fields.
void DMXTriggersPropertiesPanel::CreateControls()
{
    HeadingLabel1 = MakeLabel(this, QStringLiteral("Properties"),
                              {.name = QStringLiteral("HeadingLabel1"),
                               .frame = QRect(12, 8, 100, 20),
                               .locks = Anchors::Left | Anchors::Top,
                               .bold = true,
                               .pixelSize = 14});
    NumberLabel = MakeLabel(
        this, QStringLiteral("Number:"),
        {.name = QStringLiteral("NumberLabel"), .frame = QRect(36, 40, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 80, 22));
    connect(NumberField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::NumberField_TextChange);
    NameLabel = MakeLabel(
        this, QStringLiteral("Name:"),
        {.name = QStringLiteral("NameLabel"), .frame = QRect(36, 72, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 71, 436, 22));
    connect(NameField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::NameField_TextChange);
    Separator1 = new SuperSeparator(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(12, 108, 556, 2);
    Anchors::Lock(Separator1, Anchors::Left | Anchors::Top | Anchors::Right);
    HeadingLabel2 = MakeLabel(this, QStringLiteral("Trigger"),
                              {.name = QStringLiteral("HeadingLabel2"),
                               .frame = QRect(12, 122, 100, 20),
                               .locks = Anchors::Left | Anchors::Top,
                               .bold = true,
                               .pixelSize = 14});
    ChannelLabel = MakeLabel(this, QStringLiteral("Channel:"),
                             {.name = QStringLiteral("ChannelLabel"),
                              .frame = QRect(36, 154, 80, 20),
                              .locks = Anchors::Left | Anchors::Top});
    // The user counts channels from 1 and the record from 0, so entries 1 to 16384 are stored as 0
    // to 16383.
    ChannelField = DMXTrigNumberField(this, "ChannelField", {124, 153, 80, 22}, 1, 16384, true);
    connect(ChannelField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::ChannelField_TextChange);
    ModeLabel = MakeLabel(
        this, QStringLiteral("Type:"),
        {.name = QStringLiteral("ModeLabel"), .frame = QRect(36, 186, 80, 20), .locks = Anchors::Left | Anchors::Top});
    ModeMenu = new SuperPopupMenu(this);
    ModeMenu->setObjectName(QStringLiteral("ModeMenu"));
    ModeMenu->setGeometry(124, 187, 200, 20);
    ModeMenu->specialSeparatorID = -1;
    // The menu builds its rows from the list again when it opens.
    ModeMenu->itemList = QStringLiteral("0|Enter/Exit Range\r1|Submaster Control\r2|Act on Change");
    // The ids 0, 1 and 2 before the bars are the values Fill and ModeMenu_UserChanged exchange
    // with the record's mode, so they have to stay equal to the mode constants of DMXTrigResource.
    ModeMenu->BuildMenu(ModeMenu->itemList);
    ModeMenu->itemIndex(0);
    Anchors::Lock(ModeMenu, Anchors::Left | Anchors::Top);
    connect(ModeMenu, &SuperPopupMenu::UserChanged, this, &DMXTriggersPropertiesPanel::ModeMenu_UserChanged);

    // Enter/Exit Range.
    RangeLabel = MakeLabel(
        this, QStringLiteral("Range:"),
        {.name = QStringLiteral("RangeLabel"), .frame = QRect(36, 218, 80, 20), .locks = Anchors::Left | Anchors::Top});
    RangeLowField = DMXTrigNumberField(this, "RangeLowField", {124, 217, 56, 22}, 0, 255, true);
    // A starting text. Fill puts the record's rangeLow in its place when a range trigger is shown.
    RangeLowField->SetTextQuietly(QStringLiteral("255"));
    connect(RangeLowField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::RangeLowField_TextChange);
    RangeThruLabel = MakeLabel(this, QStringLiteral("thru"),
                               {.name = QStringLiteral("RangeThruLabel"),
                                .frame = QRect(184, 218, 32, 20),
                                .locks = Anchors::Left | Anchors::Top});
    RangeHighField = DMXTrigNumberField(this, "RangeHighField", {224, 217, 56, 22}, 0, 255, true);
    connect(RangeHighField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::RangeHighField_TextChange);
    RulesLabel = MakeLabel(
        this, QStringLiteral("Rules:"),
        {.name = QStringLiteral("RulesLabel"), .frame = QRect(36, 250, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NoRulesLabel = MakeLabel(this, QStringLiteral("No rules are defined for this DMX Trigger."),
                             {.name = QStringLiteral("NoRulesLabel"),
                              .frame = QRect(124, 250, 288, 20),
                              .locks = Anchors::Left | Anchors::Top});
    NoRulesLabel->hide();
    RuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
    RuleAddFirstButton->setObjectName(QStringLiteral("RuleAddFirstButton"));
    RuleAddFirstButton->setGeometry(144, 275, 80, 20);
    RuleAddFirstButton->setAutoDefault(false);
    Anchors::Lock(RuleAddFirstButton, Anchors::Left | Anchors::Top);
    RuleAddFirstButton->hide();
    // With no rules there is no row whose button could be pressed, so this button asks for the
    // first one with index 0.
    connect(RuleAddFirstButton, &SuperPushButton::Action, this, [this] { AddRule(0); });
    mRuleRows.ownerName = QStringLiteral("DMX trigger");
    mRuleRows.maxRules = kMaxRules;
    mRuleRows.MakeTemplates({124, 250, 408, 65}, {544, 250, 16, 16}, {544, 278, 16, 16});
    mRuleRows.AddPressed = [this](int row) { AddRule(row); };
    mRuleRows.DeletePressed = [this](int row) { DeleteRule(row); };
    mRuleRows.RuleEdited = [this](int row, bool flag) { RuleViewTemplate_UserChanged(row, flag); };
    // TestScript is looked up when a test is asked for, not when the rows are set up, so the owner
    // can assign it after the pane is made. Until then a test is answered with false.
    mRuleRows.TestScript = [this](const QString &script) { return TestScript ? TestScript(script) : false; };
    // A rule editor that grows or shrinks moves the rows below it, and the pane,
    // at once.
    mRuleRows.RowHeightChanged = [this] {
        // During Build the set of rows is incomplete and mShownRules still holds the previous
        // list, so a height change then must not place anything; ShowRules places the rows once
        // Build returns. After Close there are no rows to place.
        if (!mBuilding && mRowsMade)
            PlaceRows();
    };

    // Submaster Control.
    SubmasterLabel = MakeLabel(this, QStringLiteral("Submaster:"),
                               {.name = QStringLiteral("SubmasterLabel"),
                                .frame = QRect(36, 218, 80, 20),
                                .locks = Anchors::Left | Anchors::Top});
    SubmasterField = DMXTrigNumberField(this, "SubmasterField", {124, 217, 56, 22}, 1, 32, true);
    connect(SubmasterField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::SubmasterField_TextChange);
    SubmasterInvertCheckbox = new SuperCheckbox(QStringLiteral("Invert Submaster Level"), this);
    SubmasterInvertCheckbox->setObjectName(QStringLiteral("SubmasterInvertCheckbox"));
    SubmasterInvertCheckbox->setGeometry(124, 249, 180, 20);
    Anchors::Lock(SubmasterInvertCheckbox, Anchors::Left | Anchors::Top);
    connect(SubmasterInvertCheckbox, &SuperCheckbox::UserChanged, this,
            &DMXTriggersPropertiesPanel::SubmasterInvertCheckbox_UserChanged);

    // Act on Change.
    ActionLabel = MakeLabel(this, QStringLiteral("Action:"),
                            {.name = QStringLiteral("ActionLabel"),
                             .frame = QRect(36, 218, 80, 20),
                             .locks = Anchors::Left | Anchors::Top});
    ActionButton = new QVScriptButton(this);
    ActionButton->setObjectName(QStringLiteral("ActionButton"));
    ActionButton->setGeometry(124, 217, 436, 22);
    ActionButton->showTestScript = false;
    ActionButton->setFocusPolicy(Qt::NoFocus);
    // A starting text, replaced by the trigger's own action as soon as Fill shows an Act on Change
    // trigger.
    ActionButton->script(QStringLiteral("Channel 1 > 512 @ FL; Button 1 On"));
    Anchors::Lock(ActionButton, Anchors::Left | Anchors::Top | Anchors::Right);
    connect(ActionButton, &QVScriptButton::UserChanged, this, &DMXTriggersPropertiesPanel::ActionButton_UserChanged);
    DelayLabel = MakeLabel(
        this, QStringLiteral("Delay:"),
        {.name = QStringLiteral("DelayLabel"), .frame = QRect(36, 250, 80, 20), .locks = Anchors::Left | Anchors::Top});
    // Unlike the other number fields, this one is not pinned during entry. Its minimum has two
    // digits, so the first digit of an entry such as 100 is below 25 while the number is still
    // being typed.
    DelayField = DMXTrigNumberField(this, "DelayField", {124, 250, 80, 22}, 25, 65535, false);
    connect(DelayField, &SuperTextField::TextChange, this, &DMXTriggersPropertiesPanel::DelayField_TextChange);
    DelayLabel2 = MakeLabel(this, QStringLiteral("milliseconds"),
                            {.name = QStringLiteral("DelayLabel2"),
                             .frame = QRect(212, 250, 156, 20),
                             .locks = Anchors::Left | Anchors::Top});

    // One chain runs through the fields of all three types. Qt passes over hidden widgets when
    // tabbing, so the user meets just the visible group. ActionButton takes no focus and is left
    // out.
    setTabOrder(NumberField, NameField);
    setTabOrder(NameField, ModeMenu);
    setTabOrder(ModeMenu, ChannelField);
    setTabOrder(ChannelField, RangeLowField);
    setTabOrder(RangeLowField, RangeHighField);
    setTabOrder(RangeHighField, RuleAddFirstButton);
    setTabOrder(RuleAddFirstButton, SubmasterField);
    setTabOrder(SubmasterField, SubmasterInvertCheckbox);
    setTabOrder(SubmasterInvertCheckbox, DelayField);
    // No trigger is known yet, so every type's group starts hidden.
    ShowMode(nullptr);
}

void DMXTriggersPropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

// ---------------------------------------------------------------- showing a trigger

void DMXTriggersPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    // A refresh ignores data and shows the held trigger again without force, which keeps text that
    // is being typed. Otherwise data replaces mDMXTrig. A variant that holds no DMX trigger gives
    // null here: Fill then clears the pane, and the change handlers return without storing
    // anything.
    if (refresh) {
        Fill(mDMXTrig, false);
        return;
    }
    mDMXTrig = std::dynamic_pointer_cast<DMXTrigResource>(data.value<std::shared_ptr<Resource>>());
    Fill(mDMXTrig, true);
}

void DMXTriggersPropertiesPanel::PopulateUIWithData(const std::shared_ptr<DMXTrigResource> &trig)
{
    // Shows trig without putting it in mDMXTrig, so edits still go to the trigger CopyToFields
    // took last.
    Fill(trig, true);
}

void DMXTriggersPropertiesPanel::Fill(const std::shared_ptr<DMXTrigResource> &trig, bool force)
{
    // A missing or invalid record ends in ClearFields. That calls ShowMode with null, which hides
    // the groups itself and does not come back here, so the three methods cannot loop.
    if (!trig || !trig->valid) {
        ClearFields();
        return;
    }
    NumberNameFields::ShowNumber(NumberField, *trig);
    NumberNameFields::ShowName(NameField, trig->name);
    ChannelField->setEnabled(true);
    // Channel 0 in the record reads 1 in the field, and 511 reads 512. ChannelField_TextChange
    // takes the 1 off again.
    ShowDMXTrigNumber(ChannelField, trig->channel + 1, force);
    ModeMenu->setEnabled(true);
    // Has to be read before the menu is set below, since afterwards the menu and the record agree
    // and a change of type could no longer be seen.
    const bool modeChanged = ModeMenu->itemIndex() != trig->mode;
    if (force || modeChanged)
        ModeMenu->itemIndex(trig->mode);

    // The type's fields: all of them written when the record or its type is new to the pane.
    const bool fillType = force || modeChanged;
    const int64_t mode = trig->mode;
    for (QWidget *control : {static_cast<QWidget *>(RangeLabel), static_cast<QWidget *>(RangeLowField),
                             static_cast<QWidget *>(RangeThruLabel), static_cast<QWidget *>(RangeHighField),
                             static_cast<QWidget *>(RulesLabel)})
        control->setVisible(mode == DMXTrigResource::kRange);
    for (QWidget *control : {static_cast<QWidget *>(SubmasterLabel), static_cast<QWidget *>(SubmasterField),
                             static_cast<QWidget *>(SubmasterInvertCheckbox)})
        control->setVisible(mode == DMXTrigResource::kSubmaster);
    for (QWidget *control : {static_cast<QWidget *>(ActionLabel), static_cast<QWidget *>(ActionButton),
                             static_cast<QWidget *>(DelayLabel), static_cast<QWidget *>(DelayField),
                             static_cast<QWidget *>(DelayLabel2)})
        control->setVisible(mode == DMXTrigResource::kActOnChange);
    // Rule rows exist for range triggers alone. Clearing mRowsMade makes ShowRules build them
    // again when a range trigger returns, even if its rule texts equal those in mShownRules.
    if (mode != DMXTrigResource::kRange) {
        NoRulesLabel->hide();
        RuleAddFirstButton->hide();
        mRuleRows.Close();
        mRowsMade = false;
    }
    switch (mode) {
    case DMXTrigResource::kSubmaster:
        // A submaster the device does not have shows as the first, as it is held.
        if (trig->playback < 0 || trig->playback >= 32)
            trig->playback = 0;
        // Submaster 31 in the record reads 32. A playback of 40 has just been set to 0 in the
        // record itself and reads 1; no DataChanged is raised for that.
        ShowDMXTrigNumber(SubmasterField, trig->playback + 1, fillType);
        SubmasterInvertCheckbox->selected(trig->invert);
        break;
    case DMXTrigResource::kActOnChange:
        if (fillType || ActionButton->script() != trig->action)
            ActionButton->script(trig->action);
        // Compares with the delay as the field's limits allow it: a stored 10 counts as 25, so a
        // field that reads 25 is not written again on every refresh.
        if (fillType || DelayField->numericValue() != std::clamp<int64_t>(trig->delay, 25, 65535)) {
            DelayField->numericValue(trig->delay);
            DelayField->StoreTextChanges();
        }
        break;
    case DMXTrigResource::kRange:
        ShowDMXTrigNumber(RangeLowField, trig->rangeLow, fillType);
        ShowDMXTrigNumber(RangeHighField, trig->rangeHigh, fillType);
        ShowRules(*trig);
        break;
    default:
        break;
    }
}

void DMXTriggersPropertiesPanel::ShowMode(const std::shared_ptr<DMXTrigResource> &trig)
{
    // With a trigger this is a forced Fill, which writes all fields of its type. With null it
    // hides every group and drops the rule rows, leaving number, name, channel and menu to the
    // caller.
    if (trig) {
        Fill(trig, true);
        return;
    }
    for (QWidget *control :
         {static_cast<QWidget *>(RangeLabel), static_cast<QWidget *>(RangeLowField),
          static_cast<QWidget *>(RangeThruLabel), static_cast<QWidget *>(RangeHighField),
          static_cast<QWidget *>(RulesLabel), static_cast<QWidget *>(NoRulesLabel),
          static_cast<QWidget *>(RuleAddFirstButton), static_cast<QWidget *>(SubmasterLabel),
          static_cast<QWidget *>(SubmasterField), static_cast<QWidget *>(SubmasterInvertCheckbox),
          static_cast<QWidget *>(ActionLabel), static_cast<QWidget *>(ActionButton), static_cast<QWidget *>(DelayLabel),
          static_cast<QWidget *>(DelayField), static_cast<QWidget *>(DelayLabel2)})
        control->hide();
    mRuleRows.Close();
    mRowsMade = false;
}

void DMXTriggersPropertiesPanel::ShowRules(const DMXTrigResource &trig)
{
    // Rows are made again only if there are none or the texts differ from those they were made
    // from. Any other refresh keeps the existing editors, with whatever state they hold, and just
    // places them.
    if (!mRowsMade || trig.rules != mShownRules) {
        mBuilding = true;
        mRuleRows.Build(trig.rules, editorWindow);
        mBuilding = false;
        mShownRules = trig.rules;
        mRowsMade = true;
    }
    PlaceRows();
}

void DMXTriggersPropertiesPanel::PlaceRows()
{
    // Works from mShownRules, the texts the rows stand for, not from the record. With no rules the
    // height is 275 + 20 + 12 = 307. SizeChanged goes out on every placing, even when the height
    // stays the same.
    const bool empty = mShownRules.isEmpty();
    NoRulesLabel->setVisible(empty);
    RuleAddFirstButton->setVisible(empty);
    const int height = empty ? RuleAddFirstButton->y() + RuleAddFirstButton->height() + kDMXTrigRowGap
                             : LayoutControlsAndReturnHeight() + kDMXTrigRowGap;
    resize(width(), height);
    emit SizeChanged();
}

int DMXTriggersPropertiesPanel::LayoutControlsAndReturnHeight()
{
    // The first rule starts at the y of the "No rules" text, which is hidden whenever there are
    // rows, so the two share one place.
    return mRuleRows.Place(NoRulesLabel->y(), kDMXTrigRowGap, kDMXTrigDeleteOffset);
}

void DMXTriggersPropertiesPanel::ClearFields()
{
    // The fields of the separate types are not emptied here: ShowMode hides them, and the next
    // trigger's Fill writes them.
    NumberNameFields::Clear({NumberField, NameField, ChannelField});
    ModeMenu->setEnabled(false);
    ModeMenu->ClearSelection();
    ShowMode(nullptr);
}

void DMXTriggersPropertiesPanel::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the rules

void DMXTriggersPropertiesPanel::AddRule(int64_t index)
{
    if (!mDMXTrig)
        return;
    // If Insert gives false, the pane is not refilled and no change is raised. Otherwise the
    // longer list differs from mShownRules, so the unforced Fill makes the rows again while the
    // text in the other fields stays.
    if (!mRuleRows.Insert(mDMXTrig->rules, qsizetype(index), NewRuleText()))
        return;
    Fill(mDMXTrig, false);
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::DeleteRule(int64_t index)
{
    if (!mDMXTrig)
        return;
    // The trigger may have gone while the question was up.
    if (!RuleRows::ConfirmDelete(index, window()) || !mDMXTrig)
        return;
    RuleRows::RemoveRow(mDMXTrig->rules, index);
    Fill(mDMXTrig, false);
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::RuleViewTemplate_UserChanged(int index, bool flag)
{
    // Rows count from 1 and the lists from 0, so an edit in row 3 lands in rules[2]. Copying the
    // text to mShownRules keeps the two lists equal; without it the next refresh would rebuild the
    // rows and replace the editor the user is working in.
    if (!mDMXTrig)
        return;
    // The row already shows the text it wrote: it is not made anew for it.
    if (mRuleRows.TakeEdit(mDMXTrig->rules, index) && mRowsMade && index <= mShownRules.size())
        mShownRules[index - 1] = mDMXTrig->rules[index - 1];
    RaiseDataChanged(flag);
}

// ---------------------------------------------------------------- the fields

void DMXTriggersPropertiesPanel::RaiseDataChanged(bool refresh)
{
    emit DataChanged(mDMXTrig, refresh);
}

void DMXTriggersPropertiesPanel::NameField_TextChange()
{
    // With no trigger held there is nowhere to put the edit, so it is dropped. The other change
    // handlers begin with the same test.
    if (!mDMXTrig)
        return;
    mDMXTrig->name = NameField->Text();
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::NumberField_TextChange()
{
    if (!mDMXTrig)
        return;
    NumberNameFields::TakeNumber(*mDMXTrig, NumberField);
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::ModeMenu_UserChanged()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->mode = ModeMenu->itemIndex();
    // The menu already reads the new type here, so an unforced Fill would see no change of type
    // and could leave the new group's fields as they were. ShowMode forces them all to be written.
    ShowMode(mDMXTrig);
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::ChannelField_TextChange()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->channel = ChannelField->numericValue() - 1;
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::RangeLowField_TextChange()
{
    if (!mDMXTrig)
        return;
    // Each end of the range is stored as it stands and is not compared with the other, so changing
    // one field never alters the other.
    mDMXTrig->rangeLow = RangeLowField->numericValue();
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::RangeHighField_TextChange()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->rangeHigh = RangeHighField->numericValue();
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::SubmasterField_TextChange()
{
    if (!mDMXTrig)
        return;
    // Turns the submaster number back into the record's count from 0: 32 is stored as 31.
    mDMXTrig->playback = SubmasterField->numericValue() - 1;
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::SubmasterInvertCheckbox_UserChanged()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->invert = SubmasterInvertCheckbox->selected();
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::DelayField_TextChange()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->delay = DelayField->numericValue();
    RaiseDataChanged(true);
}

void DMXTriggersPropertiesPanel::ActionButton_UserChanged()
{
    if (!mDMXTrig)
        return;
    mDMXTrig->action = ActionButton->script();
    RaiseDataChanged(true);
}
