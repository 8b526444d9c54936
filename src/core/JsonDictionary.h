#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// JSON objects as the page editor writes them: keys keep their order, and integers stay exact (a
// 64-bit value is not rounded through a double), which Qt's own JSON types do not promise.
namespace core {

// One JSON object: text keys in their first order, variant values. A key set again keeps its place.
class JsonDictionary {
public:
    using Entry = std::pair<QString, QVariant>;

    JsonDictionary() = default;
    JsonDictionary(std::initializer_list<Entry> entries);

    bool contains(const QString &key) const { return find(key) >= 0; }
    // The value of key, or fallback when there is no such key (a JSON null is a value: see Json::IsNull).
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    void insert(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    QStringList keys() const;
    qsizetype size() const { return qsizetype(mEntries.size()); }
    bool isEmpty() const { return mEntries.empty(); }
    const std::vector<Entry> &entries() const { return mEntries; }

    bool operator==(const JsonDictionary &other) const;

private:
    qsizetype find(const QString &key) const;

    std::vector<Entry> mEntries;
};

// Dictionaries are shared, not copied: whoever holds one sees the others' changes.
using JsonDictionaryRef = std::shared_ptr<JsonDictionary>;

} // namespace core

Q_DECLARE_METATYPE(core::JsonDictionaryRef)

namespace core::Json {

// What Read makes of JSON: an object is a JsonDictionaryRef, an array a QVariantList, a string a
// QString, true and false a bool, null a std::nullptr_t; a number without fraction or exponent is a
// qlonglong (a qulonglong above the qlonglong range), any other number a double.
struct ReadResult {
    bool ok = false;
    QVariant value;
    QString error; // why the text is not JSON, when !ok
    qsizetype offset = 0; // where reading stopped, when !ok
};

// Reads one JSON text (UTF-8; whitespace around it allowed, nothing else after it). Nesting deeper
// than maxDepth is refused rather than risking the stack.
ReadResult Read(QByteArrayView text, int maxDepth = 512);

// Compact JSON of value, objects in their key order. Besides Read's kinds it writes the other integer
// types, QStringList and QVariantMap; a null or invalid variant, NaN, infinities and kinds JSON has no
// form for become null.
QByteArray Write(const QVariant &value);

QVariant Null();
bool IsNull(const QVariant &value);
// The dictionary a variant holds, or nullptr when it holds none.
JsonDictionaryRef Dictionary(const QVariant &value);
QVariant FromDictionary(JsonDictionaryRef dictionary);

} // namespace core::Json
