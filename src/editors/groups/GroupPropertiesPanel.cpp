#include "editors/groups/GroupPropertiesPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/Labels.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "model/GroupResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

const QString kGroupNothingPending = QStringLiteral("*");

} // namespace

GroupPropertiesPanel::GroupPropertiesPanel(QWidget *parent) : QWidget(parent)
{
    resize(580, 145);

    Label2 = MakeLabel(this, QStringLiteral("Properties"),
                       {.frame = QRect(12, 8, 100, 20), .locks = Anchors::Left | Anchors::Top});
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    Label2->setFont(heading);

    Label3 = MakeLabel(this, QStringLiteral("Number:"),
                       {.frame = QRect(36, 40, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 80, 22));
    NumberNameFields::PinNumbers(NumberField, 0, 99999, 5);

    Label1 = MakeLabel(this, QStringLiteral("Name:"),
                       {.frame = QRect(36, 72, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 72, 436, 22));
    Label4 = MakeLabel(this, QStringLiteral("Channels:"),
                       {.frame = QRect(36, 104, 80, 20), .locks = Anchors::Left | Anchors::Top});
    ChannelField = new SuperTextField(this);
    ChannelField->setObjectName(QStringLiteral("ChannelField"));
    ChannelField->setGeometry(124, 104, 436, 22);
    Anchors::Lock(ChannelField, Anchors::Left | Anchors::Top | Anchors::Right);

    setTabOrder(NumberField, NameField);
    setTabOrder(NameField, ChannelField);

    connect(NameField, &SuperTextField::TextChange, this, &GroupPropertiesPanel::NameField_TextChange);
    connect(NumberField, &SuperTextField::TextChange, this, &GroupPropertiesPanel::NumberField_TextChange);
    connect(ChannelField, &SuperTextField::TextChange, this, &GroupPropertiesPanel::ChannelField_TextChange);
}

GroupPropertiesPanel::~GroupPropertiesPanel() = default;

void GroupPropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void GroupPropertiesPanel::ClearFields()
{
    NumberNameFields::Clear({NumberField, NameField, ChannelField});
}

void GroupPropertiesPanel::CopyFromFields(const QVariant &)
{
    if (!mGroup || mEditedGroup == kGroupNothingPending)
        return;
    mGroup->mask(StringConversions::GroupFromString(mEditedGroup));
    mEditedGroup = kGroupNothingPending;
    ChannelField->SetTextQuietly(StringConversions::GroupString(mGroup->mask(), 1));
    mGroup->externalChanges = false;
}

void GroupPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        mGroup = std::dynamic_pointer_cast<GroupResource>(data.value<std::shared_ptr<Resource>>());
        mEditedGroup = kGroupNothingPending;
    }
    PopulateUIWithData(mGroup);
}

void GroupPropertiesPanel::FocusPanel()
{
    NumberField->setFocus(Qt::OtherFocusReason);
}

void GroupPropertiesPanel::PopulateUIWithData(const std::shared_ptr<GroupResource> &group)
{
    if (!group || !group->valid) {
        ClearFields();
        return;
    }
    NumberNameFields::ShowNumber(NumberField, *group);
    NumberNameFields::ShowName(NameField, group->name);
    ChannelField->setEnabled(true);
    NumberNameFields::ShowExactText(ChannelField, mEditedGroup != kGroupNothingPending
                                                      ? mEditedGroup
                                                      : StringConversions::GroupString(group->mask(), 1));
}

void GroupPropertiesPanel::NameField_TextChange()
{
    if (!mGroup)
        return;
    mGroup->name = NameField->Text();
    emit DataChanged(mGroup);
}

void GroupPropertiesPanel::NumberField_TextChange()
{
    if (!mGroup)
        return;
    NumberNameFields::TakeNumber(*mGroup, NumberField);
    emit DataChanged(mGroup);
}

void GroupPropertiesPanel::ChannelField_TextChange()
{
    if (!mGroup)
        return;
    mEditedGroup = ChannelField->Text();
    mGroup->externalChanges = true;
    emit DataChanged(mGroup);
}
