#include "device/WebDAVMultiStatus.h"

#include <QXmlStreamReader>
#include <memory>
#include <vector>

#include "core/Logging.h"
#include "device/DeviceHelpers.h"
#include "device/HTTPReplyReader.h"

namespace {

const QString kMultiStatusDAV = QStringLiteral("DAV:");

// An element of the document with what the reading below asks of it. Text that is only white space
// is no node, as in a DOM read with its default options.
struct Node {
    QString namespaceUri;
    QString localName;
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

// The root element, or null when the bytes are no well-formed, namespace-correct XML.
std::unique_ptr<Node> ReadDocument(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    std::unique_ptr<Node> root;
    std::vector<Node *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto element = std::make_unique<Node>();
            element->namespaceUri = reader.namespaceUri().toString();
            element->localName = reader.name().toString();
            Node *opened = element.get();
            if (open.empty()) {
                root = std::move(element);
            } else {
                open.back()->hasChildNodes = true;
                open.back()->children.push_back({std::move(element), {}});
            }
            open.push_back(opened);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && !reader.isWhitespace()) {
                open.back()->hasChildNodes = true;
                open.back()->children.push_back({nullptr, reader.text().toString()});
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (!open.empty())
                open.back()->hasChildNodes = true;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return nullptr;
    return root;
}

bool IsDAVElement(const Node &node, const char *localName)
{
    return node.namespaceUri == kMultiStatusDAV
        && node.localName.compare(QLatin1String(localName), Qt::CaseInsensitive) == 0;
}

// Depth-first, pre-order search below node (node itself not compared); null when there is none.
const Node *FindDAVDescendant(const Node &node, const char *localName)
{
    for (const Node::Child &child : node.children) {
        if (!child.element)
            continue;
        if (IsDAVElement(*child.element, localName))
            return child.element.get();
        if (const Node *below = FindDAVDescendant(*child.element, localName))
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
        if (IsDAVElement(child, "href") && !haveHref) {
            member.href = child.Text().trimmed();
            haveHref = true;
        } else if (IsDAVElement(child, "propstat")) {
            // A later propstat (of properties the server lacks, say) names them empty: they change nothing.
            const Node *modified = FindDAVDescendant(child, "getlastmodified");
            if (modified && modified->hasChildNodes)
                member.lastModifiedText = modified->Text().trimmed();
            const Node *type = FindDAVDescendant(child, "resourcetype");
            if (type && type->hasChildNodes)
                member.folder = true;
            const Node *length = FindDAVDescendant(child, "getcontentlength");
            if (length && length->hasChildNodes)
                member.size = length->Text().trimmed().split(u'.').value(0).toLongLong();
        }
    }
    member.spelling = PathOfHref(member.href);
    member.path = DeviceHelpers::DecodePath(member.spelling);
    const Node *status = FindDAVDescendant(response, "status");
    member.status = HTTPReplyReader::StatusOfLine(status ? status->Text().toLatin1() : QByteArray());
    if (!member.lastModifiedText.isEmpty())
        member.lastModified = WebDAVMultiStatus::ParseHTTPDate(member.lastModifiedText);
    return member;
}

} // namespace

std::optional<QList<WebDAVMultiStatus::Member>> WebDAVMultiStatus::Parse(const QByteArray &body)
{
    const std::unique_ptr<Node> root = ReadDocument(body);
    if (!root || !IsDAVElement(*root, "multistatus"))
        return std::nullopt;
    QList<Member> members;
    for (const Node::Child &child : root->children)
        if (child.element && IsDAVElement(*child.element, "response"))
            members.append(ReadMultiStatusMember(*child.element));
    return members;
}

// The device stamps its times in GMT.
QDateTime WebDAVMultiStatus::ParseHTTPDate(const QString &text)
{
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 5)
        return {};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 1;
    bool known = false;
    for (int i = 0; i < 12; ++i) {
        if (fields[2].compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0) {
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
