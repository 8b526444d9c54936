#include "core/PreferencesModule.h"

#include "base/Numbers.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    mUnreadable.reset();

    const QFileInfo found(mPreferencesFile);
    if (!found.exists() && !found.isSymLink())
        return false;
    QFile file(mPreferencesFile);
    QByteArray text;
    bool whole = file.open(QIODevice::ReadOnly);
    if (whole) {
        text = file.readAll().trimmed();
        whole = file.error() == QFileDevice::NoError;
        file.close();
    }
    if (whole && text.isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument document = whole ? QJsonDocument::fromJson(text, &error) : QJsonDocument();
    if (!whole || error.error != QJsonParseError::NoError || !document.isObject()) {
        KeepUnreadable();
        return false;
    }
    mPreferences = document.object();
    return true;
}

void Prefs::KeepUnreadable()
{
    // Beside the file, so that whoever looks for it finds it, and named for what it is.
    const QFileInfo info(mPreferencesFile);
    const QString stem = info.completeBaseName() + QStringLiteral(" (unreadable ") +
                         mNow().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(")");
    constexpr int kNameTries = 100;
    for (int n = 1; n <= kNameTries; ++n) {
        const QString kept = info.dir().filePath(stem + (n == 1 ? QString() : u' ' + QString::number(n)) +
                                                 QStringLiteral(".") + info.suffix());
        const QFileInfo taken(kept);
        if (taken.exists() || taken.isSymLink())
            continue;
        // A rename keeps the very bytes, of a file nobody may read too, and never replaces another.
        if (QFile::rename(mPreferencesFile, kept)) {
            qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                        << "could not be read; it is kept as" << kept;
            mUnreadable = Unreadable{kept};
            return;
        }
        const QFileInfo after(kept);
        if (!after.exists() && !after.isSymLink())
            break;
    }
    qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                << "could not be read, nor kept aside; it stays in place and is not replaced";
    mUnreadable = Unreadable{};
}

bool Prefs::Save()
{
    if (mPreferencesFile.isEmpty())
        return false;
    mWrite.stop();
    // What could be neither read nor moved aside is kept where it is.
    if (mUnreadable && mUnreadable->keptAs.isEmpty())
        return false;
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
