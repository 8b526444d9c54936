#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// The program's own reader and writer of the configuration files (show.cfg, station.cfg,
// variables.cfg) in the libconfig syntax, held as a tree of nodes. The device reads these files with
// libconfig 1.5, so the reader takes and refuses exactly what that version does and the typed
// getters give the values it gives; the writer writes only text it reads back the same. Settings
// keep the text they were written with; the typed getters and setters convert on the way out and in.
namespace LibConfig {

class Config;
using ConfigPtr = std::shared_ptr<Config>;

// One value of the tree: a setting's text exactly as written (quotes and escapes included),
// a nested node, or nothing (an empty slot of a list).
class Value {
public:
    Value() = default;
    Value(QByteArray text) : mData(std::move(text)) {}
    Value(const char *text) : mData(QByteArray(text)) {}
    Value(ConfigPtr node)
    {
        if (node)
            mData = std::move(node);
    }

    bool IsNothing() const { return std::holds_alternative<std::monostate>(mData); }
    bool IsText() const { return std::holds_alternative<QByteArray>(mData); }
    bool IsNode() const { return std::holds_alternative<ConfigPtr>(mData); }
    // The stored text; empty for a node or nothing.
    QByteArray Text() const;
    // The node; null for a text or nothing.
    ConfigPtr Node() const;

private:
    std::variant<std::monostate, QByteArray, ConfigPtr> mData;
};

bool SameValue(const Value &a, const Value &b);

// Finds the next token of text (a name, a number, a Boolean, one string with its quotes, or one
// punctuation sign; comments and blanks are passed over), removes everything up to and including it
// from the front of text, and answers it; the empty token when none is left or the text holds a
// byte no token starts with.
QByteArray GetNextToken(QByteArray &text);
// The text with 4 x level spaces in front of it.
QByteArray Indent(const QByteArray &text, int64_t level);

// libconfig's parser refuses a text once its stack would hold this many entries (about 2,000 nested
// groups or 5,000 nested lists); the reader counts the same entries to refuse the same texts.
inline constexpr int64_t MaxParserStack = 10000;
// A setter never lengthens a list past this many elements.
inline constexpr int64_t MaxListLength = 1000000;

// The kind of a node. An array holds scalars of one type only; a list holds any values.
enum class Kind { Group, List, Array };

// One node of the tree: a group (named members, in order), or a list or array (elements, in order).
// A node keeps the kind it was read as, and is written as that kind, an empty one too. Storing an
// element in a group turns it into a list; storing a member in an empty list or array turns it into
// a group. A big group finds its members by a hash it keeps as it is read from, so one tree is read
// by one thread at a time; a clone is another tree.
class Config {
public:
    Config() = default;
    explicit Config(Kind kind) : mKind(kind) {}
    Config(const Config &) = default;
    Config &operator=(const Config &) = default;
    // Frees nested nodes one after the other, so that a deep tree costs no deep recursion.
    ~Config();

    // Reads the members of a group body (a whole file, or what lies between braces) and appends
    // them. True when everything was read; false at the first error, keeping the settings read
    // completely before it (a group, list or array being read when the error came is dropped).
    bool AddDataToConfig(const QByteArray &text);
    // Reads the elements of a list body (what lies between parentheses) and appends them.
    // True when every element was read.
    bool AddListToConfig(const QByteArray &text);
    // Where and why the last AddDataToConfig or AddListToConfig on this node stopped short;
    // empty when it read its whole text. A tree read with an error must not be stored back over
    // its file, since it lacks whatever followed the error.
    QString readError() const { return mReadError; }

    // The node's body as configuration text at depth level: one setting per line, four spaces
    // per level, line feeds. A whole file is StringValue(0) of its root.
    QByteArray StringValue(int64_t level = 0) const;

    int64_t listCount() const { return int64_t(mList.size()); }
    Kind kind() const { return mKind; }
    // A list or an array: its elements count, its members (if any) are neither found nor written.
    bool IsList() const { return mKind != Kind::Group; }
    // Member names and values, in order (for walking a group).
    const std::vector<QByteArray> &names() const { return mNames; }
    const std::vector<Value> &values() const { return mValues; }
    // A list's or an array's elements, in order.
    const std::vector<Value> &elements() const { return mList; }
    // The first member named name, ignoring case, as GetValue finds it; nothing for none or a list.
    Value Member(const QByteArray &name) const;
    // Its index in names(); -1 for none or a list.
    qsizetype IndexOfMember(const QByteArray &name) const { return IsList() ? -1 : FindMember(name); }

    // Key paths: names and list indexes separated by commas, names compared ignoring case.
    Value GetValue(const QString &path, bool asObject) const;
    ConfigPtr GetConfigValue(const QString &path) const;
    bool GetBoolValue(const QString &path, bool defaultValue) const;
    double GetDoubleValue(const QString &path, double defaultValue) const;
    int64_t GetIntValue(const QString &path, int64_t defaultValue) const;
    QString GetStringValue(const QString &path, const QString &defaultValue) const;

