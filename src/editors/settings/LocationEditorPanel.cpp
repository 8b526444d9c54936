/*
 * Edits a geographical position shown in two ways, as degrees, minutes and seconds and as decimal
 * numbers, and stores it under two astro keys. The members latitude and longitude hold the value
 * itself: a change in either view writes them and then refreshes the other view, and
 * CopyFromFields and the map button read them and not the controls. DecimalToDMS splits a number
 * for the menus, and CoordinateFromDMS joins the menus into a number again. The degree, minute and
 * second menus have no rows until the page first becomes active and FillMenus builds them.
 */
#include "editors/settings/LocationEditorPanel.h"

#include <QLabel>
#include <cmath>

#include "base/Numbers.h"
#include "controls/Labels.h"
#include "controls/ModifierKeyDetector.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "core/MapLinks.h"
#include "editors/settings/SettingsPictures.h"
#include "editors/settings/SettingsSectionPanel.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

// MapButton_Action tells the service by the word Google in the button's caption, so these texts
// choose the map as well as name it. A new wording must keep that word in the second and out of
// the first.
const QString kAppleMapsCaption = QStringLiteral("Show in Apple Maps");
const QString kGoogleMapsCaption = QStringLiteral("Show in Google Maps");
// Past this the whole degrees would no longer fit the integer steps; the display caps at 180 anyway.
constexpr double kLocationLargestShown = 1e9;

template <typename Control>
Control *PlaceLocationControl(Control *control, const char *name, int left, int top, int width, int height,
                              int locks = Anchors::Left | Anchors::Top)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
    return control;
}

// A change made here is no choice of the user's.
void FillLocationMenu(SuperPopupMenu *menu, const QStringList &lines)
{
    // The setting is a count that is raised and lowered by one, so a menu whose events a caller
    // had already disabled stays that way afterwards. ClearSelection belongs inside the pair
    // because it changes the selection too.
    menu->disableChangeEvents(menu->disableChangeEvents() + 1);
    menu->itemList = lines.join(QChar(13));
    menu->BuildMenu(menu->itemList);
    menu->ClearSelection();
    menu->disableChangeEvents(menu->disableChangeEvents() - 1);
}

SuperTextField *RemainderField(QWidget *parent, const char *name, int top)
{
    auto *field = PlaceLocationControl(new SuperTextField(parent), name, 324, top, 42, 22);
    field->allowNumbersOnly = true;
    // Four digits hold ten-thousandths of a second, the finest step that DecimalToDMS yields.
    field->setMaxLength(4);
    field->SetTextQuietly(QStringLiteral("8888"));
    return field;
}

SuperTextField *DecimalField(QWidget *parent, const char *name, int left, const char *text)
{
    auto *field = PlaceLocationControl(new SuperTextField(parent), name, left, 204, 124, 22);
    field->allowNumbersOnly = true;
    field->allowDecimals = true;
    // South and west are negative in the decimal form, whereas the other view carries the sign in
    // its direction menus.
    field->allowNegatives = true;
    field->SetTextQuietly(QString::fromLatin1(text));
    return field;
}

} // namespace

