#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "device/ShowWrite.h"

// What a store laid over the card (ShowWrite::Over) makes of the file it reads first, against the
// file as its page read it: the one rule of every page that stores so, a settings file's and a
// record's alike. What differs by kind (what a whole file is, how the user's edits go over another
// client's, what becomes of a file gone since the read) the kind says.
namespace StoreOverCard {

// What the card holds, against what the page read.
enum class Found {
    // What the page read (or still no file, where it read none): the page's version goes as it is.
    AsRead,
    // A file that is not whole of its kind (cut short, or readable only up to an error): the store
    // is refused (DeviceCodes::FileNotWhole), nothing is written, and the edits stay to apply.
    NotWhole,
    // Changed since the read by another client or the card a device came back with, or made where
    // the page read none: the edits go over it, and nothing is written where it holds that already.
    Changed,
    // The file the page read has gone: as the kind says (Kind::goneLaid).
    Gone,
};

// The kind's part of the rule.
struct Kind {
    // Whether the card holds what the page read: there, whether it has the file; held, its bytes.
    std::function<bool(bool there, const QByteArray &held)> asRead;
    // Why held, a file the card has, is not a whole file of the kind; empty when it is.
    std::function<QString(const QByteArray &held)> notWhole;
    // The page's version laid over held (there false: over no file): what the store writes. A plain
    // function of what the page read, what it holds now and held, which may run anywhere.
    std::function<QByteArray(bool there, const QByteArray &held)> lay;
    // A file gone since the read has the edits laid over no file (a settings file, whose keys the
    // user left alone went with it); else the page's version is stored whole again (a record).
    bool goneLaid = false;
    // The store writes its bytes over the start of the file, and held is what the range it is read
    // and stored by holds: what lies past the bytes stays. Else it writes the whole file.
    bool byRange = false;
};

// What the card holds (there, held), against what the page read; why hears why a file is not whole.
Found Compare(const Kind &kind, bool there, const QByteArray &held, QString *why = nullptr);

struct Decision {
    Found found = Found::AsRead;
    // What the write does: asIs, the laid bytes, nothing, or the refusal.
    ShowWrite::Laid laid;
};

// What the store of file writes over the card as it holds it (there, held): asIs where it holds what
// the page read, the laid bytes where another changed it, nothing where that is what it holds, and
// the refusal where it is not whole.
Decision Decide(const Kind &kind, const QByteArray &asIs, bool there, const QByteArray &held, const QString &file);

} // namespace StoreOverCard
