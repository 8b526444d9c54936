/*
 * Builds the tab's controls at fixed positions, connects them to their handlers and fills them
 * from a record. Construction has one order: the sprite is registered, MakeControls uses it and
 * hands over the rule templates, and only then can the rule rows be set up. Later fills enter
 * through CopyToFields, which settles mCue and mEditedFadeTimes and goes on to PopulateUIWithData
 * or ClearFields. Both end in LayoutRules, which builds the rule rows or takes them down. Cues and
 * streams share the fade row, so a fill must undo what the last one hid.
 */
#include "editors/cues/CuePropertiesPanel.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "base/Numbers.h"
#include "controls/ButtonSprites.h"
#include "controls/Labels.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "core/StringConversions.h"
#include "model/CueResource.h"
#include "platform/Anchors.h"
#include "platform/Pictures.h"
#include "platform/WindowExtensions.h"

namespace {

const QColor kCuePropertiesBackground(0xF0, 0xF0, 0xF0);
// Marks a typed fade text that has not gone into the record; black is for the record's own times.
const QColor kCuePropertiesRed(0xFF, 0x00, 0x00);
const QColor kCuePropertiesBlack(0x00, 0x00, 0x00);

// The ellipsis of the fade button, in the same bezel as the program's other sprite buttons.
QImage CuePropertiesMoreSprite()
{
    constexpr int side = 16;
    QImage sprite = ButtonSprites::Make(ButtonSprites::Glyph::Delete, side, side);
    // Over the bezel's bar, three dots: redraw each frame's middle.
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[] = {QColor(0xF4, 0xF4, 0xF4), QColor(0xC8, 0xC8, 0xC8), QColor(0xF4, 0xF4, 0xF4)};
    const QColor dots[] = {QColor(0x40, 0x40, 0x40), QColor(0x20, 0x20, 0x20), QColor(0xB0, 0xB0, 0xB0)};
    for (int frame = 0; frame < 3; ++frame) {
        const int top = frame * side;
        p.fillRect(QRect(2, top + 5, side - 4, side - 10), fills[frame]);
        p.setPen(Qt::NoPen);
        p.setBrush(dots[frame]);
        // The centres fall at x 4.5, 8 and 11.5, even about the frame's middle, and a radius of
        // 1.2 keeps the dots on the patch just filled.
        for (int dot = 0; dot < 3; ++dot)
            p.drawEllipse(QPointF(4.5 + dot * 3.5, top + side / 2.0), 1.2, 1.2);
    }
    return sprite;
}

void CuePropertiesRegisterPictures()
{
    using platform::Pictures::Exists;
    using platform::Pictures::Register;
    // The constructor comes through here for each panel, so a name already registered is left
    // alone.
    if (!Exists(QStringLiteral("More_Sprite")))
        Register(QStringLiteral("More_Sprite"), [] { return CuePropertiesMoreSprite(); });
}

// The rules group is picked out by tabIndex when a preset panel moves it, so a label of that group
// needs kRulesTabIndex or more. Focus order is set apart, in MakeControls.
QLabel *CuePropertiesLabel(QWidget *parent, const QString &text, QRect geometry, int tabIndex, bool heading = false)
{
    auto *label = MakeLabel(parent, text, {.frame = geometry, .bold = heading, .pixelSize = heading ? 14 : 0});
    WindowExtensions::SetTabIndex(label, tabIndex);
    return label;
}

// decimals limits typing to numbers. The name takes any text and fades need "-" and "/", so both
// pass false; the fade field has its keys filtered by FadeField_KeyDown.
SuperTextField *CuePropertiesField(QWidget *parent, QRect geometry, int tabIndex, bool decimals)
{
    auto *field = new SuperTextField(parent);
    field->setGeometry(geometry);
    field->SetBorder(true);
    field->SetBackgroundColor(QColor(0xFF, 0xFF, 0xFF));
    field->selectAllOnFocus = true;
    field->allowNumbersOnly = decimals;
    field->allowDecimals = decimals;
    WindowExtensions::SetTabIndex(field, tabIndex);
    return field;
}

SuperSpriteButton *CuePropertiesSpriteButton(QWidget *parent, const QString &picture, QRect geometry, int tabIndex)
{
    auto *button = new SuperSpriteButton(parent);
    button->setGeometry(geometry);
    button->sprite = platform::Pictures::Named(picture);
    button->setFocusPolicy(Qt::NoFocus);
    WindowExtensions::SetTabIndex(button, tabIndex);
    return button;
}

} // namespace

