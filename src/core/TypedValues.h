#pragma once
#include <QString>
#include <cstdint>

// What the user typed into an address, subnet mask, gateway, port, server or number field, read
// whole or refused with a reason in words: a value that goes to a device is exactly the one typed,
// never a part of it or a number wrapped or clamped into range.
namespace TypedValues {

enum class Kind {
    Address, // four numbers from 0 to 255 with dots between them
    Mask,    // an address whose bits are ones, then zeros
    Port,    // a whole number from 1 to 65535; empty: none
    Server,  // a host name, or an address when it holds only digits and dots
    Host,    // a host name whose parts between dots are whole, or an address written without leading zeros
    Number,  // a whole number
};

struct Reading {
    bool ok = false;
    uint32_t value = 0; // an address or mask as a 32-bit number, its first number the top byte
    QString why;        // when refused: why, as the end of a sentence, without its full stop
};

// The text as it stands: nothing is trimmed, and an empty text is refused except as a port.
Reading Read(Kind kind, const QString &text);

// The sentence that tells the user why the field called name refused text (its reading's why),
// followed by what the field takes, as in:
// The LAN A IP Address "300.1.1.1" is not an address: 300 is above 255. An address is ...
QString Refusal(Kind kind, const QString &name, const QString &text, const QString &why);

} // namespace TypedValues