LocationEditorPanel::LocationEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("LocationEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("Location settings");
    SettingsPictures::Register();
    resize(620, 430);
    PaintSettingsBackground(this);

    TitleLabel = MakeLabel(this, QStringLiteral("Location Settings"),
                           {.name = QStringLiteral("TitleLabel"),
                            .frame = QRect(36, 8, 572, 20),
                            .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                            .bold = true,
                            .pixelSize = 14});
    MakeLabel(this, QStringLiteral("Latitude:"),
              {.name = QStringLiteral("Label1"),
               .frame = QRect(36, 120, 72, 20),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 14});
    LatDegreesMenu = PlaceLocationControl(new SuperPopupMenu(this), "LatDegreesMenu", 120, 120, 56, 20);
    LatMinutesMenu = PlaceLocationControl(new SuperPopupMenu(this), "LatMinutesMenu", 188, 120, 56, 20);
    LatSecondsMenu = PlaceLocationControl(new SuperPopupMenu(this), "LatSecondsMenu", 256, 120, 56, 20);
    MakeLabel(this, QStringLiteral("."),
              {.name = QStringLiteral("Label7"),
               .frame = QRect(316, 120, 8, 20),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 14});
    LatRemainderField = RemainderField(this, "LatRemainderField", 119);
    LatDirectionMenu = PlaceLocationControl(new SuperPopupMenu(this), "LatDirectionMenu", 378, 120, 175, 20);
    FillLocationMenu(LatDirectionMenu, {QStringLiteral("0|North of the Equator"), QStringLiteral("1|South of the Equator")});
    MakeLabel(this, QStringLiteral("Degrees"),
              {.name = QStringLiteral("Label4"),
               .frame = QRect(120, 102, 56, 14),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 10,
               .alignment = Qt::AlignCenter});
    MakeLabel(this, QStringLiteral("Minutes"),
              {.name = QStringLiteral("Label5"),
               .frame = QRect(188, 102, 56, 14),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 10,
               .alignment = Qt::AlignCenter});
    MakeLabel(this, QStringLiteral("Seconds"),
              {.name = QStringLiteral("Label6"),
               .frame = QRect(256, 102, 56, 14),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 10,
               .alignment = Qt::AlignCenter});
    MakeLabel(this, QStringLiteral("Longitude:"),
              {.name = QStringLiteral("Label2"),
               .frame = QRect(36, 154, 72, 20),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 14});
    LonDegreesMenu = PlaceLocationControl(new SuperPopupMenu(this), "LonDegreesMenu", 120, 154, 56, 20);
    LonMinutesMenu = PlaceLocationControl(new SuperPopupMenu(this), "LonMinutesMenu", 188, 154, 56, 20);
    LonSecondsMenu = PlaceLocationControl(new SuperPopupMenu(this), "LonSecondsMenu", 256, 154, 56, 20);
    MakeLabel(this, QStringLiteral("."),
              {.name = QStringLiteral("Label8"),
               .frame = QRect(316, 154, 8, 20),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 14});
    LonRemainderField = RemainderField(this, "LonRemainderField", 153);
    LonDirectionMenu = PlaceLocationControl(new SuperPopupMenu(this), "LonDirectionMenu", 378, 154, 175, 20);
    FillLocationMenu(LonDirectionMenu, {QStringLiteral("0|East of Greenwich"), QStringLiteral("1|West of Greenwich")});
    PlaceLocationControl(new SuperSeparator(this), "SuperSeparator2", 36, 88, 517, 2);
    MakeLabel(this, QStringLiteral("Decimal:"),
              {.name = QStringLiteral("Label3"),
               .frame = QRect(36, 205, 72, 20),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 14});
    MakeLabel(this, QStringLiteral("Latitude"),
              {.name = QStringLiteral("Label9"),
               .frame = QRect(120, 187, 56, 14),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 10});
    DecLatField = DecimalField(this, "DecLatField", 120, "33.7489289");
    DecLonField = DecimalField(this, "DecLonField", 256, "-84.3879929");
    MakeLabel(this, QStringLiteral("Longitude"),
              {.name = QStringLiteral("Label10"),
               .frame = QRect(256, 187, 56, 14),
               .locks = Anchors::Left | Anchors::Top,
               .pixelSize = 10});
    PlaceLocationControl(new SuperSeparator(this), "SuperSeparator3", 36, 238, 517, 2);
    constexpr int RB = Anchors::Right | Anchors::Bottom;
    ApplyButton = PlaceLocationControl(new SuperPushButton(QStringLiteral("Apply"), this), "ApplyButton", 528, 398, 80, 20, RB);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    RevertButton =
        PlaceLocationControl(new SuperPushButton(QStringLiteral("Revert"), this), "RevertButton", 436, 398, 80, 20, RB);
    RevertButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);
    MapButton = PlaceLocationControl(new SuperPushButton(kAppleMapsCaption, this), "MapButton", 392, 205, 161, 20);
    IconCanvas = PlaceLocationControl(new platform::Canvas(this), "IconCanvas", 12, 10, 16, 16);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_Location")));
    MakeLabel(this,
              QStringLiteral("Set the geographical location for this Brevant to allow it to "
                             "automatically calculate the sunrise and sunset times for each "
                             "day."),
              {.name = QStringLiteral("Label11"),
               .frame = QRect(12, 40, 588, 36),
               .locks = Anchors::Left | Anchors::Top,
               .alignment = Qt::AlignLeft | Qt::AlignTop,
               .wordWrap = true});
    MakeLabel(this,
              QStringLiteral("Astronomical times are calculated by Brevant using its "
                             "system clock, time zone, and daylight "
                             "savings information.\n\nThe %1 web site can be used to "
                             "show the Latitude and Longitude for "
                             "any city, state, country or region in its database:")
                  .arg(MapLinks::TimeZoneSiteName()),
              {.name = QStringLiteral("Label12"),
               .frame = QRect(12, 252, 588, 91),
               .locks = Anchors::Left | Anchors::Top,
               .alignment = Qt::AlignLeft | Qt::AlignTop,
               .wordWrap = true});
    KeyDetector = new ModifierKeyDetector(this);
    KeyDetector->setInterval(100);
    KeyDetector->setSingleShot(false);
    KeyDetector->start();
    TimeAndDateSearchButton = PlaceLocationControl(
        new SuperPushButton(QStringLiteral("Search ") + MapLinks::TimeZoneSiteName(), this), "TimeAndDateSearchButton", 200,
        346, 220, 20);

    // The menus and both remainder fields can share one handler because UserChangedDMS reads all
    // the parts anew and need not know which one changed.
    for (SuperPopupMenu *menu : {LatDegreesMenu, LatMinutesMenu, LatSecondsMenu, LatDirectionMenu, LonDegreesMenu,
                                 LonMinutesMenu, LonSecondsMenu, LonDirectionMenu})
        connect(menu, &SuperPopupMenu::UserChanged, this, &LocationEditorPanel::UserChangedDMS);
    connect(LatRemainderField, &SuperTextField::TextChange, this, &LocationEditorPanel::UserChangedDMS);
    connect(LonRemainderField, &SuperTextField::TextChange, this, &LocationEditorPanel::UserChangedDMS);
    connect(DecLatField, &SuperTextField::TextChange, this, [this] {
        // A result that is not finite leaves the last latitude as it was. Only the other view is
        // refreshed: rewriting the decimal field here would change the text while the user is
        // typing in it.
        const double value = platform::LeadingNumber(DecLatField->Text());
        if (std::isfinite(value))
            latitude = value;
        UpdateDMS(latitude, longitude);
        touched(true);
    });
    connect(DecLonField, &SuperTextField::TextChange, this, [this] {
        const double value = platform::LeadingNumber(DecLonField->Text());
        if (std::isfinite(value))
            longitude = value;
        UpdateDMS(latitude, longitude);
        touched(true);
    });
    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    connect(RevertButton, &SuperPushButton::Action, this, [this] { RevertConfig(); });
    connect(MapButton, &SuperPushButton::Action, this, &LocationEditorPanel::MapButton_Action);
    connect(KeyDetector, &ModifierKeyDetector::OptionDown, this, [this] { MapButton->setText(kGoogleMapsCaption); });
    connect(KeyDetector, &ModifierKeyDetector::OptionUp, this, [this] { MapButton->setText(kAppleMapsCaption); });
    connect(TimeAndDateSearchButton, &SuperPushButton::Action, this,
            [this] { platform::Ui::Current().OpenUrl(MapLinks::TimeZoneSearchAddress(), this); });
    connect(this, &QVConfigEditorPanel::PanelDidBecomeActive, this,
            &LocationEditorPanel::Event_PanelDidBecomeActive_Location);
    hide();
}

