#pragma once
#include "model/Kelscript.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// One token of a command-language text. The tokeniser makes it; the command builder keeps copies of
// it and marks them, so a warning raised for one command never shows on the text's own token.
class KelscriptToken
{
public:
    enum class TokenType : int64_t { Keyword, Number, String, Array, FadeTimes, DottedDecimal, NestedScript, Newline };
    // The written form of a number: 50, 50%, #50, $32.
    enum class ValueType : int64_t { Plain, Percent, Hash, Hex };

    explicit KelscriptToken(std::shared_ptr<Kelscript> script);
    explicit KelscriptToken(const Kelscript::DottedDecimal &dottedDecimal);
    KelscriptToken(const KelscriptToken &other) = default;
    KelscriptToken(double value, ValueType valueType);
    explicit KelscriptToken(const ResourceExtensions::FadeTimes &fadeTimes);
    explicit KelscriptToken(std::shared_ptr<const QStringList> values);
    KelscriptToken(const QString &str, const QString &strType);
    // The newline id makes a Newline token; any other id a Keyword token.
    explicit KelscriptToken(uint32_t id);

    KelscriptToken &operator=(const KelscriptToken &) = delete;

    uint32_t id() const { return keyword; }
    void setId(uint32_t newId) { keyword = newId; }

    bool valueWarning() const { return mValueWarning; }
    // A warning once raised stays raised.
    void setValueWarning(bool warning) { mValueWarning = mValueWarning || warning; }

    // Limits include both ends. Percent numbers, and plain ones where the slot counts in percent,
    // are scaled to 0..255 first; variables and nested scripts always pass.
    bool InRange(double minimum, double maximum, ValueType defaultValueType) const;
    bool IsArray() const;
    bool IsDottedDecimal() const;
    bool IsFadeTime() const;
    bool IsImpliedString() const;
    bool IsNestedScript() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsVariable() const;

    // The canonical text the console and script editors draw.
    QString ToStr() const;

    TokenType type = TokenType::Keyword;
    uint32_t keyword = 0;
    double value = 0;
    ValueType valueType = ValueType::Plain;
    QString str;
    QString strType;
    // Shared, not duplicated, between a token and its copies.
    std::shared_ptr<const QStringList> arrayValues = EmptyArray();
    Kelscript::DottedDecimal dottedDecimal{{0, 0, 0, 0}};
    ResourceExtensions::FadeTimes fadeTimes;
    std::shared_ptr<Kelscript> nestedScript;
    int64_t line = 0;

private:
    static std::shared_ptr<const QStringList> EmptyArray();

    bool mValueWarning = false;
};
