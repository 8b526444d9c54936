/*
 * Holds the preferences in memory and merges them into a file that another copy of the program may
 * be writing too. The setters go through Put, which starts a zero-interval timer; when it fires,
 * WriteChanges calls Save. Save takes a lock, reads the file again, lays the differences between
 * mPreferences and mOnFile over it and replaces the file in one step. mOnFile is the base of that
 * comparison, so it has to match what was last read or written. Load must run first, since it sets
 * the path without which nothing is written.
 */
#include "core/PreferencesModule.h"

#include "base/Numbers.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <cmath>

namespace PreferencesModule {

namespace {

// A number that is a whole 64-bit integer: toInteger answers its default only for other numbers.
bool IsWhole(const QJsonValue &value)
{
    // A number such as 2.5 answers 0 to one call and 1 to the other, so the two differ; 7 answers
    // 7 to both.
    return value.toInteger(0) == value.toInteger(1);
}

} // namespace

std::unique_ptr<Prefs> Preferences;

void Initialize(const QString &appName)
{
    // A store made earlier is destroyed here together with its timer, so a write still waiting in
    // it does not happen, and pointers to it go stale.
    Preferences = std::make_unique<Prefs>(appName);
}

PreferenceNotFoundException::PreferenceNotFoundException(const QString &key)
    : platform::RuntimeException(0, QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist."))
{
}

Prefs::Prefs(const QString &appName) : mAppName(appName)
{
    // The timer fires once, when control returns to the event loop. Further changes in the same
    // turn only restart it, which is how many Puts become one write.
    mWrite.setSingleShot(true);
    mWrite.setInterval(0);
    mWrite.callOnTimeout([this] { WriteChanges(); });
}

void Prefs::Put(const QString &key, const QJsonValue &value)
{
    // Looking the key up, instead of comparing with value(key), keeps a missing key apart from a
    // stored one, so a first Put is not mistaken for an unchanged value.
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

// Blank is kept apart from NotWhole because an empty file holds nothing worth moving aside. The
// object is filled only for Whole and stays empty in the other states.
struct Prefs::OnDisk {
    // Folder: a folder stands where the file belongs.
    enum class State { Missing, Blank, Whole, NotWhole, Folder } state = State::Missing;
    QJsonObject object;
};

Prefs::OnDisk Prefs::Read() const
{
    using State = OnDisk::State;
    const QFileInfo found(mPreferencesFile);
    // exists() follows a link, so one whose target is gone counts as not existing. The second test
    // sends it on to the open below, which fails and makes it NotWhole instead of Missing.
    if (!found.exists() && !found.isSymLink())
        return {};
    if (found.isDir() && !found.isSymLink())
        return {State::Folder, {}};
    QFile file(mPreferencesFile);
    QByteArray text;
    bool whole = file.open(QIODevice::ReadOnly);
    if (whole) {
        text = file.readAll().trimmed();
        // A read that breaks off still returns the bytes it got, so the error is checked before
        // the text is believed; otherwise a partial file could pass for a blank one.
        whole = file.error() == QFileDevice::NoError;
        file.close();
    }
    if (whole && text.isEmpty())
        return {State::Blank, {}};
    QJsonParseError error{};
    const QJsonDocument document = whole ? QJsonDocument::fromJson(text, &error) : QJsonDocument();
    // Valid JSON whose top level is an array counts as NotWhole too, since the store can only hold
    // an object.
    if (!whole || error.error != QJsonParseError::NoError || !document.isObject())
        return {State::NotWhole, {}};
    return {State::Whole, document.object()};
}

bool Prefs::Load()
{
    using State = OnDisk::State;
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    folder.mkpath(mAppName);
    mPreferencesFile = folder.filePath(mAppName + QStringLiteral("/") + mAppName + QStringLiteral(".pref"));
    mUnreadable.reset();
    // Whatever it found, nothing of the file is this copy's change.
    const OnDisk found = Read();
    // Empty unless the file was read whole. After a missing, blank or unreadable file, each key in
    // the store therefore counts as this copy's change.
    mOnFile = found.object;
    switch (found.state) {
    case State::Missing:
        return false;
    case State::Blank:
        return true;
    case State::Whole:
        // The file's object replaces the store as a whole: values put before this call are not
        // merged into it.
        mPreferences = found.object;
        return true;
    case State::NotWhole:
    case State::Folder:
        break;
    }
    // Once the file is moved aside its name is free, and the next save writes the store there. If
    // the move fails, Save meets the same file and tries the move again.
    const QString kept = KeepUnreadable();
    if (kept.isEmpty())
        qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                    << "could not be read, nor kept aside; it stays in place and is not replaced";
    else
        qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                    << "could not be read; it is kept as" << kept;
    mUnreadable = Unreadable{kept};
    return false;
}

QString Prefs::KeepUnreadable() const
{
    // Beside the file, so that whoever looks for it finds it, and named for what it is.
    const QFileInfo info(mPreferencesFile);
    // The time is written with dots because a colon is not allowed in Windows file names.
    const QString stem = info.completeBaseName() + QStringLiteral(" (unreadable ") +
                         mNow().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(")");
    constexpr int kNameTries = 100;
    for (int n = 1; n <= kNameTries; ++n) {
        // The first try has no number: X.pref becomes "X (unreadable <time>).pref", and if that is
        // taken, "X (unreadable <time>) 2.pref".
        const QString kept = info.dir().filePath(stem + (n == 1 ? QString() : u' ' + QString::number(n)) +
                                                 QStringLiteral(".") + info.suffix());
        const QFileInfo taken(kept);
        if (taken.exists() || taken.isSymLink())
            continue;
        // A rename keeps the very bytes, of a file nobody may read too, and never replaces another.
        if (QFile::rename(mPreferencesFile, kept))
            return kept;
        // Tells why the rename failed. If the name has been taken since the check, the next number
        // may work; if it is still free, the move itself is impossible and other names would not
        // help. A new QFileInfo is needed because the earlier one may answer from its cache.
        const QFileInfo after(kept);
        if (!after.exists() && !after.isSymLink())
            break;
    }
    return {};
}

namespace {

// What tells the remote devices' entries apart: the address, letter case aside; an entry without
// one, by all it holds.
QString EntryKey(const QJsonValue &element)
{
    // An element that is no object gives an empty one here and falls through to the second kind of
    // key. The leading '@' and '=' keep the two kinds from ever being equal.
    const QJsonValue address = element.toObject().value(QStringLiteral("Address"));
    if (address.isString())
        return u'@' + address.toString().toCaseFolded();
    // A JSON document needs an array or object at its top, so the element is wrapped in an array
    // to be turned into text.
    return u'=' + QString::fromUtf8(QJsonDocument(QJsonArray{element}).toJson(QJsonDocument::Compact));
}

// A list's entries by their keys, the keys in the order they first come. A value that is no list
// has none.
struct Entries {
    // The hash has no order of its own, so the order is kept beside it. Each key maps to an array
    // because entries that share an address must all survive a save.
    QStringList order;
    QHash<QString, QJsonArray> byKey;
};

Entries EntriesOf(const QJsonValue &list)
{
    Entries entries;
    for (const QJsonValue element : list.toArray()) {
        const QString key = EntryKey(element);
        auto found = entries.byKey.find(key);
        if (found == entries.byKey.end()) {
            entries.order.append(key);
            found = entries.byKey.insert(key, QJsonArray());
        }
        found->append(element);
    }
    return entries;
}

// The file's list (found), with the entries this copy added, changed or removed since the list was
// as in was laid over it in their places; the file's other entries stay as they are.
QJsonValue EntriesOver(const QJsonValue &found, const QJsonValue &was, const QJsonValue &mine)
{
    // With was [A, B], mine [A, B2, C] and found [D, A, B], where B2 is B edited, the changed keys
    // are those of B and C. The walk over found gives D, A, B2, and C follows at the end.
    const Entries before = EntriesOf(was);
    const Entries after = EntriesOf(mine);
    QSet<QString> changed;
    // A removed key has an empty array in after, so removal shows up as a difference like an edit
    // does.
    for (const QString &key : before.order)
        if (before.byKey.value(key) != after.byKey.value(key))
            changed.insert(key);
    for (const QString &key : after.order)
        if (!before.byKey.contains(key))
            changed.insert(key);
    QJsonArray laid;
    QSet<QString> placed;
    // Puts down all of this copy's entries for the key at once, and later entries of found with
    // that key are then skipped. For a removed key nothing is appended, which is what deletes it.
    const auto place = [&](const QString &key) {
        placed.insert(key);
        for (const QJsonValue element : after.byKey.value(key))
            laid.append(element);
    };
    for (const QJsonValue element : found.toArray()) {
        const QString key = EntryKey(element);
        if (!changed.contains(key))
            laid.append(element);
        else if (!placed.contains(key))
            place(key);
    }
    // Takes the entries added here, and also those edited here that the other copy has removed:
    // the local edit wins and the entry returns at the end of the list.
    for (const QString &key : after.order)
        if (changed.contains(key) && !placed.contains(key))
            place(key);
    // An empty list is kept as the store keeps one.
    return laid.isEmpty() ? QJsonValue(QJsonObject()) : QJsonValue(laid);
}

} // namespace

const QString kRemoteDevices = QStringLiteral("RemoteDevices");

bool IsRemoteDeviceEntry(const QJsonObject &entry, const QString &address)
{
    // Going through EntryKey keeps this test in step with the merge. An entry without a text
    // address never matches, because its key starts with '='.
    return EntryKey(entry) == EntryKey(QJsonObject{{QStringLiteral("Address"), address}});
}

QJsonObject Prefs::ChangesOver(const QJsonObject &found) const
{
    QJsonObject laid = found;
    // Keys found only in mOnFile were removed by this copy, so they have to be visited as well.
    // For example, with mOnFile {a:1, b:2}, the store {a:1, b:3} and a file now holding {a:5, c:7,
    // b:2}, the result is a:5, b:3, c:7.
    QStringList keys = mPreferences.keys();
    for (const QString &key : mOnFile.keys())
        if (!mPreferences.contains(key))
            keys.append(key);
    for (const QString &key : keys) {
        const QJsonValue mine = mPreferences.value(key);
        const QJsonValue was = mOnFile.value(key);
        if (mine == was)
            continue;
        // Tested before the removal case, so that dropping the whole list here removes only the
        // entries this copy knew and leaves those another copy added.
        if (key == kRemoteDevices)
            laid.insert(key, EntriesOver(found.value(key), was, mine));
        else if (mine.isUndefined())
            laid.remove(key);
        else
            laid.insert(key, mine);
    }
    return laid;
}

bool Prefs::Save()
{
    using State = OnDisk::State;
    if (mPreferencesFile.isEmpty())
        return false;
    // This save covers the waiting change. If it fails, no timer is left running, and the next
    // changed value starts one.
    mWrite.stop();
    // Another copy of the program saves the same way: one at a time, each over what the other wrote.
    // One that holds the lock too long is not waited for.
    QLockFile lock(mPreferencesFile + QStringLiteral(".lock"));
    constexpr int kLockWaitMs = 1000;
    if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError)
        qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                    << "is being saved by another program; this save goes without waiting";
    // Must come after the lock attempt: the merge has to start from what another copy wrote while
    // this one waited. The lock is released when the function returns.
    const OnDisk found = Read();
    // A folder is no file to keep aside, and no file replaces it.
    if (found.state == State::Folder)
        return false;
    // Stays the whole store when the file is missing, blank or moved aside, as there is then
    // nothing to merge with.
    QJsonObject written = mPreferences;
    if (found.state == State::Whole) {
        written = ChangesOver(found.object);
    } else if (found.state == State::NotWhole) {
        const QString kept = KeepUnreadable();
        if (kept.isEmpty()) {
            qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile
                                        << "could not be read, nor kept aside; it stays in place and is not replaced";
            return false;
        }
        qCWarning(lcCore).noquote() << "The preferences file" << mPreferencesFile << "could not be read; it is kept as"
                                    << kept << "and the preferences of this program are written whole in its place";
    }
    QSaveFile file(mPreferencesFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write is not looked at because QSaveFile remembers a failed write and commit
    // then returns false. Until commit the old file is untouched.
    file.write(QJsonDocument(written).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    // Takes over the other copy's values too. Both members move only after the commit, so a failed
    // save leaves the differences in place for the next one.
    mPreferences = written;
    mOnFile = written;
    return true;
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
        // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. The limit lies just below
        // 2^63, beyond which the conversion to int64_t would be undefined; 1e300 gives
        // defaultValue.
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
        // Whole numbers are written from their 64-bit form, since a double loses digits above
        // 2^53.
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
    // The list is rewritten from what the reader returns, so numbers in it become texts, elements
    // of other kinds are dropped, and a value that was no array is replaced.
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
    // A key stored with null is returned as null; only a key that is absent throws.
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