CuePropertiesPanel::CuePropertiesPanel(bool cueIdiom, HostFace<StackAndZoneLists> lists, QWidget *parent)
    : QWidget(parent), mCueIdiom(cueIdiom), mLists(std::move(lists))
{
    CuePropertiesRegisterPictures();
    resize(kDesignWidth, kDesignHeight);
    setFocusPolicy(Qt::NoFocus);
    MakeControls();

    // Index 0 is the hidden template, which mRuleRows has only after MakeControls.
    RuleViewTemplate(0)->cueIdiom = mCueIdiom;
    WireRuleRows();
    if (mCueIdiom) {
        NoRulesLabel->setText(QStringLiteral("No rules are defined for this cue."));
    } else {
        NoRulesLabel->setText(QStringLiteral("No rules are defined for this preset."));
        FollowLabel->hide();
        FollowField->hide();
        LinkLabel->hide();
        LinkField->hide();
        // Closes the space left by the hidden follow and link rows. The rule rows need no
        // correction, as they are placed from the bottom of RulesLabel, which belongs to the moved
        // group.
        WindowExtensions::TabGroupMoveBelowControl(this, kRulesTabIndex, FadeLabel, 20);
    }
}

CuePropertiesPanel::~CuePropertiesPanel() = default;

void CuePropertiesPanel::MakeControls()
{
    using platform::Anchors;
    // This view and the two sprite buttons below are hidden patterns for the rule rows. The view
    // is locked left and right to widen with the panel, the buttons only at the right, so they
    // stay 12 away from it.
    auto *viewTemplate = new QVRuleView(this);
    viewTemplate->setGeometry(36, 226, 496, 65);
    viewTemplate->hide();
    WindowExtensions::SetTabIndex(viewTemplate, 102);
    Anchors::Lock(viewTemplate, Anchors::Left | Anchors::Top | Anchors::Right);

    RulesLabel = CuePropertiesLabel(this, QStringLiteral("Rules"), QRect(20, 201, 100, 20), 101, true);
    // The constructor replaces this text with the cue or the preset wording.
    NoRulesLabel = CuePropertiesLabel(this, QStringLiteral("No rules are defined for this %."), QRect(36, 226, 288, 20), 103);
    NoRulesLabel->hide();

    auto *deleteTemplate =
        CuePropertiesSpriteButton(this, QStringLiteral("Row_Delete_Sprite"), QRect(544, 250, 16, 16), 106);
    deleteTemplate->hide();
    Anchors::Lock(deleteTemplate, Anchors::Top | Anchors::Right);
    auto *addTemplate = CuePropertiesSpriteButton(this, QStringLiteral("Row_Add_Sprite"), QRect(544, 226, 16, 16), 105);
    addTemplate->hide();
    Anchors::Lock(addTemplate, Anchors::Top | Anchors::Right);
    mRuleRows.AdoptTemplates(viewTemplate, addTemplate, deleteTemplate);

    RuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
    // With no rules the panel ends 24 below this button: 251 + 20 + 24 makes a cue panel 295 high.
    RuleAddFirstButton->setGeometry(56, 251, 80, 20);
    RuleAddFirstButton->hide();
    WindowExtensions::SetTabIndex(RuleAddFirstButton, 104);

    NameLabel = CuePropertiesLabel(this, QStringLiteral("Name:"), QRect(36, 72, 60, 20), 3);
    PropertiesLabel = CuePropertiesLabel(this, QStringLiteral("Properties"), QRect(12, 8, 100, 20), 0, true);
    NameField = CuePropertiesField(this, QRect(124, 71, 436, 22), 4, false);
    FadeLabel = CuePropertiesLabel(this, QStringLiteral("Fade:"), QRect(36, 104, 140, 20), 5);
    FollowLabel = CuePropertiesLabel(this, QStringLiteral("Follow:"), QRect(36, 136, 60, 20), 9);
    FollowField = CuePropertiesField(this, QRect(124, 135, 80, 22), 10, true);
    LinkLabel = CuePropertiesLabel(this, QStringLiteral("Link:"), QRect(36, 168, 60, 20), 11);
    LinkField = CuePropertiesField(this, QRect(124, 167, 80, 22), 12, true);
    NumberLabel = CuePropertiesLabel(this, QStringLiteral("Number:"), QRect(36, 40, 60, 20), 1);
    NumberField = CuePropertiesField(this, QRect(124, 39, 80, 22), 2, true);

    ModePopupMenu = new SuperPopupMenu(this);
    // The menu spans x 188 to 338 and so lies over the end of the fade field (124 to 204) and over
    // its button (208 to 224). It must not be visible together with them.
    ModePopupMenu->setGeometry(188, 104, 150, 20);
    ModePopupMenu->itemList = QStringLiteral("2|None") + QChar(13) + QStringLiteral("1|Loop") + QChar(13)
                              + QStringLiteral("0|Follow") + QChar(13) + QStringLiteral("3|Release");
    // Its rows must be there before a record is shown, which may come before the menu is first shown.
    ModePopupMenu->OpenControl();
    WindowExtensions::SetTabIndex(ModePopupMenu, 7);

    FadeField = CuePropertiesField(this, QRect(124, 103, 80, 22), 6, false);
    FadeMoreButton = CuePropertiesSpriteButton(this, QStringLiteral("More_Sprite"), QRect(208, 106, 16, 16), 8);

    // Tab order as designed: the fields, top to bottom.
    setTabOrder(NumberField, NameField);
    // Each call puts its second widget right after its first, so the chain is built from the top
    // down. In a preset panel Qt passes over the hidden follow and link fields.
    setTabOrder(NameField, FadeField);
    setTabOrder(FadeField, ModePopupMenu);
    setTabOrder(ModePopupMenu, FollowField);
    setTabOrder(FollowField, LinkField);

    connect(RuleAddFirstButton, &platform::PushButton::Action, this, &CuePropertiesPanel::RuleAddFirstButton_Action);
    connect(NameField, &SuperTextField::TextChange, this, &CuePropertiesPanel::NameField_TextChange);
    connect(FollowField, &SuperTextField::TextChange, this, &CuePropertiesPanel::FollowField_TextChange);
    connect(LinkField, &SuperTextField::TextChange, this, &CuePropertiesPanel::LinkField_TextChange);
    connect(NumberField, &SuperTextField::TextChange, this, &CuePropertiesPanel::NumberField_TextChange);
    connect(ModePopupMenu, &SuperPopupMenu::UserChanged, this, &CuePropertiesPanel::ModePopupMenu_UserChanged);
    connect(FadeField, &SuperTextField::TextChange, this, &CuePropertiesPanel::FadeField_TextChange);
    // A function and not a signal, because an answer is needed: FadeField_KeyDown returns true for
    // a key it refused with a beep, false for one it lets pass.
    FadeField->KeyDown = [this](const QString &key) { return FadeField_KeyDown(key); };
    connect(FadeMoreButton, &SuperSpriteButton::Action, this, &CuePropertiesPanel::FadeMoreButton_Action);
}

void CuePropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kCuePropertiesBackground);
}

void CuePropertiesPanel::Invalidate(bool)
{
    update();
}

// Leaves mCue alone, which only CopyToFields replaces. Follow and link are emptied and disabled
// but not shown, so they stay hidden in a preset panel.
void CuePropertiesPanel::ClearFields()
{
    NumberField->setEnabled(false);
    NumberField->SetTextQuietly(QString());
    NameField->setEnabled(false);
    NameField->SetTextQuietly(QString());
    FadeLabel->setText(QStringLiteral("Fade:"));
    FadeField->setEnabled(false);
    FadeField->SetTextQuietly(QString());
    FadeField->setPlaceholderText(QString());
    FadeField->show();
    FadeMoreButton->setEnabled(false);
    FadeMoreButton->show();
    FollowField->setEnabled(false);
    FollowField->SetTextQuietly(QString());
    FollowField->setPlaceholderText(QString());
    LinkField->setEnabled(false);
    LinkField->SetTextQuietly(QString());
    LinkField->setPlaceholderText(QString());
    ModePopupMenu->hide();
    // Without a list the height stays as it was, so no SizeChanged follows.
    LayoutRules(nullptr);
}

void CuePropertiesPanel::CopyFromFields(const QVariant &) {}

// A refresh shows mCue again; the record in data is then only tested for being there. Otherwise
// the new record takes over, and one that is not a CueResource makes mCue null, which
// PopulateUIWithData answers by clearing the tab.
void CuePropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    const auto record = data.value<std::shared_ptr<Resource>>();
    if (!refresh) {
        mCue = std::dynamic_pointer_cast<CueResource>(record);
        // "*" means that no refused fade text is waiting. A refresh must not reset it:
        // FadeField_TextChange asks for one after each keystroke, and a text such as "3/3" would
        // be wiped while being typed.
        mEditedFadeTimes = QStringLiteral("*");
    }
    if (record)
        PopulateUIWithData(mCue);
    else
        ClearFields();
}

