#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"

// The kinds of request the tables of request endings run through, on the device itself or through an
// editor window, and the replies they make for them.

enum class EndingsKind { MakeFolder, Delete, Move, Store, Copy, Read, Listing, Http };

inline const char *KindLabel(EndingsKind kind)
{
    switch (kind) {
    case EndingsKind::MakeFolder: return "make folder";
    case EndingsKind::Delete: return "delete";
    case EndingsKind::Move: return "move";
    case EndingsKind::Store: return "store";
    case EndingsKind::Copy: return "copy";
    case EndingsKind::Read: return "read";
    case EndingsKind::Listing: return "listing";
    case EndingsKind::Http: return "HTTP";
    }
    return "?";
}

inline qint64 AckOf(EndingsKind kind)
{
    switch (kind) {
    case EndingsKind::MakeFolder: return DeviceCodes::Ack::FolderCreated;
    case EndingsKind::Delete: return DeviceCodes::Ack::Deleted;
    case EndingsKind::Move: return DeviceCodes::Ack::Moved;
    case EndingsKind::Store: return DeviceCodes::Ack::Stored;
    case EndingsKind::Copy: return DeviceCodes::Ack::Copied;
    default: return 0;
    }
}

// What a reply heard, in order, and how often it ended.
struct EndingsHeard {
    QStringList events;
    int ends = 0;
};

inline QString OutcomeKindName(const RequestOutcome &outcome)
{
    switch (outcome.kind()) {
    case RequestOutcome::Kind::Answered: return "answered";
    case RequestOutcome::Kind::Refused: return "refused";
    case RequestOutcome::Kind::TransportFailed: return "transport";
    case RequestOutcome::Kind::NotSent: return "not-sent";
    }
    return "?";
}

// The reply a caller makes for a request of kind: the handlers its answer calls for. wrongKind:
// one that expects another kind of answer than the request brings (another acknowledgement, a
// listing for a read, an object for a listing).
inline RequestReply *EndingsReply(QObject *owner, EndingsKind kind, bool wrongKind, EndingsHeard &heard)
{
    qint64 ack = AckOf(kind);
    if (wrongKind && ack != 0)
        ack = kind == EndingsKind::Delete ? DeviceCodes::Ack::Moved : DeviceCodes::Ack::Deleted;
    const bool object = (kind == EndingsKind::Read) != wrongKind;
    RequestReply *reply = kind == EndingsKind::Http ? RequestReply::ForAnswer(owner, KindLabel(kind))
                          : ack != 0                ? RequestReply::ForChange(owner, KindLabel(kind), ack)
                          : object                  ? RequestReply::ForObject(owner, KindLabel(kind))
                                                    : RequestReply::ForListing(owner, KindLabel(kind));
    reply->failed = [&heard](const RequestOutcome &outcome, const QString &) {
        heard.events << "failed " + OutcomeKindName(outcome) + " " + QString::number(outcome.code());
        ++heard.ends;
    };
    if (kind == EndingsKind::Http) {
        reply->answered = [&heard](const RequestOutcome &outcome) {
            heard.events << (outcome.ok() ? QString("answered")
                                          : "answered " + OutcomeKindName(outcome) + " " + QString::number(outcome.code()));
            ++heard.ends;
        };
    } else if (ack != 0) {
        reply->acknowledged = [&heard](const QString &) {
            heard.events << "acknowledged";
            ++heard.ends;
        };
    } else if (object) {
        reply->objectArrived = [&heard](const QVariant &data) {
            heard.events << "object " + QString::fromUtf8(data.toByteArray());
            ++heard.ends;
        };
    } else {
        reply->entryListed = [&heard](const QString &path, const QDateTime &, qint64, bool) {
            heard.events << "listed " + path;
        };
        reply->listingEnded = [&heard] {
            heard.events << "ended";
            ++heard.ends;
        };
    }
    return reply;
}
