#include "panels/NumberNameFields.h"

#include <QColor>
#include <QVariant>

#include "base/Text.h"
#include "controls/SuperTextField.h"
#include "core/TypedValues.h"
#include "model/Resource.h"
#include "platform/Anchors.h"

namespace NumberNameFields {

using platform::Anchors;

SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QStringLiteral("NumberField"));
    field->setGeometry(frame);
    field->pinMin = kLowestNumber;
    field->pinMax = kHighestNumber;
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

namespace {

const QString kFieldName = QStringLiteral("Number");
// The record the field's text was last typed for: shown again, it keeps the text as typed.
const char *const kTypedFor = "numberTypedFor";

TypedValues::Reading ReadField(const SuperTextField *field)
{
    return TypedValues::ReadNumber(field->Text(), uint32_t(field->pinMin), uint32_t(field->pinMax));
}

} // namespace

void ShowNumber(SuperTextField *field, const Resource &record, bool force)
{
    field->setEnabled(true);
    const bool typedHere = field->property(kTypedFor).value<quintptr>() == quintptr(&record);
    if (!typedHere)
        field->setProperty(kTypedFor, QVariant());
    if (!record.unreadNumberWhy.isEmpty()) {
        ShowExactText(field, record.unreadNumber);
        field->SetTextColor(Qt::red);
        return;
    }
    field->SetTextColor(Qt::black);
    const int64_t number = record.newResID >= 0 ? record.newResID : record.resID;
    if ((!force || typedHere) && TypedNumber(field) == number)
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
        field->SetTextColor(Qt::black);
    }
}

std::optional<int64_t> TypedNumber(const SuperTextField *field)
{
    const TypedValues::Reading reading = ReadField(field);
    return reading.ok ? std::optional<int64_t>(reading.value) : std::nullopt;
}

void TakeNumber(Resource &record, SuperTextField *field)
{
    field->setProperty(kTypedFor, QVariant::fromValue(quintptr(&record)));
    const TypedValues::Reading reading = ReadField(field);
    field->SetTextColor(reading.ok ? Qt::black : Qt::red);
    if (!reading.ok) {
        record.unreadNumber = field->Text();
        record.unreadNumberWhy = TypedValues::NumberRefusal(kFieldName, field->Text(), reading.why,
                                                            uint32_t(field->pinMin), uint32_t(field->pinMax));
        return;
    }
    record.unreadNumber.clear();
    record.unreadNumberWhy.clear();
    record.newResID = reading.value == record.resID ? -1 : int64_t(reading.value);
}

QString NumberRefusal(const Resource &record)
{
    return record.unreadNumberWhy;
}

} // namespace NumberNameFields
