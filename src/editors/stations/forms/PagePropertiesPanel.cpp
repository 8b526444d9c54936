/*
 * Shows one page of a station and writes each edit into the shared PageResource. CopyToFields
 * takes over a page, PopulateUIWithData fills the controls and builds or keeps the rule rows, and
 * LayoutControlsAndReturnHeight places them and gives the panel its height, told through
 * SizeChanged. Edits run the other way: a handler changes mPage, then emits DataChanged so that
 * the page can ask for another showing. The rows live in mRuleRows, whose callbacks lead back
 * here, and mShownRules with mRowsMade decide whether they must be made again.
 */
#include "editors/stations/forms/PagePropertiesPanel.h"

#include <QLabel>
#include <QLoggingCategory>

#include "base/RuntimeException.h"
#include "controls/Labels.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "core/Logging.h"
#include "editors/stations/forms/StationPanelParts.h"
#include "model/QVRule.h"
#include "panels/NumberNameFields.h"
#include "panels/QVPageMenu.h"
#include "platform/Anchors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

// Used both below the Rules heading or the Add Rule button and between the rule rows.
constexpr int kPageRowGap = 12;
constexpr int kPageDeleteOffset = 24;

} // namespace

PagePropertiesPanel::PagePropertiesPanel(StationFormHost *host, QWidget *parent) : StationObjectPanel(host, parent)
{
    setObjectName(QStringLiteral("PagePropertiesPanel"));
    platform::WindowControls::MarkAsContainer(this);
    resize(356, 285);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
    platform::WindowControls::OpenControls(this);
}

PagePropertiesPanel::~PagePropertiesPanel() = default;

QString PagePropertiesPanel::NewRuleText()
{
    // Characters 31 and 29 separate the parts of the stored rule text. They do not print, so a
    // logged rule looks as if its parts ran together.
    return QStringLiteral("W:115") + QChar(31) + QStringLiteral("0") + QChar(29) + QChar(29) + QStringLiteral("T:");
}

void PagePropertiesPanel::CreateControls()
{
    TitleLabel = StationPanelParts::Heading(this, "TitleLabel", QStringLiteral("Page"), QRect(12, 8, 332, 20));
    NameLabel = StationPanelParts::Caption(this, "NameLabel", QStringLiteral("Name:"), QRect(36, 72, 96, 20));
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 71, 220, 22));
    connect(NameField, &SuperTextField::TextChange, this, &PagePropertiesPanel::NameField_TextChange);
    RulesLabel = MakeLabel(this, QStringLiteral("Rules"),
                           {.name = QStringLiteral("RulesLabel"),
                            .frame = QRect(12, 168, 64, 20),
                            .locks = Anchors::Left | Anchors::Top,
                            .bold = true,
                            .pixelSize = StationPanelParts::kHeadingPixelSize});

    mRuleRows.ownerName = QStringLiteral("page");
    mRuleRows.maxRules = PageResource::kMaxRules;
    mRuleRows.MakeTemplates({36, 200, 284, 65}, {328, 200, 16, 16}, {328, 224, 16, 16});
    // A row's own height change moves nothing: rows are placed by a showing only.
    mRuleRows.RuleEdited = [this](int index, bool relayout) { RuleViewTemplate_UserChanged(index, relayout); };
    // The member TestScript is looked up when a test is asked for, not here, so it can be set at
    // any time after construction. While it is empty each test answers false.
    mRuleRows.TestScript = [this](const QString &script) { return TestScript ? TestScript(script) : false; };
    mRuleRows.AddPressed = [this](int row) { AddRule(row); };
    mRuleRows.DeletePressed = [this](int row) { DeleteRule(row); };

    NoRulesLabel = StationPanelParts::Caption(this, "NoRulesLabel",
                                              QStringLiteral("No rules are defined for this Page."),
                                              QRect(36, 200, 288, 20));
    NoRulesLabel->hide();

    RuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
    RuleAddFirstButton->setObjectName(QStringLiteral("RuleAddFirstButton"));
    RuleAddFirstButton->setGeometry(56, 225, 96, 20);
    RuleAddFirstButton->setAutoDefault(false);
    Anchors::Lock(RuleAddFirstButton, Anchors::Left | Anchors::Top);
    RuleAddFirstButton->hide();
    // The button is visible only while the page has no rules, so the new rule goes in at position
    // 0.
    connect(RuleAddFirstButton, &SuperPushButton::Action, this, [this] { AddRule(0); });

    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 48, 22));
    NumberNameFields::PinNumbers(NumberField, 1, 999);
    connect(NumberField, &SuperTextField::TextChange, this, &PagePropertiesPanel::NumberField_TextChange);
    NumberLabel = StationPanelParts::Caption(this, "NumberLabel", QStringLiteral("Number:"), QRect(36, 40, 72, 20));
    SecurityLabel = StationPanelParts::Heading(this, "SecurityLabel", QStringLiteral("Security"),
                                               QRect(12, 104, 332, 20));
    PINCheckBox = new SuperCheckbox(QStringLiteral("Require PIN to View Page"), this);
    PINCheckBox->setObjectName(QStringLiteral("PINCheckBox"));
    PINCheckBox->setGeometry(36, 136, 180, 20);
    Anchors::Lock(PINCheckBox, Anchors::Left | Anchors::Top);
    connect(PINCheckBox, &SuperCheckbox::UserChanged, this, &PagePropertiesPanel::PINCheckBox_UserChanged);
    PINField = new SuperTextField(this);
    PINField->setObjectName(QStringLiteral("PINField"));
    PINField->setGeometry(222, 135, 76, 22);
    PINField->allowNumbersOnly = true;
    PINField->setMaxLength(8);
    Anchors::Lock(PINField, Anchors::Left | Anchors::Top);
    connect(PINField, &SuperTextField::TextChange, this, &PagePropertiesPanel::PINField_TextChange);

    // Both widgets of each pair must exist by now, which is why the chain is set up last. The rule
    // rows are made later and take no part in it.
    setTabOrder(NameField, RuleAddFirstButton);
    setTabOrder(RuleAddFirstButton, NumberField);
    setTabOrder(NumberField, PINCheckBox);
    setTabOrder(PINCheckBox, PINField);
}

