#include "controls/svg/XMLScanner.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DrawSVG {

namespace {

using Byte = unsigned char;

constexpr bool IsSpace(Byte c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are taken in ASCII only, starting as the stream reader lets them start.
constexpr bool IsNameStart(Byte c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

constexpr bool IsNameChar(Byte c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Bytes that a run of text or an attribute value takes as they are: printable ASCII apart from
// the markup characters, and tab and line feed in text (in values they become spaces).
struct RunTables {
    std::array<bool, 256> text{};
    std::array<bool, 256> value{};
    constexpr RunTables()
    {
        for (int c = 0x20; c < 0x80; ++c) {
            text[size_t(c)] = c != '<' && c != '&' && c != ']';
            value[size_t(c)] = c != '<' && c != '&' && c != '"' && c != '\'';
        }
        text['\t'] = text['\n'] = true;
    }
};
constexpr RunTables kRuns;

// The end of the bytes from p that an attribute value takes as they are; path data is most of an
// icon, so sixteen at a time where the processor allows.
const Byte *SkipPlainValue(const Byte *p, const Byte *end)
{
#if defined(__SSE2__)
    const __m128i less = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i doubleQuote = _mm_set1_epi8('"');
    const __m128i singleQuote = _mm_set1_epi8('\'');
    const __m128i space = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, ampersand)),
                                            _mm_or_si128(_mm_cmpeq_epi8(bytes, doubleQuote), _mm_cmpeq_epi8(bytes, singleQuote)));
        // Compared as signed, bytes from 0x80 up fall below the space with the control characters.
        const int stops = _mm_movemask_epi8(_mm_or_si128(markup, _mm_cmplt_epi8(bytes, space)));
        if (stops != 0)
            return p + __builtin_ctz(unsigned(stops));
        p += 16;
    }
#endif
    while (p < end && kRuns.value[*p])
        ++p;
    return p;
}

// The length of the UTF-8 sequence at p when it is well formed and a character XML allows, else 0.
int Utf8Length(const Byte *p, const Byte *end)
{
    const Byte c = p[0];
    auto continuation = [&](int k) { return p + k < end && (p[k] & 0xc0) == 0x80; };
    if (c < 0xc2)
        return 0;
    if (c < 0xe0)
        return continuation(1) ? 2 : 0;
    if (c < 0xf0) {
        if (!continuation(1) || !continuation(2))
            return 0;
        const char32_t code = char32_t(c & 0x0f) << 12 | char32_t(p[1] & 0x3f) << 6 | char32_t(p[2] & 0x3f);
        if (code < 0x800 || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff)
            return 0;
        return 3;
    }
    if (c < 0xf5) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        const char32_t code = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3f) << 12 | char32_t(p[2] & 0x3f) << 6 |
                              char32_t(p[3] & 0x3f);
        return code >= 0x10000 && code <= 0x10ffff ? 4 : 0;
    }
    return 0;
}

