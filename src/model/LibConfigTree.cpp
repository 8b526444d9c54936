#include "model/LibConfig.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// Key paths and typed values of the configuration tree.
namespace LibConfig {

namespace {

bool IsAscii(QByteArrayView text)
{
    for (char c : text)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameAscii(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Names compare ignoring letter case, like every text the program compares.
bool SameName(const QByteArray &a, const QByteArray &b)
{
    if (IsAscii(a) && IsAscii(b))
        return SameAscii(a, b);
    return platform::SameText(QString::fromUtf8(a), QString::fromUtf8(b));
}

// A path component as a list index: the whole component must be a plain decimal number
// (a minus sign, digits, an optional fraction). Its value before truncation, so that -0.5 is below 0.
std::optional<double> IndexValue(const QString &component)
{
    const QByteArray text = component.toLatin1();
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsFrom)
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    if (i != text.size() || component.size() != text.size())
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.constData() + digitsFrom, text.constData() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    return text.startsWith('-') ? -value : value;
}

// The element an index addresses in a list of count elements, or -1.
int64_t ElementIndex(const std::optional<double> &index, int64_t count)
{
    if (!index || *index < 0 || *index >= double(count))
        return -1;
    return int64_t(*index);
}

struct PathSplit {
    QString first;
    QString rest;
    bool last;
};

PathSplit Split(const QString &path)
{
    const qsizetype comma = path.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {path, {}, true};
    return {path.left(comma), path.mid(comma + 1), false};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A libconfig hexadecimal integer (0x1F) at the start of text, as its 64-bit pattern.
std::optional<uint64_t> HexNumber(QByteArrayView text)
{
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || HexDigit(text[2]) < 0)
        return std::nullopt;
    uint64_t value = 0;
    for (qsizetype i = 2; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        value = (value << 4) | uint64_t(HexDigit(text[i]));
    return value;
}

int64_t Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(std::trunc(value));
}

} // namespace

// Number reading

double Config::NumberValue(const QByteArray &text)
{
    // Hexadecimal integers are valid configuration text; they read as their value, not as 0.
    if (const auto hex = HexNumber(text))
        return double(int64_t(*hex));
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const qsizetype from = i;
    qsizetype digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            negativeExponent = text[j++] == '-';
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        } else {
            negativeExponent = false;
        }
    }
    // from_chars takes no '+' in the exponent; copy the number without it.
    QByteArray number = text.mid(from, i - from);
    number.replace('+', QByteArray());
    if (number.startsWith('.'))
        number.prepend('0');
    double value = 0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

int64_t Config::IntegerValue(const QByteArray &text)
{
    if (const auto hex = HexNumber(text))
        return int64_t(*hex);
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const qsizetype from = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const bool fraction = i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E');
    if (i == from || fraction)
        return Truncated(NumberValue(text));
    // Plain integers are read exactly: a Double on the way would lose the low digits above 2^53.
    int64_t value = 0;
    const bool negative = text[0] == '-';
    const QByteArray digits = (negative ? QByteArray("-") : QByteArray()) + text.mid(from, i - from);
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return value;
}

QByteArray Config::DoubleText(double value)
{
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15))
        return platform::NumberText(value).toUtf8();
    // Far from 1 the plain form would be hundreds of digits (and a whole one would read as an
    // integer too large for the syntax); "+" is left out of the exponent, since it is no token.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    QByteArray text(buffer, result.ptr - buffer);
    text.replace("e+", "e");
    return text;
}

// Strings

QByteArray Config::EscapeString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append('"');
    for (char c : bytes) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\x0A");
            break;
        case '\r':
            out.append("\\x0D");
            break;
        case '"':
            out.append("\\\"");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append(c);
        }
    }
    out.append('"');
    return out;
}

