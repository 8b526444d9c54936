#include "editors/groups/GroupPropertiesPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "model/GroupResource.h"
#include "platform/Anchors.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

using platform::Anchors;

const QString kGroupNothingPending = QStringLiteral("*");

QLabel *GroupPaneLabel(QWidget *parent, const QString &text, const QRect &frame)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(frame);
    Anchors::Lock(label, Anchors::Left | Anchors::Top);
    return label;
}

SuperTextField *GroupPaneField(QWidget *parent, const QString &name, const QRect &frame, int locks)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(name);
    field->setGeometry(frame);
    Anchors::Lock(field, locks);
    return field;
}

// The field's own setter takes a text that differs only in letter case for the same one; a name
// is shown exactly as it is stored.
void SetGroupFieldText(SuperTextField *field, const QString &text)
{
    if (field->Text() == text)
        return;
    if (platform::SameText(field->Text(), text))
        field->mText(QString());
    field->mText(text);
}

} // namespace

GroupPropertiesPanel::GroupPropertiesPanel(QWidget *parent) : QWidget(parent)
{
    resize(580, 145);

    Label2 = GroupPaneLabel(this, QStringLiteral("Properties"), QRect(12, 8, 100, 20));
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    Label2->setFont(heading);

    constexpr int kLeftTop = Anchors::Left | Anchors::Top;
    constexpr int kLeftTopRight = Anchors::Left | Anchors::Top | Anchors::Right;
    Label3 = GroupPaneLabel(this, QStringLiteral("Number:"), QRect(36, 40, 80, 20));
    NumberField = GroupPaneField(this, QStringLiteral("NumberField"), QRect(124, 39, 80, 22), kLeftTop);
    NumberField->allowNumbersOnly = true;
    NumberField->setMaxLength(5);
    NumberField->pinDuringEntry = true;
    NumberField->pinMin = 0;
    NumberField->pinMax = 99999;
    NumberField->selectAllOnFocus = true;

    Label1 = GroupPaneLabel(this, QStringLiteral("Name:"), QRect(36, 72, 80, 20));
    NameField = GroupPaneField(this, QStringLiteral("NameField"), QRect(124, 72, 436, 22), kLeftTopRight);
    Label4 = GroupPaneLabel(this, QStringLiteral("Channels:"), QRect(36, 104, 80, 20));
    ChannelField = GroupPaneField(this, QStringLiteral("ChannelField"), QRect(124, 104, 436, 22), kLeftTopRight);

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
    for (SuperTextField *field : {NumberField, NameField, ChannelField}) {
        field->setEnabled(false);
        field->mText(QString());
    }
}

void GroupPropertiesPanel::CopyFromFields(const QVariant &)
{
    if (!mGroup || mEditedGroup == kGroupNothingPending)
        return;
    mGroup->mask(StringConversions::GroupFromString(mEditedGroup));
    mEditedGroup = kGroupNothingPending;
    ChannelField->mText(StringConversions::GroupString(mGroup->mask(), 1));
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
    NumberField->setEnabled(true);
    NumberField->mText(QString::number(group->newResID >= 0 ? group->newResID : group->resID));
    // What a refused key falls back to.
    NumberField->StoreTextChanges();
    NameField->setEnabled(true);
    SetGroupFieldText(NameField, group->name);
    ChannelField->setEnabled(true);
    SetGroupFieldText(ChannelField, mEditedGroup != kGroupNothingPending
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
    // Five digits at most: the field takes no more, so the number always fits.
    mGroup->newResID = platform::LeadingInteger(NumberField->Text());
    if (mGroup->newResID == mGroup->resID)
        mGroup->newResID = -1;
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
