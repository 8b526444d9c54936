// A multi-status document from a device or server: a listing, or the members a change had to leave.
#include "FuzzEntries.h"
#include "device/WebDAVMultiStatus.h"

namespace FuzzEntries {

namespace {

// Text as element content: markup, carriage returns and other control characters as references,
// so a reader gives back exactly the text.
QByteArray MultiStatusText(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (uchar(c) < 0x20 && c != '\n' && c != '\t')
            out += "&#" + QByteArray::number(int(uchar(c))) + ';';
        else
            out += c;
    }
    return out;
}

// The members, written plainly with prefix D.
QByteArray WriteMultiStatus(const QList<WebDAVMultiStatus::Member> &members)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n";
    for (const WebDAVMultiStatus::Member &member : members) {
        out += "<D:response><D:href>" + MultiStatusText(member.href) + "</D:href><D:propstat><D:prop>";
        if (!member.lastModifiedText.isEmpty())
            out += "<D:getlastmodified>" + MultiStatusText(member.lastModifiedText) + "</D:getlastmodified>";
        if (member.size != 0)
            out += "<D:getcontentlength>" + QByteArray::number(member.size) + "</D:getcontentlength>";
        if (member.folder)
            out += "<D:resourcetype><D:collection/></D:resourcetype>";
        out += "</D:prop></D:propstat>";
        if (member.status != 0)
            out += "<D:status>HTTP/1.1 " + QByteArray::number(member.status) + " Status</D:status>";
        out += "</D:response>\n";
    }
    return out + "</D:multistatus>\n";
}

// The same document with a comment before its root, where XML allows one (after a declaration or
// processing instruction that opens it): read by QXmlStreamReader from its start, as a comment is
// nothing the plain reading takes.
QByteArray CommentBeforeTheRoot(const QByteArray &body)
{
    qsizetype at = body.indexOf('<');
    if (at < 0)
        return body;
    if (body.mid(at).startsWith("<?")) {
        const qsizetype end = body.indexOf("?>", at);
        if (end < 0)
            return body;
        at = end + 2;
    }
    return body.left(at) + "<!---->" + body.mid(at);
}

} // namespace

bool MultiStatus(const uint8_t *data, size_t size)
{
    const QByteArray body = Bytes(data, size);
    const auto members = WebDAVMultiStatus::Parse(body);
    // The plain reading and QXmlStreamReader's agree on every document, whole or not.
    if (WebDAVMultiStatus::Parse(CommentBeforeTheRoot(body)) != members)
        return false;
    if (!members)
        return true;
    for (const WebDAVMultiStatus::Member &member : *members) {
        if (member.status != 0 && (member.status < 100 || member.status > 999))
            return false;
        if (member.lastModified.isValid() && member.lastModified.timeSpec() != Qt::UTC)
            return false;
    }
    // Written again plainly, the members read back as themselves: nothing depends on how a server
    // prefixed, spaced or ordered its document.
    const auto again = WebDAVMultiStatus::Parse(WriteMultiStatus(*members));
    return again && *again == *members;
}

QList<QByteArray> MultiStatusSeeds()
{
    return {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"DAV:\">\n"
        "<D:response xmlns:lp1=\"DAV:\">\n<D:href>/sdcard/shows/Demo/cues/</D:href>\n"
        "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype>\n"
        "<lp1:getlastmodified>Tue, 03 Dec 2019 10:15:07 GMT</lp1:getlastmodified>\n"
        "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
        "<D:response><D:href>/sdcard/shows/Demo/cues/a%20b+c.cue</D:href><D:propstat><D:prop>"
        "<lp1:getcontentlength>64</lp1:getcontentlength><lp1:resourcetype/></D:prop>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n</D:multistatus>\n",
        "<multistatus xmlns=\"DAV:\"><response><href>http://127.0.0.1:8080/sdcard/x</href>"
        "<status>HTTP/1.1 423 Locked</status></response><response><href>/y</href></response></multistatus>",
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a</D:href><D:propstat><D:prop>"
        "<D:getcontentlength>12.5</D:getcontentlength><D:getlastmodified>Xyz, 99 Foo 2019 25:61:00 GMT"
        "</D:getlastmodified></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat><D:propstat><D:prop>"
        "<D:resourcetype/></D:prop><D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>"
        "</D:multistatus>",
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>&amp;&#13;&lt;</D:href></D:response></D:multistatus>",
        "<D:multista",
    };
}

} // namespace FuzzEntries
