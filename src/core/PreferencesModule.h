#pragma once
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/RuntimeException.h"

// The user's preferences: one JSON object in memory, kept in
// <generic data location>/<app name>/<app name>.pref. Once the file is loaded, every change reaches it
// from the event loop, in the turn it was made (one write however many values changed), so a crash or
// a kill loses none. Another copy of the program may share the file: a save writes only what this
// copy changed.
namespace PreferencesModule {

// The remote devices added by address: a list of objects, each naming its device by "Address".
extern const QString kRemoteDevices;
// True when entry is the one of the device at address, letter case aside: how the list and a save
// tell its entries apart.
bool IsRemoteDeviceEntry(const QJsonObject &entry, const QString &address);

class PreferenceNotFoundException : public platform::RuntimeException {
public:
    explicit PreferenceNotFoundException(const QString &key);
};

class Prefs {
public:
    explicit Prefs(const QString &appName);

    // A file that is there but could not be read whole (damaged, or unreadable), as Load found it.
    struct Unreadable {
        // Where its bytes are kept, beside it under a name of its own; empty when it could not be
        // moved there, and then it stays in place and no save replaces it.
        QString keptAs;
    };

    // Designates the file (creating its folder) and reads it. False when the file is missing,
    // unreadable or not a JSON object; the store then keeps what it held. One that is there but
    // cannot be read whole is first kept beside it (UnreadableFile), so no save loses what it held.
    bool Load();
    // What the last Load found of a file it could not read whole; none when it read it or found none.
    const std::optional<Unreadable> &UnreadableFile() const { return mUnreadable; }
    // Reads the file again and writes over it what this copy changed since it last read or wrote it:
    // a key as a whole, the remote devices entry by entry; the rest keeps what the file holds, and
    // the store then holds what was written. A file that is missing, blank or cannot be read whole
    // (that one kept aside first, as Load keeps it) is given the store whole. Never half-written.
    // False before the first Load, on a write error, or while a file that cannot be read stands in
    // its place and cannot be moved aside.
    bool Save();
    // The time that names a kept file; the computer's clock unless set.
    void SetClock(std::function<QDateTime()> now) { mNow = std::move(now); }
    // True while a change waits for its write.
    bool ChangeWaiting() const { return mWrite.isActive(); }

    int64_t IntegerValue(const QString &key, int64_t defaultValue) const;
    void SetIntegerValue(const QString &key, int64_t value);
    QString StringValue(const QString &key, const QString &defaultValue) const;
    void SetStringValue(const QString &key, const QString &value);

    // Lists: a JSON array under key; an empty list is stored as {}. A value that is no array reads as
    // an empty list, and elements of the wrong kind are passed over.
    QStringList StringArrayValue(const QString &key) const;
    void StringArrayValue(const QString &key, const QStringList &values);
    void StringArrayAppend(const QString &key, const QString &value);
    // Copies of the stored objects (Qt's JSON is by value): to change an entry, set the list back.
    QList<QJsonObject> JSONArrayValue(const QString &key) const;
    void JSONArrayValue(const QString &key, const QList<QJsonObject> &items);
    void JSONArrayAppend(const QString &key, const QJsonObject &item);

    // The value as stored; PreferenceNotFoundException when key is missing.
    QJsonValue Get(const QString &key) const;
    void Set(const QString &key, const QJsonValue &value);
    QJsonValue Operator_Lookup(const QString &name) const { return Get(name); }
    void Operator_Lookup(const QString &name, const QJsonValue &value) { Set(name, value); }

    // The designated file, empty before the first Load.
    QString FilePath() const { return mPreferencesFile; }

private:
    // Stores value under key; a value equal to the stored one changes nothing and writes nothing.
    void Put(const QString &key, const QJsonValue &value);
    void WriteChanges();
    // What the file holds now.
    struct OnDisk;
    OnDisk Read() const;
    // The file as found with what this copy changed since mOnFile laid over it.
    QJsonObject ChangesOver(const QJsonObject &found) const;
    // Moves the file that could not be read to a free name beside it, never over another file: the
    // name it is kept under, empty when it could not be moved.
    QString KeepUnreadable() const;

    QString mAppName;
    QJsonObject mPreferences;
    // What the file held when this copy last read or wrote it.
    QJsonObject mOnFile;
    QString mPreferencesFile;
    std::optional<Unreadable> mUnreadable;
    std::function<QDateTime()> mNow = [] { return QDateTime::currentDateTime(); };
    QTimer mWrite;
};

// The application's one store; null until Initialize.
extern std::unique_ptr<Prefs> Preferences;

// Makes a new, empty store for appName the application's store. Reads nothing.
void Initialize(const QString &appName);

} // namespace PreferencesModule
