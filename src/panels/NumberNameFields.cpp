#include "panels/NumberNameFields.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/SuperTextField.h"
#include "model/Resource.h"
#include "platform/Anchors.h"

namespace NumberNameFields {

using platform::Anchors;

SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QStringLiteral("NumberField"));
    field->setGeometry(frame);
    field->allowNumbersOnly = true;
    field->selectAllOnFocus = true;
    Anchors::Lock(field, Anchors::Left | Anchors::Top);
    return field;
}

SuperTextField *MakeNameField(QWidget *parent, const QRect &frame)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QStringLiteral("NameField"));
    field->setGeometry(frame);
    Anchors::Lock(field, Anchors::Left | Anchors::Top | Anchors::Right);
    return field;
}

void ShowNumber(SuperTextField *field, const Resource &record, bool force)
{
    field->setEnabled(true);
    const int64_t number = record.newResID >= 0 ? record.newResID : record.resID;
    if (!force && TypedNumber(field) == number)
        return;
    field->SetTextQuietly(QString::number(number));
    field->StoreTextChanges();
}

void ShowName(SuperTextField *field, const QString &name)
{
    field->setEnabled(true);
    ShowExactText(field, name);
}

void ShowExactText(SuperTextField *field, const QString &text)
{
    if (field->Text() == text)
        return;
    if (platform::SameText(field->Text(), text))
        field->SetTextQuietly(QString());
    field->SetTextQuietly(text);
}

void Clear(std::initializer_list<SuperTextField *> fields)
{
    for (SuperTextField *field : fields) {
        field->setEnabled(false);
        field->SetTextQuietly(QString());
    }
}

int64_t TypedNumber(const SuperTextField *field)
{
    return platform::LeadingInteger(field->Text());
}

void TakeNumber(Resource &record, const SuperTextField *field)
{
    record.newResID = TypedNumber(field);
    if (record.newResID == record.resID)
        record.newResID = -1;
}

} // namespace NumberNameFields
