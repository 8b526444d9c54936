#pragma once
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class SuperPushButton;

// What every file transfer dialog shows: a bold heading, a bar with Cancel beside it, and a line of
// progress text below. Tests find them by their object names.
struct TransferDialogControls {
    QLabel *title = nullptr;
    QProgressBar *progress = nullptr;
    SuperPushButton *cancel = nullptr;
    QLabel *progressText = nullptr;
};

// Sizes the dialog and makes its controls. Cancel is left unconnected: each dialog decides what a
// cancel undoes.
TransferDialogControls MakeTransferDialogControls(QDialog *dialog, const QString &heading, const QString &progressText);
