#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// A WebDAV multi-status document: the body of a 207 reply to PROPFIND (a listing), or to DELETE, MOVE
// or COPY (the members a change had to leave). Elements count by namespace and local name, whatever
// prefix a server gives them.
class WebDAVMultiStatus {
public:
    struct Member {
        QString href; // as written, trimmed
        // The href's path as written: an absolute URL reduced to its path.
        QString spelling;
        // The spelling decoded.
        QString path;
        // Of the first DAV:status below the member; 0 where there is none or it reads as none.
        qint64 status = 0;
        QString lastModifiedText; // getlastmodified, as written, trimmed
        QDateTime lastModified;   // the same read as a GMT time; invalid where it is none
        qint64 size = 0;          // getcontentlength
        bool folder = false;      // a resourcetype with content: a collection
        bool operator==(const Member &) const = default;
    };

    // Reads a document's members one at a time, as its bytes come, so that a long listing can be
    // read a slice at a time while it arrives. A document found to be no multi-status one further on
    // makes every member read before count for nothing, as Parse has it.
    class Reader {
    public:
        // A document whose bytes come through AddData, the last followed by Finish.
        Reader();
        // The whole document.
        explicit Reader(const QByteArray &body);
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;
        void AddData(QByteArrayView bytes);
        void Finish();
        // The next member in document order; none when the bytes so far hold no further one, once
        // the document has been read to its end, or once it is found to be no multi-status document.
        std::optional<Member> Next();
        // The bytes are no XML, or their root is no DAV:multistatus.
        bool Failed() const;
        // The document has been read to its end, whole.
        bool Ended() const;

    private:
        struct State;
        std::unique_ptr<State> d;
    };

    // The members, in document order; nullopt when the bytes are no XML or their root is no
    // DAV:multistatus.
    static std::optional<QList<Member>> Parse(const QByteArray &body);
    // "Tue, 03 Dec 2019 10:15:07 GMT", in UTC; invalid when the text is no such time.
    static QDateTime ParseHTTPDate(const QString &text);
};
