#pragma once
#include <QList>
#include <QString>
#include <cstdint>

#include "core/TypedValues.h"

class QWidget;

// One field of a window as the user filled it in, to be read before anything is sent.
struct TypedField {
    TypedValues::Kind kind;
    QString name; // as the user knows the field, e.g. "LAN A IP Address"
    QWidget *control = nullptr;
    QString text;
    uint32_t *value = nullptr; // where its value goes; none for a field that is only checked
};

// True, with every field's value written where it goes, when every field reads whole. Otherwise
// nothing is written, the first field that does not is told over window, headed by message, with
// what it holds and why it is refused, and it takes the focus; no field's text changes.
bool ReadTypedFields(QWidget *window, const QString &message, const QList<TypedField> &fields);
