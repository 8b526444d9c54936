#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QWidget;
class Resource;
class SuperTextField;

// The Number and Name fields a numbered record's pane starts with, and how they show and take the
// record. Typing a number sets the record's pending number; the name is the record's name as typed.
namespace NumberNameFields {

// Digits only, the whole text selected as it takes the focus; locked to the left and top.
SuperTextField *MakeNumberField(QWidget *parent, const QRect &frame);
// Locked to the left, top and right, so it grows with the pane.
SuperTextField *MakeNameField(QWidget *parent, const QRect &frame);

// Enables the field and shows the number the record is to be stored under: its pending number, else
// its own. A refused key puts back this number, not one typed for an earlier record. Unless forced, a
// field that already reads that number keeps its text as typed.
void ShowNumber(SuperTextField *field, const Resource &record, bool force = true);
// Enables the field and shows name exactly (see ShowExactText).
void ShowName(SuperTextField *field, const QString &name);
// Shows text letter for letter, raising no TextChange: the field's own setter leaves a text that
// differs only in letter case as it is, and a record's text must read as it is stored.
void ShowExactText(SuperTextField *field, const QString &text);
// Empties and disables each field.
void Clear(std::initializer_list<SuperTextField *> fields);

// The number a digits-only field reads: empty is 0, too many digits the largest number.
int64_t TypedNumber(const SuperTextField *field);
// The record's pending number after the field was typed into; its own number is none pending.
void TakeNumber(Resource &record, const SuperTextField *field);

} // namespace NumberNameFields