constexpr bool IsXmlChar(char32_t code)
{
    return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
           (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

void AppendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

bool StartsWith(const Byte *p, const Byte *end, std::string_view text)
{
    return size_t(end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0;
}

// QString::fromUtf8 drops a byte order mark at the start; inside a document it is a character.
QString FromUtf8(const Byte *p, qsizetype n)
{
    constexpr std::string_view bom = "\xef\xbb\xbf";
    if (!StartsWith(p, p + n, bom))
        return QString::fromUtf8(reinterpret_cast<const char *>(p), n);
    QString out;
    while (StartsWith(p, p + n, bom)) {
        out += QChar(0xfeff);
        p += 3;
        n -= 3;
    }
    return out + QString::fromUtf8(reinterpret_cast<const char *>(p), n);
}

// Element and attribute names, and short runs of blanks, come back again and again in a document;
// the same text shares one string.
class Strings {
public:
    QString Get(const Byte *p, size_t n)
    {
        // Names and blank runs differ in length or at their ends or middle often enough.
        const size_t hash = n == 0 ? 0 : (n * 31 + p[0] * 7 + p[n / 2] * 3 + p[n - 1]) * 2654435761u >> 8;
        for (size_t probe = 0; probe < 8; ++probe) {
            Slot &slot = mSlots[(hash + probe) % mSlots.size()];
            if (slot.size == n && slot.bytes && std::memcmp(slot.bytes, p, n) == 0)
                return slot.text;
            if (!slot.bytes) {
                slot.bytes = p;
                slot.size = n;
                slot.text = FromUtf8(p, qsizetype(n));
                return slot.text;
            }
        }
        return FromUtf8(p, qsizetype(n));
    }

private:
    struct Slot {
        const Byte *bytes = nullptr;
        size_t size = 0;
        QString text;
    };
    std::array<Slot, 128> mSlots;
};

} // namespace

class XMLScanner::Reader {
public:
    Reader(const QByteArray &bytes)
        : mP(reinterpret_cast<const Byte *>(bytes.constData())), mEnd(mP + bytes.size())
    {
    }

    std::unique_ptr<XMLNode> Read();

private:
    struct Open {
        XMLNode *node;
        std::string_view name;
    };

    bool Declaration();
    bool Prolog(bool afterRoot);
    bool Content();
    bool StartTag();
    bool EndTag();
    bool Comment(XMLNode &parent);
    bool CData(XMLNode &parent);
    bool ProcessingInstruction();
    bool Text(XMLNode &parent);
    bool AttributeValue(Byte quote, QString *value);
    bool Reference();
    bool Name(std::string_view *name, bool allowColon);
    bool CharacterData(const Byte *from, const Byte *to, QString *out);
    bool Add(XMLNode &parent, std::unique_ptr<XMLNode> node, XMLNode **added = nullptr);
    void SkipSpace()
    {
        while (mP < mEnd && IsSpace(*mP))
            ++mP;
    }

    const Byte *mP;
    const Byte *mEnd;
    std::unique_ptr<XMLNode> mDocument;
    std::vector<Open> mOpen;
    // The attributes of the element being read.
    std::vector<std::string_view> mNames;
    std::vector<std::pair<QString, QString>> mAttributes;
    int mNodes = 0;
    std::string mScratch;
    Strings mStrings;
    const QString mTextName = QStringLiteral("#text");
    const QString mCDataName = QStringLiteral("#cdata-section");
    const QString mCommentName = QStringLiteral("#comment");
};

std::unique_ptr<XMLNode> XMLScanner::Reader::Read()
{
    mDocument = std::make_unique<XMLNode>(QStringLiteral("#document"));
    if (StartsWith(mP, mEnd, "\xef\xbb\xbf"))
        mP += 3;
    if (StartsWith(mP, mEnd, "<?xml") && mEnd - mP > 5 && IsSpace(mP[5]) && !Declaration())
        return nullptr;
    if (!Prolog(false))
        return nullptr;
    mOpen.push_back({mDocument.get(), {}});
    // The root element, then what may follow it.
    if (!StartTag() || !Content() || !Prolog(true))
        return nullptr;
    return std::move(mDocument);
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two optional; any other
// version or encoding is the stream reader's.
bool XMLScanner::Reader::Declaration()
{
    mP += 5;
    auto pseudoAttribute = [&](std::string_view name, std::string_view *value) {
        const Byte *before = mP;
        SkipSpace();
        if (mP == before || !StartsWith(mP, mEnd, name))
            return false;
        mP += name.size();
        SkipSpace();
        if (mP == mEnd || *mP != '=')
            return false;
        ++mP;
        SkipSpace();
        if (mP == mEnd || (*mP != '"' && *mP != '\''))
            return false;
        const Byte quote = *mP++;
        const Byte *start = mP;
        while (mP < mEnd && *mP != quote && *mP != '<' && *mP != '?')
            ++mP;
        if (mP == mEnd || *mP != quote)
            return false;
        *value = std::string_view(reinterpret_cast<const char *>(start), size_t(mP - start));
        ++mP;
        return true;
    };
    auto optional = [&](std::string_view name, std::string_view *value) {
        const Byte *before = mP;
        if (pseudoAttribute(name, value))
            return true;
        mP = before;
        *value = {};
        return false;
    };
    std::string_view version, encoding, standalone;
    if (!pseudoAttribute("version", &version) || version != "1.0")
        return false;
    if (optional("encoding", &encoding)) {
        if (encoding.size() != 5)
            return false;
        for (size_t k = 0; k < 5; ++k) {
            const char c = encoding[k] >= 'A' && encoding[k] <= 'Z' ? char(encoding[k] + ('a' - 'A')) : encoding[k];
            if (c != "utf-8"[k])
                return false;
        }
    }
    if (optional("standalone", &standalone) && standalone != "yes" && standalone != "no")
        return false;
    SkipSpace();
    if (!StartsWith(mP, mEnd, "?>"))
        return false;
    mP += 2;
    return true;
}

// Blanks, comments and processing instructions before or after the root element. Before it,
// stops at the root's '<'; after it, runs to the end of the document.
bool XMLScanner::Reader::Prolog(bool afterRoot)
{
    while (true) {
        SkipSpace();
        if (mP == mEnd)
            return afterRoot;
        if (*mP != '<' || mEnd - mP < 2)
            return false;
        if (mP[1] == '?') {
            if (!ProcessingInstruction())
                return false;
        } else if (mP[1] == '!') {
            if (!Comment(*mDocument))
                return false;
        } else {
            return !afterRoot;
        }
    }
}

// Everything inside the root element, up to and including its end tag.
bool XMLScanner::Reader::Content()
{
    while (mOpen.size() > 1) {
        if (mP == mEnd)
            return false;
        XMLNode &parent = *mOpen.back().node;
        if (*mP != '<') {
            if (!Text(parent))
                return false;
            continue;
        }
        if (mEnd - mP < 2)
            return false;
        bool ok;
        switch (mP[1]) {
        case '/':
            ok = EndTag();
            break;
        case '?':
            ok = ProcessingInstruction();
            break;
        case '!':
            ok = mEnd - mP > 2 && mP[2] == '[' ? CData(parent) : Comment(parent);
            break;
        default:
            ok = StartTag();
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool XMLScanner::Reader::Add(XMLNode &parent, std::unique_ptr<XMLNode> node, XMLNode **added)
{
    // At the limit the stream reader decides, as it does for every other refusal.
    if (++mNodes > XMLNode::kMaxNodes)
        return false;
    // A document being read has not been drawn: no change to count, as AppendChild would.
    parent.mChildren.push_back(std::move(node));
    XMLNode &child = *parent.mChildren.back();
    if (added)
        *added = &child;
    return true;
}

bool XMLScanner::Reader::Name(std::string_view *name, bool allowColon)
{
    const Byte *start = mP;
    if (mP == mEnd || !IsNameStart(*mP))
        return false;
    ++mP;
    while (mP < mEnd && IsNameChar(*mP))
        ++mP;
    if (mP < mEnd && *mP == ':') {
        // One prefix, each part a name of its own.
        if (!allowColon || mEnd - mP < 2 || !IsNameStart(mP[1]))
            return false;
        mP += 2;
        while (mP < mEnd && IsNameChar(*mP))
            ++mP;
        if (mP < mEnd && *mP == ':')
            return false;
    }
    *name = std::string_view(reinterpret_cast<const char *>(start), size_t(mP - start));
    return true;
}

bool XMLScanner::Reader::StartTag()
{
    if (mP == mEnd || *mP != '<')
        return false;
    ++mP;
    std::string_view name;
    if (!Name(&name, true))
        return false;
    if (int(mOpen.size()) > XMLNode::kMaxDepth)
        return false;
    auto element = std::make_unique<XMLNode>(mStrings.Get(reinterpret_cast<const Byte *>(name.data()), name.size()));
    mNames.clear();
    mAttributes.clear();
    // The element's attributes go over at the end, into a list of the right size.
    auto takeAttributes = [&] {
        element->mAttributes.reserve(qsizetype(mAttributes.size()));
        for (auto &attribute : mAttributes)
            element->mAttributes.append({std::move(attribute.first), std::move(attribute.second)});
    };
    while (true) {
        const Byte *before = mP;
        SkipSpace();
        if (mP == mEnd)
            return false;
        if (*mP == '/') {
            if (mEnd - mP < 2 || mP[1] != '>')
                return false;
            mP += 2;
            takeAttributes();
            return Add(*mOpen.back().node, std::move(element));
        }
        if (*mP == '>') {
            ++mP;
            takeAttributes();
            XMLNode *added;
            if (!Add(*mOpen.back().node, std::move(element), &added))
                return false;
            mOpen.push_back({added, name});
            return true;
        }
        std::string_view attribute;
        if (mP == before || !Name(&attribute, true))
            return false;
        // Few elements carry many attributes; the stream reader takes those.
        if (mAttributes.size() >= 64)
            return false;
        for (const std::string_view &earlier : mNames) {
            if (earlier == attribute)
                return false;
        }
        mNames.push_back(attribute);
        SkipSpace();
        if (mP == mEnd || *mP != '=')
            return false;
        ++mP;
        SkipSpace();
        if (mP == mEnd || (*mP != '"' && *mP != '\''))
            return false;
        QString value;
        if (!AttributeValue(*mP++, &value))
            return false;
        mAttributes.emplace_back(mStrings.Get(reinterpret_cast<const Byte *>(attribute.data()), attribute.size()),
                                 std::move(value));
    }
}

bool XMLScanner::Reader::EndTag()
{
    mP += 2;
    std::string_view name;
    if (!Name(&name, true) || name != mOpen.back().name)
        return false;
    SkipSpace();
    if (mP == mEnd || *mP != '>')
        return false;
    ++mP;
    mOpen.pop_back();
    return true;
}

// Converts a span already known to hold no markup, checking its characters and turning each line
// break (CR LF or a lone CR) into a line feed.
bool XMLScanner::Reader::CharacterData(const Byte *from, const Byte *to, QString *out)
{
    const Byte *p = from;
    const Byte *segment = from;
    mScratch.clear();
    bool plain = true;
    while (p < to) {
        const Byte c = *p;
        if (c >= 0x20 && c < 0x80) {
            ++p;
        } else if (c >= 0x80) {
            const int n = Utf8Length(p, to);
            if (n == 0)
                return false;
            p += n;
        } else if (c == '\t' || c == '\n') {
            ++p;
        } else if (c == '\r') {
            mScratch.append(reinterpret_cast<const char *>(segment), size_t(p - segment));
            mScratch += '\n';
            plain = false;
            ++p;
            if (p < to && *p == '\n')
                ++p;
            segment = p;
        } else {
            return false;
        }
    }
    if (!out)
        return true;
    if (plain) {
        *out = FromUtf8(from, to - from);
    } else {
        mScratch.append(reinterpret_cast<const char *>(segment), size_t(to - segment));
        *out = FromUtf8(reinterpret_cast<const Byte *>(mScratch.data()), qsizetype(mScratch.size()));
    }
    return true;
}

bool XMLScanner::Reader::Comment(XMLNode &parent)
{
    if (!StartsWith(mP, mEnd, "<!--"))
        return false;
    mP += 4;
    const Byte *start = mP;
    // The comment ends at the first "--", which must close it.
    while (true) {
        const void *dash = std::memchr(mP, '-', size_t(mEnd - mP));
        if (!dash)
            return false;
        mP = static_cast<const Byte *>(dash);
        if (mEnd - mP >= 2 && mP[1] == '-')
            break;
        ++mP;
    }
    if (mEnd - mP < 3 || mP[2] != '>')
        return false;
    QString text;
    if (!CharacterData(start, mP, &text))
        return false;
    mP += 3;
    return Add(parent, std::make_unique<XMLNode>(mCommentName, std::move(text)));
}

bool XMLScanner::Reader::CData(XMLNode &parent)
{
    if (!StartsWith(mP, mEnd, "<![CDATA["))
        return false;
    mP += 9;
    const Byte *start = mP;
    const std::string_view rest(reinterpret_cast<const char *>(mP), size_t(mEnd - mP));
    const size_t close = rest.find("]]>");
    if (close == std::string_view::npos)
        return false;
    QString text;
    if (!CharacterData(start, start + close, &text))
        return false;
    mP = start + close + 3;
    return Add(parent, std::make_unique<XMLNode>(mCDataName, std::move(text)));
}

// Read and dropped, as the stream reader's tree drops them; a target starting with "xml" in any
// case is the stream reader's.
bool XMLScanner::Reader::ProcessingInstruction()
{
    mP += 2;
    std::string_view target;
    if (!Name(&target, false))
        return false;
    if (target.size() >= 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        return false;
    if (StartsWith(mP, mEnd, "?>")) {
        mP += 2;
        return true;
    }
    if (mP == mEnd || !IsSpace(*mP))
        return false;
    const std::string_view rest(reinterpret_cast<const char *>(mP), size_t(mEnd - mP));
    const size_t close = rest.find("?>");
    if (close == std::string_view::npos || !CharacterData(mP, mP + close, nullptr))
        return false;
    mP += close + 2;
    return true;
}

// A run of text up to the next markup: one node, since only markup splits text.
bool XMLScanner::Reader::Text(XMLNode &parent)
{
    const Byte *start = mP;
    const Byte *segment = mP;
    bool plain = true;
    bool blank = true;
    mScratch.clear();
    while (true) {
        if (mP == mEnd)
            return false;
        const Byte c = *mP;
        if (kRuns.text[c]) {
            blank = blank && IsSpace(c);
            ++mP;
            continue;
        }
        if (c == '<')
            break;
        blank = false;
        if (c >= 0x80) {
            const int n = Utf8Length(mP, mEnd);
            if (n == 0)
                return false;
            mP += n;
            continue;
        }
        if (c == ']') {
            if (StartsWith(mP, mEnd, "]]>"))
                return false;
            ++mP;
            continue;
        }
        mScratch.append(reinterpret_cast<const char *>(segment), size_t(mP - segment));
        plain = false;
        if (c == '\r') {
            mScratch += '\n';
            ++mP;
            if (mP < mEnd && *mP == '\n')
                ++mP;
        } else if (c != '&' || !Reference()) {
            return false;
        }
        segment = mP;
    }
    QString text;
    if (!plain) {
        mScratch.append(reinterpret_cast<const char *>(segment), size_t(mP - segment));
        text = FromUtf8(reinterpret_cast<const Byte *>(mScratch.data()), qsizetype(mScratch.size()));
    } else if (blank && mP - start <= 64) {
        text = mStrings.Get(start, size_t(mP - start));
    } else {
        text = FromUtf8(start, mP - start);
    }
    return Add(parent, std::make_unique<XMLNode>(mTextName, std::move(text)));
}

// An attribute's value after its opening quote: references resolved, each tab, line feed, CR LF
// or lone CR a space, as the stream reader gives it.
bool XMLScanner::Reader::AttributeValue(Byte quote, QString *value)
{
    const Byte *start = mP;
    const Byte *segment = mP;
    bool plain = true;
    mScratch.clear();
    while (true) {
        mP = SkipPlainValue(mP, mEnd);
        if (mP == mEnd)
            return false;
        const Byte c = *mP;
        if (c == quote)
            break;
        if (c == '"' || c == '\'') {
            ++mP;
            continue;
        }
        if (c >= 0x80) {
            const int n = Utf8Length(mP, mEnd);
            if (n == 0)
                return false;
            mP += n;
            continue;
        }
        mScratch.append(reinterpret_cast<const char *>(segment), size_t(mP - segment));
        plain = false;
        if (c == '\t' || c == '\n') {
            mScratch += ' ';
            ++mP;
        } else if (c == '\r') {
            mScratch += ' ';
            ++mP;
            if (mP < mEnd && *mP == '\n')
                ++mP;
        } else if (c != '&' || !Reference()) {
            return false;
        }
        segment = mP;
    }
    if (plain) {
        *value = FromUtf8(start, mP - start);
    } else {
        mScratch.append(reinterpret_cast<const char *>(segment), size_t(mP - segment));
        *value = FromUtf8(reinterpret_cast<const Byte *>(mScratch.data()), qsizetype(mScratch.size()));
    }
    ++mP;
    return true;
}

// A reference at '&', its character added to the scratch text.
bool XMLScanner::Reader::Reference()
{
    ++mP;
    if (mP < mEnd && *mP == '#') {
        ++mP;
        const bool hex = mP < mEnd && *mP == 'x';
        if (hex)
            ++mP;
        char32_t code = 0;
        const Byte *digits = mP;
        for (; mP < mEnd; ++mP) {
            const Byte c = *mP;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                digit = (c | 0x20) - 'a' + 10;
            else
                break;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10ffff)
                return false;
        }
        if (mP == digits || mP == mEnd || *mP != ';' || !IsXmlChar(code))
            return false;
        ++mP;
        AppendUtf8(mScratch, code);
        return true;
    }
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto &[name, character] : kEntities) {
        if (StartsWith(mP, mEnd, name)) {
            mP += name.size();
            mScratch += character;
            return true;
        }
    }
    return false;
}

std::unique_ptr<XMLNode> XMLScanner::Read(const QByteArray &bytes)
{
    Reader reader(bytes);
    return reader.Read();
}

} // namespace DrawSVG
