#include "app/IdentifyWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
// "A", "A" and "B", "A", "B" and "C".
QString IdentifyJoinedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << u'"' + name + u'"';
    if (quoted.size() < 2)
        return quoted.join(QString());
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}
} // namespace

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

void IdentifyWindow::NameDevices(const QStringList &deviceNames)
{
    const bool one = deviceNames.size() == 1;
    mText->setText(IdentifyJoinedNames(deviceNames) + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
                   + QStringLiteral(" in Identify Mode, which makes ") + (one ? QStringLiteral("its") : QStringLiteral("their"))
                   + QStringLiteral(" LCD Display and/or Power LED flash."));
}

void IdentifyWindow::TellNotReachable(QWidget *window, const QStringList &deviceNames, std::function<void()> then)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = IdentifyJoinedNames(deviceNames) + QStringLiteral(" cannot be identified.");
    dialog.explanation = QStringLiteral("Identify reaches a Brevant through a message on this computer's local "
                                        "network, which a Brevant added by address does not receive.");
    DeferredNotice::Ask(window, dialog, window, [then = std::move(then)](platform::MessageAnswer) {
        if (then)
            then();
    });
}

void IdentifyWindow::StopButton_Action()
{
    emit IdentifyStop();
    accept();
}
