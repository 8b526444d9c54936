#include "platform/Dialogs.h"

#include <QDialog>

namespace platform::Dialogs {

void Open(QDialog *dialog, std::function<void(int result)> finished)
{
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (finished)
        QObject::connect(dialog, &QDialog::finished, dialog, std::move(finished));
    // Not QDialog::open(), which would make an application-modal window only window-modal.
    if (dialog->windowModality() == Qt::NonModal)
        dialog->setWindowModality(Qt::WindowModal);
    dialog->setResult(0);
    dialog->show();
}

} // namespace platform::Dialogs
