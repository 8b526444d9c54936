#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "device/RequestOutcome.h"

class QWidget;
class ShowFileRequests;

// What one window knows of the folders of its show below a kind's own folder (a cue stack, a zone,
// a station, a station's page) that another client may move or delete: those found gone, and those
// found there since the last new look. Every list, menu and page of the window asks here and keeps
// no copy: nothing is read, listed or written under a folder found gone, and a folder found back
// is heard of by all.
//
// A look goes from the kind's folder down: each folder on the way is listed and the next looked for
// among its entries, so a show whose folder is there answers no 404 on the way. A level's listing
// under way (a menu's, the navigation's) answers it; otherwise one who lists that folder for the
// user is asked to (ListWith), and only then does the record list it itself. Every listing the
// window's lists report learns back a gone folder it lists.
class GoneFolders : public QObject {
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
        // For Gone: the outermost folder found gone ("stations/3/" for a page of a station that has
        // gone), ending in "/".
        QString gone;
        // For Unknown: how the listing failed.
        RequestOutcome outcome;
    };

    // The record of the window whose file requests these are, made on the first ask; none for no
    // window, or one that is no object.
    static GoneFolders *Of(ShowFileRequests *files);
    // The folders a look can be asked for: those below a kind's folder at the top of the show.
    static bool Lookable(const QString &folder);
    // The folder of the show a file or folder lies in ("stations/3/" for "stations/3/p1/").
    static QString FolderOf(const QString &path);
    // path is folder, or lies in it (letter case aside).
    static bool Holds(const QString &folder, const QString &path);
    // The folder a look can be asked for that holds path, or is it ("stations/3/" for
    // "stations/3/html/0.layout"); empty for none.
    static QString ObjectFolderOf(const QString &path);

    // The outermost folder found gone that holds path, or is it, ending in "/"; empty when none.
    QString GoneUnder(const QString &path) const;
    bool IsGone(const QString &path) const { return !GoneUnder(path).isEmpty(); }
    // The folder was found there by a look since the last new look.
    bool FoundThere(const QString &folder) const;
    // A look is under way for the folder, or for one on its way or below it.
    bool Looking(const QString &folder) const;

    // Looks for folder, once until the next new look: one found there or gone answers at once, and a
    // look under way for it is joined. done runs once, from the event loop, while asker lives.
    void Look(const QString &folder, QObject *asker, std::function<void(const Result &result)> done);
    // A new look, at the page shown again or the device's change counter moving: what was found
    // there is looked for again at the next failure under it.
    void NewLook();
    // A folder found gone is looked for again, to be found back: the folder that held it is listed,
    // by whoever lists it for the user. Nothing for a folder not gone.
    void LookAgain(const QString &folder);
    // The same for every folder found gone within folder ("cues/"): an item of it chosen.
    void LookAgainWithin(const QString &folder);
    // The user made folder afresh (a page added with "+", a new station or stack): it is the card's,
    // whatever was found gone under its name.
    void Made(const QString &folder);
    // A listing of the window found folder gone (the navigation's stacks without it): told as a look's.
    void FoundGone(const QString &folder);

    // What the window's listings report: a listing of folder started, ended with the paths of the
    // folders it held, or failed.
    void ListingStarted(const QString &folder);
    void Listed(const QString &folder, const QStringList &folders);
    void ListingFailed(const QString &folder, const RequestOutcome &outcome);
    // A listing whose lister went before it ended: the looks that waited for it go on later, once
    // what is going has gone.
    void ListingDropped(const QString &folder);
    // list is asked to list a folder for the user (a menu's, the navigation's) when a look needs it,
    // while owner lives; it answers whether it has started that listing.
    void ListWith(QObject *owner, std::function<bool(const QString &folder)> list);

    // A write refused for want of its folder (409) under a folder that can go: told once the folder
    // is looked for, unless it has gone, which is told as that. False, telling nothing, for any other
    // failure or folder.
    bool TellUnlessGone(QObject *page, const QString &folder, const QString &told, const RequestOutcome &outcome);

    // What the user is told of a folder found gone, over page while it is shown (else the log):
    // what ("The cue stack "Main""), what the page holds that was not stored ("Cue 5"), the list or
    // menu that shows what the card holds now ("The navigation list shows the cue stacks") and what
    // ends the page's holding it ("leave it").
    struct Telling {
        QString what;
        bool offline = false;
        QStringList unstored;
        QString shows;
        QString until;
    };
    static void Tell(QWidget *page, const Telling &telling);

signals:
    // Raised once for each folder found gone; FolderFoundBack once it is listed again.
    void FolderFoundGone(const QString &gone);
    void FolderFoundBack(const QString &folder);

private:
    struct Waiter {
        QPointer<QObject> asker;
        std::function<void(const Result &result)> done;
    };
    struct LookState {
        QStringList parts;
        // The folder whose entries are looked through now is the first level parts.
        int level = 1;
        // Only what was heard after the look began answers it.
        qint64 since = 0;
        std::vector<Waiter> waiters;
    };
    // The last listing of a folder that ended: the folders it held, or how it failed (missing: -1
    // for none, else the failure's code, 404 for a folder not found).
    struct Heard {
        qint64 serial = 0;
        QSet<QString> folders;
        qint64 missing = -1;
        RequestOutcome outcome;
    };
    struct Lister {
        QPointer<QObject> owner;
        std::function<bool(const QString &folder)> list;
    };

    explicit GoneFolders(QObject *window, ShowFileRequests *files);
    void Step(const QString &key);
    const Heard *HeardSince(const QString &folder, qint64 since) const;
    void Hear(const QString &folder, Heard heard);
    // Has folder listed: by one who lists it for the user, else by the record itself.
    void ListFor(const QString &folder);
    void ListOwn(const QString &folder);
    void Finish(const QString &key, const Result &result);
    bool AddGone(const QString &gone);
    static void Answer(const Waiter &waiter, const Result &result);

    ShowFileRequests *mFiles = nullptr;
    // Normalised ("stations/3/"), in the letters the card gave.
    QStringList mGone;
    QSet<QString> mThere;
    QHash<QString, LookState> mLooks;
    QHash<QString, int> mListings;
    QHash<QString, Heard> mHeard;
    qint64 mHeardSerial = 0;
    std::vector<Lister> mListers;
};
