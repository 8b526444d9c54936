#include "panels/NumberNameFields.h"

#include <QColor>
#include <QLabel>
#include <QVariant>
#include <algorithm>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/Labels.h"
#include "controls/SuperTextField.h"
#include "model/Resource.h"
#include "platform/Anchors.h"

namespace NumberNameFields {

using platform::Anchors;

namespace {

const char *const kNoteProperty = "numberNote";
constexpr int kNoteGap = 8;
constexpr int kNoteMargin = 12;
// A pane made narrower than its field leaves the note this wide, to grow with the pane.
constexpr int kNoteLeastWidth = 120;

// Why the field refused what came, as the note beside it says it.
QString NoteWords(const SuperTextField *field, SuperTextField::Refusal why)
{
    switch (why) {
    case SuperTextField::Refusal::NotANumber: return QStringLiteral("Digits only");
    case SuperTextField::Refusal::Pinned:
        return QStringLiteral("From %1 to %2").arg(field->pinMin).arg(field->pinMax);
    case SuperTextField::Refusal::OutOfRange: return QStringLiteral("Up to %1").arg(field->pinMax);
    }
    return {};
}

} // namespace

SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QStringLiteral("NumberField"));
    field->setGeometry(frame);
    field->allowNumbersOnly = true;
    field->pinMin = 0;
    field->pinMax = kHighestNumber;
    field->refuseOutsidePins = true;
    field->selectAllOnFocus = true;
    Anchors::Lock(field, Anchors::Left | Anchors::Top);

    // Always shown, empty while there is nothing to say: a band that collapses the field and shows
    // it again shows the note with it, and it must not then speak of an older refusal.
    const int left = frame.x() + frame.width() + kNoteGap;
    const int width = parent ? parent->width() - kNoteMargin - left : 0;
    QLabel *note = MakeLabel(parent, QString(),
                             {.name = QStringLiteral("NumberNote"),
                              .frame = QRect(left, frame.y(), std::max(width, kNoteLeastWidth), frame.height()),
                              .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                              .color = QColor(0x66, 0x66, 0x66),
                              .inert = true});
    field->setProperty(kNoteProperty, QVariant::fromValue(static_cast<QObject *>(note)));
    QObject::connect(note, &QObject::destroyed, field, [field] { field->setProperty(kNoteProperty, QVariant()); });
    QObject::connect(field, &SuperTextField::EntryRefused, note,
                     [field, note](SuperTextField::Refusal why) { note->setText(NoteWords(field, why)); });
    QObject::connect(field, &SuperTextField::LostFocus, note, [note] { note->clear(); });
    return field;
}

void PinNumbers(SuperTextField *field, int64_t lowest, int64_t highest, int maxLength)
{
    field->pinMin = lowest;
    field->pinMax = highest;
    field->pinDuringEntry = true;
    field->refuseOutsidePins = false;
    if (maxLength > 0)
        field->setMaxLength(maxLength);
}

QLabel *NoteOf(const SuperTextField *field)
{
    return qobject_cast<QLabel *>(field->property(kNoteProperty).value<QObject *>());
}

SuperTextField *MakeNameField(QWidget *parent, const QRect &frame)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QStringLiteral("NameField"));
    field->setGeometry(frame);
    Anchors::Lock(field, Anchors::Left | Anchors::Top | Anchors::Right);
    return field;
}

void ShowNumber(SuperTextField *field, const Resource &record)
{
    field->setEnabled(true);
    field->SetTextColor(Qt::black);
    field->SetTextQuietly(QString::number(record.newResID >= 0 ? record.newResID : record.resID));
    // What a refused key puts back: the field's own setter leaves the last good text as it was, which
    // may be a number typed for the record shown before.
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
        if (QLabel *note = NoteOf(field))
            note->clear();
    }
}

void TakeNumber(Resource &record, const SuperTextField *field)
{
    // The field holds digits only, none past its largest number; an empty one reads 0.
    const int64_t number = platform::LeadingInteger(field->Text());
    record.newResID = number == record.resID ? -1 : number;
}

} // namespace NumberNameFields
