#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <optional>

// The station-hub datagram as the traffic monitor reads it, and the event lines it keeps: plain
// functions, so the decoding and the filters are checked without a window or a socket.
namespace MerrowTraffic {

// Byte 0 is not read; offsets 1-2 hold the type, then four fields of two hex digits each.
inline constexpr int kTypeOffset = 1;
inline constexpr int kFieldOffset = 3;
inline constexpr int kFieldWidth = 2;
inline constexpr int kLineLimit = 9999;

struct MerrowEvent {
    QString event; // "P~Press", "H~Hold", "R~Release" or the indicator value + "~Indicator"
    int station = 0;
    int button = 0;
    int hub = 0;
};

// The two characters at offset as a hex number: stops at the first non-digit; none reads 0.
int FieldAt(const QByteArray &datagram, int offset);
// The event one datagram carries; none for a type the monitor does not know.
std::optional<MerrowEvent> Decode(const QByteArray &datagram);

// "Name [address]" when a listed device has the address, else the address.
QString SourceName(const QString &address, const std::optional<QString> &deviceName);
// The address inside the first "[...]", or the whole text when it holds no "[".
QString GetIPAdddressFromSource(const QString &source);

// An indicator value's dot colour (0xRRGGBB, opaque): bits 3-5 choose the colour, bits 6-7 its brightness.
uint32_t GetColorFromValue(int64_t value);

// The six "|"-joined fields of a line; a mark when event is empty.
QString MakeLine(const QTime &time, const QString &event, int station, int button, int hub, const QString &source);
// The part of the Event field before its "~": "P", "H", "R", a number, or empty for a mark.
QString KindOf(const QString &eventField);

struct Filters {
    bool press = true;
    bool hold = true;
    bool release = true;
    bool indicator = true;
    bool source = false;
    bool hubID = false;
    bool station = false;
    bool button = false;
    QString sourceText;
    QString hubIDText;
    QString stationText;
    QString buttonText;
};
bool IsLineVisible(const QString &line, const Filters &filters);
// The same for a line already split at its "|".
bool AreFieldsVisible(const QStringList &fields, const Filters &filters);

// "No Events Captured", "Showing All n Events" or "Showing s of n Event(s)".
QString EventCaption(int64_t captured, int64_t shown);

} // namespace MerrowTraffic