void LocationEditorPanel::Event_PanelDidBecomeActive_Location()
{
    FillMenus();
}

void LocationEditorPanel::FillMenus()
{
    QStringList latDegrees, lonDegrees, minutes, seconds;
    // One loop serves all the lists: longitude takes 0 to 180, latitude stops at 90, and minutes
    // and seconds stop at 59.
    for (int i = 0; i <= 180; ++i) {
        // %1 occurs twice and a single arg call fills both, so 33 gives 33|33 followed by the
        // degree sign. The id before the bar equals the number shown, which lets itemIndex be used
        // directly as the value.
        const QString degree = QStringLiteral("%1|%1%2").arg(i).arg(QChar(0x00B0));
        if (i <= 90)
            latDegrees << degree;
        lonDegrees << degree;
        if (i < 60) {
            minutes << QStringLiteral("%1|%1'").arg(i);
            seconds << QStringLiteral("%1|%1\"").arg(i);
        }
    }
    // Each of these calls drops the menu's selection. Until UpdateDMS selects rows again,
    // CoordinateFromDMS takes the parts from the current coordinate.
    FillLocationMenu(LatDegreesMenu, latDegrees);
    FillLocationMenu(LonDegreesMenu, lonDegrees);
    FillLocationMenu(LatMinutesMenu, minutes);
    FillLocationMenu(LonMinutesMenu, minutes);
    FillLocationMenu(LatSecondsMenu, seconds);
    FillLocationMenu(LonSecondsMenu, seconds);
}

