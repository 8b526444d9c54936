#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// The program's own reader and writer of the configuration files (show.cfg, station.cfg,
// variables.cfg): a subset of the libconfig syntax held as a tree of nodes. Settings keep the
// text they were written with; the typed getters and setters convert on the way out and in.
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

// Finds the next token of text, removes everything up to and including it from the front of
// text, and answers it; the empty token when none is left.
QByteArray GetNextToken(QByteArray &text);
// The text with 4 x level spaces in front of it.
QByteArray Indent(const QByteArray &text, int64_t level);

// Nesting deeper than this is refused by the reader: no real file comes near it, and a text of
// nothing but brackets would otherwise cost a scan of the whole text per level.
inline constexpr int MaxDepth = 64;
// A setter never lengthens a list past this many elements.
inline constexpr int64_t MaxListLength = 1000000;

// One node of the tree: a group (named members, in order) or a list (elements, in order).
// A node with at least one list element is a list; an empty node is an empty group.
class Config {
public:
    Config() = default;

    // Reads the members of a group body (a whole file, or what lies between braces) and appends
    // them. True when everything was read; false at the first error, keeping what came before it.
    // An error inside a list, which the list keeps reading past, also makes the result false.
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
    bool IsList() const { return !mList.empty(); }
    // Member names and values, in order (for walking a group).
    const std::vector<QByteArray> &names() const { return mNames; }
    const std::vector<Value> &values() const { return mValues; }

    // Key paths: names and list indexes separated by commas, names compared ignoring case.
    Value GetValue(const QString &path, bool asObject) const;
    ConfigPtr GetConfigValue(const QString &path) const;
    bool GetBoolValue(const QString &path, bool defaultValue) const;
    double GetDoubleValue(const QString &path, double defaultValue) const;
    int64_t GetIntValue(const QString &path, int64_t defaultValue) const;
    QString GetStringValue(const QString &path, const QString &defaultValue) const;

    bool SetValue(const QString &path, const Value &value);
    bool SetBoolValue(const QString &path, bool value);
    bool SetDoubleValue(const QString &path, double value);
    bool SetIntValue(const QString &path, int64_t value);
    bool SetStringValue(const QString &path, const QString &value);

    bool RemoveValue(const QString &path);

    // The stored text for a text setting, and the text a stored string setting stands for.
    static QByteArray EscapeString(const QString &text);
    static QString UnescapeString(const QByteArray &stored);
    // The stored text for a Double: shortest round-trip digits, an exponent only for very large
    // or very small magnitudes; empty for infinities and NaN, which the syntax cannot hold.
    static QByteArray DoubleText(double value);
    // The longest decimal number at the start of text; 0 when there is none.
    static double NumberValue(const QByteArray &text);
    // As NumberValue truncated toward zero, exact for plain integers of any 64-bit value.
    static int64_t IntegerValue(const QByteArray &text);

private:
    struct ReadState;
    bool ReadGroup(QByteArrayView body, ReadState &state, int depth);
    bool ReadList(QByteArrayView body, ReadState &state, int depth);

    static bool IsComment(QByteArrayView token);
    static QByteArray VariantStringValue(const Value &value, int64_t level);
    void WriteBody(QByteArray &out, int64_t level) const;
    static void WriteValue(QByteArray &out, const Value &value, int64_t level);

    // Index of the first member named name, ignoring case; -1 when none.
    qsizetype FindMember(const QByteArray &name, qsizetype from = 0) const;
    // Stores value at index, or hands it to the node there along rest when last is false.
    bool SetListValue(double index, const QString &rest, bool last, const Value &value);
    bool LengthenTo(int64_t index);

    std::vector<Value> mList;
    std::vector<QByteArray> mNames;
    std::vector<Value> mValues;
    QString mReadError;
};

} // namespace LibConfig
