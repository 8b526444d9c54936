#include "app/IdentifyWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"

IdentifyWindow::IdentifyWindow(QWidget *owner) : QDialog(owner, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Identify Brevant"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(424, 81);

    mText = new QLabel(QStringLiteral("The selected Brevants are in Identify Mode, which makes their LCD Displays "
                                      "and/or Power LEDs flash."),
                       this);
    mText->setObjectName(QStringLiteral("StaticText1"));
    mText->setGeometry(20, 14, 292, 53);
    mText->setWordWrap(true);
    mText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = mText->font();
    font.setPixelSize(12);
    mText->setFont(font);

    mStopButton = new SuperPushButton(QStringLiteral("Stop"), this);
    mStopButton->setObjectName(QStringLiteral("StopButton"));
    mStopButton->setGeometry(324, 30, 80, 20);
    mStopButton->setDefault(true);
    mStopButton->setAutoDefault(true);
    connect(mStopButton, &SuperPushButton::Action, this, &IdentifyWindow::StopButton_Action);
}

void IdentifyWindow::StopButton_Action()
{
    emit IdentifyStop();
    accept();
}
