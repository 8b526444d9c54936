#pragma once
#include <QString>

class QObject;
class RequestOutcome;

// A list that could not be listed says so on its page, where its count goes; a message says it too,
// but only over the page the user is looking at, and once for each time the page is shown. The
// failure of a list whose page the user has left, and every one after the first while the page is
// shown, is only logged: the page says it in place when it is shown.
namespace ListingNotice {

// Tells message, for the listing failure of a list that lives under context (the list, a menu, the
// page itself); outside any page it is told as any failure is (DeferredNotice). False when it was
// only logged.
bool TellFailure(QObject *context, const QString &message, const RequestOutcome &outcome);

} // namespace ListingNotice
