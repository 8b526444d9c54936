#include "support/TypedFields.h"

#include <QWidget>

#include "support/DeferredNotice.h"

bool ReadTypedFields(QWidget *window, const QString &message, const QList<TypedField> &fields)
{
    QList<uint32_t> values;
    for (const TypedField &field : fields) {
        const TypedValues::Reading reading = TypedValues::Read(field.kind, field.text);
        if (!reading.ok) {
            if (field.control)
                field.control->setFocus(Qt::OtherFocusReason);
            DeferredNotice::Tell(window, message,
                                 TypedValues::Refusal(field.kind, field.name, field.text, reading.why));
            return false;
        }
        values << reading.value;
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].value)
            *fields[i].value = values[i];
    return true;
}
