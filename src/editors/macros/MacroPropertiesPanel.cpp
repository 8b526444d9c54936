#include "editors/macros/MacroPropertiesPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>

#include "controls/KelscriptDisplay.h"
#include "controls/KelscriptDrawing.h"
#include "controls/Labels.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "model/MacroResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"
#include "platform/Fonts.h"
#include "platform/MenuDispatcher.h"

namespace {

using platform::Anchors;

const QColor kMacroPaneBackground(0xF0, 0xF0, 0xF0);
const QColor kMacroScriptBackground(0xE1, 0xFF, 0xE1);
const QString kMacroScriptFont = QStringLiteral("Bitstream Vera Sans Mono");
constexpr int kMacroScriptFontSize = 12;

void SetMacroAreaBackground(SuperTextArea *area, const QColor &colour)
{
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, colour);
    area->setPalette(palette);
}

} // namespace

MacroPropertiesPanel::MacroPropertiesPanel(QWidget *parent) : QWidget(parent)
{
    resize(kDesignWidth, kDesignHeight);

    Label2 = MakeLabel(this, QStringLiteral("Properties"),
                       {.frame = QRect(12, 8, 100, 20), .locks = Anchors::Left | Anchors::Top});
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    Label2->setFont(heading);

    Label4 = MakeLabel(this, QStringLiteral("Number:"),
                       {.frame = QRect(36, 40, 60, 20), .locks = Anchors::Left | Anchors::Top});
    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 80, 22));

    Label1 = MakeLabel(this, QStringLiteral("Name:"),
                       {.frame = QRect(36, 72, 60, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 72, 436, 22));

    ScriptLabel = MakeLabel(this, QStringLiteral("Script:"),
                            {.frame = QRect(36, 104, 60, 20), .locks = Anchors::Left | Anchors::Top});
    ActionField = new SuperTextArea(this);
    ActionField->setObjectName(QStringLiteral("ActionField"));
    ActionField->setGeometry(124, 106, 436, 89);
    ActionField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Anchors::Lock(ActionField, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    ScriptDisplay = new KelscriptDisplay(this);
    ScriptDisplay->setObjectName(QStringLiteral("ScriptDisplay"));
    ScriptDisplay->setGeometry(124, 194, 436, 22);
    ScriptDisplay->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(ScriptDisplay, Anchors::Left | Anchors::Right | Anchors::Bottom);

    ShowInLCDCheckbox = new SuperCheckbox(QStringLiteral("Show in LCD Menu"), this);
    ShowInLCDCheckbox->setObjectName(QStringLiteral("ShowInLCDCheckbox"));
    ShowInLCDCheckbox->setGeometry(124, 228, 153, 20);
    Anchors::Lock(ShowInLCDCheckbox, Anchors::Left | Anchors::Bottom);

    TestButton = new SuperPushButton(QStringLiteral("Test Macro"), this);
    TestButton->setObjectName(QStringLiteral("TestButton"));
    TestButton->setGeometry(448, 228, 112, 20);
    Anchors::Lock(TestButton, Anchors::Right | Anchors::Bottom);

    setTabOrder(NumberField, NameField);
    setTabOrder(NameField, ActionField);
    setTabOrder(ActionField, ShowInLCDCheckbox);
    setTabOrder(ShowInLCDCheckbox, TestButton);

    connect(NameField, &SuperTextField::TextChange, this, &MacroPropertiesPanel::NameField_TextChange);
    connect(NumberField, &SuperTextField::TextChange, this, &MacroPropertiesPanel::NumberField_TextChange);
    connect(ActionField, &SuperTextArea::TextChange, this, &MacroPropertiesPanel::ActionField_TextChange);
    connect(ActionField, &SuperTextArea::SelChange, this, &MacroPropertiesPanel::ActionField_SelChange);
    connect(ActionField, &SuperTextArea::GotFocus, this, &MacroPropertiesPanel::ActionField_GotFocus);
    connect(ActionField, &SuperTextArea::LostFocus, this, &MacroPropertiesPanel::ActionField_LostFocus);
    ActionField->KeyDown = [this](const QString &key) { return ActionField_KeyDown(key); };
    // The area's own Edit handlers; of their events only the paste is the pane's.
    ActionField->EditPaste = [this] { return ActionField_EditPaste(); };
    platform::MenuDispatcher::Register(ActionField, QStringLiteral("EditClear"),
                                       [this] { return ActionField->EditClear_Action(); });
    platform::MenuDispatcher::Register(ActionField, QStringLiteral("EditCopy"),
                                       [this] { return ActionField->EditCopy_Action(); });
    platform::MenuDispatcher::Register(ActionField, QStringLiteral("EditCut"),
                                       [this] { return ActionField->EditCut_Action(); });
    platform::MenuDispatcher::Register(ActionField, QStringLiteral("EditPaste"),
                                       [this] { return ActionField->EditPaste_Action(); });
    connect(ShowInLCDCheckbox, &SuperCheckbox::UserChanged, this,
            &MacroPropertiesPanel::ShowInLCDCheckbox_UserChanged);
    connect(TestButton, &SuperPushButton::Action, this, &MacroPropertiesPanel::TestButton_Action);

    Event_Open();
}

MacroPropertiesPanel::~MacroPropertiesPanel() = default;

void MacroPropertiesPanel::Event_Open()
{
    QFont font(platform::Fonts::Lookup(kMacroScriptFont).family);
    font.setPixelSize(kMacroScriptFontSize);
    ActionField->setFont(font);
    // A script is code: no dash, quote or spelling substitutions.
    ActionField->allowAutomaticTextSubstitution(false);
}

void MacroPropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kMacroPaneBackground);
}

