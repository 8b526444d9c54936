#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

class QWidget;
class Resource;
class SuperTextField;

// The Number and Name fields a numbered record's pane starts with, and how they show and take the
// record. Typing a number sets the record's pending number; the name is the record's name as typed.
namespace NumberNameFields {

// The numbers a record's Number field takes, unless its pane sets others (the field's pinMin and
// pinMax).
inline constexpr int64_t kLowestNumber = 0;
inline constexpr int64_t kHighestNumber = 2147483647;

// Takes any text, typed or pasted, as it stands, the whole text selected as it takes the focus; locked
// to the left and top. What is no number it takes stays, in red, for the user to mend.
SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame);
// Locked to the left, top and right, so it grows with the pane.
SuperTextField *MakeNameField(QWidget *parent, const QRect &frame);

// Enables the field and shows the number the record is to be stored under: its pending number, else
// its own; or the text typed for it that was no number it takes. Unless forced, a field that already
// reads that number keeps its text as typed; forced, only when that text was typed for this record.
void ShowNumber(SuperTextField *field, const Resource &record, bool force = true);
// Enables the field and shows name exactly (see ShowExactText).
void ShowName(SuperTextField *field, const QString &name);
// Shows text letter for letter, raising no TextChange: the field's own setter leaves a text that
// differs only in letter case as it is, and a record's text must read as it is stored.
void ShowExactText(SuperTextField *field, const QString &text);
// Empties and disables each field.
void Clear(std::initializer_list<SuperTextField *> fields);

// The number the field's text is, when it is one the field takes.
std::optional<int64_t> TypedNumber(const SuperTextField *field);
// The record's pending number after the field was typed into (its own number is none pending); a text
// that is no number the field takes leaves the number as it was and is kept as the record's unread
// number, with why.
void TakeNumber(Resource &record, SuperTextField *field);
// Why the record cannot be stored while it holds an unread number, as a message's explanation;
// empty when it can.
QString NumberRefusal(const Resource &record);

} // namespace NumberNameFields
