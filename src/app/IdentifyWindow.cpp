/*
 * Builds the sheet shown while devices flash, and the message for devices that identify cannot
 * reach. The sheet sends nothing to a device itself: Stop raises IdentifyStop, and whoever opened
 * the sheet ends identify mode in answer. Both texts join their device names through the same
 * helper, which expects names already worded by Called.
 */
#include "app/IdentifyWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"
#include "device/DeviceIdentity.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
// A, A and B, A, B and C; the first letter made a capital, as the sentence starts with it.
QString IdentifyJoinedNames(QStringList names)
{
    QString joined;
    // No name gives an empty string and one name gives itself, so takeLast below always has an
    // element to take.
    if (names.size() < 2) {
        joined = names.join(QString());
    } else {
        const QString last = names.takeLast();
        joined = names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    // Indexing needs a non-empty string. A quoted name starts with its quotation mark and stays as
    // it is; "the Brevant at …" becomes "The Brevant at …".
    if (!joined.isEmpty())
        joined[0] = joined[0].toUpper();
    return joined;
}
} // namespace

IdentifyWindow::IdentifyWindow(QWidget *owner) : QDialog(owner, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Identify Brevant"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(424, 81);

    // This general wording stands until NameDevices replaces it.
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

QString IdentifyWindow::Called(const DeviceIdentity &identity)
{
    if (identity.deviceName.isEmpty())
        return QStringLiteral("the Brevant at ") + identity.ipAddress;
    return u'"' + identity.deviceName + u'"';
}

void IdentifyWindow::NameDevices(const QStringList &devices)
{
    // One device reads "is … its"; two or more read "are … their".
    const bool one = devices.size() == 1;
    mText->setText(IdentifyJoinedNames(devices) + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
                   + QStringLiteral(" in Identify Mode, which makes ") + (one ? QStringLiteral("its") : QStringLiteral("their"))
                   + QStringLiteral(" LCD Display and/or Power LED flash."));
}

void IdentifyWindow::TellNotReachable(QWidget *window, const QStringList &devices, std::function<void()> then)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = IdentifyJoinedNames(devices) + QStringLiteral(" cannot be identified.");
    dialog.explanation = QStringLiteral("Identify reaches a Brevant through a message on this computer's local "
                                        "network, which a Brevant added by address does not receive.");
    // Whichever button answers, the follow-up runs. It is optional, and calling an empty
    // std::function would throw, hence the test.
    DeferredNotice::Ask(window, dialog, window, [then = std::move(then)](platform::MessageAnswer) {
        if (then)
            then();
    });
}

void IdentifyWindow::StopButton_Action()
{
    // The signal goes out before the dialog closes, so a directly connected handler still finds it
    // open. Closing goes through accept because reject is overridden to do nothing.
    emit IdentifyStop();
    accept();
}
