#include "core/JsonDictionary.h"

#include <QLocale>
#include <QStringDecoder>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstdint>
#include <limits>

namespace core {

JsonDictionary::JsonDictionary(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

qsizetype JsonDictionary::find(const QString &key) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].first == key)
            return qsizetype(i);
    return -1;
}

QVariant JsonDictionary::value(const QString &key, const QVariant &fallback) const
{
    const qsizetype at = find(key);
    return at < 0 ? fallback : mEntries[size_t(at)].second;
}

void JsonDictionary::insert(const QString &key, const QVariant &value)
{
    const qsizetype at = find(key);
    if (at < 0)
        mEntries.emplace_back(key, value);
    else
        mEntries[size_t(at)].second = value;
}

bool JsonDictionary::remove(const QString &key)
{
    const qsizetype at = find(key);
    if (at < 0)
        return false;
    mEntries.erase(mEntries.begin() + at);
    return true;
}

QStringList JsonDictionary::keys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const Entry &entry : mEntries)
        keys.append(entry.first);
    return keys;
}

bool JsonDictionary::operator==(const JsonDictionary &other) const
{
    if (mEntries.size() != other.mEntries.size())
        return false;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].first != other.mEntries[i].first)
            return false;
        const QVariant &a = mEntries[i].second;
        const QVariant &b = other.mEntries[i].second;
        const JsonDictionaryRef da = Json::Dictionary(a);
        const JsonDictionaryRef db = Json::Dictionary(b);
        if (da || db) {
            if (!da || !db || !(*da == *db))
                return false;
        } else if (a != b) {
            return false;
        }
    }
    return true;
}

namespace Json {

namespace {

class JsonDictionaryReader {
public:
    JsonDictionaryReader(QByteArrayView text, int maxDepth) : mText(text), mMaxDepth(maxDepth) {}

    ReadResult Run()
    {
        ReadResult result;
        SkipSpace();
        QVariant value;
        if (ReadValue(value, 0)) {
            SkipSpace();
            if (mAt == mText.size()) {
                result.ok = true;
                result.value = std::move(value);
                return result;
            }
            Fail(QStringLiteral("Unexpected text after the JSON value."));
        }
        result.error = mError;
        result.offset = mAt;
        return result;
    }

private:
    bool Fail(const QString &message)
    {
        if (mError.isEmpty())
            mError = message;
        return false;
    }
    bool AtEnd() const { return mAt >= mText.size(); }
    char Peek() const { return AtEnd() ? '\0' : mText[mAt]; }

    void SkipSpace()
    {
        while (!AtEnd()) {
            const char c = mText[mAt];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++mAt;
        }
    }

    bool Expect(QByteArrayView word)
    {
        if (mText.size() - mAt < word.size() || mText.sliced(mAt, word.size()) != word)
            return Fail(QStringLiteral("Unknown word in the JSON text."));
        mAt += word.size();
        return true;
    }

