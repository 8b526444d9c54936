/*
 * Settles what a store writes once the card's present file has been read. Compare sorts that file
 * into one of the Found cases, and Decide turns the case into bytes to write, no write or a
 * refusal. Neither keeps state between calls; what differs by kind comes in through Kind's
 * callbacks.
 */
#include "device/StoreOverCard.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/FileOnDevice.h"
#include "device/RequestOutcome.h"

namespace StoreOverCard {

Found Compare(const Kind &kind, bool there, const QByteArray &held, QString *why)
{
    // Never laid over nor taken for what was read: a file cut short would be stored so.
    if (there && kind.notWhole) {
        if (const QString reason = kind.notWhole(held); !reason.isEmpty()) {
            if (why)
                *why = reason;
            return Found::NotWhole;
        }
    }
    // Asked even with no file there, so a page that read none and still finds none gets AsRead,
    // not Gone.
    if (kind.asRead(there, held))
        return Found::AsRead;
    return there ? Found::Changed : Found::Gone;
}

Decision Decide(const Kind &kind, const QByteArray &asIs, bool there, const QByteArray &held, const QString &file)
{
    Decision decided;
    QString why;
    decided.found = Compare(kind, there, held, &why);
    ShowWrite::Laid &laid = decided.laid;
    switch (decided.found) {
    case Found::NotWhole:
        qCWarning(lcDevice).noquote() << "the file" << file << "as the card holds it now is not whole:"
                                      << why << "- nothing is stored over it";
        laid.then = ShowWrite::Laid::Then::Refuse;
        laid.refusal = RequestOutcome::NotSent(DeviceCodes::FileNotWhole);
        return decided;
    case Found::AsRead: laid.data = asIs; return decided;
    case Found::Gone:
        if (!kind.goneLaid) {
            qCInfo(lcDevice).noquote() << "the file" << file << "has gone from the card since it was read: stored again";
            laid.data = asIs;
            return decided;
        }
        // With goneLaid set, the edits are laid below with there false.
        break;
    case Found::Changed: break;
    }
    qCInfo(lcDevice).noquote() << "the file" << file
                               << "changed on the card since it was read: the edits go over what it holds now";
    laid.data = kind.lay(there, held);
    // Compared only when the file is there: a missing one must still be written, even if lay gives
    // no bytes.
    if (there && FileOnDevice::Holds(held, laid.data, kind.byRange ? 0 : -1))
        laid.then = ShowWrite::Laid::Then::Nothing;
    return decided;
}

} // namespace StoreOverCard