QString Config::UnescapeString(const QByteArray &stored)
{
    const QByteArray inner = stored.size() < 2 ? QByteArray() : stored.mid(1, stored.size() - 2);
    QByteArray out;
    out.reserve(inner.size());
    // One pass from left to right, so that an escaped backslash never joins the byte after it
    // into a second escape ("\\t" is a backslash and a t, not a tab).
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c != '\\' || i + 1 == inner.size()) {
            out.append(c);
            continue;
        }
        const char next = inner[i + 1];
        switch (next) {
        case '\\':
        case '"':
            out.append(next);
            ++i;
            break;
        case 't':
            out.append('\t');
            ++i;
            break;
        case 'n':
            out.append('\n');
            ++i;
            break;
        case 'r':
            out.append('\r');
            ++i;
            break;
        case 'f':
            out.append('\f');
            ++i;
            break;
        case 'x':
            if (i + 3 < inner.size() && HexDigit(inner[i + 2]) >= 0 && HexDigit(inner[i + 3]) >= 0) {
                out.append(char(HexDigit(inner[i + 2]) * 16 + HexDigit(inner[i + 3])));
                i += 3;
            } else {
                out.append(c);
            }
            break;
        default:
            // Sequences the syntax does not know stay as written.
            out.append(c);
        }
    }
    return QString::fromUtf8(out);
}

// Looking up

qsizetype Config::FindMember(const QByteArray &name, qsizetype from) const
{
    for (qsizetype i = from; i < qsizetype(mNames.size()); ++i)
        if (SameName(mNames[size_t(i)], name))
            return i;
    return -1;
}

Value Config::GetValue(const QString &path, bool asObject) const
{
    const PathSplit split = Split(path);
    if (!split.last) {
        if (!IsList()) {
            // The first member of that name that holds a node leads on; text members are passed by.
            const QByteArray name = split.first.toUtf8();
            for (qsizetype i = FindMember(name); i >= 0; i = FindMember(name, i + 1))
                if (const ConfigPtr node = mValues[size_t(i)].Node())
                    return node->GetValue(split.rest, asObject);
            return {};
        }
        const int64_t index = ElementIndex(IndexValue(split.first), listCount());
        if (index < 0)
            return {};
        if (const ConfigPtr node = mList[size_t(index)].Node())
            return node->GetValue(split.rest, asObject);
        return {};
    }
    if (!IsList()) {
        const qsizetype i = FindMember(split.first.toUtf8());
        return i < 0 ? Value() : mValues[size_t(i)];
    }
    const int64_t index = ElementIndex(IndexValue(split.first), listCount());
    if (index < 0)
        return {};
    const Value &element = mList[size_t(index)];
    // An empty slot gives nothing, so a typed getter answers its default for it.
    if (asObject || element.IsNothing())
        return element;
    return Value(VariantStringValue(element, 0));
}

ConfigPtr Config::GetConfigValue(const QString &path) const
{
    return GetValue(path, true).Node();
}

bool Config::GetBoolValue(const QString &path, bool defaultValue) const
{
    const Value value = GetValue(path, false);
    if (!value.IsText())
        return defaultValue;
    return SameAscii(value.Text(), "true");
}

double Config::GetDoubleValue(const QString &path, double defaultValue) const
{
    const Value value = GetValue(path, false);
    return value.IsText() ? NumberValue(value.Text()) : defaultValue;
}

int64_t Config::GetIntValue(const QString &path, int64_t defaultValue) const
{
    const Value value = GetValue(path, false);
    return value.IsText() ? IntegerValue(value.Text()) : defaultValue;
}

QString Config::GetStringValue(const QString &path, const QString &defaultValue) const
{
    const Value value = GetValue(path, false);
    if (!value.IsText())
        return defaultValue;
    const QByteArray text = value.Text();
    if (text.startsWith('"') || text.startsWith('\''))
        return UnescapeString(text);
    return QString::fromUtf8(text);
}

// Changing

bool Config::LengthenTo(int64_t index)
{
    if (index >= MaxListLength)
        return false;
    if (index >= listCount())
        mList.resize(size_t(index + 1));
    return true;
}

