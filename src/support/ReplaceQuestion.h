#pragma once
#include <QStringList>

class QWidget;

// Asks, over window, whether the files or folders of these names that already exist where something
// is about to be stored may be replaced, in the program's one wording of that question. True for
// Replace; nothing asked, and true, for no names.
bool AskToReplace(QWidget *window, const QStringList &names);
