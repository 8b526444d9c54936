/*
 * Sets up the shared frame once, in the constructor: a fixed size, a text that wraps within it and
 * a button tied to the dialog's own reject.
 */
#include "app/DeviceSettingsWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"

DeviceSettingsWindow::DeviceSettingsWindow(std::shared_ptr<Brevant> device, const QString &title, const QString &text,
                                           QWidget *parent)
    : QDialog(parent), mBrevant(std::move(device))
{
    setWindowTitle(title);
    setFixedSize(420, 90);
    mText = new QLabel(text, this);
    mText->setObjectName(QStringLiteral("TextLabel"));
    mText->setGeometry(20, 14, 380, 40);
    mText->setWordWrap(true);
    mCloseButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCloseButton->setObjectName(QStringLiteral("CloseButton"));
    mCloseButton->setGeometry(320, 60, 80, 20);
    // The same way out as Escape, so the dialog's result is Rejected.
    connect(mCloseButton, &SuperPushButton::Action, this, &QDialog::reject);
}
