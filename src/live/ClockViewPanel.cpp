/*
 * Shows the device's time, zone, sun times, location and time servers from one reply, polled while
 * the view is active. RequestTimeStatus sends the request, TakeTimeStatus splits the reply into a
 * fixed record and the text after it, and PopulateUI fills the fields or, for a bad record,
 * empties them. PopulateNTPServerList turns the text into list rows and the NTP status. Event_Open
 * restores whether the list is open and measures the gap by which LayoutControls spaces the
 * sunrise, sunset and light placards. The map button's caption doubles as the choice of map
 * service.
 */
#include "live/ClockViewPanel.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QHash>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "base/Bytes.h"
#include "base/Numbers.h"
#include "controls/Labels.h"
#include "controls/ModifierKeyDetector.h"
#include "controls/SuperPushButton.h"
#include "core/MapLinks.h"
#include "core/PreferencesModule.h"
#include "core/TimeUtilities.h"
#include "device/DeviceLiveData.h"
#include "device/RequestReply.h"
#include "live/LeastSize.h"
#include "live/StatusPictures.h"
#include "platform/Anchors.h"
#include "platform/DisclosureTriangle.h"
#include "platform/ListBox.h"
#include "platform/Pictures.h"
#include "platform/Placard.h"
#include "platform/Ui.h"

Q_LOGGING_CATEGORY(lcClockView, "brevant.live.clock")

namespace {

using platform::Anchors;
constexpr int kClockLT = Anchors::Left | Anchors::Top;
constexpr int kClockLTR = Anchors::Left | Anchors::Top | Anchors::Right;
// The least width that shows the location with its map button whole inside its placard.
constexpr int kClockMinimumWidth = 404;
// Both the list's first height and the height the view's minimum size reserves for it; the list's
// present height may be squeezed and cannot serve for that.
constexpr int kClockNTPListHeight = 109;
const QString kClockNTPPreference = QStringLiteral("ShowNTPServerStatus");

platform::Placard *ClockPlacard(QWidget *parent, int x, int y, int w, int h, int locks)
{
    auto *placard = new platform::Placard(parent);
    placard->setGeometry(x, y, w, h);
    Anchors::Lock(placard, locks);
    return placard;
}

// A null picture leaves the canvas without a backdrop, as for LightIcon, whose picture depends on
// the first good record.
platform::Canvas *ClockIcon(QWidget *parent, const char *picture, int x, int y)
{
    auto *icon = new platform::Canvas(parent);
    icon->setGeometry(x, y, 48, 48);
    Anchors::Lock(icon, kClockLT);
    if (picture)
        icon->SetBackdrop(platform::Pictures::Named(QString::fromLatin1(picture)));
    return icon;
}

void SetClockTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The fixed-width text of a record: up to its first NUL, or all of it.
QByteArray ClockFixedText(const QByteArray &field)
{
    // An 8-byte field holding "CET" and five NULs gives "CET"; a field filled to its last byte has
    // no NUL and is kept whole.
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
}

// Maps the mark in front of a time server to its row's colour: green for a server in use, cyan for
// a candidate, ochre for one set aside, red for a blank mark. Other marks set known to false, and
// the caller then leaves the drawing colour alone.
QColor ClockTallyColour(const QString &code, bool &known)
{
    known = true;
    const QString c = code.toLower();
    if (c == u"*" || c == u"o")
        return QColor(0x00, 0xBB, 0x00);
    if (c == u"+")
        return QColor(0x00, 0xBB, 0xBB);
    if (c == u"x" || c == u"-")
        return QColor(0xBB, 0x88, 0x00);
    if (c == u" ")
        return QColor(0xBB, 0x00, 0x00);
    known = false;
    return {};
}

// Letters are matched without regard to case, so "U" gives "Unicast"; a letter not in the table is
// shown as it came.
QString ClockTypeName(const QString &letter)
{
    static const QHash<QString, QString> names = {
        {"a", "Manycast"}, {"b", "Broadcast"}, {"l", "Local"}, {"m", "Multicast"},
        {"s", "Symmetric"}, {"u", "Unicast"},  {"-", "Netaddr"},
    };
    return names.value(letter.toLower(), letter);
}

} // namespace

