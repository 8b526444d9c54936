#include "core/URLEncoding.h"

#include "base/Numbers.h"

namespace URLEncoding {

namespace {

bool IsUnreserved(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEscape(QString &out, unsigned byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(digits[(byte >> 4) & 0xF]);
    out += QLatin1Char(digits[byte & 0xF]);
}

void AppendEscapes(QString &out, char32_t code)
{
    if (code <= 255) {
        AppendEscape(out, code);
        return;
    }
    // Above 255 a single escape cannot hold the code; its UTF-8 bytes can, and decode back.
    QByteArray utf8 = QString::fromUcs4(&code, 1).toUtf8();
    for (char byte : utf8)
        AppendEscape(out, uint8_t(byte));
}

// Every path of every request passes through here, and every path a listing names: a character
// kept or escaped is appended as it is, never made a string of its own first.
template <typename Keep> QString Encode(const QString &text, bool plusForSpace, Keep keep)
{
    QString out;
    out.reserve(text.size());
    const auto append = [&](char32_t c) {
        if (c == ' ')
            out += plusForSpace ? QLatin1StringView("+") : QLatin1StringView("%20");
        else if (keep(c))
            out += QChar(char16_t(c)); // only ASCII is kept
        else
            AppendEscapes(out, c);
    };
    qsizetype ascii = 0;
    while (ascii < text.size() && text[ascii].unicode() < 0x80)
        append(text[ascii++].unicode());
    // Beyond ASCII a character may take two code units, or be a lone one: toUcs4 reads both.
    if (ascii < text.size()) {
        for (char32_t c : QStringView(text).sliced(ascii).toUcs4())
            append(c);
    }
    return out;
}

// The byte of a well-formed escape "%XX" at i, or -1.
int EscapedByte(const QString &text, qsizetype i)
{
    if (i + 2 >= text.size() || text[i] != QLatin1Char('%'))
        return -1;
    int high = platform::HexDigit(text[i + 1]);
    int low = platform::HexDigit(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A run of escapes at i that spells one UTF-8 character of code 128 or above; its code and the
// escapes' length.
bool Utf8Character(const QString &text, qsizetype i, char32_t &code, qsizetype &length)
{
    int lead = EscapedByte(text, i);
    const int count = lead >= 0xC2 && lead <= 0xDF   ? 2
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                     : 0;
    if (count == 0)
        return false;
    QByteArray bytes;
    bytes.append(char(lead));
    for (int k = 1; k < count; ++k) {
        int next = EscapedByte(text, i + 3 * k);
        if (next < 0x80 || next > 0xBF)
            return false;
        bytes.append(char(next));
    }
    QList<uint> decoded = QString::fromUtf8(bytes).toUcs4();
    // Overlong and surrogate forms decode to a replacement character; the replacement character's
    // own bytes are a character like any other (a name read from damaged bytes holds it).
    const bool replacement = decoded.size() == 1 && decoded.first() == 0xFFFD && bytes != "\xEF\xBF\xBD";
    if (decoded.size() != 1 || replacement)
        return false;
    code = decoded.first();
    length = 3 * count;
    return true;
}

} // namespace

QString URLEncodePath(const QString &text)
{
    return Encode(text, false, [](char32_t c) { return IsUnreserved(c) || c == '/' || c == '\''; });
}

QString URLEncodeString(const QString &text)
{
    return Encode(text, true, [](char32_t c) { return IsUnreserved(c); });
}

QString URLDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        QChar c = text[i];
        if (c == QLatin1Char('+')) {
            out += QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('%')) {
            char32_t code = 0;
            qsizetype length = 0;
            if (Utf8Character(text, i, code, length)) {
                out += QString::fromUcs4(&code, 1);
                i += length;
                continue;
            }
            // The next two characters whatever they are: hex digits read until the first other one.
            int value = 0;
            for (qsizetype k = i + 1; k < i + 3 && k < text.size(); ++k) {
                int digit = platform::HexDigit(text[k]);
                if (digit < 0)
                    break;
                value = value * 16 + digit;
            }
            out += QChar(char16_t(value));
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace URLEncoding
