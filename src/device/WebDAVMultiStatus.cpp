#include "device/WebDAVMultiStatus.h"

#include <QXmlStreamReader>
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

// Local names count whatever their letter case; the namespace byte for byte.
DAVName NameOf(const QXmlStreamReader &reader)
{
    if (reader.namespaceUri() != QLatin1StringView("DAV:"))
        return DAVName::None;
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
    const QStringView name = reader.name();
    for (const auto &[text, kind] : kNames)
        if (name.size() == text.size() && name.compare(text, Qt::CaseInsensitive) == 0)
            return kind;
    return DAVName::None;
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

    // The reader has used every byte so far, and more are to come.
    bool Waiting() const
    {
        return !finished && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    }
};

WebDAVMultiStatus::Reader::Reader() : d(std::make_unique<State>()) {}

WebDAVMultiStatus::Reader::Reader(const QByteArray &body) : Reader()
{
    AddData(body);
    Finish();
}

WebDAVMultiStatus::Reader::~Reader() = default;

void WebDAVMultiStatus::Reader::AddData(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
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
    QXmlStreamReader &reader = d->reader;
    while (!d->failed && !d->ended) {
        if (d->element) {
            ReadOn(reader, d->open);
            if (d->open.empty()) {
                // A child of the root, read whole: only a response is a member.
                const std::unique_ptr<Node> child = std::move(d->element);
                if (child->name == DAVName::Response)
                    return ReadMultiStatusMember(*child);
                continue;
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