    bool ReadValue(QVariant &out, int depth)
    {
        if (depth > mMaxDepth)
            return Fail(QStringLiteral("The JSON text is nested too deeply."));
        switch (Peek()) {
        case '{':
            return ReadObject(out, depth + 1);
        case '[':
            return ReadArray(out, depth + 1);
        case '"': {
            QString text;
            if (!ReadString(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return Expect("true");
        case 'f':
            out = false;
            return Expect("false");
        case 'n':
            out = Null();
            return Expect("null");
        case '\0':
            if (AtEnd())
                return Fail(QStringLiteral("The JSON text ends too early."));
            break;
        default:
            break;
        }
        const char c = Peek();
        if (c == '-' || (c >= '0' && c <= '9'))
            return ReadNumber(out);
        return Fail(QStringLiteral("Unexpected character in the JSON text."));
    }

    bool ReadObject(QVariant &out, int depth)
    {
        ++mAt; // '{'
        auto dictionary = std::make_shared<JsonDictionary>();
        SkipSpace();
        if (Peek() == '}') {
            ++mAt;
            out = FromDictionary(dictionary);
            return true;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"')
                return Fail(QStringLiteral("A JSON object's key is not a string."));
            QString key;
            if (!ReadString(key))
                return false;
            SkipSpace();
            if (Peek() != ':')
                return Fail(QStringLiteral("A JSON object's key is not followed by ':'."));
            ++mAt;
            SkipSpace();
            QVariant value;
            if (!ReadValue(value, depth))
                return false;
            dictionary->insert(key, value);
            SkipSpace();
            if (Peek() == ',') {
                ++mAt;
                continue;
            }
            if (Peek() == '}') {
                ++mAt;
                out = FromDictionary(dictionary);
                return true;
            }
            return Fail(AtEnd() ? QStringLiteral("The JSON text ends too early.")
                                : QStringLiteral("A JSON object's entries are not separated by ','."));
        }
    }

    bool ReadArray(QVariant &out, int depth)
    {
        ++mAt; // '['
        QVariantList list;
        SkipSpace();
        if (Peek() == ']') {
            ++mAt;
            out = std::move(list);
            return true;
        }
        for (;;) {
            SkipSpace();
            QVariant value;
            if (!ReadValue(value, depth))
                return false;
            list.append(std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++mAt;
                continue;
            }
            if (Peek() == ']') {
                ++mAt;
                out = std::move(list);
                return true;
            }
            return Fail(AtEnd() ? QStringLiteral("The JSON text ends too early.")
                                : QStringLiteral("A JSON array's values are not separated by ','."));
        }
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(char16_t &unit)
    {
        if (mText.size() - mAt < 4)
            return Fail(QStringLiteral("A JSON string's \\u escape is cut short."));
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(mText[mAt + i]);
            if (digit < 0)
                return Fail(QStringLiteral("A JSON string's \\u escape is not hexadecimal."));
            value = value * 16 + unsigned(digit);
        }
        mAt += 4;
        unit = char16_t(value);
        return true;
    }

    // Plain runs are decoded as UTF-8 in one go; escapes in between.
    bool ReadString(QString &out)
    {
        ++mAt; // '"'
        out.clear();
        qsizetype runStart = mAt;
        auto flushRun = [&]() {
            if (mAt > runStart) {
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                out += decoder(mText.sliced(runStart, mAt - runStart));
                if (decoder.hasError())
                    return Fail(QStringLiteral("A JSON string is not valid UTF-8."));
            }
            return true;
        };
        while (!AtEnd()) {
            const unsigned char c = static_cast<unsigned char>(mText[mAt]);
            if (c == '"') {
                if (!flushRun())
                    return false;
                ++mAt;
                return true;
            }
            if (c < 0x20)
                return Fail(QStringLiteral("A JSON string holds a control character."));
            if (c != '\\') {
                ++mAt;
                continue;
            }
            if (!flushRun())
                return false;
            ++mAt;
            if (AtEnd())
                break;
            const char escape = mText[mAt++];
            switch (escape) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                char16_t unit = 0;
                if (!ReadHex4(unit))
                    return false;
                out += QChar(unit);
                break;
            }
            default:
                return Fail(QStringLiteral("A JSON string holds an unknown escape."));
            }
            runStart = mAt;
        }
        return Fail(QStringLiteral("The JSON text ends inside a string."));
    }

    bool ReadNumber(QVariant &out)
    {
        const qsizetype start = mAt;
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            ++mAt;
        }
        auto digits = [&]() {
            const qsizetype from = mAt;
            while (!AtEnd() && mText[mAt] >= '0' && mText[mAt] <= '9')
                ++mAt;
            return mAt - from;
        };
        const qsizetype intStart = mAt;
        const qsizetype intDigits = digits();
        if (intDigits == 0)
            return Fail(QStringLiteral("A JSON number has no digits."));
        if (intDigits > 1 && mText[intStart] == '0')
            return Fail(QStringLiteral("A JSON number begins with 0."));
        bool whole = true;
        if (Peek() == '.') {
            whole = false;
            ++mAt;
            if (digits() == 0)
                return Fail(QStringLiteral("A JSON number has no digits after '.'."));
        }
        if (Peek() == 'e' || Peek() == 'E') {
            whole = false;
            ++mAt;
            if (Peek() == '+' || Peek() == '-')
                ++mAt;
            if (digits() == 0)
                return Fail(QStringLiteral("A JSON number's exponent has no digits."));
        }
        const QByteArrayView text = mText.sliced(start, mAt - start);
        if (whole) {
            // Exact while it fits; a number out of both ranges falls through to a double, as Qt reads it.
            uint64_t magnitude = 0;
            bool fits = true;
            for (qsizetype i = intStart; i < intStart + intDigits; ++i) {
                const uint64_t digit = uint64_t(mText[i] - '0');
                if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                    fits = false;
                    break;
                }
                magnitude = magnitude * 10 + digit;
            }
            if (fits) {
                const uint64_t maxPositive = uint64_t(std::numeric_limits<qlonglong>::max());
                if (!negative && magnitude <= maxPositive) {
                    out = qlonglong(magnitude);
                    return true;
                }
                if (!negative) {
                    out = qulonglong(magnitude);
                    return true;
                }
                if (magnitude <= maxPositive + 1) {
                    out = magnitude == maxPositive + 1 ? std::numeric_limits<qlonglong>::min() : -qlonglong(magnitude);
                    return true;
                }
            }
        }
        bool ok = false;
        const double value = QLocale::c().toDouble(QLatin1StringView(text.data(), text.size()), &ok);
        if (!ok && !std::isinf(value))
            return Fail(QStringLiteral("A JSON number cannot be read."));
        out = value;
        return true;
    }

    QByteArrayView mText;
    qsizetype mAt = 0;
    int mMaxDepth;
    QString mError;
};

void WriteJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void WriteJsonValue(QByteArray &out, const QVariant &value)
{
    if (const JsonDictionaryRef dictionary = Dictionary(value)) {
        out += '{';
        bool first = true;
        for (const auto &[key, entry] : dictionary->entries()) {
            if (!first)
                out += ',';
            first = false;
            WriteJsonString(out, key);
            out += ':';
            WriteJsonValue(out, entry);
        }
        out += '}';
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        out += QByteArray::number(value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            out += "null";
        else
            out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        return;
    }
    case QMetaType::QString:
        WriteJsonString(out, value.toString());
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        out += '[';
        bool first = true;
        for (const QVariant &entry : value.toList()) {
            if (!first)
                out += ',';
            first = false;
            WriteJsonValue(out, entry);
        }
        out += ']';
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        out += '{';
        bool first = true;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            WriteJsonString(out, it.key());
            out += ':';
            WriteJsonValue(out, it.value());
        }
        out += '}';
        return;
    }
    default:
        out += "null";
        return;
    }
}

} // namespace

ReadResult Read(QByteArrayView text, int maxDepth)
{
    return JsonDictionaryReader(text, maxDepth).Run();
}

QByteArray Write(const QVariant &value)
{
    QByteArray out;
    WriteJsonValue(out, value);
    return out;
}

QVariant Null()
{
    return QVariant::fromValue(nullptr);
}

bool IsNull(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

JsonDictionaryRef Dictionary(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<JsonDictionaryRef>())
        return nullptr;
    return value.value<JsonDictionaryRef>();
}

QVariant FromDictionary(JsonDictionaryRef dictionary)
{
    return QVariant::fromValue(std::move(dictionary));
}

} // namespace Json
} // namespace core
