#include "support/ReplaceQuestion.h"

#include "platform/Ui.h"

platform::MessageDialog ReplaceQuestionDialog(const QStringList &names, bool folders)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    if (names.size() == 1) {
        dialog.message = "A file with the name '" + names.first()
                         + "' already exists in this location.  Do you want to replace it?";
    } else {
        dialog.message = QStringLiteral("%1 files with these names already exist in this location.  Do you want "
                                        "to replace them?")
                             .arg(names.size());
        dialog.explanation = "'" + names.join(QStringLiteral("', '")) + "'.";
    }
    if (folders)
        dialog.explanation = (dialog.explanation + QStringLiteral(" A folder keeps the files it holds, except those "
                                                                  "of the same names, which are replaced."))
                                 .trimmed();
    dialog.actionText = QStringLiteral("Replace");
    dialog.cancelText = QStringLiteral("Cancel");
    return dialog;
}

bool AskToReplace(QWidget *window, const QStringList &names, bool folders)
{
    if (names.isEmpty())
        return true;
    return platform::Ui::Current().ShowMessage(ReplaceQuestionDialog(names, folders), window) ==
           platform::MessageAnswer::Action;
}