// A menu set on the panel itself wins over the host's. The result is null when there is neither,
// so callers must check it.
QVPageMenu *PagePropertiesPanel::PageMenu() const
{
    if (pageMenu)
        return pageMenu;
    StationFormHost *host = Host();
    return host ? host->PageMenu() : nullptr;
}

// ---------------------------------------------------------------- showing a page

void PagePropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        const auto page = std::dynamic_pointer_cast<PageResource>(data.value<std::shared_ptr<Resource>>());
        // The wrong kind of resource is ignored as a whole: the page shown before stays, with its
        // rows and its PIN state.
        if (!page)
            return;
        mPage = page;
        record = page;
        // The override belongs to the page that was being edited. Left on, it would tick the PIN
        // box of the next page even if that one has no PIN.
        mPINEnableOverride = false;
        // Forces new rows even if the next page has the very same rule texts as the last one.
        mRowsMade = false;
    }
    PopulateUIWithData();
}

void PagePropertiesPanel::PopulateUIWithData()
{
    if (!mPage)
        return;
    const PageResource &page = *mPage;
    TitleLabel->setText(QStringLiteral("Page ") + QString::number(page.resID));
    NumberNameFields::ShowNumber(NumberField, page);
    // A negative newResID means no new number is waiting, and the colour is left alone here.
    // Otherwise 0 and 1000 turn red for being out of range, and 12 turns red if the menu finds a
    // row with that number. Without a menu only the range is checked.
    if (page.newResID >= 0) {
        QVPageMenu *menu = PageMenu();
        const bool taken = menu && menu->RowWithID(page.newResID, {}, 0) >= 0;
        const bool wrong = taken || page.newResID < 1 || page.newResID > 999;
        NumberField->SetTextColor(wrong ? QColor(255, 0, 0) : QColor(Qt::black));
    }
    NumberNameFields::ShowName(NameField, page.name);
    // A page without a PIN still gets an open field while the override is on. Otherwise the
    // showing that follows a tick would close the field before a digit could be typed.
    if (!page.pin.isEmpty() || mPINEnableOverride) {
        PINCheckBox->selected(true);
        PINField->setEnabled(true);
        PINField->SetTextQuietly(page.pin);
    } else {
        PINCheckBox->selected(false);
        PINField->setEnabled(false);
        PINField->SetTextQuietly(QString());
    }

    // The same texts keep the rule editors as they are, but the layout still runs and SizeChanged
    // is still emitted, so listeners hear of each showing of a page.
    if (mRowsMade && page.rules == mShownRules) {
        resize(width(), LayoutControlsAndReturnHeight());
        RememberHeldText();
        emit SizeChanged();
        return;
    }
    // A copy of the list, not a reference, so that later edits to page.rules can be told apart
    // from what the rows were built from.
    mShownRules = page.rules;
    mRowsMade = true;
    mRuleRows.Build(page.rules, Lists());
    resize(width(), LayoutControlsAndReturnHeight());
    RememberHeldText();
    emit SizeChanged();
}

