#include "support/NetworkWindow.h"

#include <QAction>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

#include "controls/LEDIndicator.h"
#include "core/InternetCheck.h"
#include "core/NetworkUtilities.h"
#include "platform/Anchors.h"
#include "platform/ProgressWheel.h"
#include "platform/TextArea.h"

namespace {
QPointer<NetworkWindow> gNetworkWindow;
int gChecksRunning = 0;
} // namespace

int NetworkWindow::ChecksRunning()
{
    return gChecksRunning;
}

std::function<QList<NetworkWindow::Interface>()> NetworkWindow::InterfaceSource = &NetworkWindow::SystemInterfaces;
std::optional<QStringList> NetworkWindow::CheckerHosts;
int NetworkWindow::CheckerDelayMs = 2500;

NetworkWindow *NetworkWindow::Instance()
{
    if (!gNetworkWindow) {
        gNetworkWindow = new NetworkWindow;
        gNetworkWindow->show();
    }
    return gNetworkWindow;
}

bool NetworkWindow::Exists()
{
    return !gNetworkWindow.isNull();
}

QList<NetworkWindow::Interface> NetworkWindow::SystemInterfaces()
{
    QList<Interface> list;
    for (const QNetworkInterface &system : QNetworkInterface::allInterfaces()) {
        Interface entry;
        entry.hardwareAddress = system.hardwareAddress();
        for (const QNetworkAddressEntry &address : system.addressEntries()) {
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                entry.address = address.ip().toString();
                entry.mask = address.netmask().toString();
                break;
            }
        }
        list.append(entry);
    }
    return list;
}

QString NetworkWindow::InterfaceList(const QList<Interface> &interfaces)
{
    QString text;
    for (qsizetype i = 0; i < interfaces.size(); ++i) {
        text += QStringLiteral("Interface ") + QString::number(i + 1) + QStringLiteral(":\n");
        text += QStringLiteral("    IP Address: ") + interfaces[i].address + QLatin1Char('\n');
        text += QStringLiteral("    Subnet Mask: ") + interfaces[i].mask + QLatin1Char('\n');
        text += QStringLiteral("    MAC Address: ") + interfaces[i].hardwareAddress + QStringLiteral("\n\n");
    }
    return text;
}

NetworkWindow::NetworkWindow() : QWidget(nullptr, Qt::Window)
{
    using platform::Anchors;
    setWindowTitle(QStringLiteral("Network Interfaces"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(300, 384);
    setMinimumSize(300, 300);
    setMaximumSize(32000, 32000);

    mTextField11 = new QLabel(QStringLiteral("Current Network Status:"), this);
    mTextField11->setGeometry(20, 14, 260, 20);
    mStatusLED = new LEDIndicator(this);
    mStatusLED->setGeometry(44, 46, 16, 16);
    mStatusLED->setFocusPolicy(Qt::NoFocus);
    mStatusLED->onColor = Qt::black;
    mStatusLED->offColor = Qt::black;
    mStatusLED->flashType = 0;
    mStatusLabel = new QLabel(QStringLiteral("Checking Internet Status"), this);
    mStatusLabel->setGeometry(72, 46, 180, 20);
    mProgressIndicator = new platform::ProgressWheel(this);
    mProgressIndicator->setGeometry(264, 46, 16, 16);
    mTextField1 =
        new QLabel(QStringLiteral("The following is a list of the available network interfaces on this computer:"), this);
    mTextField1->setWordWrap(true);
    mTextField1->setGeometry(20, 78, 260, 38);
    mNetworkTextArea = new platform::TextArea(this);
    mNetworkTextArea->setReadOnly(true);
    mNetworkTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mNetworkTextArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont small = mNetworkTextArea->font();
    small.setPointSize(std::max(small.pointSize() - 2, 8));
    mNetworkTextArea->setFont(small);
    mNetworkTextArea->setGeometry(20, 128, 260, 236);

    Anchors::Lock(mTextField11, Anchors::Left | Anchors::Right | Anchors::Top);
    Anchors::Lock(mStatusLED, Anchors::Left | Anchors::Top);
    Anchors::Lock(mStatusLabel, Anchors::Left | Anchors::Right | Anchors::Top);
    Anchors::Lock(mProgressIndicator, Anchors::Right | Anchors::Top);
    Anchors::Lock(mTextField1, Anchors::Left | Anchors::Right | Anchors::Top);
    Anchors::Lock(mNetworkTextArea, Anchors::Left | Anchors::Right | Anchors::Top | Anchors::Bottom);

    // File > Close acts on this window while it is in front.
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);

    Event_Open();
}

void NetworkWindow::Event_Open()
{
    // The check goes with the window: closed while a ping runs, the ping is killed and nothing
    // reports, and quitting waits for no ping.
    auto *check = new InternetCheck(CheckerHosts.value_or(NetworkUtilities::DefaultInternetHosts()), this);
    connect(check, &InternetCheck::Answered, this, [this, check](bool reachable) {
        InternetReachableHandler(reachable);
        check->deleteLater();
    });
    ++gChecksRunning;
    connect(check, &QObject::destroyed, [] { --gChecksRunning; });
    // "Checking Internet Status" stays up a moment before the first ping.
    QTimer::singleShot(CheckerDelayMs, check, &InternetCheck::Start);
    mNetworkTextArea->SetText(InterfaceList(InterfaceSource ? InterfaceSource() : QList<Interface>()));
}

void NetworkWindow::InternetReachableHandler(bool reachable)
{
    if (!mProgressIndicator)
        return;
    mProgressIndicator->hide();
    if (reachable) {
        mStatusLED->onColor = QColor(0x00, 0xFF, 0x00);
        mStatusLabel->setText(QStringLiteral("Connected to Internet"));
    } else {
        mStatusLED->onColor = QColor(0xFF, 0x00, 0x00);
        mStatusLabel->setText(QStringLiteral("No Internet Connection"));
    }
}
