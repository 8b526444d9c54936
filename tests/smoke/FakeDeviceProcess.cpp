// A device on loopback as its own process, for the whole-program test: it answers discovery on the
// multicast group, serves the cgi replies of a second-generation controller on its HTTP port and its
// storage card, holding the tests' show as its active show, through a real WebDAV server at the
// same address. Every request and datagram it gets is written to standard output, one line each,
// for the test script to wait on. SIGUSR2 makes its live replies fail with 404, then with 500, then
// answer again (with the live data of --live-data), in turn, for trying the live views by hand. Its
// administrator password changes as a controller's does: the card then asks for it, and the discovery
// reply's password flag says whether there is one.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

#include "DevicePassword.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "WebDAVServer.h"
#include "device/DiscoveryEndpoint.h"

namespace {

int gSignalFd = -1;

// What a signal asks of the main loop, one byte through the socket pair.
constexpr char kQuit = 1;
constexpr char kSwitchShow = 2;
constexpr char kSecondSignal = 3;

void OnTerminationSignal(int)
{
    const char byte = kQuit;
    [[maybe_unused]] auto written = ::write(gSignalFd, &byte, 1);
}

void OnSwitchSignal(int)
{
    const char byte = kSwitchShow;
    [[maybe_unused]] auto written = ::write(gSignalFd, &byte, 1);
}

void OnSecondSignal(int)
{
    const char byte = kSecondSignal;
    [[maybe_unused]] auto written = ::write(gSignalFd, &byte, 1);
}

// The 256-byte status record of a controller with its storage card in read-write order. Written out
// here rather than with the program's own record type, so a fault there shows.
// seed: every one of the 32 change counters of the show's kinds.
QByteArray StatusRecord(char seed = 0)
{
    constexpr qsizetype kSize = 256;
    constexpr qsizetype kVersion = 2;        // little-endian 16 bits, after the "QV" signature
    constexpr qsizetype kSdCardStatus = 145; // 0: present and writable
    constexpr qsizetype kResChangeSeed = 156;
    QByteArray record(kSize, '\0');
    record[0] = 'Q';
    record[1] = 'V';
    record[kVersion] = 2;
    record[kSdCardStatus] = 0;
    for (qsizetype i = 0; i < 32; ++i)
        record[kResChangeSeed + i] = seed;
    return record;
}

void Print(const QByteArray &line)
{
    static QTextStream out(stdout);
    out << QString::fromUtf8(line) << '\n';
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake controller on loopback."));
    parser.addHelpOption();
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("HTTP port (80)."),
                                      QStringLiteral("port"), QStringLiteral("80"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("Discovery group."), QStringLiteral("address"),
                                   DiscoveryEndpoint::DeviceGroup().toString());
    const QCommandLineOption discoveryPort(QStringLiteral("discovery-port"), QStringLiteral("Discovery port."),
                                           QStringLiteral("port"), QString::number(DiscoveryEndpoint::kDevicePort));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Serial number."), QStringLiteral("text"),
                                    QStringLiteral("QV2-E2E"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Device name."), QStringLiteral("text"),
                                  QStringLiteral("Stage"));
    const QCommandLineOption show(QStringLiteral("show"), QStringLiteral("The folder of the one show on the card."),
                                  QStringLiteral("name"), QString::fromLatin1(TestShow::kName));
    const QCommandLineOption writeShow(QStringLiteral("write-show"),
                                       QStringLiteral("Writes the tests' show into the folder and exits."),
                                       QStringLiteral("folder"));
    const QCommandLineOption bareShow(QStringLiteral("bare-show"),
                                      QStringLiteral("A second show on the card, with only its settings file; "
                                                     "SIGUSR1 makes it the active show."),
                                      QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("SIGUSR2 sets this password, as if set on the device itself."),
                                      QStringLiteral("text"));
    const QCommandLineOption liveData(QStringLiteral("live-data"),
                                      QStringLiteral("Levels and zones in the live replies from the start; without "
                                                     "--password, SIGUSR2 makes them fail with 404, then 500, then "
                                                     "answer again."));
    const QCommandLineOption changeCounters(QStringLiteral("change-counters"),
                                            QStringLiteral("Every write that reaches the card through the device "
                                                           "moves its change counters on, as a controller's do."));
    const QCommandLineOption holdStores(QStringLiteral("hold-stores"),
                                        QStringLiteral("Stores to the card (PUT) are received and never answered, "
                                                       "as by a device that froze on them."));
    const QCommandLineOption refuseStores(QStringLiteral("refuse-stores-while"),
                                          QStringLiteral("While this file exists, every store to the card (PUT) is "
                                                         "refused with 500, as by a device with a failing card."),
                                          QStringLiteral("file"));
    parser.addOptions({httpPort, group, discoveryPort, serial, name, show, writeShow, bareShow, password, liveData,
                       changeCounters, holdStores, refuseStores});
    parser.process(app);
    if (parser.isSet(writeShow)) {
        QString error;
        if (!TestShow::Write(parser.value(writeShow), &error)) {
            Print("error could not write " + error.toUtf8());
            return 1;
        }
        return 0;
    }

    int pipe[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe) != 0)
        return 1;
    gSignalFd = pipe[1];
    QSocketNotifier notifier(pipe[0], QSocketNotifier::Read);
    std::function<void()> switchShow;
    std::function<void()> requirePassword;
    std::function<void()> nextFault;
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        const bool read = ::read(pipe[0], &byte, 1) == 1;
        if (read && byte == kSwitchShow && switchShow)
            switchShow();
        // The second signal asks for a password when one was given, or else moves the live replies on.
        else if (read && byte == kSecondSignal && parser.isSet(password) && requirePassword)
            requirePassword();
        else if (read && byte == kSecondSignal && nextFault)
            nextFault();
        else if (!read || (byte != kSwitchShow && byte != kSecondSignal))
            QCoreApplication::quit();
    });
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    std::signal(SIGUSR1, OnSwitchSignal);
    std::signal(SIGUSR2, OnSecondSignal);

    WebDAVServer webDAV;
    if (!webDAV.Start()) {
        Print("error WebDAV server: " + webDAV.ErrorText().toUtf8());
        return 1;
    }
    const QString showName = parser.value(show);
    QString error;
    if (!TestShow::Write(webDAV.SdCard() + QStringLiteral("/shows/") + showName, &error)) {
        Print("error could not write " + error.toUtf8());
        return 1;
    }
    // A show as a new one starts: its settings and no folder of objects, stations included.
    const QString bareName = parser.value(bareShow);
    if (!bareName.isEmpty()) {
        const QString bare = webDAV.SdCard() + QStringLiteral("/shows/") + bareName;
        if (!QDir().mkpath(bare) ||
            !QFile::copy(webDAV.SdCard() + QStringLiteral("/shows/") + showName + QStringLiteral("/show.cfg"),
                         bare + QStringLiteral("/show.cfg"))) {
            Print("error could not write " + bare.toUtf8());
            return 1;
        }
    }
    Print("card " + webDAV.SdCard().toUtf8());

    FakeDevice device;
    if (!device.Start(quint16(parser.value(httpPort).toUInt()))) {
        Print("error no HTTP port " + parser.value(httpPort).toUtf8());
        return 1;
    }
    device.PassSdCardTo(webDAV);
    // Held for as long as the process runs: nothing lets them go.
    std::optional<FakeDevice::Held> heldStores;
    if (parser.isSet(holdStores))
        heldStores = device.Hold("/sdcard/", "PUT");
    // Looked for often enough for a walk by hand: made or removed, it holds from the next store on.
    QTimer refusing;
    if (parser.isSet(refuseStores)) {
        QObject::connect(&refusing, &QTimer::timeout, &app, [&device, file = parser.value(refuseStores)] {
            device.UnscriptPuts();
            if (QFile::exists(file))
                device.ScriptPut("/sdcard/", FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));
        });
        refusing.start(100);
    }
    device.Script("/get.cgi?req=ss", StatusRecord());
    // An empty page: the program keeps no command context from it.
    device.Script("/get.cgi?req=ecc", QByteArray());
    device.Script("/get.cgi", QByteArray("OK"));
    device.Script("/set.cgi", QByteArray("OK"));
    device.Script("/exe.cgi", QByteArray("OK"));
    // The show's variables as the device holds them: "Scene" at 2, "Count" at 0.
    device.Script("/get.cgi?req=var", QByteArray("Scene\0" "2\0" "*\0" "*\0" "Count\0" "0\0", 20));
    // The live polls: the levels a stage shows (a ramp over two universes, sources 1 and 2) and two
    // zones, then every other live record as the plain reply above.
    QByteArray levels(1024, '\0');
    for (int i = 0; i < 512; ++i) {
        levels[i] = char(i % 256);
        levels[512 + i] = char(1 + i / 256);
    }
    QByteArray zones("QV\x01\0\0\0\x02\0", 8);
    for (const QByteArray &zone : {QByteArray("Front"), QByteArray("Back")}) {
        zones += zone.leftJustified(16, '\0');
        zones += QByteArray("\0\x01\0\0", 4);
    }
    const QList<std::pair<QByteArray, QByteArray>> live = {
        {"/get.cgi?req=po", levels}, {"/get.cgi?req=in", levels.left(512)}, {"/get.cgi?req=zones", zones},
        {"/get.cgi?req=ss", StatusRecord()}, {"/get.cgi?req=var", QByteArray("Scene\0" "2\0" "*\0" "*\0" "Count\0" "0\0", 20)},
        {"/get.cgi?req=log", "Power on\n"}, {"/get.cgi?req=cpu", QByteArray(64, '\0')}};
    int fault = 0;
    nextFault = [&] {
        static const int statuses[] = {0, 404, 500};
        fault = (fault + 1) % 3;
        for (const auto &[target, good] : live)
            device.Script(target, statuses[fault] == 0 ? FakeDevice::Reply(good)
                                                       : FakeDevice::Reply("Unknown request", statuses[fault]));
        Print("live replies " + QByteArray::number(statuses[fault]));
    };
    if (parser.isSet(liveData)) {
        for (const auto &[target, good] : live)
            device.Script(target, good);
    }
    char seed = 0;
    const bool counting = parser.isSet(changeCounters);
    QObject::connect(&device, &FakeDevice::RequestReceived, &app, [&device, &seed, counting] {
        const FakeDevice::Request &r = device.requests.last();
        Print("request " + r.method + ' ' + r.target);
        static const QList<QByteArray> writes = {"PUT", "DELETE", "MOVE", "COPY", "MKCOL"};
        if (counting && r.target.startsWith("/sdcard/") && writes.contains(r.method)) {
            device.Script("/get.cgi?req=ss", StatusRecord(++seed));
            Print("change counters " + QByteArray::number(uchar(seed)));
        }
    });
    QObject::connect(&device, &FakeDevice::DatagramReceived, &app,
                     [](const QByteArray &datagram) { Print("datagram " + datagram.left(200)); });

    // Fields after "#PING": serial, address, firmware, name, mask, gateway, DHCP, model, (unused),
    // time, password flag, active show, physical interfaces, interfaces in use.
    DevicePassword adminPassword;
    QString activeShow = showName;
    const auto reply = [&] {
        return "#PING|" + parser.value(serial).toUtf8() + "|127.0.0.1|2.0.0|" + parser.value(name).toUtf8() +
               "|255.0.0.0|127.0.0.1|0|200|x|12:00:00|" + adminPassword.Flag() + "|shows/" + activeShow.toUtf8() +
               "/|1|1";
    };
    const QHostAddress discoveryGroup(parser.value(group));
    const quint16 discoveryPortNumber = quint16(parser.value(discoveryPort).toUInt());
    const auto announce = [&] { return device.StartDiscoveryResponder(discoveryGroup, discoveryPortNumber, reply()); };
    if (!announce()) {
        Print("error no discovery socket");
        return 1;
    }
    // The card asks for the password the device holds, and the pings say whether it holds one.
    const auto passwordSet = [&]() -> bool {
        device.requiredCredential =
            adminPassword.Password().isEmpty() ? QByteArray() : ("admin:" + adminPassword.Password()).toBase64();
        if (announce())
            return true;
        Print("error no discovery socket");
        QCoreApplication::exit(1);
        return false;
    };
    // The device runs the bare show from now on: its pings say so.
    switchShow = [&] {
        if (bareName.isEmpty())
            return;
        activeShow = bareName;
        if (!announce()) {
            Print("error no discovery socket");
            QCoreApplication::exit(1);
            return;
        }
        Print("active show shows/" + bareName.toUtf8() + "/");
    };
    requirePassword = [&] {
        if (!parser.isSet(password))
            return;
        adminPassword.SetPassword(parser.value(password).toUtf8());
        if (passwordSet())
            Print("password required");
    };
    // NEW SHOW makes a show as a new one starts, beside the others, so File > New Show… can be
    // walked on the device too.
    const QString shows = webDAV.SdCard() + QStringLiteral("/shows/");
    const auto newShow = [&shows, showName](const QByteArray &target) -> std::optional<FakeDevice::Reply> {
        if (!target.startsWith("/exe.cgi?"))
            return std::nullopt;
        // The program sends a form's query: a blank as "+".
        const QUrlQuery query(QString::fromUtf8(target.mid(int(qstrlen("/exe.cgi?"))).replace('+', "%20")));
        const QString command = query.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded);
        const QString prefix = QStringLiteral("NEW SHOW \"");
        if (!command.startsWith(prefix) || !command.endsWith(u'"') || command.size() <= prefix.size() + 1)
            return std::nullopt;
        const QString name = command.mid(prefix.size(), command.size() - prefix.size() - 1);
        if (name.contains(u'/') || name.startsWith(u'.') || QDir(shows + name).exists())
            return FakeDevice::Reply("Error: the show could not be made");
        if (!QDir().mkpath(shows + name) ||
            !QFile::copy(shows + showName + QStringLiteral("/show.cfg"), shows + name + QStringLiteral("/show.cfg")))
            return FakeDevice::Reply("Error: the show could not be made");
        Print("new show shows/" + name.toUtf8() + "/");
        return FakeDevice::Reply("OK");
    };
    device.respond = [&](const FakeDevice::Request &request) -> std::optional<FakeDevice::Reply> {
        if (std::optional<FakeDevice::Reply> made = newShow(request.target))
            return made;
        const QByteArray before = adminPassword.Password();
        const std::optional<QByteArray> verdict = adminPassword.Answer(request.target);
        if (!verdict)
            return std::nullopt;
        if (adminPassword.Password() != before && passwordSet())
            Print(adminPassword.Password().isEmpty() ? "password cleared" : "password changed");
        return FakeDevice::Reply(*verdict);
    };
    Print("ready");
    const int status = app.exec();
    Print("stopped");
    return status;
}
