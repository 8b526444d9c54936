#include "device/WebDAVMultiStatus.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Logging.h"
#include "device/DeviceHelpers.h"
#include "device/HTTPReplyReader.h"

namespace {

// The DAV: elements the reading below asks about, named once as each is read; None for any other.
enum class DAVName : quint8 {
    None,
    MultiStatus,
    Response,
    Href,
    Propstat,
    GetLastModified,
    ResourceType,
    GetContentLength,
    Status,
};

constexpr char kDAVNamespace[] = "DAV:";

bool SameLocalName(QStringView name, QLatin1StringView known)
{
    return name.compare(known, Qt::CaseInsensitive) == 0;
}
bool SameLocalName(QByteArrayView name, QLatin1StringView known)
{
    return QLatin1StringView(name).compare(known, Qt::CaseInsensitive) == 0;
}

// Local names count whatever their letter case; the namespace byte for byte.
template <class Name> DAVName DAVNameOf(Name name)
{
    static const std::pair<QLatin1StringView, DAVName> kNames[] = {
        {QLatin1StringView("multistatus"), DAVName::MultiStatus},
        {QLatin1StringView("response"), DAVName::Response},
        {QLatin1StringView("href"), DAVName::Href},
        {QLatin1StringView("propstat"), DAVName::Propstat},
        {QLatin1StringView("getlastmodified"), DAVName::GetLastModified},
        {QLatin1StringView("resourcetype"), DAVName::ResourceType},
        {QLatin1StringView("getcontentlength"), DAVName::GetContentLength},
        {QLatin1StringView("status"), DAVName::Status},
    };
    for (const auto &[text, kind] : kNames)
        if (name.size() == text.size() && SameLocalName(name, text))
            return kind;
    return DAVName::None;
}

DAVName NameOf(const QXmlStreamReader &reader)
{
    if (reader.namespaceUri() != QLatin1StringView(kDAVNamespace))
        return DAVName::None;
    return DAVNameOf(reader.name());
}

// An element of the document with what the reading below asks of it. Text that is only white space
// is no node, as in a DOM read with its default options.
struct Node {
    DAVName name = DAVName::None;
    bool hasChildNodes = false; // an element, text, a comment...
    // In document order: an element, or a piece of text (element null).
    struct Child {
        std::unique_ptr<Node> element;
        QString text;
    };
    std::vector<Child> children;

    // Every piece of text below, in order.
    QString Text() const
    {
        QString text;
        for (const Child &child : children)
            text += child.element ? child.element->Text() : child.text;
        return text;
    }
};

// Reads on into the element under way, whose elements not yet closed are open (outermost first),
// up to its end, or as far as the bytes so far go, or to the fault that ends the document (which the
// reader then holds).
void ReadOn(QXmlStreamReader &reader, std::vector<Node *> &open)
{
    while (!open.empty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto child = std::make_unique<Node>();
            child->name = NameOf(reader);
            Node *opened = child.get();
            open.back()->hasChildNodes = true;
            open.back()->children.push_back({std::move(child), {}});
            open.push_back(opened);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) {
                open.back()->hasChildNodes = true;
                open.back()->children.push_back({nullptr, reader.text().toString()});
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            open.back()->hasChildNodes = true;
            break;
        default:
            break;
        }
    }
}

// Depth-first, pre-order search below node (node itself not compared); null when there is none.
const Node *FindDAVDescendant(const Node &node, DAVName name)
{
    for (const Node::Child &child : node.children) {
        if (!child.element)
            continue;
        if (child.element->name == name)
            return child.element.get();
        if (const Node *below = FindDAVDescendant(*child.element, name))
            return below;
    }
    return nullptr;
}

