/*
 * Records file and HTTP replies as entries of one list, so that a test can check what arrived and
 * in what order. Each integer-form callback builds a Call and passes it to Add, which stores it
 * and then tells onCall. The two callbacks that receive a RequestOutcome do not record anything
 * themselves: they set the outcome aside and go on to the base class, and the integer form picks
 * it up from there.
 */
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "device/QVHTTPListener.h"
#include "device/QVWebDAVListener.h"

// A listener that writes down every call it gets, in order.
class RecordingListener : public QObject, public QVWebDAVListener, public QVHTTPListener {
    Q_OBJECT
public:
    // One received call of whichever kind. Only the fields which that kind uses are filled; the
    // rest keep their defaults, so a 0 or an empty value may simply mean "not given".
    struct Call {
        QString kind; // "ack", "item", "error", "data", "kept" (stored, old file kept), "http"
        QString oldPath; // "kept"
        QString path;
        qint64 code = 0; // ack type, error code, HTTP request type
        QVariant userData;
        QDateTime date;
        qint64 size = 0;
        bool isFolder = false;
        QVariant data;
        QByteArray text;
        qint64 errorCode = 0; // HTTP
        // HTTP and file errors: the outcome as it was handed over, none when the integer form was
        // called directly.
        std::optional<RequestOutcome> outcome;
    };
    QList<Call> calls;
    // Optional; runs inside the callback, after the call has been added, so calls already ends
    // with the entry it is given.
    std::function<void(const Call &)> onCall;

    // Fills the fields common to the kinds; the callbacks add what is special to theirs.
    static Call Make(const char *kind, const QString &path, qint64 code, const QVariant &userData)
    {
        Call c;
        c.kind = QString::fromLatin1(kind);
        c.path = path;
        c.code = code;
        c.userData = userData;
        return c;
    }

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override
    {
        Add(Make("ack", path, ackType, userData));
    }
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override
    {
        Call c = Make("item", path, 0, userData);
        c.date = modified;
        c.size = size;
        c.isFolder = isFolder;
        Add(c);
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &userData) override
    {
        // Has to be set before the base class is called, since the integer form may run within
        // that call and reads it there.
        mOutcome = outcome;
        QVWebDAVListener::FILE_Failed(outcome, path, userData);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override
    {
        Call c = Make("error", path, errorCode, userData);
        // Takes the outcome and clears it in one step, so a later error reported directly by its
        // integer code is not given the outcome of an earlier failure.
        c.outcome = std::exchange(mOutcome, std::nullopt);
        Add(c);
    }
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override
    {
        Call c = Make("data", QString(), 0, userData);
        c.data = data;
        Add(c);
    }
    void FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, const RequestOutcome &removal,
                                       const QVariant &userData) override
    {
        // The code is that of the removal of the old file, not of the store.
        Call c = Make("kept", path, removal.legacyCode(), userData);
        c.oldPath = oldPath;
        Add(c);
    }
    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override
    {
        // The same handover as for file errors, through the same member; HTTP_ReceiveResponse
        // collects it.
        mOutcome = outcome;
        QVHTTPListener::HTTP_Complete(outcome, requestType, userData);
    }
    void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                              qint64 errorCode) override
    {
        Call c = Make("http", QString(), requestType, userData);
        c.text = text;
        c.errorCode = errorCode;
        c.outcome = std::exchange(mOutcome, std::nullopt);
        Add(c);
    }

    qsizetype Count(const QString &kind) const
    {
        return std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.kind == kind; });
    }
    // True once a listing has ended (an item with an empty path) or a reply of another kind came.
    bool ListingEnded() const
    {
        // Looks through all calls since the list was last cleared, so clear it before waiting for
        // a second listing. Of the other kinds only an error counts; an ack or data leaves this
        // false.
        return std::any_of(calls.begin(), calls.end(),
                           [](const Call &c) { return (c.kind == "item" && c.path.isEmpty()) || c.kind == "error"; });
    }

private:
    // Filled only between the outcome form of a callback and its integer form.
    std::optional<RequestOutcome> mOutcome;
    void Add(const Call &c)
    {
        // Stored before onCall runs, so a hook that counts or inspects calls finds this one
        // included.
        calls.append(c);
        if (onCall)
            onCall(c);
    }
};