// Splits off the sign, then takes the whole part and multiplies the rest by 60, by 60 again and by
// 10000. For 33.7489289 this gives 33 degrees, 44 minutes (from 44.935734), 56 seconds (from
// 56.14404) and a remainder of 1440 ten-thousandths of a second.
LocationEditorPanel::DMS LocationEditorPanel::DecimalToDMS(double value)
{
    DMS dms;
    double x = value;
    // NaN and infinity are shown as 0, since neither can be converted to an integer.
    if (!std::isfinite(x))
        x = 0;
    // The sign is kept apart because whole degrees cannot always carry it: -0.5 is 0 degrees and
    // 30 minutes with direction 1, which means south or west.
    if (x >= 0) {
        dms.direction = 0;
    } else {
        dms.direction = 1;
        x = -x;
    }
    // The cap has to come before the cast below, as converting a double too large for int64_t is
    // undefined in C++.
    x = std::min(x, kLocationLargestShown);
    dms.degrees = static_cast<int64_t>(std::floor(x));
    x = (x - double(dms.degrees)) * 60;
    dms.minutes = static_cast<int64_t>(std::floor(x));
    x = (x - double(dms.minutes)) * 60;
    dms.seconds = static_cast<int64_t>(std::floor(x));
    dms.remainder = static_cast<int64_t>(std::floor((x - double(dms.seconds)) * 10000));
    // Floor cuts off, so a number held slightly below its true size loses a step and gives 1239
    // for 1240. A remainder ending in 9 is therefore raised by one. A true 1239 moves too, but
    // only by a ten-thousandth of a second.
    if (dms.remainder % 10 == 9)
        dms.remainder += 1;
    // Raising 9999 gives 10000, which no longer fits four digits, so the carry runs upwards and
    // must keep this order: 29 degrees, 59 minutes, 59 seconds and 9999 end as 30 degrees with 0,
    // 0 and 0.
    if (dms.remainder >= 10000) {
        dms.remainder -= 10000;
        dms.seconds += 1;
    }
    if (dms.seconds >= 60) {
        dms.seconds -= 60;
        dms.minutes += 1;
    }
    if (dms.minutes >= 60) {
        dms.minutes -= 60;
        dms.degrees += 1;
    }
    // Comes after the carries because they can add a degree. Minutes and seconds stay as they are,
    // so 200.5 is shown as 180 degrees and 30 minutes.
    if (dms.degrees > 180)
        dms.degrees = 180;
    return dms;
}

void LocationEditorPanel::ShowDMS(double value, SuperPopupMenu *degrees, SuperPopupMenu *minutes,
                                  SuperPopupMenu *seconds, SuperTextField *remainder, SuperPopupMenu *direction)
{
    const DMS dms = DecimalToDMS(value);
    degrees->itemIndex(dms.degrees);
    minutes->itemIndex(dms.minutes);
    seconds->itemIndex(dms.seconds);
    // The leading zeros matter: a remainder of 44 is shown as 0044 and read back by
    // CoordinateFromDMS as .0044 seconds, while a bare 44 would be read as .44.
    remainder->SetTextQuietly(QStringLiteral("%1").arg(dms.remainder, 4, 10, QLatin1Char('0')));
    direction->itemIndex(dms.direction);
}

void LocationEditorPanel::UpdateDMS(double latitudeValue, double longitudeValue)
{
    ShowDMS(latitudeValue, LatDegreesMenu, LatMinutesMenu, LatSecondsMenu, LatRemainderField, LatDirectionMenu);
    ShowDMS(longitudeValue, LonDegreesMenu, LonMinutesMenu, LonSecondsMenu, LonRemainderField, LonDirectionMenu);
}

