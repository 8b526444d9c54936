#include "editors/timers/TimerPanelHeader.h"

#include <QLabel>

#include "controls/Labels.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "model/TimerResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

} // namespace

TimerPanelHeader::TimerPanelHeader(QWidget *parent) : TimerPane(parent)
{
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
}

TimerPanelHeader::~TimerPanelHeader() = default;

void TimerPanelHeader::CreateControls()
{
    Label2 = MakeLabel(this, QStringLiteral("Properties"),
                       {.frame = QRect(12, 8, 100, 20), .locks = Anchors::Left | Anchors::Top});
    TimerPaneHeading(Label2);

    Label3 = MakeLabel(this, QStringLiteral("Number:"),
                       {.frame = QRect(36, 40, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NumberField = NumberNameFields::MakeNumberField(this, QRect(128, 39, 80, 22));

    Label1 = MakeLabel(this, QStringLiteral("Name:"),
                       {.frame = QRect(36, 72, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = new SuperTextField(this);
    NameField->setObjectName(QStringLiteral("NameField"));
    NameField->setGeometry(128, 71, 200, 22);
    NameField->selectAllOnFocus = true;
    Anchors::Lock(NameField, Anchors::Left | Anchors::Top);

    EnabledCheckbox = new SuperCheckbox(QStringLiteral("Enabled"), this);
    EnabledCheckbox->setObjectName(QStringLiteral("EnabledCheckbox"));
    EnabledCheckbox->setGeometry(340, 72, 90, 20);
    EnabledCheckbox->selected(true);
    Anchors::Lock(EnabledCheckbox, Anchors::Left | Anchors::Top);

    SuperSeparator1 = new SuperSeparator(this);
    SuperSeparator1->setObjectName(QStringLiteral("SuperSeparator1"));
    SuperSeparator1->setGeometry(12, 111, 556, 2);
    SuperSeparator1->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(SuperSeparator1, Anchors::Left | Anchors::Right | Anchors::Bottom);

    setTabOrder(NumberField, NameField);
    setTabOrder(NameField, EnabledCheckbox);

    connect(NumberField, &SuperTextField::TextChange, this, &TimerPanelHeader::NumberField_TextChange);
    connect(NameField, &SuperTextField::TextChange, this, &TimerPanelHeader::NameField_TextChange);
    connect(EnabledCheckbox, &SuperCheckbox::UserChanged, this, &TimerPanelHeader::EnabledCheckbox_UserChanged);
}

void TimerPanelHeader::ClearFields()
{
    NumberNameFields::Clear({NumberField});
    NameField->setEnabled(false);
    NameField->SetTextQuietly(QString());
    EnabledCheckbox->setEnabled(false);
    EnabledCheckbox->selected(false);
}

void TimerPanelHeader::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

void TimerPanelHeader::PopulateUIWithData(const std::shared_ptr<TimerResource> &timer)
{
    if (!timer || !timer->valid) {
        ClearFields();
        return;
    }
    NumberNameFields::ShowNumber(NumberField, *timer);
    NameField->setEnabled(true);
    // The field's own setter takes a text that differs only in letter case for the same one.
    if (NameField->Text() != timer->name) {
        NameField->SetTextQuietly(QString());
        NameField->SetTextQuietly(timer->name);
    }
    EnabledCheckbox->setEnabled(true);
    EnabledCheckbox->selected(timer->enabled != 0);
}

void TimerPanelHeader::NumberField_TextChange()
{
    if (!mTimer)
        return;
    NumberNameFields::TakeNumber(*mTimer, NumberField);
    RaiseDataChanged();
}

void TimerPanelHeader::NameField_TextChange()
{
    if (!mTimer)
        return;
    mTimer->name = NameField->Text();
    RaiseDataChanged();
}

void TimerPanelHeader::EnabledCheckbox_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->enabled = EnabledCheckbox->selected() ? 1 : 0;
    RaiseDataChanged();
}
