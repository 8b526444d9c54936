/*
 * Lays out the fixed-size window and calls the derived class's Start from the first show event,
 * not from the constructor, where the derived part does not exist yet.
 */
#include "app/ShowTransferWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"

ShowTransferWindow::ShowTransferWindow(const QString &windowTitle, const QString &heading, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(windowTitle);
    setFixedSize(420, 110);
    mTitle = new QLabel(heading, this);
    mTitle->setGeometry(20, 10, 380, 20);
    mLog = new QLabel(this);
    mLog->setGeometry(20, 34, 380, 40);
    mLog->setWordWrap(true);
    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setGeometry(320, 80, 80, 20);
    // Through the virtual: a window that must undo what arrived does so on Cancel.
    connect(mCancelButton, &SuperPushButton::Action, this, &QDialog::reject);
}

void ShowTransferWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mStarted)
        return;
    // Set before Start, so Started() is already true inside it and another show event cannot begin
    // a second transfer.
    mStarted = true;
    Start();
}