// A menu without a selection keeps that part of the coordinate as it is.
double LocationEditorPanel::CoordinateFromDMS(SuperPopupMenu *degrees, SuperPopupMenu *minutes,
                                              SuperPopupMenu *seconds, SuperTextField *remainder,
                                              SuperPopupMenu *direction, double current) const
{
    // The value passed as current must be the one from before the edit, since it supplies the
    // parts whose menus have no selection, as they do right after FillMenus.
    const DMS now = DecimalToDMS(current);
    const int64_t d = degrees->itemIndex() >= 0 ? degrees->itemIndex() : now.degrees;
    const int64_t m = minutes->itemIndex() >= 0 ? minutes->itemIndex() : now.minutes;
    const int64_t s = seconds->itemIndex() >= 0 ? seconds->itemIndex() : now.seconds;
    // Seconds and remainder are joined as text, so the field holds decimal places and not a count:
    // 56 and 1440 make 56.1440, and a typed 5 means half a second.
    const double secondsValue = platform::LeadingNumber(QString::number(s) + QLatin1Char('.') + remainder->Text());
    // With 33, 44 and 56.144 this is 44 / 60 + 33 + 56.144 / 3600, about 33.7489289.
    double value = (double(m) / 60 + double(d)) + secondsValue / 3600;
    // Serves longitude as well, where 1 means west: in both direction menus row 1 is the negative
    // side.
    const int64_t south = direction->itemIndex() >= 0 ? direction->itemIndex() : now.direction;
    if (south == 1)
        value = -value;
    return value;
}

// Rebuilds both coordinates whichever part changed, so the one the user did not edit also passes
// through its menus and takes on their precision. Each old value is read as the fallback before it
// is overwritten.
void LocationEditorPanel::UserChangedDMS()
{
    latitude = CoordinateFromDMS(LatDegreesMenu, LatMinutesMenu, LatSecondsMenu, LatRemainderField, LatDirectionMenu,
                                 latitude);
    // Written quietly because a TextChange from the decimal field would run UpdateDMS, which
    // rewrites the menus and the remainder field the user is working in.
    DecLatField->SetTextQuietly(platform::NumberText(latitude));
    longitude = CoordinateFromDMS(LonDegreesMenu, LonMinutesMenu, LonSecondsMenu, LonRemainderField, LonDirectionMenu,
                                  longitude);
    DecLonField->SetTextQuietly(platform::NumberText(longitude));
    touched(true);
}

void LocationEditorPanel::CopyToFields(const QVariant &, bool)
{
    if (!config)
        return;
    // A value no number could be is taken as missing.
    auto read = [this](const char *key) {
        // A missing key gives -1, which the page shows as 1 degree south or 1 degree west and does
        // not tell apart from a stored -1.
        const double value = config->GetDoubleValue(QString::fromLatin1(key), -1.0);
        return std::isfinite(value) ? value : -1.0;
    };
    latitude = read("astro,latitude");
    longitude = read("astro,longitude");
    // Both views are filled from the members without a call of touched, since loading is no edit.
    UpdateDMS(latitude, longitude);
    DecLatField->SetTextQuietly(platform::NumberText(latitude));
    DecLonField->SetTextQuietly(platform::NumberText(longitude));
}

void LocationEditorPanel::CopyFromFields(const QVariant &)
{
    if (!config)
        return;
    const QString latitudeKey = QStringLiteral("astro,latitude");
    const QString longitudeKey = QStringLiteral("astro,longitude");
    // The answers of Took are not used here: a refused latitude keeps neither the longitude from
    // being set nor the offset key from being removed.
    Took(config->SetDoubleValue(latitudeKey, latitude), latitudeKey);
    Took(config->SetDoubleValue(longitudeKey, longitude), longitudeKey);
    config->RemoveValue(QStringLiteral("astro,offset"));
}

void LocationEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}

void LocationEditorPanel::MapButton_Action()
{
    const MapLinks::MapService service = MapButton->text().contains(QLatin1String("Google"))
                                             ? MapLinks::MapService::Google
                                             : MapLinks::MapService::Apple;
    // The position comes from the members, so the map also shows an edit that has not been applied
    // yet.
    platform::Ui::Current().OpenUrl(
        MapLinks::MapAddress(service, platform::NumberText(latitude), platform::NumberText(longitude)), this);
}