bool Config::SetListValue(double index, const QString &rest, bool last, const Value &value)
{
    // index has been checked to be 0 or more; a failed change below leaves the list as it was.
    if (index >= double(MaxListLength))
        return false;
    const auto at = size_t(index);
    if (at < mList.size()) {
        if (last) {
            mList[at] = value;
            return true;
        }
        const ConfigPtr node = mList[at].Node();
        return node && node->SetValue(rest, value);
    }
    const size_t before = mList.size();
    LengthenTo(int64_t(at));
    if (last) {
        mList[at] = value;
        return true;
    }
    auto node = std::make_shared<Config>();
    if (node->SetValue(rest, value)) {
        mList[at] = Value(std::move(node));
        return true;
    }
    mList.resize(before);
    return false;
}

bool Config::SetValue(const QString &path, const Value &value)
{
    const PathSplit split = Split(path);
    const std::optional<double> index = IndexValue(split.first);
    if (!split.last) {
        if (!IsList()) {
            const QByteArray name = split.first.toUtf8();
            const qsizetype member = FindMember(name);
            if (member >= 0) {
                const ConfigPtr node = mValues[size_t(member)].Node();
                return node && node->SetValue(split.rest, value);
            }
            // A number that names no member turns the group into a list.
            if (index) {
                if (*index < 0)
                    return false;
                return SetListValue(*index, split.rest, false, value);
            }
            auto node = std::make_shared<Config>();
            if (!node->SetValue(split.rest, value))
                return false;
            mNames.push_back(name);
            mValues.emplace_back(std::move(node));
            return true;
        }
        if (!index || *index < 0)
            return false;
        return SetListValue(*index, split.rest, false, value);
    }
    const bool asList = IsList() || (mNames.empty() && index.has_value());
    if (asList) {
        if (!index || *index < 0)
            return false;
        return SetListValue(*index, QString(), true, value);
    }
    const QByteArray name = split.first.toUtf8();
    const qsizetype member = FindMember(name);
    if (member >= 0) {
        mValues[size_t(member)] = value;
    } else {
        mNames.push_back(name);
        mValues.push_back(value);
    }
    return true;
}

bool Config::SetBoolValue(const QString &path, bool value)
{
    return SetValue(path, Value(QByteArray(value ? "true" : "false")));
}

bool Config::SetDoubleValue(const QString &path, double value)
{
    const QByteArray text = DoubleText(value);
    // Infinities and NaN have no configuration text.
    if (text.isEmpty())
        return false;
    return SetValue(path, Value(text));
}

bool Config::SetIntValue(const QString &path, int64_t value)
{
    QByteArray text = QByteArray::number(qlonglong(value));
    // Without the suffix libconfig reads a number beyond 32 bits cut down to 32 bits.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        text += 'L';
    return SetValue(path, Value(text));
}

bool Config::SetStringValue(const QString &path, const QString &value)
{
    return SetValue(path, Value(EscapeString(value)));
}

bool Config::RemoveValue(const QString &path)
{
    const PathSplit split = Split(path);
    if (!split.last) {
        if (!IsList()) {
            const qsizetype member = FindMember(split.first.toUtf8());
            if (member < 0)
                return false;
            const ConfigPtr node = mValues[size_t(member)].Node();
            return node && node->RemoveValue(split.rest);
        }
        const int64_t index = ElementIndex(IndexValue(split.first), listCount());
        if (index < 0)
            return false;
        const ConfigPtr node = mList[size_t(index)].Node();
        return node && node->RemoveValue(split.rest);
    }
    if (!IsList()) {
        const qsizetype member = FindMember(split.first.toUtf8());
        if (member < 0)
            return false;
        mNames.erase(mNames.begin() + member);
        mValues.erase(mValues.begin() + member);
        return true;
    }
    const int64_t index = ElementIndex(IndexValue(split.first), listCount());
    if (index < 0)
        return false;
    mList.erase(mList.begin() + index);
    return true;
}

} // namespace LibConfig