// Decodes the record in the order of its bytes, so the reads below cannot be rearranged. A short
// reply is turned away before the first read and comes back with its default fields.
ClockViewPanel::TimeStatusData ClockViewPanel::TimeStatusData::FromReply(const QByteArray &content)
{
    TimeStatusData d;
    if (content.size() < kSize)
        return d; // signature 0: unreadable
    platform::ByteReader r(content);
    d.signature = r.UInt16();
    d.version = r.UInt16();
    d.localTime = r.UInt32();
    d.day = r.UInt8();
    d.month = r.UInt8();
    d.year = r.UInt8();
    d.weekday = r.UInt8();
    d.dstActive = r.UInt8();
    d.lightState = r.UInt8();
    // Six single bytes have ended at offset 14; skipping two puts the floats at offset 16.
    r.Skip(2);
    d.utcOffset = r.Float();
    d.latitude = r.Float();
    d.longitude = r.Float();
    d.sunrise = r.UInt32();
    d.sunset = r.UInt32();
    // The numbers end at offset 36: 16, then three floats and two 32-bit integers of 4 bytes each.
    // The texts are cut out by position, 8 bytes from 36 and 32 bytes from 44, and so end at 76.
    d.tzAbbreviation = ClockFixedText(content.mid(36, 8));
    d.tzName = ClockFixedText(content.mid(44, 32));
    return d;
}

LivePollPeriods &ClockViewPanel::PollPeriods()
{
    static LivePollPeriods periods{0, 1000, 1000};
    return periods;
}

// The location label and the map link both use this text, so they name the same place.
// QString::number writes a decimal point whatever the user's locale, and seven significant digits
// are about what a float holds: 52.520008 becomes "52.52001".
QString ClockViewPanel::CoordinateText(float degrees)
{
    // NaN and infinities are no place on earth; they read as 0 rather than as text a map cannot take.
    if (!std::isfinite(degrees))
        degrees = 0;
    return QString::number(double(degrees), 'g', 7);
}

