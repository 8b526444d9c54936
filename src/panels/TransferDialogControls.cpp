#include "panels/TransferDialogControls.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include "controls/SuperPushButton.h"

TransferDialogControls MakeTransferDialogControls(QDialog *dialog, const QString &heading, const QString &progressText)
{
    TransferDialogControls c;
    dialog->setFixedSize(600, 124);
    c.title = new QLabel(heading, dialog);
    c.title->setObjectName(QStringLiteral("TitleLabel"));
    c.title->setGeometry(20, 20, 560, 20);
    QFont bold = c.title->font();
    bold.setBold(true);
    c.title->setFont(bold);
    c.progress = new QProgressBar(dialog);
    c.progress->setObjectName(QStringLiteral("ProgressIndicator"));
    c.progress->setGeometry(20, 52, 454, 20);
    c.progress->setRange(0, 100);
    c.progress->setValue(0);
    c.progress->setTextVisible(false);
    c.cancel = new SuperPushButton(QStringLiteral("Cancel"), dialog);
    c.cancel->setObjectName(QStringLiteral("CancelButton"));
    c.cancel->setGeometry(500, 52, 80, 20);
    c.cancel->setAutoDefault(false);
    c.progressText = new QLabel(progressText, dialog);
    c.progressText->setObjectName(QStringLiteral("ProgressLabel"));
    c.progressText->setGeometry(20, 84, 560, 20);
    return c;
}