void CuePropertiesPanel::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

bool CuePropertiesPanel::TestScriptHandler(const QString &script)
{
    return TestScript ? TestScript(script) : false;
}

void CuePropertiesPanel::RaiseDataChanged(bool refresh)
{
    // The signal's argument is a temporary shared_ptr<Resource> made from mCue, so the record
    // lives through the slots called directly even if one of them replaces mCue.
    emit DataChanged(this, mCue, refresh);
}

void CuePropertiesPanel::PopulateUIWithData(const std::shared_ptr<CueResource> &cue)
{
    if (!cue || !cue->valid) {
        ClearFields();
        return;
    }
    // The record may be handed back by a handler of this very fill: keep it while the fill runs.
    const std::shared_ptr<CueResource> shown = cue;

    NumberField->setEnabled(true);
    // A number changed but not yet stored wins over the record's own. Typing 2.5 into cue 1.5
    // (resID 150) sets newResID to 250; typing 1.5 again sets it to -1, and 150 is shown.
    const int64_t id = shown->newResID >= 0 ? shown->newResID : shown->resID;
    if (mCueIdiom) {
        NumberField->SetTextWithUncommittedOverride(StringConversions::CueNumberFromID(int32_t(id)));
    } else {
        NumberField->SetTextWithUncommittedOverride(QString::number(id));
        // Preset numbers are whole, so the point that MakeControls allowed is taken back.
        NumberField->allowDecimals = false;
    }

    NameField->setEnabled(true);
    NameField->SetTextQuietly(shown->name);

    switch (shown->type) {
    case CueResource::kCue:
    case CueResource::kPreset: {
        QString fadeText;
        if (mEditedFadeTimes != QStringLiteral("*")) {
            fadeText = mEditedFadeTimes;
            FadeField->SetTextColor(kCuePropertiesRed);
        } else {
            fadeText = StringConversions::FadeTimeString(shown->fadeTimes());
            // No fade shows as an empty field with the "None" hint. FadeField_TextChange agrees:
            // it accepts an empty text but holds a typed "0" as unfinished.
            if (fadeText == QStringLiteral("0"))
                fadeText.clear();
            FadeField->SetTextColor(kCuePropertiesBlack);
        }
        FadeField->SetTextQuietly(fadeText);
        FadeField->show();
        FadeField->setPlaceholderText(QStringLiteral("None"));
        FadeField->setEnabled(true);
        FadeMoreButton->setEnabled(true);
        FadeMoreButton->show();
        FadeLabel->show();
        FadeLabel->setText(QStringLiteral("Fade:"));
        ModePopupMenu->hide();
        break;
    }
    case CueResource::kStream:
        FadeField->hide();
        FadeLabel->setText(QStringLiteral("End of Stream Action:"));
        FadeMoreButton->hide();
        ModePopupMenu->itemIndex(shown->streamMode);
        ModePopupMenu->show();
        break;
    default: break;
    }

    // Links are held in hundredths, so 250 shows as 2.5, and -1 leaves the field empty with its
    // "Next Cue" hint. A follow time of 0 is likewise shown as empty.
    if (shown->type == CueResource::kCue || shown->type == CueResource::kStream) {
        FollowField->SetTextWithUncommittedOverride(
            shown->followTime != 0 ? platform::NumberText(shown->followTime) : QString());
        FollowField->setPlaceholderText(QStringLiteral("None"));
        FollowField->setEnabled(true);
        LinkField->SetTextWithUncommittedOverride(
            shown->linkCue != -1 ? platform::NumberText(double(shown->linkCue) / 100) : QString());
        LinkField->setPlaceholderText(QStringLiteral("Next Cue"));
        LinkField->setEnabled(true);
    }

    const QStringList rules = shown->rules;
    LayoutRules(&rules);
    // Sent last, when LayoutRules has set the height that contentHeight reports.
    emit SizeChanged(this);
}
