#include "editors/variables/DescriptionEditorPanel.h"

#include <QLabel>

#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "core/Logging.h"
#include "editors/variables/VariablesPictures.h"
#include "model/LibConfig.h"
#include "panels/NamedControls.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/MenuDispatcher.h"
#include "platform/Pictures.h"

namespace {

using platform::Anchors;

const QString kDescriptionKey = QStringLiteral("description");

} // namespace

DescriptionEditorPanel::DescriptionEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("DescriptionEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("notes");
    VariablesPictures::Register();
    resize(561, 403);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(shade);

    constexpr int LTR = Anchors::Left | Anchors::Top | Anchors::Right;
    constexpr int RB = Anchors::Right | Anchors::Bottom;
    TitleLabel = PlaceNamedControl(new QLabel(QStringLiteral("Notes"), this), "TitleLabel", 36, 8, 513, 20, LTR);
    QFont title = TitleLabel->font();
    title.setBold(true);
    title.setPixelSize(14);
    TitleLabel->setFont(title);
    IconCanvas = PlaceNamedControl(new platform::Canvas(this), "IconCanvas", 12, 10, 16, 16,
                                   Anchors::Left | Anchors::Top);
    IconCanvas->setFocusPolicy(Qt::NoFocus);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_Document")));
    Label11 = PlaceNamedControl(new QLabel(QStringLiteral("Details about this show file:"), this), "Label11", 12,
                                40, 537, 20, LTR);
    Label11->setWordWrap(true);

    DescriptionField = PlaceNamedControl(new SuperTextArea(this), "DescriptionField", 12, 72, 537, 287,
                                         Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    DescriptionField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DescriptionField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DescriptionField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DescriptionField->setTabChangesFocus(false);
    DescriptionField->allowAutomaticTextSubstitution(false);
    // Until the file is here, what is typed would be replaced by it.
    DescriptionField->setReadOnly(true);
    QPalette white = DescriptionField->palette();
    white.setColor(QPalette::Base, Qt::white);
    DescriptionField->setPalette(white);
    platform::MenuDispatcher::Register(DescriptionField, QStringLiteral("EditClear"),
                                       [this] { return DescriptionField->EditClear_Action(); });
    platform::MenuDispatcher::Register(DescriptionField, QStringLiteral("EditCopy"),
                                       [this] { return DescriptionField->EditCopy_Action(); });
    platform::MenuDispatcher::Register(DescriptionField, QStringLiteral("EditCut"),
                                       [this] { return DescriptionField->EditCut_Action(); });
    platform::MenuDispatcher::Register(DescriptionField, QStringLiteral("EditPaste"),
                                       [this] { return DescriptionField->EditPaste_Action(); });

    RevertButton = PlaceNamedControl(new SuperPushButton(QStringLiteral("Revert"), this), "RevertButton", 377,
                                     371, 80, 20, RB);
    RevertButton->setEnabled(false);
    ApplyButton = PlaceNamedControl(new SuperPushButton(QStringLiteral("Apply"), this), "ApplyButton", 469, 371,
                                    80, 20, RB);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);
    setTabOrder(ApplyButton, RevertButton);
    setTabOrder(RevertButton, DescriptionField);

    connect(DescriptionField, &SuperTextArea::TextChange, this, &DescriptionEditorPanel::DescriptionField_TextChange);
    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    connect(RevertButton, &SuperPushButton::Action, this, [this] { RevertConfig(); });
    hide();
}

void DescriptionEditorPanel::CopyToFields(const QVariant &, bool)
{
    if (!config)
        return;
    // A value that is no text (a number, a group) shows as nothing.
    const LibConfig::Value value = config->GetValue(kDescriptionKey, false);
    const bool quoted = value.IsText() && value.Text().startsWith('"');
    DescriptionField->SetTextQuietly(quoted ? config->GetStringValue(kDescriptionKey, QString()) : QString());
    AllowEditing();
}

void DescriptionEditorPanel::CopyFromFields(const QVariant &)
{
    if (!config) {
        qCWarning(lcUi) << "Can't CopyFromFields with a nil config";
        return;
    }
    Took(config->SetStringValue(kDescriptionKey, DescriptionField->Text()), kDescriptionKey);
}

void DescriptionEditorPanel::AllowEditing()
{
    DescriptionField->setReadOnly(false);
}

void DescriptionEditorPanel::DescriptionField_TextChange()
{
    touched(true);
}

void DescriptionEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}
