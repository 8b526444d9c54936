#include "support/SupportSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/PreferencesModule.h"
#include "support/SupportLogging.h"

Q_LOGGING_CATEGORY(lcSupport, "brevant.support")

namespace SupportSettings {

namespace {

QString Text(const char *key, const char *defaultValue)
{
    const QString fallback = QString::fromUtf8(defaultValue);
    if (!PreferencesModule::Preferences)
        return fallback;
    const QString value = PreferencesModule::Preferences->StringValue(QString::fromUtf8(key), fallback);
    return value.isEmpty() ? fallback : value;
}

QDateTime CompiledAt()
{
    // __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day.
    const QString date = QString::fromLatin1(__DATE__).simplified();
    const QString time = QString::fromLatin1(__TIME__);
    QDateTime built = QLocale::c().toDateTime(date + QLatin1Char(' ') + time, QStringLiteral("MMM d yyyy HH:mm:ss"));
    return built.isValid() ? built : QDateTime::currentDateTime();
}

} // namespace

AppFacts &App()
{
    static AppFacts facts = [] {
        AppFacts made;
        made.shortVersion = QCoreApplication::applicationVersion();
        made.buildDate = CompiledAt();
        made.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        return made;
    }();
    return facts;
}

Limits &Timing()
{
    static Limits limits;
    return limits;
}

QString UpdateServer()
{
    return Text("UpdateServer", "http://updates.brevant.invalid");
}

QString WebServer()
{
    return Text("CrashReportWebServer", "http://www.brevant.invalid");
}

QString AddressService(int n)
{
    switch (n) {
    case 1: return Text("PublicAddressService1", "http://address1.brevant.invalid/");
    case 2: return Text("PublicAddressService2", "http://address2.brevant.invalid/");
    default: return Text("PublicAddressService3", "http://address3.brevant.invalid/text");
    }
}

QString MailServer()
{
    return Text("CrashReportMailServer", "mail.brevant.invalid");
}

int MailPort()
{
    if (!PreferencesModule::Preferences)
        return 25;
    return int(PreferencesModule::Preferences->IntegerValue(QStringLiteral("CrashReportMailPort"), 25));
}

QString Mailbox()
{
    return Text("CrashReportMailbox", "crashreports@brevant.invalid");
}

QString MailPassword()
{
    return Text("CrashReportMailPassword", "lanternquay");
}

QString SupportAddress()
{
    return Text("SupportAddress", "support@brevant.invalid");
}

} // namespace SupportSettings
