#include "core/PreferencesModule.h"

#include "base/Numbers.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace PreferencesModule {

namespace {

// A number that is a whole 64-bit integer: toInteger answers its default only for other numbers.
bool IsWhole(const QJsonValue &value)
{
    return value.toInteger(0) == value.toInteger(1);
}

} // namespace

std::unique_ptr<Prefs> Preferences;

void Initialize(const QString &appName)
{
    Preferences = std::make_unique<Prefs>(appName);
}

PreferenceNotFoundException::PreferenceNotFoundException(const QString &key)
    : platform::RuntimeException(0, QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist."))
{
}

Prefs::Prefs(const QString &appName) : mAppName(appName)
{
    mWrite.setSingleShot(true);
    mWrite.setInterval(0);
    mWrite.callOnTimeout([this] { WriteChanges(); });
}

void Prefs::Put(const QString &key, const QJsonValue &value)
{
    const auto found = mPreferences.constFind(key);
    if (found != mPreferences.constEnd() && *found == value)
        return;
    mPreferences.insert(key, value);
    // Before Load there is no file to keep them in.
    if (!mPreferencesFile.isEmpty())
        mWrite.start();
}

void Prefs::WriteChanges()
{
    // The save at quit tells the user when it fails too; a change meanwhile tries again.
    if (!Save())
        qCWarning(lcCore).noquote() << "The preferences could not be written to" << mPreferencesFile;
}

bool Prefs::Load()
{
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    folder.mkpath(mAppName);
    mPreferencesFile = folder.filePath(mAppName + QStringLiteral("/") + mAppName + QStringLiteral(".pref"));

    QFile file(mPreferencesFile);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll().trimmed();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    mPreferences = document.object();
    return true;
}

bool Prefs::Save()
{
    if (mPreferencesFile.isEmpty())
        return false;
    mWrite.stop();
    QSaveFile file(mPreferencesFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(mPreferences).toJson(QJsonDocument::Indented));
    return file.commit();
}

int64_t Prefs::IntegerValue(const QString &key, int64_t defaultValue) const
{
    const auto found = mPreferences.constFind(key);
    if (found == mPreferences.constEnd())
        return defaultValue;
    const QJsonValue value = *found;
    switch (value.type()) {
    case QJsonValue::Double: {
        if (IsWhole(value))
            return value.toInteger(); // all 64 bits
        double d = std::trunc(value.toDouble());
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? int64_t(d) : defaultValue;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return platform::LeadingInteger(value.toString());
    default:
        return defaultValue;
    }
}

void Prefs::SetIntegerValue(const QString &key, int64_t value)
{
    Put(key, QJsonValue(qint64(value)));
}

QString Prefs::StringValue(const QString &key, const QString &defaultValue) const
{
    const auto found = mPreferences.constFind(key);
    if (found == mPreferences.constEnd())
        return defaultValue;
    const QJsonValue value = *found;
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return IsWhole(value) ? platform::NumberText(int64_t(value.toInteger())) : platform::NumberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return defaultValue;
    }
}

void Prefs::SetStringValue(const QString &key, const QString &value)
{
    Put(key, value);
}

QStringList Prefs::StringArrayValue(const QString &key) const
{
    QStringList list;
    const QJsonValue value = mPreferences.value(key);
    if (!value.isArray())
        return list;
    for (const QJsonValue element : value.toArray()) {
        if (element.isString())
            list.append(element.toString());
        else if (element.isDouble())
            list.append(platform::NumberText(element.toDouble()));
    }
    return list;
}

void Prefs::StringArrayValue(const QString &key, const QStringList &values)
{
    Put(key, values.isEmpty() ? QJsonValue(QJsonObject()) : QJsonValue(QJsonArray::fromStringList(values)));
}

void Prefs::StringArrayAppend(const QString &key, const QString &value)
{
    QStringList list = StringArrayValue(key);
    list.append(value);
    StringArrayValue(key, list);
}

QList<QJsonObject> Prefs::JSONArrayValue(const QString &key) const
{
    QList<QJsonObject> list;
    const QJsonValue value = mPreferences.value(key);
    if (!value.isArray())
        return list;
    for (const QJsonValue element : value.toArray())
        if (element.isObject())
            list.append(element.toObject());
    return list;
}

void Prefs::JSONArrayValue(const QString &key, const QList<QJsonObject> &items)
{
    if (items.isEmpty()) {
        Put(key, QJsonObject());
        return;
    }
    QJsonArray array;
    for (const QJsonObject &item : items)
        array.append(item);
    Put(key, array);
}

void Prefs::JSONArrayAppend(const QString &key, const QJsonObject &item)
{
    QList<QJsonObject> list = JSONArrayValue(key);
    list.append(item);
    JSONArrayValue(key, list);
}

QJsonValue Prefs::Get(const QString &key) const
{
    const auto found = mPreferences.constFind(key);
    if (found == mPreferences.constEnd())
        throw PreferenceNotFoundException(key);
    return *found;
}

void Prefs::Set(const QString &key, const QJsonValue &value)
{
    Put(key, value);
}

} // namespace PreferencesModule