ClockViewPanel::ClockViewPanel(QWidget *parent) : QVEditorPanel(parent), mPoller([this] { return RequestTimeStatus(); }, this)
{
    // Must come before the icons are made, because ClockIcon looks their pictures up by name.
    StatusPictures::Register();
    resize(730, 532);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());
    const Qt::Alignment centre = Qt::AlignHCenter;

    SunrisePlacard = ClockPlacard(this, 12, 156, 124, 112, kClockLT);
    SunriseIcon = ClockIcon(this, "Astro_Sunrise", 50, 187);
    SunriseField = MakeLabel(
        this, {}, {.frame = QRect(26, 237, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    SunriseField1 =
        MakeLabel(this, QStringLiteral("Sunrise"),
                  {.frame = QRect(26, 162, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    SunsetPlacard = ClockPlacard(this, 148, 156, 124, 112, kClockLT);
    SunsetIcon = ClockIcon(this, "Astro_Sunset", 186, 187);
    SunsetField = MakeLabel(
        this, {}, {.frame = QRect(162, 237, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    SunsetField1 =
        MakeLabel(this, QStringLiteral("Sunset"),
                  {.frame = QRect(162, 162, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    LightPlacard = ClockPlacard(this, 284, 156, 126, 112, kClockLT);
    LightIcon = ClockIcon(this, nullptr, 323, 187);
    LightField = MakeLabel(
        this, {}, {.frame = QRect(299, 237, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    LightField1 =
        MakeLabel(this, QStringLiteral("Current"),
                  {.frame = QRect(299, 162, 96, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    LocationPlacard = ClockPlacard(this, 12, 280, 706, 76, kClockLTR);
    LocationIcon = ClockIcon(this, "Astro_Globe", 38, 295);
    LocationField = MakeLabel(
        this, {}, {.frame = QRect(98, 295, 292, 20), .locks = kClockLT, .alignment = centre | Qt::AlignVCenter});
    ShowOnMapButton = new SuperPushButton(QStringLiteral("Show in Google Maps"), this);
    ShowOnMapButton->setGeometry(159, 321, 170, 20);
    ShowOnMapButton->setAutoDefault(false);
    // Stays disabled until PopulateUI has stored a finite latitude and longitude for it to open.
    ShowOnMapButton->setEnabled(false);
    connect(ShowOnMapButton, &platform::PushButton::Action, this, &ClockViewPanel::ShowOnMapButton_Action);
    TimePlacard = ClockPlacard(this, 12, 12, 706, 132, kClockLTR);
    OffsetField = MakeLabel(this, {}, {.frame = QRect(116, 89, 96, 20), .locks = kClockLT, .bold = true});
    MakeLabel(this, QStringLiteral("UTC Offset:"), {.frame = QRect(24, 89, 80, 20), .locks = kClockLT});
    TimeZoneField = MakeLabel(this, {}, {.frame = QRect(116, 65, 582, 20), .locks = kClockLTR, .bold = true});
    MakeLabel(this, QStringLiteral("Time Zone:"), {.frame = QRect(24, 65, 80, 20), .locks = kClockLT});
    DateField = MakeLabel(this, {}, {.frame = QRect(116, 41, 582, 20), .locks = kClockLTR, .bold = true});
    MakeLabel(this, QStringLiteral("Date:"), {.frame = QRect(24, 41, 80, 20), .locks = kClockLT});
    TimeField = MakeLabel(this, {}, {.frame = QRect(116, 17, 582, 20), .locks = kClockLTR, .bold = true});
    MakeLabel(this, QStringLiteral("Time:"), {.frame = QRect(24, 17, 80, 20), .locks = kClockLT});
    DSTField = MakeLabel(this, {}, {.frame = QRect(286, 89, 412, 20), .locks = kClockLTR, .bold = true});
    MakeLabel(this, QStringLiteral("NTP:"), {.frame = QRect(24, 113, 80, 20), .locks = kClockLT});
    MakeLabel(this, QStringLiteral("DST:"), {.frame = QRect(224, 89, 50, 20), .locks = kClockLT});
    NTPStatusField = MakeLabel(this, {}, {.frame = QRect(116, 113, 582, 20), .locks = kClockLTR, .bold = true});
    // The placards are made first so that they lie below what stands on them.
    for (platform::Placard *placard : {SunrisePlacard, SunsetPlacard, LightPlacard, LocationPlacard, TimePlacard})
        placard->lower();

    KeyDetector = new ModifierKeyDetector(this);
    KeyDetector->setInterval(100);
    // Changing the caption also changes what the button does, since ShowOnMapButton_Action looks
    // for "Google" in it. Rewording or translating these captions needs a matching change there.
    connect(KeyDetector, &ModifierKeyDetector::OptionDown, this,
            [this] { ShowOnMapButton->setText(QStringLiteral("Show in Google Maps")); });
    connect(KeyDetector, &ModifierKeyDetector::OptionUp, this,
            [this] { ShowOnMapButton->setText(QStringLiteral("Show in Apple Maps")); });
    KeyDetector->start();

    NTPServerList = new platform::ListBox(this);
    NTPServerList->setObjectName(QStringLiteral("NTPServerList"));
    NTPServerList->setGeometry(36, 403, 682, kClockNTPListHeight);
    // Column 0 holds the mark split off the server's name, and the other ten hold the fields of a
    // table line. Widths, headings and the rows made by PopulateNTPServerList must keep the same
    // order.
    NTPServerList->SetColumnCount(11);
    NTPServerList->SetHasHeading(true);
    NTPServerList->SetColumnWidths(QStringLiteral("16,120,120,40,60,50,50,50,60,60,60"));
    const char *headings[11] = {" ", "Remote", "Ref ID", "Strat", "Type", "When", "Poll", "Reach", "Delay", "Offset", "Jitter"};
    for (int c = 0; c < 11; ++c)
        NTPServerList->SetHeading(c, QString::fromLatin1(headings[c]));
    NTPServerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NTPServerList->SetScrollBarVertical(true);
    QFont small = NTPServerList->font();
    small.setPixelSize(11);
    NTPServerList->setFont(small);
    // Presses take no row; the scroll bar bands along the right and bottom edges still work.
    NTPServerList->MouseDown = [this](int x, int y) {
        // True keeps the press from the list. At the first size of 682 by 109, that covers x below
        // 667 and y below 94, which leaves a 15-pixel band on each of the two scroll bar edges.
        return x < NTPServerList->width() - 15 && y < NTPServerList->height() - 15;
    };
    NTPServerList->CellTextPaint = [this](platform::Graphics &g, int row, int, int, int, bool) {
        return NTPServerList_CellTextPaint(g, row);
    };

    NTPServerTriangle = new platform::DisclosureTriangle(this);
    NTPServerTriangle->setGeometry(12, 373, 18, 18);
    Anchors::Lock(NTPServerTriangle, kClockLT);
    connect(NTPServerTriangle, &platform::DisclosureTriangle::Action, this, &ClockViewPanel::NTPServerTriangle_Action);
    NTPServerLabel = MakeLabel(this, QStringLiteral("NTP Server Status (Advanced)"),
                               {.frame = QRect(36, 372, 175, 20), .locks = kClockLT, .pixelSize = 11});
    // Lets eventFilter see presses on the label, so that it works like the triangle beside it.
    NTPServerLabel->installEventFilter(this);
    FollowNTPServerListMinimum();
    hide();
}

// Stops the polls and withdraws an open request, whose callback holds a pointer to this view.
ClockViewPanel::~ClockViewPanel()
{
    DeactivatePanel();
}

// Restores the stored choice for the server list; without a preferences object the list starts
// closed.
void ClockViewPanel::Event_Open()
{
    const bool open = PreferencesModule::Preferences &&
                      PreferencesModule::Preferences->IntegerValue(kClockNTPPreference, 0) != 0;
    // Set quietly: opening a view is no choice of the user's to store.
    NTPServerTriangle->blockSignals(true);
    NTPServerTriangle->SetValue(open);
    NTPServerTriangle->blockSignals(false);
    // With the triangle's signals blocked, NTPServerTriangle_Action has not run, so the list and
    // the minimum size are brought into line here.
    NTPServerList->setVisible(open);
    FollowNTPServerListMinimum();
    // Measured from the placards as the constructor placed them, 148 - (12 + 124) = 12, and needed
    // before LayoutControls moves them.
    mPlacardSpacing = SunsetPlacard->x() - (SunrisePlacard->x() + SunrisePlacard->width());
    LayoutControls();
}

// Must be called after each change of the list's visibility. isVisibleTo asks whether the list
// would show if the view did; isVisible would be false for an open list while the view itself is
// hidden. With the list open the least height is 403 + 109 + 12 = 524, and with it closed 392 + 12
// = 404.
void ClockViewPanel::FollowNTPServerListMinimum()
{
    // Narrower cuts the location and its map button; shorter cuts what stands lowest: the
    // disclosure line, or the server list below it at its designed height.
    const int lowest = NTPServerList->isVisibleTo(this) ? NTPServerList->y() + kClockNTPListHeight
                                                        : NTPServerLabel->geometry().bottom() + 1;
    LeastSize::Set(this, QSize(kClockMinimumWidth, lowest + 12));
}

// At the designed 730 by 532, the list comes out at 730 - 36 - 12 = 682 by 532 - 403 - 20 = 109,
// the same as in the constructor. The limit of 0 keeps a very small view from giving it a negative
// size.
void ClockViewPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    platform::Anchors::FollowPendingResize(this);
    // Placed from the view's own size, not stretched by the change: a view once made lower than the
    // list needs gets the list's height back whole when it grows again.
    NTPServerList->setGeometry(NTPServerList->x(), NTPServerList->y(), std::max(0, width() - NTPServerList->x() - 12),
                               std::max(0, height() - NTPServerList->y() - 20));
    LayoutControls();
}

bool ClockViewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NTPServerLabel && event->type() == QEvent::MouseButtonPress) {
        // The triangle's Action signal follows from this change and does the rest: it shows or
        // hides the list and stores the choice.
        NTPServerTriangle->SetValue(!NTPServerTriangle->Value());
        return true;
    }
    return QVEditorPanel::eventFilter(watched, event);
}

// Shares the width among three placards and gives the last one what rounding leaves over. At a
// width of 730 with a gap of 12, p is (718 - 12 - 24) / 3, cut to 227; the placards then start at
// 12, 251 and 490, and the last is 718 - 490 = 228 wide.
void ClockViewPanel::LayoutControls()
{
    const int64_t s = mPlacardSpacing;
    const int64_t w = width() - 12;
    const int64_t left = SunrisePlacard->x();
    const int p = int(double(w - left - 2 * s) / 3.0);
    // Moves the controls sideways only and reads the placard's present place and width, so each
    // placard must be sized before its controls are centred. A 48-pixel icon in a placard at 12
    // and 227 wide goes to 101.
    auto centre = [](platform::Placard *placard, std::initializer_list<QWidget *> controls) {
        for (QWidget *c : controls)
            c->move(int(placard->x() + (placard->width() - c->width()) / 2.0), c->y());
    };
    SunrisePlacard->resize(p, SunrisePlacard->height());
    centre(SunrisePlacard, {SunriseIcon, SunriseField, SunriseField1});
    SunsetPlacard->setGeometry(int(SunrisePlacard->x() + SunrisePlacard->width() + s), SunsetPlacard->y(), p,
                               SunsetPlacard->height());
    centre(SunsetPlacard, {SunsetIcon, SunsetField, SunsetField1});
    const int lightLeft = int(SunsetPlacard->x() + SunsetPlacard->width() + s);
    LightPlacard->setGeometry(lightLeft, LightPlacard->y(), int(w - lightLeft), LightPlacard->height());
    centre(LightPlacard, {LightIcon, LightField, LightField1});
}

void ClockViewPanel::ActivatePanel()
{
    if (!StartLivePolling(mPoller, deviceStatus(), PollPeriods()))
        return;
    // Replaces the constructor's caption with the one for Option not held, so the button opens
    // Apple Maps until the key is pressed.
    ShowOnMapButton->setText(QStringLiteral("Show in Apple Maps"));
}

void ClockViewPanel::DeactivatePanel()
{
    StopLivePolling(mPoller, deviceRequests(), mPoll);
}

// False means that there is no device to ask and nothing was sent.
bool ClockViewPanel::RequestTimeStatus()
{
    DeviceLiveData *device = deviceLiveData();
    if (!device)
        return false;
    device->RequestTimeStatus(mPoll.Make(this, QStringLiteral("the time status"),
                                         [this](const RequestOutcome &outcome) { TakeTimeStatus(outcome); }));
    return true;
}

// PopulateUI runs for failed replies too: the failure travels in the record's signature and
// version, and the old figures are cleared instead of staying on view.
void ClockViewPanel::TakeTimeStatus(const RequestOutcome &outcome)
{
    const TimeStatusData data = LiveRecordOfReply<TimeStatusData>(mPoller, outcome, lcClockView(), "TimeViewPanel");
    // The time servers' table follows the record.
    QString ntp;
    // A reply that ends with the record leaves this text empty, which the list then shows as NTP
    // being disabled.
    if (outcome.ok() && outcome.page().size() > TimeStatusData::kSize)
        ntp = QString::fromUtf8(outcome.page().mid(TimeStatusData::kSize));
    PopulateUI(data, ntp);
}

void ClockViewPanel::PopulateUI(const TimeStatusData &d, const QString &ntpText)
{
    if (!d.IsGood()) {
        QString text;
        // The version field has two readings here. Under the HTTP failure signature it is the
        // error code, so 404 gives "An HTTP Error 404 Has Occurred"; under the device's own
        // signature it is a data format this view cannot read.
        if (d.signature == TimeStatusData::kHTTPFailure)
            text = QStringLiteral("An HTTP Error %1 Has Occurred").arg(d.version);
        else if (d.signature == TimeStatusData::kQV)
            text = QStringLiteral("Data Format %1 Not Understood").arg(d.version);
        else
            text = QStringLiteral("An Unknown Error Occurred");
        TimeField->setText(text);
        SetClockTextColour(TimeField, QColor(0xE0, 0x00, 0x00));
        for (QLabel *field : {DateField, TimeZoneField, OffsetField, DSTField, LocationField})
            field->clear();
        // The last coordinates are still stored, so the button is turned off to keep it from
        // opening a place no longer shown.
        ShowOnMapButton->setEnabled(false);
        for (QLabel *field : {SunriseField, SunsetField, LightField, NTPStatusField})
            field->clear();
        NTPServerList->DeleteAllRows();
        return;
    }
    TimeField->setText(TimeUtilities::SecondsToTime(d.localTime, false));
    SetClockTextColour(TimeField, Qt::black);
    // The record counts years from 1900: 125 gives 2025.
    DateField->setText(TimeUtilities::DateString(d.day, d.month, 1900 + d.year, d.weekday));
    // A zone named "America/New_York" with the abbreviation "EST" reads "America/New York (EST)".
    TimeZoneField->setText(QString::fromLatin1(d.tzName).replace(u'_', u' ') + QStringLiteral(" (") +
                           QString::fromLatin1(d.tzAbbreviation) + u')');
    // A NaN or infinite offset is no offset: it shows as none rather than as a number read as 0.
    if (std::isfinite(d.utcOffset)) {
        // Only 1 and -1 take the singular; 0 and 5.5 are followed by "Hours".
        const bool one = d.utcOffset == 1.0f || d.utcOffset == -1.0f;
        OffsetField->setText(platform::FormatPatternLocale(d.utcOffset, QStringLiteral("-#.0")) +
                             (one ? QStringLiteral(" Hour") : QStringLiteral(" Hours")));
    } else {
        OffsetField->setText(QStringLiteral("-"));
    }
    DSTField->setText(d.dstActive ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (std::isfinite(d.latitude) && std::isfinite(d.longitude)) {
        LocationField->setText(QStringLiteral("Lat: ") + CoordinateText(d.latitude) + QStringLiteral(", Lon: ") +
                               CoordinateText(d.longitude));
        // Stored in the same branch that enables the button, so a press finds the coordinates that
        // the label shows.
        mLatitude = d.latitude;
        mLongitude = d.longitude;
        ShowOnMapButton->setEnabled(true);
    } else {
        LocationField->setText(QStringLiteral("-"));
        ShowOnMapButton->setEnabled(false);
    }
    SunriseField->setText(TimeUtilities::SecondsToTime(d.sunrise, false));
    SunsetField->setText(TimeUtilities::SecondsToTime(d.sunset, false));
    LightField->setText(TimeUtilities::LightString(d.lightState));
    const QImage &light = platform::Pictures::Named(d.lightState == 1 ? QStringLiteral("Astro_Moon") : QStringLiteral("Astro_Sun"));
    // Records arrive about once a second; comparing the image keys avoids setting the same picture
    // again each time.
    if (LightIcon->Backdrop().cacheKey() != light.cacheKey())
        LightIcon->SetBackdrop(light);
    PopulateNTPServerList(ntpText);
}

// Expects two heading lines and then one line per server. Fewer than three lines count as NTP
// disabled. Headings followed by just a line break make three lines, the last of them empty: no
// row is added and the status reads "Initializing…".
void ClockViewPanel::PopulateNTPServerList(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    NTPServerList->DeleteAllRows();
    if (lines.size() < 3) {
        NTPServerList->AddRow(QStringList{QStringLiteral(" "), QStringLiteral("NTP Disabled")});
        NTPStatusField->setText(QStringLiteral("Disabled"));
        return;
    }
    int level = 0;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QStringList pieces = lines[i].split(u' ', Qt::SkipEmptyParts);
        // Ten fields plus the mark put in front make eleven pieces, so the type at index 4 and the
        // eleven cells below are within range. Shorter lines, blank ones included, are passed
        // over.
        if (pieces.size() < 10)
            continue;
        const QChar first = pieces[0].at(0);
        // Splitting at spaces drops a blank mark, so a first piece that starts with an ASCII digit
        // gets a blank mark of its own. Otherwise its first character is taken as the mark:
        // "+ntp1" becomes "+" and "ntp1".
        if (first.isDigit() && first.unicode() < 128) {
            pieces.prepend(QStringLiteral(" "));
        } else {
            pieces[0] = pieces[0].mid(1);
            pieces.prepend(QString(first));
        }
        pieces[4] = ClockTypeName(pieces[4]);
        NTPServerList->AddRow(pieces.mid(0, 11));
        // The level only rises: 0 while the marks are blank, 1 once another mark is seen, 2 once a
        // "*" is. Rows marked " ", "*" and "+" therefore end at 2, whatever their order.
        if (pieces[0] == u"*")
            level = 2;
        else if (pieces[0] != u" " && level < 1)
            level = 1;
    }
    const char *status[3] = {"Initializing\u2026", "Establishing\u2026", "Synchronized"};
    NTPStatusField->setText(QString::fromUtf8(status[level]));
}

// The colour comes from column 0 whichever cell is being painted, so a row has one colour
// throughout. The "NTP Disabled" row has a blank mark there and is drawn in red. False leaves the
// drawing of the text to the list.
bool ClockViewPanel::NTPServerList_CellTextPaint(platform::Graphics &g, int row)
{
    bool known = false;
    const QColor colour = ClockTallyColour(NTPServerList->Cell(row, 0), known);
    if (known)
        g.SetDrawingColor(colour);
    return false;
}

// Runs for the user's clicks on the triangle or its label, and stores 1 or 0 for Event_Open to
// read the next time.
void ClockViewPanel::NTPServerTriangle_Action()
{
    const bool open = NTPServerTriangle->Value();
    NTPServerList->setVisible(open);
    FollowNTPServerListMinimum();
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(kClockNTPPreference, open ? 1 : 0);
}

void ClockViewPanel::ShowOnMapButton_Action()
{
    // The caption decides the service, so holding Option while pressing the button opens Google
    // Maps.
    const MapLinks::MapService service = ShowOnMapButton->text().contains(QStringLiteral("Google"))
                                             ? MapLinks::MapService::Google
                                             : MapLinks::MapService::Apple;
    platform::Ui::Current().OpenUrl(
        MapLinks::MapAddress(service, CoordinateText(mLatitude), CoordinateText(mLongitude)), this);
}