void MacroPropertiesPanel::ClearFields()
{
    NumberNameFields::Clear({NumberField, NameField});
    ActionField->setEnabled(false);
    ActionField->SetTextQuietly(QString());
    SetMacroAreaBackground(ActionField, Qt::white);
    TestButton->setEnabled(false);
    ShowInLCDCheckbox->setEnabled(false);
    ShowInLCDCheckbox->selected(false);
    ScriptDisplay->codeString(QString());
    ScriptDisplay->lineNumber(0);
    ScriptDisplay->overrideString(QString());
}

void MacroPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh)
        mMacro = std::dynamic_pointer_cast<MacroResource>(data.value<std::shared_ptr<Resource>>());
    PopulateUIWithData(mMacro);
}

void MacroPropertiesPanel::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

void MacroPropertiesPanel::PopulateUIWithData(const std::shared_ptr<MacroResource> &macro)
{
    if (!macro || !macro->valid) {
        ClearFields();
        return;
    }
    NumberNameFields::ShowNumber(NumberField, *macro);
    NumberNameFields::ShowName(NameField, macro->name);
    ActionField->setEnabled(true);
    // Letter case matters in a script: the area's own setter takes a text that differs only in case
    // for the same one.
    if (ActionField->Text() != macro->action) {
        ActionField->SetTextQuietly(QString());
        ActionField->SetTextQuietly(macro->action);
    }
    SetMacroAreaBackground(ActionField, kMacroScriptBackground);
    TestButton->setEnabled(TestScript && TestScript(QString()));
    KelscriptDrawing::UpdateScriptDisplay(ScriptDisplay, ActionField->hasFocus() ? ActionField : nullptr);
    ShowInLCDCheckbox->setEnabled(true);
    ShowInLCDCheckbox->selected((macro->showInMenu & 1) != 0);
}

void MacroPropertiesPanel::RaiseDataChanged()
{
    emit DataChanged(mMacro);
}

void MacroPropertiesPanel::NameField_TextChange()
{
    if (!mMacro)
        return;
    mMacro->name = NameField->Text();
    RaiseDataChanged();
}

void MacroPropertiesPanel::NumberField_TextChange()
{
    if (!mMacro)
        return;
    NumberNameFields::TakeNumber(*mMacro, NumberField);
    RaiseDataChanged();
}

void MacroPropertiesPanel::ActionField_TextChange()
{
    if (!mMacro)
        return;
    mMacro->action = ActionField->Text();
    RaiseDataChanged();
}

bool MacroPropertiesPanel::ActionField_KeyDown(const QString &key)
{
    // A tab is part of a script, not a way out of it.
    if (key != QString(QChar(9)))
        return false;
    ActionField->textCursor().insertText(QString(QChar(9)));
    return true;
}

void MacroPropertiesPanel::ActionField_SelChange()
{
    QWidget *focus = window() ? window()->focusWidget() : nullptr;
    KelscriptDrawing::UpdateScriptDisplay(ScriptDisplay, focus == ActionField ? ActionField : nullptr);
}

void MacroPropertiesPanel::ActionField_GotFocus()
{
    KelscriptDrawing::UpdateScriptDisplay(ScriptDisplay, ActionField);
}

void MacroPropertiesPanel::ActionField_LostFocus()
{
    KelscriptDrawing::UpdateScriptDisplay(ScriptDisplay, nullptr);
}

bool MacroPropertiesPanel::ActionField_EditPaste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return false;
    // Only the plain text enters the script: no font or colour of the copied text comes with it.
    const QString pasted = mime->text();
    const QString text = ActionField->Text();
    const int start = ActionField->SelStart();
    const int length = ActionField->SelLength();
    ActionField->SetText(text.left(start) + pasted + text.mid(start + length));
    ActionField->SetSelStart(int(start + pasted.size()));
    ActionField->SetSelLength(0);
    return true;
}

void MacroPropertiesPanel::ShowInLCDCheckbox_UserChanged()
{
    if (!mMacro)
        return;
    mMacro->showInMenu = ShowInLCDCheckbox->selected() ? 1 : 0;
    RaiseDataChanged();
}

void MacroPropertiesPanel::TestButton_Action()
{
    if (TestScript)
        TestScript(ActionField->Text());
}
