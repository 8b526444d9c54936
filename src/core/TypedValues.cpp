#include "core/TypedValues.h"

#include <QStringList>
#include <optional>

namespace TypedValues {

namespace {

// Digits of any length, read without overflow: a value above limit reads as limit + 1.
uint64_t DigitsValue(const QString &digits, uint64_t limit)
{
    uint64_t value = 0;
    for (const QChar c : digits) {
        value = value * 10 + uint64_t(c.unicode() - u'0');
        if (value > limit)
            return limit + 1;
    }
    return value;
}

// A character the user can see named in a sentence.
QString Shown(QChar c)
{
    if (c == u' ')
        return QStringLiteral("a space");
    if (c == u'\t')
        return QStringLiteral("a tab");
    if (c.category() == QChar::Other_Control)
        return QStringLiteral("a control character");
    return u'"' + QString(c) + u'"';
}

Reading Refused(const QString &why)
{
    return {false, 0, why};
}

Reading ReadAddress(const QString &text)
{
    for (const QChar c : text)
        if ((c < u'0' || c > u'9') && c != u'.')
            return Refused("it holds " + Shown(c) + ", which is neither a digit nor a dot");
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return Refused(parts.size() == 1 ? QStringLiteral("it has 1 number, not 4")
                                         : QStringLiteral("it has %1 numbers, not 4").arg(parts.size()));
    uint32_t address = 0;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return Refused(QStringLiteral("a number is missing"));
        const uint64_t value = DigitsValue(part, 255);
        if (value > 255)
            return Refused(part + QStringLiteral(" is above 255"));
        address = (address << 8) | uint32_t(value);
    }
    return {true, address, {}};
}

Reading ReadMask(const QString &text)
{
    Reading reading = ReadAddress(text);
    // Ones then zeros: the inverted mask plus one is a power of two (or wraps to zero).
    const uint32_t inverted = ~reading.value;
    if (reading.ok && (inverted & (inverted + 1)) != 0)
        return Refused(QStringLiteral("its bits are not all ones followed by all zeros"));
    return reading;
}

Reading ReadWhole(const QString &text, uint64_t limit)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return Refused("it holds " + Shown(c) + ", which is not a digit");
    const uint64_t value = DigitsValue(text, limit);
    if (value > limit)
        return Refused(text + QStringLiteral(" is above ") + QString::number(limit));
    return {true, uint32_t(value), {}};
}

// The characters a computer's name may hold: letters, digits, dots, hyphens and underscores. Answers
// the refusal for the first other one (what: the kind of name), and whether all are digits and dots.
std::optional<Reading> NameCharacters(const QString &text, const QString &what, bool &addressLike)
{
    addressLike = true;
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!digit && !letter && c != u'.' && c != u'-' && c != u'_')
            return Refused("it holds " + Shown(c) + ", which cannot be part of " + what);
        addressLike = addressLike && (digit || c == u'.');
    }
    return std::nullopt;
}

Reading ReadServer(const QString &text)
{
    bool addressLike = false;
    if (auto refused = NameCharacters(text, QStringLiteral("a server's name"), addressLike))
        return *refused;
    if (addressLike)
        return ReadAddress(text);
    return {true, 0, {}};
}

// A name that leads a program to a computer: parts between dots, none empty, each of letters,
// digits, hyphens and underscores that neither starts nor ends with a hyphen. An address is read as
// one, and written without leading zeros, which some programs read as octal.
Reading ReadHost(const QString &text)
{
    constexpr qsizetype kLongestName = 253;
    constexpr qsizetype kLongestPart = 63;
    bool addressLike = false;
    if (auto refused = NameCharacters(text, QStringLiteral("a host name"), addressLike))
        return *refused;
    const QStringList parts = text.split(u'.');
    if (addressLike) {
        for (const QString &part : parts)
            if (part.size() > 1 && part.startsWith(u'0'))
                return Refused(part + QStringLiteral(" starts with a 0"));
        return ReadAddress(text);
    }
    if (text.size() > kLongestName)
        return Refused(QStringLiteral("it is longer than %1 characters").arg(kLongestName));
    for (const QString &part : parts) {
        if (part.isEmpty())
            return Refused(QStringLiteral("a part between its dots is empty"));
        if (part.size() > kLongestPart)
            return Refused(QStringLiteral("a part between its dots is longer than %1 characters").arg(kLongestPart));
        if (part.startsWith(u'-') || part.endsWith(u'-'))
            return Refused("\"" + part + QStringLiteral("\" starts or ends with a hyphen"));
    }
    return {true, 0, {}};
}

QString WhatItIs(Kind kind)
{
    switch (kind) {
    case Kind::Address: return QStringLiteral("an address");
    case Kind::Mask: return QStringLiteral("a subnet mask");
    case Kind::Port: return QStringLiteral("a port number");
    case Kind::Server: return QStringLiteral("a server's name or address");
    case Kind::Host: return QStringLiteral("a host name or address");
    case Kind::Number: return QStringLiteral("a whole number");
    }
    return {};
}

QString WhatItTakes(Kind kind)
{
    switch (kind) {
    case Kind::Address:
        return QStringLiteral("An address is four numbers from 0 to 255 with dots between them, as in 192.168.1.10.");
    case Kind::Mask:
        return QStringLiteral("A subnet mask is four numbers from 0 to 255 whose bits are all ones, then all "
                              "zeros, as in 255.255.255.0.");
    case Kind::Port:
        return QStringLiteral("A port is a whole number from 1 to 65535; leave it empty for the usual port, 80.");
    case Kind::Server:
        return QStringLiteral("A server is given by a name of letters, digits, dots, hyphens and underscores, as "
                              "in pool.ntp.org, or by an address, as in 192.168.1.10.");
    case Kind::Host:
        return QStringLiteral("A host is given by a name of letters, digits, hyphens and dots, as in localhost or "
                              "stage.example.com, or by an address, as in 192.168.1.10.");
    case Kind::Number: return QStringLiteral("It takes digits only, as in 7.");
    }
    return {};
}

} // namespace

Reading Read(Kind kind, const QString &text)
{
    if (text.isEmpty())
        return kind == Kind::Port ? Reading{true, 0, {}} : Refused(QStringLiteral("it is empty"));
    switch (kind) {
    case Kind::Address: return ReadAddress(text);
    case Kind::Mask: return ReadMask(text);
    case Kind::Port: {
        const Reading port = ReadWhole(text, 65535);
        // Port 0 reaches nothing; an empty field is the way to ask for the usual port.
        return port.ok && port.value == 0 ? Refused(QStringLiteral("there is no port 0")) : port;
    }
    case Kind::Server: return ReadServer(text);
    case Kind::Host: return ReadHost(text);
    case Kind::Number: return ReadWhole(text, INT32_MAX);
    }
    return Refused({});
}

QString Refusal(Kind kind, const QString &name, const QString &text, const QString &why)
{
    const QString first = text.isEmpty() ? "The " + name + " is empty."
                                         : "The " + name + " \"" + text + "\" is not " + WhatItIs(kind) + ": "
                                               + why + u'.';
    return first + u' ' + WhatItTakes(kind);
}

} // namespace TypedValues
