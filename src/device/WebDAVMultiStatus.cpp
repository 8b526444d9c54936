#include "device/WebDAVMultiStatus.h"

#include <QDomDocument>

#include "core/Logging.h"
#include "device/DeviceHelpers.h"
#include "device/HTTPReplyReader.h"

namespace {

const QString kMultiStatusDAV = QStringLiteral("DAV:");

bool IsDAVElement(const QDomNode &node, const char *localName)
{
    return node.isElement() && node.namespaceURI() == kMultiStatusDAV
        && node.localName().compare(QLatin1String(localName), Qt::CaseInsensitive) == 0;
}

// Depth-first, pre-order search below node (node itself not compared).
QDomElement FindDAVDescendant(const QDomNode &node, const char *localName)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsDAVElement(child, localName))
            return child.toElement();
        QDomElement below = FindDAVDescendant(child, localName);
        if (!below.isNull())
            return below;
    }
    return {};
}

// Some servers write absolute URLs as hrefs.
QString PathOfHref(const QString &href)
{
    QString path = DeviceHelpers::DecodePath(href);
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        const qsizetype slash = path.indexOf(u'/', 7);
        path = slash < 0 ? QStringLiteral("/") : path.mid(slash);
    }
    return path;
}

WebDAVMultiStatus::Member ReadMultiStatusMember(const QDomElement &response)
{
    WebDAVMultiStatus::Member member;
    bool haveHref = false;
    for (QDomNode child = response.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsDAVElement(child, "href") && !haveHref) {
            member.href = child.toElement().text().trimmed();
            haveHref = true;
        } else if (IsDAVElement(child, "propstat")) {
            // A later propstat (of properties the server lacks, say) names them empty: they change nothing.
            const QDomElement modified = FindDAVDescendant(child, "getlastmodified");
            if (!modified.isNull() && modified.hasChildNodes())
                member.lastModifiedText = modified.text().trimmed();
            const QDomElement type = FindDAVDescendant(child, "resourcetype");
            if (!type.isNull() && type.hasChildNodes())
                member.folder = true;
            const QDomElement length = FindDAVDescendant(child, "getcontentlength");
            if (!length.isNull() && length.hasChildNodes())
                member.size = length.text().trimmed().split(u'.').value(0).toLongLong();
        }
    }
    member.path = PathOfHref(member.href);
    member.status = HTTPReplyReader::StatusOfLine(FindDAVDescendant(response, "status").text().toLatin1());
    if (!member.lastModifiedText.isEmpty())
        member.lastModified = WebDAVMultiStatus::ParseHTTPDate(member.lastModifiedText);
    return member;
}

} // namespace

std::optional<QList<WebDAVMultiStatus::Member>> WebDAVMultiStatus::Parse(const QByteArray &body)
{
    QDomDocument document;
    if (!document.setContent(body, true))
        return std::nullopt;
    const QDomElement root = document.documentElement();
    if (!IsDAVElement(root, "multistatus"))
        return std::nullopt;
    QList<Member> members;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
        if (IsDAVElement(child, "response"))
            members.append(ReadMultiStatusMember(child.toElement()));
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
