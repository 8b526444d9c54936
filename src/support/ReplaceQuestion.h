#pragma once
#include <QStringList>

#include "platform/Ui.h"

class QWidget;

// The question AskToReplace puts, for names that are there already (none: nothing to ask).
platform::MessageDialog ReplaceQuestionDialog(const QStringList &names, bool folders = false);

// Asks, over window, whether the files or folders of these names that already exist where something
// is about to be stored may be replaced, in the program's one wording of that question. True for
// Replace; nothing asked, and true, for no names. A store that goes into a folder of the same name
// (folders) keeps what that folder holds beside it, and the question says so.
bool AskToReplace(QWidget *window, const QStringList &names, bool folders = false);