// Some servers write absolute URLs as hrefs.
QString PathOfHref(const QString &href)
{
    if (!href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return href;
    const qsizetype slash = href.indexOf(u'/', 7);
    return slash < 0 ? QStringLiteral("/") : href.mid(slash);
}

WebDAVMultiStatus::Member ReadMultiStatusMember(const Node &response)
{
    WebDAVMultiStatus::Member member;
    bool haveHref = false;
    for (const Node::Child &entry : response.children) {
        if (!entry.element)
            continue;
        const Node &child = *entry.element;
        if (child.name == DAVName::Href && !haveHref) {
            member.href = child.Text().trimmed();
            haveHref = true;
        } else if (child.name == DAVName::Propstat) {
            // A later propstat (of properties the server lacks, say) names them empty: they change nothing.
            const Node *modified = FindDAVDescendant(child, DAVName::GetLastModified);
            if (modified && modified->hasChildNodes)
                member.lastModifiedText = modified->Text().trimmed();
            const Node *type = FindDAVDescendant(child, DAVName::ResourceType);
            if (type && type->hasChildNodes)
                member.folder = true;
            const Node *length = FindDAVDescendant(child, DAVName::GetContentLength);
            if (length && length->hasChildNodes)
                member.size = length->Text().trimmed().split(u'.').value(0).toLongLong();
        }
    }
    member.spelling = PathOfHref(member.href);
    member.path = DeviceHelpers::DecodePath(member.spelling);
    const Node *status = FindDAVDescendant(response, DAVName::Status);
    member.status = HTTPReplyReader::StatusOfLine(status ? status->Text().toLatin1() : QByteArray());
    if (!member.lastModifiedText.isEmpty())
        member.lastModified = WebDAVMultiStatus::ParseHTTPDate(member.lastModifiedText);
    return member;
}

// The plain writing nearly every server gives a listing in, read in place: ASCII, line ends of LF
// alone, elements whose prefixes their own or their ancestors' xmlns attributes declare and no other
// attribute, text with no reference, and no comment, CDATA, processing instruction or document type;
// the XML declaration only as servers write it. QXmlStreamReader takes ten times as long over a
// listing, as long as the rest of handing it over. A token this does not know for plain says so
// (Unsure), and the document is read from its start by QXmlStreamReader instead: of a plain document
// both give the same.
class PlainXml {
public:
    enum class Kind {
        Declaration, // the XML declaration
        Start,       // a start tag, or an empty element's
        End,
        Text,
        NeedMore, // the token is not whole yet
        Unsure,
    };
    // A part of the bytes, by place: they may move as more come.
    struct Span {
        qsizetype at = 0;
        qsizetype size = 0;
        QByteArrayView In(const QByteArray &bytes) const { return QByteArrayView(bytes).sliced(at, size); }
    };
    // A namespace a start tag declares: its prefix (empty for the default namespace) and its URI.
    struct Declared {
        Span prefix;
        Span uri;
    };
    struct Token {
        Kind kind = Kind::Unsure;
        qsizetype end = 0; // where the next token begins
        Span name;         // Start, End: the qualified name
        qsizetype colon = -1; // of the name, from its start; -1 without a prefix
        bool empty = false;   // Start: an empty element, "<a/>"
        Span text;            // Text
    };

    // The token at at of bytes; every byte is in once finished. A start tag's declarations go to declared.
    static Token Read(const QByteArray &bytes, qsizetype at, bool finished, std::vector<Declared> &declared)
    {
        const char *p = bytes.constData();
        const qsizetype n = bytes.size();
        Token token;
        const auto more = [&] {
            token.kind = finished ? Kind::Unsure : Kind::NeedMore;
            return token;
        };
        const auto unsure = [&] {
            token.kind = Kind::Unsure;
            return token;
        };
        if (at >= n)
            return more();
        if (p[at] != '<') {
            qsizetype i = at;
            while (i < n && p[i] != '<') {
                const char c = p[i];
                if (!(c == '\t' || c == '\n' || (c >= 0x20 && c <= 0x7e)) || c == '&')
                    return unsure();
                // "]]>" may not stand in text.
                if (c == '>' && i - at >= 2 && p[i - 1] == ']' && p[i - 2] == ']')
                    return unsure();
                ++i;
            }
            if (i == n && !finished)
                return more();
            token.kind = Kind::Text;
            token.text = {at, i - at};
            token.end = i;
            return token;
        }
        if (at + 1 >= n)
            return more();
        if (p[at + 1] == '?') {
            static constexpr QByteArrayView kDeclarations[] = {
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                "<?xml version=\"1.0\"?>"};
            // Only at the very start of the document.
            if (at != 0)
                return unsure();
            const QByteArrayView rest = QByteArrayView(bytes).sliced(at);
            for (const QByteArrayView declaration : kDeclarations) {
                if (rest.startsWith(declaration)) {
                    token.kind = Kind::Declaration;
                    token.end = at + declaration.size();
                    return token;
                }
                if (declaration.startsWith(rest))
                    return more();
            }
            return unsure();
        }
        const bool closing = p[at + 1] == '/';
        qsizetype i = at + (closing ? 2 : 1);
        // The qualified name: at most one colon, and a name on either side of it.
        const qsizetype nameAt = i;
        if (!ReadName(p, n, i, token.colon))
            return i >= n ? more() : unsure();
        token.name = {nameAt, i - nameAt};
        if (token.colon >= 0) {
            token.colon -= nameAt;
            if (IsReservedPrefix(token.name.In(bytes).first(token.colon)))
                return unsure();
        }
        // Passes blanks; whether a byte has come after them.
        const auto blanks = [&] {
            while (i < n && IsBlank(p[i]))
                ++i;
            return i < n;
        };
        if (closing) {
            if (!blanks())
                return more();
            if (p[i] != '>')
                return unsure();
            token.kind = Kind::End;
            token.end = i + 1;
            return token;
        }
        declared.clear();
        for (;;) {
            const qsizetype blankAt = i;
            if (!blanks())
                return more();
            if (p[i] == '>' || p[i] == '/') {
                token.empty = p[i] == '/';
                if (token.empty && (i + 1 >= n || p[i + 1] != '>'))
                    return i + 1 >= n ? more() : unsure();
                token.kind = Kind::Start;
                token.end = i + (token.empty ? 2 : 1);
                return token;
            }
            if (i == blankAt)
                return unsure();
            // An attribute, which must declare a namespace.
            const qsizetype attributeAt = i;
            qsizetype colon = -1;
            if (!ReadName(p, n, i, colon))
                return i >= n ? more() : unsure();
            const QByteArrayView attribute(p + attributeAt, i - attributeAt);
            Declared declaration;
            if (attribute == "xmlns") {
                declaration.prefix = {attributeAt, 0};
            } else if (colon == attributeAt + 5 && attribute.startsWith("xmlns:")) {
                declaration.prefix = {colon + 1, i - colon - 1};
                if (IsReservedPrefix(declaration.prefix.In(bytes)))
                    return unsure();
            } else {
                return unsure();
            }
            if (!blanks())
                return more();
            if (p[i] != '=')
                return unsure();
            ++i;
            if (!blanks())
                return more();
            const char quote = p[i];
            if (quote != '"' && quote != '\'')
                return unsure();
            const qsizetype valueAt = ++i;
            while (i < n && p[i] != quote) {
                // A blank other than a space would be read as one.
                if (p[i] < 0x20 || p[i] > 0x7e || p[i] == '<' || p[i] == '&')
                    return unsure();
                ++i;
            }
            if (i >= n)
                return more();
            declaration.uri = {valueAt, i - valueAt};
            ++i;
            // A prefix bound to no namespace is no XML; the default namespace taken back is, but rare.
            if (declaration.uri.size == 0)
                return unsure();
            for (const Declared &before : declared)
                if (before.prefix.In(bytes) == declaration.prefix.In(bytes))
                    return unsure();
            declared.push_back(declaration);
        }
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    // The prefixes XML keeps for itself, which a plain document has no need of.
    static bool IsReservedPrefix(QByteArrayView prefix)
    {
        return QLatin1StringView(prefix).startsWith(QLatin1StringView("xml"), Qt::CaseInsensitive);
    }
    // A name from i, i left after it; colon where its prefix ends. False when no such name is there,
    // or where it may go on past the bytes so far (i then at their end).
    static bool ReadName(const char *p, qsizetype n, qsizetype &i, qsizetype &colon)
    {
        colon = -1;
        if (i >= n || !IsNameStart(p[i]))
            return false;
        ++i;
        while (i < n) {
            if (p[i] == ':' && colon < 0) {
                colon = i++;
                if (i >= n)
                    return false;
                if (!IsNameStart(p[i]))
                    return false;
                ++i;
                continue;
            }
            if (!IsNameChar(p[i]))
                return p[i] != ':';
            ++i;
        }
        return false;
    }
};

} // namespace

struct WebDAVMultiStatus::Reader::State {
    QXmlStreamReader reader;
    bool finished = false; // every byte is in
    bool rooted = false;   // the root has been read, and it is a DAV:multistatus
    bool failed = false;
    bool ended = false;
    // The child of the root being read, and its elements not yet closed.
    std::unique_ptr<Node> element;
    std::vector<Node *> open;

    // Read as plain (PlainXml) until a token is not: the bytes so far, where the next token starts,
    // the elements open and the namespaces declared on them, and how many members have been given.
    bool plain = true;
    QByteArray bytes;
    qsizetype at = 0;
    struct OpenElement {
        PlainXml::Span name;
        size_t declaredBefore = 0; // of the declarations in scope, those of its ancestors
    };
    std::vector<OpenElement> elements;
    std::vector<PlainXml::Declared> inScope;
    std::vector<PlainXml::Declared> declared; // the current tag's
    bool rootEnded = false;
    qsizetype given = 0;
    // Read by QXmlStreamReader from the start, the members given already are passed over.
    qsizetype toPassOver = 0;

    // The reader has used every byte so far, and more are to come.
    bool Waiting() const
    {
        return !finished && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    }

    // The namespace of a name in scope: its prefix's, or for none the default one (none without).
    std::optional<QByteArrayView> NamespaceOf(QByteArrayView prefix) const
    {
        for (auto it = inScope.crbegin(); it != inScope.crend(); ++it)
            if (it->prefix.In(bytes) == prefix)
                return it->uri.In(bytes);
        if (prefix.isEmpty())
            return QByteArrayView();
        return std::nullopt;
    }

    // The next member read as plain; none when the bytes so far hold no further one, or once the
    // document is found not to be plain (plain then false).
    std::optional<WebDAVMultiStatus::Member> PlainNext();
    // The innermost element open has ended: a child of the root, read whole, is a member when it is
    // a response.
    std::optional<WebDAVMultiStatus::Member> CloseElement()
    {
        inScope.resize(elements.back().declaredBefore);
        elements.pop_back();
        if (elements.empty()) {
            rootEnded = true;
            return std::nullopt;
        }
        if (elements.size() > 1) {
            open.pop_back();
            return std::nullopt;
        }
        const std::unique_ptr<Node> child = std::move(element);
        open.clear();
        if (child->name != DAVName::Response)
            return std::nullopt;
        ++given;
        return ReadMultiStatusMember(*child);
    }
    // The document is not plain: QXmlStreamReader reads it from its start.
    void ReadByQt()
    {
        plain = false;
        reader.addData(std::exchange(bytes, QByteArray()));
        toPassOver = given;
        element.reset();
        open.clear();
        elements.clear();
        inScope.clear();
        rooted = false;
    }
};

std::optional<WebDAVMultiStatus::Member> WebDAVMultiStatus::Reader::State::PlainNext()
{
    using Kind = PlainXml::Kind;
    while (!failed && !ended) {
        const PlainXml::Token token = PlainXml::Read(bytes, at, finished, declared);
        switch (token.kind) {
        case Kind::NeedMore:
            return std::nullopt;
        case Kind::Unsure:
            if (finished && at == bytes.size() && rootEnded) {
                // Only the whole document read without a fault, its root a multi-status, is one.
                ended = true;
                return std::nullopt;
            }
            ReadByQt();
            return std::nullopt;
        case Kind::Declaration:
            break;
        case Kind::Text: {
            const QByteArrayView text = token.text.In(bytes);
            const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
            if (elements.empty() && !blank) {
                // Text outside the root: no XML, as QXmlStreamReader will say.
                ReadByQt();
                return std::nullopt;
            }
            if (!open.empty() && !blank) {
                open.back()->hasChildNodes = true;
                open.back()->children.push_back({nullptr, QString::fromLatin1(text)});
            }
            break;
        }
        case Kind::Start: {
            if (rootEnded) {
                ReadByQt();
                return std::nullopt;
            }
            const size_t before = inScope.size();
            inScope.insert(inScope.end(), declared.begin(), declared.end());
            const QByteArrayView name = token.name.In(bytes);
            const std::optional<QByteArrayView> uri =
                NamespaceOf(token.colon < 0 ? QByteArrayView() : name.first(token.colon));
            if (!uri) {
                ReadByQt();
                return std::nullopt;
            }
            const DAVName kind = *uri == kDAVNamespace ? DAVNameOf(name.sliced(token.colon + 1)) : DAVName::None;
            at = token.end;
            if (elements.empty()) {
                rooted = kind == DAVName::MultiStatus;
                failed = !rooted;
            } else if (elements.size() == 1) {
                element = std::make_unique<Node>();
                element->name = kind;
                open = {element.get()};
            } else {
                auto child = std::make_unique<Node>();
                child->name = kind;
                Node *opened = child.get();
                open.back()->hasChildNodes = true;
                open.back()->children.push_back({std::move(child), {}});
                open.push_back(opened);
            }
            elements.push_back({token.name, before});
            if (!token.empty)
                continue;
            if (std::optional<WebDAVMultiStatus::Member> member = CloseElement())
                return member;
            continue;
        }
        case Kind::End:
            if (elements.empty() || elements.back().name.In(bytes) != token.name.In(bytes)) {
                ReadByQt();
                return std::nullopt;
            }
            at = token.end;
            if (std::optional<WebDAVMultiStatus::Member> member = CloseElement())
                return member;
            continue;
        }
        at = token.end;
    }
    return std::nullopt;
}

WebDAVMultiStatus::Reader::Reader() : d(std::make_unique<State>()) {}

WebDAVMultiStatus::Reader::Reader(const QByteArray &body) : Reader()
{
    // Shared, not copied.
    d->bytes = body;
    Finish();
}

WebDAVMultiStatus::Reader::~Reader() = default;

void WebDAVMultiStatus::Reader::AddData(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (d->plain)
        d->bytes.append(bytes);
    else
        d->reader.addData(bytes.toByteArray());
}

void WebDAVMultiStatus::Reader::Finish()
{
    d->finished = true;
}

bool WebDAVMultiStatus::Reader::Failed() const
{
    return d->failed;
}

bool WebDAVMultiStatus::Reader::Ended() const
{
    return d->ended;
}

std::optional<WebDAVMultiStatus::Member> WebDAVMultiStatus::Reader::Next()
{
    if (d->plain) {
        if (std::optional<Member> member = d->PlainNext())
            return member;
        if (d->plain)
            return std::nullopt;
    }
    QXmlStreamReader &reader = d->reader;
    while (!d->failed && !d->ended) {
        if (d->element) {
            ReadOn(reader, d->open);
            if (d->open.empty()) {
                // A child of the root, read whole: only a response is a member.
                const std::unique_ptr<Node> child = std::move(d->element);
                if (child->name != DAVName::Response)
                    continue;
                if (d->toPassOver > 0) {
                    --d->toPassOver;
                    continue;
                }
                return ReadMultiStatusMember(*child);
            }
        }
        if (reader.atEnd()) {
            if (d->Waiting())
                return std::nullopt;
            // Only the whole document read without a fault, its root a multi-status, is one.
            d->failed = reader.hasError() || !d->rooted;
            d->ended = true;
            break;
        }
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!d->rooted) {
            d->rooted = NameOf(reader) == DAVName::MultiStatus;
            d->failed = !d->rooted;
            continue;
        }
        d->element = std::make_unique<Node>();
        d->element->name = NameOf(reader);
        d->open = {d->element.get()};
    }
    return std::nullopt;
}