    // A text value must be one value of the syntax (a number, a Boolean, strings) or empty (written
    // as the empty string); a new member's name must be a name of the syntax; an array takes only
    // scalars of its elements' type, and no empty slots. Otherwise the result is false and the tree
    // stays as it was, since libconfig would refuse or change what the writer wrote.
    [[nodiscard]] bool SetValue(const QString &path, const Value &value);
    [[nodiscard]] bool SetBoolValue(const QString &path, bool value);
    [[nodiscard]] bool SetDoubleValue(const QString &path, double value);
    [[nodiscard]] bool SetIntValue(const QString &path, int64_t value);
    [[nodiscard]] bool SetStringValue(const QString &path, const QString &value);

    bool RemoveValue(const QString &path);

    // A copy that shares no node with this tree, so that edits to it leave this one alone.
    ConfigPtr Clone() const;

    // The stored text for a text setting, and the text a stored string setting stands for.
    static QByteArray EscapeString(const QString &text);
    static QString UnescapeString(const QByteArray &stored);
    // The bytes libconfig gives for a stored string (escapes decoded, a NUL byte cut as it cuts it).
    static QByteArray StringBytes(const QByteArray &stored);
    // The stored text for a Double: shortest round-trip digits with a point or an exponent, so that
    // libconfig reads a float; empty for infinities and NaN, which the syntax cannot hold.
    static QByteArray DoubleText(double value);
    // Whether text is a name of the syntax, and whether it is one value of it.
    static bool IsName(QByteArrayView text);
    static bool IsScalar(QByteArrayView text);
    // A stored number as libconfig reads it: an integer without L as a 32-bit int (decimal and
    // hexadecimal alike keep their low 32 bits), with L as 64 bits, a float as a double. Any other
    // text reads by its leading decimal number; 0 when there is none.
    static double NumberValue(const QByteArray &text);
    // As NumberValue truncated toward zero, exact for integers of any 64-bit value.
    static int64_t IntegerValue(const QByteArray &text);

private:
    friend class Reader;
    friend bool SameValue(const Value &a, const Value &b);
    bool Read(const QByteArray &text, Kind bodyKind);

    static bool IsComment(QByteArrayView token);
    static QByteArray VariantStringValue(const Value &value, int64_t level);
    void WriteBody(QByteArray &out, int64_t level) const;
    static void WriteValue(QByteArray &out, const Value &value, int64_t level);

    // Index of the first member named name at or after from, ignoring case; -1 when none.
    qsizetype FindMember(const QByteArray &name, qsizetype from = 0) const;
    // The members of a big group by their names folded, made when first asked and lengthened as
    // members are appended; a member removed starts it again. A copy makes its own.
    struct MemberIndex {
        MemberIndex() = default;
        MemberIndex(const MemberIndex &) {}
        MemberIndex &operator=(const MemberIndex &)
        {
            Reset();
            return *this;
        }
        void Reset()
        {
            first.clear();
            last.clear();
            next.clear();
        }
        // By the hash of the folded name: the first and last member, and after each member the next
        // whose name has that hash (names that only share a hash are told apart by comparing them).
        QHash<quint64, qsizetype> first;
        QHash<quint64, qsizetype> last;
        std::vector<qsizetype> next;
    };
    const MemberIndex &IndexedMembers() const;
    // Stores value at index, or hands it to the node there along rest when last is false.
    bool SetListValue(double index, const QString &rest, bool last, const Value &value);
    bool LengthenTo(int64_t index);
    // Whether value may be stored as element at of this node (arrays are strict).
    bool Accepts(size_t at, const Value &value) const;
    void AddMember(const QByteArray &name, const Value &value);

    Kind mKind = Kind::Group;
    std::vector<Value> mList;
    std::vector<QByteArray> mNames;
    std::vector<Value> mValues;
    QString mReadError;
    mutable MemberIndex mIndex;
};

// Whether a and b are the same value: the same text, or nodes of one kind holding the same members
// (names exactly as written) or elements, compared without writing them out. An empty slot is the
// same only as another.
bool SameValue(const Value &a, const Value &b);

// One change of a tree made whole or not at all: it is made on a copy (tree()), each result handed
// to Took, and Commit puts the copy in place of the tree only when nothing was refused. The tree
// keeps its identity, so whoever holds it sees the change.
class Change {
public:
    explicit Change(Config &target) : mTarget(target), mCopy(target.Clone()) {}
    Config &tree() { return *mCopy; }
    // taken, after remembering path when it is false.
    bool Took(bool taken, const QString &path)
    {
        if (!taken && !mRefused.contains(path))
            mRefused.append(path);
        return taken;
    }
    const QList<QString> &refused() const { return mRefused; }
    // True when every value was taken: the target now holds the change. Otherwise false, and the
    // target is as it was.
    [[nodiscard]] bool Commit()
    {
        if (!mRefused.isEmpty())
            return false;
        mTarget = *mCopy;
        return true;
    }

private:
    Config &mTarget;
    ConfigPtr mCopy;
    QList<QString> mRefused;
};

// For a value no tree can refuse at its path (a number or a Boolean under names of the syntax, in
// groups made for it): asserts that it was taken.
void SetCertain(bool taken, const QString &path);

} // namespace LibConfig
