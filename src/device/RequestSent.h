#pragma once

// What became of a request call on a device, so that its caller answers the user once, or not at all
// when its listener will. A listener never hears inside the request call: its outcome comes from the
// event loop, after the call has returned.
enum class [[nodiscard]] RequestSent {
    // Under way: its listener will hear exactly one outcome.
    Sent,
    // Declined before it went (a device on no network of this computer, an offline project, which
    // has no device to ask); its listener will hear why. The caller does nothing more.
    Declined,
    // Never sent and nobody told (no free connection, the same request still under way, or a device
    // on no network of this computer when there was no listener to tell): the caller must handle it.
    NotSent,
};

class QString;

// For a caller with nobody to tell: logs a request that was not sent; what names it for the log
// ("LOAD ZONES", "Station colour preview").
void LogIfNotSent(RequestSent result, const QString &what);