// Places everything below the Rules heading and returns the height the panel needs. With rules,
// the rows start at 168 + 20 + 12 = 200. With none, the hint and the Add Rule button show and y
// moves on to 225 + 20 + 12 = 257.
int PagePropertiesPanel::LayoutControlsAndReturnHeight()
{
    int y = RulesLabel->y() + RulesLabel->height() + kPageRowGap;
    const bool empty = mPage && mPage->rules.isEmpty();
    NoRulesLabel->setVisible(empty);
    RuleAddFirstButton->setVisible(empty);
    if (empty)
        y = RuleAddFirstButton->y() + RuleAddFirstButton->height() + kPageRowGap;
    return mRuleRows.Place(y, kPageRowGap, kPageDeleteOffset);
}

// ---------------------------------------------------------------- the rules

void PagePropertiesPanel::AddRule(int64_t position)
{
    if (!mPage)
        return;
    // A refused insert changes nothing on screen and emits no DataChanged, so the page is not told
    // of an edit that did not happen.
    if (!mRuleRows.Insert(mPage->rules, qsizetype(position), NewRuleText()))
        return;
    PopulateUIWithData();
    emit DataChanged(mPage, true);
}

void PagePropertiesPanel::DeleteRule(int64_t row)
{
    // Rows count from 1 here, so 0 and negative numbers are dropped before the question is asked.
    if (!mPage || row < 1)
        return;
    // The page may have gone while the question was up.
    if (!RuleRows::ConfirmDelete(row, window()) || !mPage)
        return;
    RuleRows::RemoveRow(mPage->rules, row);
    // The list now differs from mShownRules, so this showing builds the rows again, and they are
    // renumbered to match the rules that remain.
    PopulateUIWithData();
    emit DataChanged(mPage, true);
}

void PagePropertiesPanel::RuleViewTemplate_UserChanged(int index, bool relayout)
{
    if (!mPage)
        return;
    mRuleRows.TakeEdit(mPage->rules, index);
    // The caller's relayout becomes the redraw wish. mShownRules still holds the texts from before
    // the edit, so a showing that follows a changed rule makes the rows anew; passing false does
    // not ask for that.
    emit DataChanged(mPage, relayout);
}

// ---------------------------------------------------------------- the fields

void PagePropertiesPanel::NameField_TextChange()
{
    if (!mPage)
        return;
    mPage->name = NameField->Text();
    emit DataChanged(mPage, true);
}

void PagePropertiesPanel::NumberField_TextChange()
{
    if (!mPage)
        return;
    NumberNameFields::TakeNumber(*mPage, NumberField);
    // The redraw matters here, as the number's red or black colour is worked out only in
    // PopulateUIWithData.
    emit DataChanged(mPage, true);
}

void PagePropertiesPanel::PINCheckBox_UserChanged()
{
    if (!mPage)
        return;
    if (PINCheckBox->selected()) {
        PINField->setEnabled(true);
        PINField->setFocus();
        // Ticking the box stores nothing in the page, since there is no PIN yet. This flag alone
        // carries the tick through the redraw, so it must be set before DataChanged goes out.
        mPINEnableOverride = true;
    } else {
        // Unticking drops the PIN from the page at once. Ticking the box again starts from an
        // empty field.
        mPage->pin.clear();
        PINField->SetTextQuietly(QString());
        PINField->setEnabled(false);
        mPINEnableOverride = false;
    }
    emit DataChanged(mPage, true);
}

void PagePropertiesPanel::PINField_TextChange()
{
    if (!mPage)
        return;
    const QString text = PINField->Text();
    mPage->pin = text;
    if (text.isEmpty()) {
        PINCheckBox->selected(false);
        // Deleting the last digit leaves the page without a PIN. The override keeps the field
        // enabled at the next showing, so a new PIN can be typed straight away.
        mPINEnableOverride = true;
    } else {
        PINCheckBox->selected(true);
    }
    emit DataChanged(mPage, true);
}
