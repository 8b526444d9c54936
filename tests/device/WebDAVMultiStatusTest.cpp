/*
 * Checks how a multi-status XML document becomes a list of members, both when parsed whole and
 * when read piece by piece. Helpers write one reference listing, give the members it must yield,
 * and feed pieces to a Reader, taking out the members as they become ready. The tests then vary
 * the prefix, the spelling and the place of the cut and expect the same members, or damage the
 * document and expect a refusal. The rest covers status lines, nesting, missing properties and
 * HTTP dates.
 */
#include <gtest/gtest.h>
#include <optional>

#include "device/WebDAVMultiStatus.h"

namespace {

using Member = WebDAVMultiStatus::Member;

// A listing as servers write it: a folder, then a file with a size; the prefix of the DAV namespace
// is the caller's, so the same document can be written with any.
QByteArray Listing(const QByteArray &root, const QByteArray &p)
{
    // The caller passes the whole start tag of the root, while the end tag is built from p, so the
    // two must agree; p includes its colon, or is empty for a default namespace. The second href
    // has spaces around it on purpose: they must not reach the member.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + root + "\n"
        "<" + p + "response><" + p + "href>/sdcard/shows/Demo/cues/</" + p + "href>\n"
        "<" + p + "propstat><" + p + "prop><" + p + "resourcetype><" + p + "collection/></" + p + "resourcetype>\n"
        "<" + p + "getlastmodified>Tue, 03 Dec 2019 10:15:07 GMT</" + p + "getlastmodified></" + p + "prop>\n"
        "<" + p + "status>HTTP/1.1 200 OK</" + p + "status></" + p + "propstat></" + p + "response>\n"
        "<" + p + "response><" + p + "href> /sdcard/shows/Demo/cues/a%20b+c.cue </" + p + "href><" + p + "propstat>"
        "<" + p + "prop><" + p + "getcontentlength>64</" + p + "getcontentlength><" + p + "resourcetype/>"
        "</" + p + "prop><" + p + "status>HTTP/1.1 200 OK</" + p + "status></" + p + "propstat></" + p + "response>\n"
        "</" + p + "multistatus>\n";
}

// The members that Listing must give, in document order. Fields not set here are compared too, so
// the file must come out with no date and not as a folder.
QList<Member> ListingMembers()
{
    Member folder;
    folder.href = "/sdcard/shows/Demo/cues/";
    folder.spelling = "/sdcard/shows/Demo/cues/";
    folder.path = "/sdcard/shows/Demo/cues/";
    folder.status = 200;
    folder.lastModifiedText = "Tue, 03 Dec 2019 10:15:07 GMT";
    folder.lastModified = QDateTime(QDate(2019, 12, 3), QTime(10, 15, 7), Qt::UTC);
    folder.folder = true;
    Member file;
    file.href = "/sdcard/shows/Demo/cues/a%20b+c.cue";
    file.spelling = "/sdcard/shows/Demo/cues/a%20b+c.cue";
    // Percent escapes are decoded in the path, while a plus stays a plus: a%20b+c.cue becomes "a
    // b+c.cue". The href and the spelling keep the escape.
    file.path = "/sdcard/shows/Demo/cues/a b+c.cue";
    file.status = 200;
    file.size = 64;
    return {folder, file};
}

TEST(WebDAVMultiStatus, AListingGivesEachMembersPathDateSizeAndKindWhateverThePrefix)
{
    const struct {
        const char *name;
        QByteArray root;
        QByteArray prefix;
    } writings[] = {
        {"D", "<D:multistatus xmlns:D=\"DAV:\">", "D:"},
        {"lp1", "<lp1:multistatus xmlns:lp1=\"DAV:\">", "lp1:"},
        {"default namespace", "<multistatus xmlns=\"DAV:\">", ""},
    };
    for (const auto &w : writings) {
        SCOPED_TRACE(w.name);
        const auto members = WebDAVMultiStatus::Parse(Listing(w.root, w.prefix));
        ASSERT_TRUE(members.has_value());
        ASSERT_EQ(members->size(), 2);
        EXPECT_TRUE((*members)[0] == ListingMembers()[0]);
        EXPECT_TRUE((*members)[1] == ListingMembers()[1]);
        EXPECT_EQ((*members)[1].path, "/sdcard/shows/Demo/cues/a b+c.cue");
        // Equal QDateTimes need only be the same instant, so the comparison above would not notice
        // a time given in another time spec.
        EXPECT_EQ((*members)[0].lastModified.timeSpec(), Qt::UTC);
    }
}

TEST(WebDAVMultiStatus, DocumentsThatAreNoMultiStatusAreRefused)
{
    // Some of these are well-formed XML and are refused for their root alone: it must be
    // multistatus in the DAV: namespace, whatever prefix is bound to it.
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"empty", ""},
        {"cut short", "<D:multista"},
        {"no XML", "hello"},
        {"another root", "<a></a>"},
        {"the root in no namespace", "<multistatus><response/></multistatus>"},
        {"the root in another namespace", "<m:multistatus xmlns:m=\"urn:other\"/>"},
        {"an undeclared prefix", "<D:multistatus></D:multistatus>"},
        {"unbalanced", "<D:multistatus xmlns:D=\"DAV:\"><D:response></D:multistatus>"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(WebDAVMultiStatus::Parse(c.body).has_value()) << c.name;
    // A root without responses is a valid, empty listing, and callers can tell it from a refusal:
    // the optional holds a value and the list in it is empty.
    const auto empty = WebDAVMultiStatus::Parse("<D:multistatus xmlns:D=\"DAV:\"/>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

// A member of a change's multi-status answer, and the status read from it.
struct StatusCase {
    const char *name;
    QByteArray response;
    qint64 status;
    QByteArray href;
};

TEST(WebDAVMultiStatus, AMembersStatusIsTheFirstBelowItOrNone)
{
    // Document order decides, not depth: /c takes the 200 inside its propstat although a 507
    // stands directly below the response. The status is 0 where there is none to read, be it
    // missing, without a number, without the HTTP version or in another namespace.
    const StatusCase cases[] = {
        {"direct", "<D:href>/a</D:href><D:status>HTTP/1.1 423 Locked</D:status>", 423, "/a"},
        {"inside a propstat", "<D:href>/b</D:href><D:propstat><D:status>HTTP/1.1 403 Forbidden</D:status></D:propstat>",
         403, "/b"},
        {"the first of two", "<D:href>/c</D:href><D:propstat><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                             "<D:status>HTTP/1.1 507 Full</D:status>",
         200, "/c"},
        {"missing", "<D:href>/d</D:href>", 0, "/d"},
        {"no number", "<D:href>/e</D:href><D:status>HTTP/1.1 OK</D:status>", 0, "/e"},
        {"not HTTP", "<D:href>/f</D:href><D:status>409 Conflict</D:status>", 0, "/f"},
        {"in another namespace", "<D:href>/g</D:href><x:status xmlns:x=\"urn:x\">HTTP/1.1 500 No</x:status>", 0, "/g"},
        {"the first of two hrefs", "<D:href>/h1</D:href><D:href>/h2</D:href><D:status>HTTP/1.1 404 No</D:status>", 404,
         "/h1"},
    };
    for (const StatusCase &c : cases) {
        // Each case gives just the inside of a response; the wrapping supplies the root and binds
        // the D prefix.
        const auto members = WebDAVMultiStatus::Parse("<D:multistatus xmlns:D=\"DAV:\"><D:response>" + c.response
                                                      + "</D:response></D:multistatus>");
        ASSERT_TRUE(members.has_value()) << c.name;
        ASSERT_EQ(members->size(), 1) << c.name;
        EXPECT_EQ(members->first().status, c.status) << c.name;
        EXPECT_EQ(members->first().href, QString::fromLatin1(c.href)) << c.name;
    }
}

TEST(WebDAVMultiStatus, OnlyResponsesDirectlyBelowTheRootAreMembers)
{
    const auto members = WebDAVMultiStatus::Parse(
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/1</D:href></D:response>"
        "<D:other><D:response><D:href>/nested</D:href></D:response></D:other>"
        "<x:response xmlns:x=\"urn:x\"><D:href>/foreign</D:href></x:response>"
        "<D:RESPONSE><D:href>/2</D:href></D:RESPONSE></D:multistatus>");
    ASSERT_TRUE(members.has_value());
    // Four elements look like responses and two count. The one inside D:other is too deep and the
    // x: one has a foreign namespace, while D:RESPONSE is accepted, so the case of the name does
    // not matter.
    ASSERT_EQ(members->size(), 2);
    EXPECT_EQ((*members)[0].href, "/1");
    EXPECT_EQ((*members)[1].href, "/2");
}

TEST(WebDAVMultiStatus, PropertiesTheServerLacksChangeNothing)
{
    // A second propstat names, empty, the properties the server has not got (404).
    const auto members = WebDAVMultiStatus::Parse(
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>http://127.0.0.1:8080/sdcard/x.cue</D:href>"
        "<D:propstat><D:prop><D:getcontentlength>1234.0</D:getcontentlength>"
        "<D:getlastmodified>Mon, 01 Jan 2024 00:00:59 GMT</D:getlastmodified></D:prop>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
        "<D:propstat><D:prop><D:getcontentlength/><D:getlastmodified/><D:resourcetype/></D:prop>"
        "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response></D:multistatus>");
    ASSERT_TRUE(members.has_value());
    ASSERT_EQ(members->size(), 1);
    const Member &m = members->first();
    // The size is written as 1234.0 and read as a whole number. The empty getcontentlength and
    // getlastmodified in the second propstat must not reset what the first one gave.
    EXPECT_EQ(m.size, 1234);
    EXPECT_EQ(m.lastModified, QDateTime(QDate(2024, 1, 1), QTime(0, 0, 59), Qt::UTC));
    EXPECT_FALSE(m.folder);
    EXPECT_EQ(m.path, "/sdcard/x.cue") << "an absolute URL counts by its path";
    EXPECT_EQ(m.spelling, "/sdcard/x.cue");
    // The 404 speaks of the missing properties and not of the member, whose first status, 200,
    // stands.
    EXPECT_EQ(m.status, 200);
}

// What a reader given the bytes in these pieces reads, each piece's members taken as it comes:
// the members, whether it found the document to be none, and how many it read before the last piece.
struct ReadInPieces {
    QList<Member> members;
    bool failed = false;
    qsizetype beforeTheLast = 0;
};
ReadInPieces ReadPieces(const QList<QByteArray> &pieces)
{
    ReadInPieces read;
    WebDAVMultiStatus::Reader reader;
    for (const QByteArray &piece : pieces) {
        // Taken before each piece is added, so after the loop it holds the count from before the
        // last one.
        read.beforeTheLast = read.members.size();
        reader.AddData(piece);
        // Next gives nothing when it needs more bytes, which ends this loop but not the reading;
        // the following piece goes on from there.
        while (std::optional<Member> member = reader.Next())
            read.members.append(*member);
    }
    // Tells the reader that no more bytes will come. Only then can it know a document that stops
    // early to be cut short, so Failed is asked after this and after the last members are taken.
    reader.Finish();
    while (std::optional<Member> member = reader.Next())
        read.members.append(*member);
    read.failed = reader.Failed();
    EXPECT_TRUE(reader.Ended() || reader.Failed()) << "read to its end";
    return read;
}

TEST(WebDAVMultiStatus, AListingReadAsItComesGivesTheMembersOfTheWholeOneWhereverItIsCut)
{
    const QByteArray listing = Listing("<lp1:multistatus xmlns:lp1=\"DAV:\">", "lp1:");
    const QList<Member> whole = ListingMembers();
    // Both ends are included, so the first or the second piece may be empty.
    for (qsizetype cut = 0; cut <= listing.size(); ++cut) {
        const ReadInPieces read = ReadPieces({listing.left(cut), listing.mid(cut)});
        EXPECT_FALSE(read.failed) << "cut at " << cut;
        EXPECT_TRUE(read.members == whole) << "cut at " << cut;
    }
    QList<QByteArray> bytes;
    // One byte a piece splits every tag, name and value at each possible place in a single
    // reading.
    for (const char c : listing)
        bytes << QByteArray(1, c);
    const ReadInPieces byByte = ReadPieces(bytes);
    EXPECT_TRUE(byByte.members == whole);
    // The first member is read once its response has ended, before the rest has come.
    const qsizetype firstEnds = listing.indexOf("</lp1:response>") + qstrlen("</lp1:response>");
    EXPECT_EQ(ReadPieces({listing.left(firstEnds), listing.mid(firstEnds)}).beforeTheLast, 1);
    // With the closing angle bracket of the response still to come, the member must not be given
    // yet.
    EXPECT_EQ(ReadPieces({listing.left(firstEnds - 1), listing.mid(firstEnds - 1)}).beforeTheLast, 0);
}

// However a server writes the same listing (references, comments, CDATA, line ends, quotes, a
// declaration, attributes), it gives the same members, read whole or in pieces cut anywhere.
TEST(WebDAVMultiStatus, TheSameListingHoweverWrittenGivesTheSameMembers)
{
    const QByteArray plain = Listing("<D:multistatus xmlns:D=\"DAV:\">", "D:");
    // Works on a fresh copy of the plain listing and replaces every occurrence, so a change to
    // "<D:propstat>" affects both members.
    const auto rewrite = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray body = plain;
        return body.replace(from, to);
    };
    const struct {
        const char *name;
        QByteArray body;
    } writings[] = {
        {"as servers write it", plain},
        {"a character reference in the second member", rewrite("b+c.cue", "b&#43;c.cue")},
        {"an entity reference", rewrite("/cues/</D:href>", "/cues/</D:href ><D:x>&lt;</D:x>")},
        {"a comment between the members", rewrite("</D:response>\n<D:response>", "</D:response><!-- next -->\n<D:response>")},
        {"a comment after the root", plain + "<!-- end -->\n"},
        {"CDATA in the first member", rewrite("<D:href>/sdcard/shows/Demo/cues/</D:href>",
                                              "<D:href><![CDATA[/sdcard/shows/Demo/cues/]]></D:href>")},
        {"a processing instruction", rewrite("<D:propstat>", "<?server note?><D:propstat>")},
        {"CR LF line ends", rewrite("\n", "\r\n")},
        {"no declaration", plain.mid(plain.indexOf('\n') + 1)},
        {"a declaration that says more", rewrite("encoding=\"utf-8\"?>", "encoding=\"utf-8\" standalone=\"yes\"?>")},
        {"single quotes and tabs in tags", rewrite("<D:multistatus xmlns:D=\"DAV:\">", "<D:multistatus\txmlns:D='DAV:' >")},
        {"an attribute besides the namespaces", rewrite("<D:propstat>", "<D:propstat id=\"1\">")},
        {"the namespace declared again below", rewrite("<D:propstat>", "<D:propstat xmlns:D=\"DAV:\" xmlns:x=\"urn:x\">")},
        {"an element of another namespace", rewrite("<D:prop>", "<D:prop><x:size xmlns:x=\"urn:x\">9</x:size>")},
        {"text beside the root's children", rewrite("</D:response>\n<D:response>", "</D:response> between <D:response>")},
    };
    const QList<Member> members = ListingMembers();
    for (const auto &w : writings) {
        SCOPED_TRACE(w.name);
        const auto whole = WebDAVMultiStatus::Parse(w.body);
        ASSERT_TRUE(whole.has_value());
        EXPECT_TRUE(*whole == members);
        // Every cut near where the writing departs from the plain one, a few elsewhere.
        qsizetype departs = 0;
        // Finds the first byte in which this writing differs from the plain one; for the plain
        // listing itself that is its end.
        while (departs < qMin(w.body.size(), plain.size()) && w.body[departs] == plain[departs])
            ++departs;
        // Moves by 1 within 40 bytes of the difference and by 13 elsewhere, which keeps the number
        // of readings down. With a difference at 200 the cuts are 0, 13 and so on to 169, then
        // every byte up to 241, then 254 and onwards.
        for (qsizetype cut = 0; cut <= w.body.size(); cut += qAbs(cut - departs) <= 40 ? 1 : 13) {
            const ReadInPieces read = ReadPieces({w.body.left(cut), w.body.mid(cut)});
            EXPECT_FALSE(read.failed) << "cut at " << cut;
            EXPECT_TRUE(read.members == members) << "cut at " << cut;
        }
    }
}

TEST(WebDAVMultiStatus, ADocumentThatIsNoListingFurtherOnFailsHoweverItComes)
{
    const QByteArray listing = Listing("<D:multistatus xmlns:D=\"DAV:\">", "D:");
    // Each body begins with at least one sound member and goes wrong after it, so a reader in
    // pieces may already have handed out members by the time it fails.
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"cut short after a member", listing.left(listing.indexOf("</D:response>") + 20)},
        {"garbage after its members",
         listing.left(listing.lastIndexOf("</D:multistatus>")) + "<D:response><</D:multistatus>"},
        {"a second root", listing + "<D:multistatus/>"},
        {"garbage after a comment",
         listing.left(listing.lastIndexOf("</D:multistatus>")) + "<!-- x --><D:response><</D:multistatus>"},
        {"an undeclared prefix in its last member",
         listing.left(listing.lastIndexOf("</D:response>")) + "<Z:a/></D:response></D:multistatus>"},
        {"an end tag of another name", listing.left(listing.lastIndexOf("</D:multistatus>")) + "</D:multistatu>"},
        {"text after the root", listing + "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Parse is all or nothing: the sound members before the damage are not returned.
        EXPECT_FALSE(WebDAVMultiStatus::Parse(c.body).has_value());
        // The casts give all the values in the braces one type, which the loop needs to deduce the
        // list. Cuts at 0 and at the full size leave one piece empty.
        for (const qsizetype cut : {qsizetype(0), qsizetype(40), c.body.size() / 2, c.body.size()})
            EXPECT_TRUE(ReadPieces({c.body.left(cut), c.body.mid(cut)}).failed) << "cut at " << cut;
    }
}

TEST(WebDAVMultiStatus, HTTPDates)
{
    // Extra spaces and any letter case are accepted. A day that the calendar lacks (29 February
    // 2019), hour 24, missing seconds or a missing time all give an invalid QDateTime, not a
    // corrected one.
    const struct {
        const char *text;
        QDateTime time;
    } cases[] = {
        {"Tue, 03 Dec 2019 10:15:07 GMT", QDateTime(QDate(2019, 12, 3), QTime(10, 15, 7), Qt::UTC)},
        {"Sat,  29 Feb 2020 23:59:59 GMT", QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59), Qt::UTC)},
        {"wed, 01 jan 2025 00:00:00 gmt", QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0), Qt::UTC)},
        {"Fri, 29 Feb 2019 10:00:00 GMT", QDateTime()},
        {"Tue, 03 Dec 2019 24:00:00 GMT", QDateTime()},
        {"Tue, 03 Dec 2019 10:15 GMT", QDateTime()},
        {"Tue, 03 Dec 2019", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases) {
        const QDateTime got = WebDAVMultiStatus::ParseHTTPDate(QString::fromLatin1(c.text));
        EXPECT_EQ(got, c.time) << c.text;
        // Validity is compared by itself as well, so a text that should be refused shows up
        // plainly when it is not.
        EXPECT_EQ(got.isValid(), c.time.isValid()) << c.text;
    }
}

} // namespace