std::optional<QList<WebDAVMultiStatus::Member>> WebDAVMultiStatus::Parse(const QByteArray &body)
{
    Reader reader(body);
    QList<Member> members;
    while (std::optional<Member> member = reader.Next())
        members.append(std::move(*member));
    if (reader.Failed())
        return std::nullopt;
    return members;
}

namespace {

constexpr const char *kHTTPMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The number of count digits at text[at], or -1 where one is no digit.
int DigitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A time in the one form servers write ("Tue, 03 Dec 2019 10:15:07 GMT"), read in place: a listing
// holds one for each of its entries. Any other form, or a month not known, is none here.
std::optional<QDateTime> FixedWidthHTTPDate(QStringView text)
{
    if (text.size() != 29 || text[4] != u' ' || text[7] != u' ' || text[11] != u' ' || text[16] != u' '
        || text[19] != u':' || text[22] != u':' || text[25] != u' ')
        return std::nullopt;
    // A blank there would make the fields others than these.
    static constexpr qsizetype kUnbroken[] = {0, 1, 2, 3, 8, 9, 10};
    for (const qsizetype at : kUnbroken)
        if (text[at] == u' ')
            return std::nullopt;
    const int day = DigitsAt(text, 5, 2), year = DigitsAt(text, 12, 4);
    const int hours = DigitsAt(text, 17, 2), minutes = DigitsAt(text, 20, 2), seconds = DigitsAt(text, 23, 2);
    if (day < 0 || year < 0 || hours < 0 || minutes < 0 || seconds < 0)
        return std::nullopt;
    int month = 0;
    for (int i = 0; i < 12 && month == 0; ++i)
        if (text.sliced(8, 3).compare(QLatin1StringView(kHTTPMonths[i]), Qt::CaseInsensitive) == 0)
            month = i + 1;
    if (month == 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime clock(hours, minutes, seconds);
    if (!date.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace

// The device stamps its times in GMT.
QDateTime WebDAVMultiStatus::ParseHTTPDate(const QString &text)
{
    if (const std::optional<QDateTime> fixed = FixedWidthHTTPDate(text))
        return *fixed;
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 5)
        return {};
    int month = 1;
    bool known = false;
    for (int i = 0; i < 12; ++i) {
        if (fields[2].compare(QLatin1String(kHTTPMonths[i]), Qt::CaseInsensitive) == 0) {
            month = i + 1;
            known = true;
        }
    }
    if (!known)
        qCWarning(lcWebDAV).noquote() << "Unknown month abbreviation" << fields[2];
    const QStringList time = fields[4].split(u':');
    if (time.size() < 3)
        return {};
    const QDate date(fields[3].toInt(), month, fields[1].toInt());
    const QTime clock(time[0].toInt(), time[1].toInt(), time[2].toInt());
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::UTC);
}
