#include "model/LibConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/Logging.h"
#include "model/LibConfigSyntax.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// Key paths and typed values of the configuration tree.
namespace LibConfig {

using namespace Syntax;

namespace {

bool IsAscii(QByteArrayView text)
{
    for (char c : text)
        if (uchar(c) >= 0x80)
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

// A hexadecimal integer (0x1F, 0x1FL) as libconfig reads it: at most all 64 bits set.
uint64_t HexValue(QByteArrayView text)
{
    uint64_t value = 0;
    for (qsizetype i = 2; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        if (value > (std::numeric_limits<uint64_t>::max() >> 4))
            return std::numeric_limits<uint64_t>::max();
        value = (value << 4) | uint64_t(HexDigit(text[i]));
    }
    return value;
}

// A decimal integer (-12, +7, 100L) as libconfig reads it: held at the 64-bit limits.
int64_t DecimalValue(QByteArrayView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    uint64_t magnitude = 0;
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = uint64_t(text[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude >= limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return magnitude >= limit ? std::numeric_limits<int64_t>::max() : int64_t(magnitude);
}

// An integer written without L is a 32-bit int to libconfig: it keeps the low 32 bits.
int64_t LowBits(uint64_t value)
{
    return int64_t(int32_t(uint32_t(value)));
}

// A float token as libconfig reads it: the longest number at its start, 0 when there is none ("."),
// infinite or 0 when out of range.
double FloatValue(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+'))
        negative = text[i++] == '-';
    QByteArray number = text.sliced(i).toByteArray();
    number.replace("e+", "e");
    number.replace("E+", "E");
    bool negativeExponent = number.contains("e-") || number.contains("E-");
    double value = 0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (result.ec == std::errc::invalid_argument)
        return 0; // no digits at all: "." or "-.e5"
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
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

namespace {

// Texts that are no single value of the syntax read by their leading decimal number.
double LeadingNumber(const QByteArray &text)
{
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
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const double value = FloatValue(text.mid(from, i - from));
    return negative ? -value : value;
}

} // namespace

double Config::NumberValue(const QByteArray &text)
{
    switch (WholeTokenKind(text)) {
    case TokenKind::Integer:
    case TokenKind::Integer64:
    case TokenKind::Hex:
    case TokenKind::Hex64:
        return double(IntegerValue(text));
    case TokenKind::Float:
        return FloatValue(text);
    case TokenKind::Boolean:
    case TokenKind::String:
        return 0;
    default:
        return LeadingNumber(text);
    }
}

int64_t Config::IntegerValue(const QByteArray &text)
{
    switch (WholeTokenKind(text)) {
    case TokenKind::Integer:
        return LowBits(uint64_t(DecimalValue(text)));
    case TokenKind::Integer64:
        return DecimalValue(text);
    case TokenKind::Hex:
        return LowBits(HexValue(text));
    case TokenKind::Hex64:
        return int64_t(HexValue(text));
    case TokenKind::Float:
        return Truncated(FloatValue(text));
    case TokenKind::Boolean:
    case TokenKind::String:
        return 0;
    default:
        break;
    }
    // Plain integers are read exactly: a Double on the way would lose the low digits above 2^53.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const qsizetype from = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const bool fraction = i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E');
    if (i == from || fraction)
        return Truncated(LeadingNumber(text));
    return DecimalValue(text.first(i));
}

QByteArray Config::DoubleText(double value)
{
    if (!std::isfinite(value))
        return {};
    // A point or an exponent makes libconfig read a float: "3" would be an integer setting, and
    // libconfig's float lookup of it fails.
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-6 && magnitude < 1e15) {
        QByteArray text = platform::NumberText(value).toUtf8();
        if (!text.contains('.') && !text.contains('e') && !text.contains('E'))
            text += ".0";
        return text;
    }
    // Far from 1 the plain form would be hundreds of digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    QByteArray text(buffer, result.ptr - buffer);
    text.replace("e+", "e");
    return text;
}

bool Config::IsName(QByteArrayView text)
{
    return WholeTokenKind(text) == TokenKind::Name;
}

bool Config::IsScalar(QByteArrayView text)
{
    switch (WholeTokenKind(text)) {
    case TokenKind::Boolean:
    case TokenKind::Integer:
    case TokenKind::Integer64:
    case TokenKind::Hex:
    case TokenKind::Hex64:
    case TokenKind::Float:
    case TokenKind::String:
        return true;
    default:
        return false;
    }
}

// Strings

QByteArray Config::EscapeString(const QString &text)
{
    return EscapeBytes(text.toUtf8());
}

QByteArray Config::StringBytes(const QByteArray &stored)
{
    QByteArrayView inner(stored);
    if (inner.startsWith('"'))
        inner = inner.sliced(1);
    if (inner.endsWith('"'))
        inner.chop(1);
    QByteArray out;
    out.reserve(inner.size());
    // One pass from left to right, so that an escaped backslash never joins the byte after it
    // into a second escape ("\\t" is a backslash and a t, not a tab). libconfig takes a run of
    // plain bytes only up to a NUL byte in it, and a "\x00" adds nothing.
    qsizetype i = 0;
    while (i < inner.size()) {
        const char c = inner[i];
        if (c != '\\') {
            qsizetype runEnd = inner.indexOf('\\', i);
            if (runEnd < 0)
                runEnd = inner.size();
            const QByteArrayView run = inner.sliced(i, runEnd - i);
            const qsizetype nul = run.indexOf('\0');
            out.append(nul < 0 ? run : run.first(nul));
            i = runEnd;
            continue;
        }
        const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
        switch (next) {
        case '\\':
        case '"':
            out.append(next);
            i += 2;
            break;
        case 't':
            out.append('\t');
            i += 2;
            break;
        case 'n':
            out.append('\n');
            i += 2;
            break;
        case 'r':
            out.append('\r');
            i += 2;
            break;
        case 'f':
            out.append('\f');
            i += 2;
            break;
        case 'x':
        case 'X':
            if (i + 3 < inner.size() && HexDigit(inner[i + 2]) >= 0 && HexDigit(inner[i + 3]) >= 0) {
                const char byte = char(HexDigit(inner[i + 2]) * 16 + HexDigit(inner[i + 3]));
                if (byte != '\0')
                    out.append(byte);
                i += 4;
                break;
            }
            out.append(c);
            ++i;
            break;
        default:
            // Sequences the syntax does not know keep their backslash.
            out.append(c);
            ++i;
        }
    }
    return out;
}

QString Config::UnescapeString(const QByteArray &stored)
{
    // A leading U+FEFF is part of the text, as it is to libconfig.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(StringBytes(stored));
}

// Looking up

namespace {

// Below this many members a search is quicker than keeping a hash.
constexpr size_t kIndexedMembers = 16;

// FNV-1a of the name's bytes with ASCII letters folded: no copy of the name is made.
quint64 FoldedHash(QByteArrayView name)
{
    quint64 hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= quint64(uchar(AsciiLower(c)));
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

const Config::MemberIndex &Config::IndexedMembers() const
{
    // Members are only ever appended between two removals: the names past the last indexed join.
    for (size_t i = mIndex.next.size(); i < mNames.size(); ++i) {
        const quint64 folded = FoldedHash(mNames[i]);
        const auto at = qsizetype(i);
        mIndex.next.push_back(-1);
        const auto last = mIndex.last.find(folded);
        if (last == mIndex.last.end()) {
            mIndex.first.insert(folded, at);
            mIndex.last.insert(folded, at);
        } else {
            mIndex.next[size_t(*last)] = at;
            *last = at;
        }
    }
    return mIndex;
}

qsizetype Config::FindMember(const QByteArray &name, qsizetype from) const
{
    // Every member's name is a name of the syntax, plain ASCII; a name asked for with other
    // characters may still match one by Unicode's case folding ("\u212A" is a "k"), which only the
    // comparison itself tells.
    if (mNames.size() < kIndexedMembers || !IsAscii(name)) {
        for (qsizetype i = from; i < qsizetype(mNames.size()); ++i)
            if (SameName(mNames[size_t(i)], name))
                return i;
        return -1;
    }
    const MemberIndex &index = IndexedMembers();
    qsizetype i = index.first.value(FoldedHash(name), -1);
    while (i >= 0 && (i < from || !SameAscii(mNames[size_t(i)], name)))
        i = index.next[size_t(i)];
    return i;
}

Value Config::Member(const QByteArray &name) const
{
    if (IsList())
        return {};
    const qsizetype i = FindMember(name);
    return i < 0 ? Value() : mValues[size_t(i)];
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
    if (text.startsWith('"'))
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

namespace {

// The element types libconfig tells apart in an array: an int, hexadecimal or not, is no 64-bit one.
int ArrayType(QByteArrayView text)
{
    switch (WholeTokenKind(text)) {
    case TokenKind::Integer:
    case TokenKind::Hex:
        return 1;
    case TokenKind::Integer64:
    case TokenKind::Hex64:
        return 2;
    case TokenKind::Float:
        return 3;
    case TokenKind::Boolean:
        return 4;
    case TokenKind::String:
        return 5;
    default:
        return 0;
    }
}

// What the writer can write: one value of the syntax, or the empty text (written as "").
bool IsWritable(const Value &value)
{
    return !value.IsText() || value.Text().isEmpty() || Config::IsScalar(value.Text());
}

} // namespace

bool Config::Accepts(size_t at, const Value &value) const
{
    if (mKind != Kind::Array)
        return true;
    // An array holds no nodes and no empty slots, and all its elements have one type.
    if (!value.IsText() || at > mList.size())
        return false;
    const int type = ArrayType(value.Text());
    if (type == 0)
        return false;
    for (size_t i = 0; i < mList.size(); ++i)
        if (i != at)
            return ArrayType(mList[i].Text()) == type;
    return true;
}

void Config::AddMember(const QByteArray &name, const Value &value)
{
    // An empty list or array that is given a member is a group from then on.
    if (mList.empty())
        mKind = Kind::Group;
    mNames.push_back(name);
    mValues.push_back(value);
}

bool Config::SetListValue(double index, const QString &rest, bool last, const Value &value)
{
    // index has been checked to be 0 or more; a failed change below leaves the list as it was.
    if (index >= double(MaxListLength))
        return false;
    const auto at = size_t(index);
    if (at < mList.size()) {
        if (last) {
            if (!Accepts(at, value))
                return false;
            mList[at] = value;
            return true;
        }
        const ConfigPtr node = mList[at].Node();
        return node && node->SetValue(rest, value);
    }
    if (mKind == Kind::Array && (!last || !Accepts(at, value)))
        return false;
    const size_t before = mList.size();
    LengthenTo(int64_t(at));
    if (mKind == Kind::Group)
        mKind = Kind::List;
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
    if (before == 0 && !mNames.empty())
        mKind = Kind::Group;
    return false;
}

bool Config::SetValue(const QString &path, const Value &value)
{
    if (!IsWritable(value))
        return false;
    const PathSplit split = Split(path);
    const std::optional<double> index = IndexValue(split.first);
    const bool hasElements = !mList.empty();
    if (!split.last) {
        if (!hasElements) {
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
            if (!IsName(name))
                return false;
            auto node = std::make_shared<Config>();
            if (!node->SetValue(split.rest, value))
                return false;
            AddMember(name, Value(std::move(node)));
            return true;
        }
        if (!index || *index < 0)
            return false;
        return SetListValue(*index, split.rest, false, value);
    }
    const bool asList = hasElements || (mNames.empty() && index.has_value());
    if (asList) {
        if (!index || *index < 0)
            return false;
        return SetListValue(*index, QString(), true, value);
    }
    const QByteArray name = split.first.toUtf8();
    const qsizetype member = FindMember(name);
    if (member >= 0) {
        mValues[size_t(member)] = value;
        return true;
    }
    if (!IsName(name))
        return false;
    AddMember(name, value);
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
    // libconfig ends a string at a NUL character, however it is written.
    if (value.contains(QChar(0)))
        return false;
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
        mIndex.Reset();
        return true;
    }
    const int64_t index = ElementIndex(IndexValue(split.first), listCount());
    if (index < 0)
        return false;
    mList.erase(mList.begin() + index);
    return true;
}

ConfigPtr Config::Clone() const
{
    auto root = std::make_shared<Config>(*this);
    // Level after level, as the destructor does: a deep tree costs no deep recursion.
    std::vector<Config *> pending{root.get()};
    auto copyNodes = [&pending](std::vector<Value> &values) {
        for (Value &value : values) {
            if (const ConfigPtr node = value.Node()) {
                auto copy = std::make_shared<Config>(*node);
                pending.push_back(copy.get());
                value = Value(std::move(copy));
            }
        }
    };
    while (!pending.empty()) {
        Config *node = pending.back();
        pending.pop_back();
        copyNodes(node->mList);
        copyNodes(node->mValues);
    }
    return root;
}

bool SameValue(const Value &a, const Value &b)
{
    // Pairs still to compare, so that a deep tree costs no deep recursion.
    std::vector<std::pair<const Value *, const Value *>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->IsNothing() || y->IsNothing()) {
            if (x->IsNothing() != y->IsNothing())
                return false;
            continue;
        }
        if (x->IsText() || y->IsText()) {
            if (!x->IsText() || !y->IsText() || x->Text() != y->Text())
                return false;
            continue;
        }
        const ConfigPtr m = x->Node();
        const ConfigPtr n = y->Node();
        if (m == n)
            continue;
        if (m->kind() != n->kind())
            return false;
        if (m->IsList()) {
            if (m->mList.size() != n->mList.size())
                return false;
            for (size_t i = 0; i < m->mList.size(); ++i)
                pending.emplace_back(&m->mList[i], &n->mList[i]);
            continue;
        }
        if (m->mNames != n->mNames)
            return false;
        for (size_t i = 0; i < m->mValues.size(); ++i)
            pending.emplace_back(&m->mValues[i], &n->mValues[i]);
    }
    return true;
}

void SetCertain(bool taken, const QString &path)
{
    if (!taken)
        qCCritical(lcModel) << "the configuration tree refused a value it always takes, at" << path;
    Q_ASSERT_X(taken, "LibConfig::SetCertain", "a value that cannot be refused was refused");
}

} // namespace LibConfig
