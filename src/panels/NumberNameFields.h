#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QLabel;
class QWidget;
class Resource;
class SuperTextField;

// The Number and Name fields a numbered record's pane starts with, and how they show and take the
// record. Typing a number sets the record's pending number; the name is the record's name as typed.
namespace NumberNameFields {

// The largest number a record's Number field takes: the device counts its records in 32 bits.
inline constexpr int64_t kHighestNumber = 2147483647;

// Digits only: a key or a paste that leaves anything else beeps, and the field's last good text comes
// back; so does one that would make a number above kHighestNumber. A note beside the field says why,
// until the field loses the focus or is cleared. The whole text is selected as it takes the focus;
// locked to the left and top.
SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame);
// A pane's own numbers: what is typed is pinned into lowest..highest (a beep, and the bound put in),
// and at most maxLength characters are taken when it is above 0.
void PinNumbers(SuperTextField *field, int64_t lowest, int64_t highest, int maxLength = 0);
// The note beside a number field; none for another field.
QLabel *NoteOf(const SuperTextField *field);
// Locked to the left, top and right, so it grows with the pane.
SuperTextField *MakeNameField(QWidget *parent, const QRect &frame);

// Enables the field and shows the number the record is to be stored under, its pending number else
// its own, in plain decimal: "007" typed reads 7 once shown again, and an emptied field 0. A refused
// key puts back this number, not one typed for an earlier record.
void ShowNumber(SuperTextField *field, const Resource &record);
// Enables the field and shows name exactly (see ShowExactText).
void ShowName(SuperTextField *field, const QString &name);
// Shows text letter for letter, raising no TextChange: the field's own setter leaves a text that
// differs only in letter case as it is, and a record's text must read as it is stored.
void ShowExactText(SuperTextField *field, const QString &text);
// Empties and disables each field, and silences a number field's note.
void Clear(std::initializer_list<SuperTextField *> fields);

// The record's pending number after the field was typed into: the digits it holds, an empty field
// reading 0; the record's own number is none pending.
void TakeNumber(Resource &record, const SuperTextField *field);

} // namespace NumberNameFields
