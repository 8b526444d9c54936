#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "device/RequestOutcome.h"

class ShowFileRequests;

// Whether a folder of a show below a kind's own folder (a cue stack, a zone, a station, a station's
// page) is still on the card: from the kind's folder down, each folder on the way is listed and the
// next looked for among its entries. Each folder listed is one its own parent has just listed, so a
// show whose folder is there answers no 404 on the way, and the window checks the show's folder no
// more than it did for the request that asked for the look.
class FolderPresence : public QObject {
    Q_OBJECT
public:
    enum class Found {
        There,
        // The card lists the folder that holds it without it (or no longer has that one either).
        Gone,
        // A listing on the way failed otherwise: nothing is known.
        Unknown,
    };
    struct Result {
        Found found = Found::Unknown;
        // For Gone: the outermost folder on the way that has gone ("stations/3/" for a page of a
        // station that has gone), ending in "/".
        QString gone;
        // For Unknown: how the listing failed.
        RequestOutcome outcome;
    };

    // The folders a look can be asked for: those below a kind's folder at the top of the show.
    static bool Lookable(const QString &folder);
    // Looks for folder through files, and hands the result to done once, from the event loop, while
    // owner lives.
    static void Look(QObject *owner, std::function<ShowFileRequests *()> files, const QString &folder,
                     std::function<void(const Result &result)> done);

private:
    FolderPresence(QObject *owner, std::function<ShowFileRequests *()> files, const QString &folder,
                   std::function<void(const Result &result)> done);
    // Lists the folder the part at mLevel lies in.
    void ListLevel();
    void Finish(const Result &result);
    QString Prefix(int parts) const;

    std::function<ShowFileRequests *()> mFiles;
    // The folder's parts: "stations", "3", "p1".
    QStringList mParts;
    int mLevel = 1;
    bool mListed = false;
    std::function<void(const Result &result)> mDone;
};
