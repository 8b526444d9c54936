/*
 * Keeps a station's settings in one configuration tree and gives typed access to its top-level
 * keys. The properties go through Int, SetInt, Text and SetText, and these through config(), which
 * makes the tree when there is none. The tree is shared with those who call config(), so an edit
 * made there shows in the properties at once. Reading a text puts a new tree in its place.
 */
#include "model/StationResource.h"

#include "base/Text.h"
#include "core/StringConversions.h"

namespace {
// With this driver number, Count answers with fixed counts and does not look at the tree.
constexpr int64_t kBuiltInStation = 0;

// The order is the index that colors() takes: index 4 reads and writes onColor. Moving an entry
// would give callers another state's colour.
const char *const kIndicatorKeys[StationResource::kIndicatorCount] = {
    "user1Color", "user2Color", "user3Color", "user4Color", "onColor", "offColor", "mixedColor", "lockedColor"};

// Black and fully transparent: the colour of an indicator state that was never set.
const QString kNoColorText = QStringLiteral("000000FF");
} // namespace

StationResource::StationResource() : Resource(-1), mConfig(std::make_shared<LibConfig::Config>())
{
}

// mConfig stays null here until config() is first called.
StationResource::StationResource(int64_t id) : Resource(id)
{
}

// The name holds no number, so stations can't share a folder.
QString StationResource::FileName() const
{
    return QStringLiteral("station.cfg");
}

std::shared_ptr<Resource> StationResource::NewInstance() const
{
    return std::make_shared<StationResource>();
}

QByteArray StationResource::StringValue() const
{
    return config()->StringValue(0);
}

void StationResource::StringValue(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    // A text that stops at an error keeps what was read before it and the rest reads as defaults;
    // valid tells the editors, since storing that tree back would lose whatever followed the error.
    valid = tree->AddDataToConfig(text);
    // The pointer is replaced and the old tree is not refilled, so whoever still holds the earlier
    // config() keeps the earlier settings and edits a tree this station no longer uses.
    mConfig = std::move(tree);
}

LibConfig::ConfigPtr StationResource::config() const
{
    // The tree is made even in a const call, which is why mConfig is mutable. It is missing after
    // the id constructor or after config(tree) was given null.
    if (!mConfig)
        mConfig = std::make_shared<LibConfig::Config>();
    return mConfig;
}

// The tree is shared, not copied: later changes by the caller are changes to this station. Null is
// taken too and reads as an empty tree from the next use.
void StationResource::config(LibConfig::ConfigPtr tree)
{
    mConfig = std::move(tree);
}

int64_t StationResource::Int(const char *key, int64_t defaultValue) const
{
    return config()->GetIntValue(QLatin1String(key), defaultValue);
}

void StationResource::SetInt(const char *key, int64_t value)
{
    // A number under a top-level name of the root group is always taken.
    LibConfig::SetCertain(config()->SetIntValue(QLatin1String(key), value), QLatin1String(key));
}

QString StationResource::Text(const char *key) const
{
    return config()->GetStringValue(QLatin1String(key), QString());
}

bool StationResource::SetText(const char *key, const QString &value)
{
    return config()->SetStringValue(QLatin1String(key), value);
}

// With driverID 0 the stored count is ignored: buttons() answers 8 even where the key holds 24.
// The setters still write the key, and that value counts as soon as driverID is another number.
// For other drivers a missing count is 0, not the built-in one.
int64_t StationResource::Count(const char *key, int64_t builtInCount) const
{
    return driverID() == kBuiltInStation ? builtInCount : Int(key, 0);
}

uint32_t StationResource::colors(int index) const
{
    // An index outside 0 to 7 reads as the colour of a state never set, and the setter ignores it,
    // so neither reaches past kIndicatorKeys.
    if (index < 0 || index >= kIndicatorCount)
        return StringConversions::StringToColor(kNoColorText);
    return StringConversions::StringToColor(config()->GetStringValue(QLatin1String(kIndicatorKeys[index]), kNoColorText));
}

void StationResource::colors(int index, uint32_t color)
{
    if (index < 0 || index >= kIndicatorCount)
        return;
    // A colour's text is hexadecimal digits only.
    LibConfig::SetCertain(SetText(kIndicatorKeys[index], StringConversions::ColorToString(color)),
                          QLatin1String(kIndicatorKeys[index]));
}

QString StationResource::name() const { return Text("name"); }
bool StationResource::name(const QString &value) { return SetText("name", value); }
QString StationResource::style() const { return Text("style"); }
bool StationResource::style(const QString &value) { return SetText("style", value); }
// A missing key reads as -1 and not 0, since 0 would make a station without a driver the built-in
// one and fix its counts.
int64_t StationResource::driverID() const { return Int("driverID", -1); }
void StationResource::driverID(int64_t value) { SetInt("driverID", value); }
int64_t StationResource::hubID() const { return Int("hubID", -1); }
void StationResource::hubID(int64_t value) { SetInt("hubID", value); }
int64_t StationResource::station() const { return Int("station", -1); }
void StationResource::station(int64_t value) { SetInt("station", value); }
int64_t StationResource::colorID() const { return Int("color", 0); }
void StationResource::colorID(int64_t value) { SetInt("color", value); }
int64_t StationResource::sizeID() const { return Int("sizeID", 0); }
void StationResource::sizeID(int64_t value) { SetInt("sizeID", value); }
int64_t StationResource::buttons() const { return Count("buttons", 8); }
void StationResource::buttons(int64_t value) { SetInt("buttons", value); }
int64_t StationResource::contacts() const { return Count("contacts", 8); }
void StationResource::contacts(int64_t value) { SetInt("contacts", value); }
int64_t StationResource::outputs() const { return Count("outputs", 8); }
void StationResource::outputs(int64_t value) { SetInt("outputs", value); }
int64_t StationResource::ports() const { return Count("ports", 2); }
void StationResource::ports(int64_t value) { SetInt("ports", value); }
// Stored as 1 and 0, not as the words true and false: the device reads them as integers.
bool StationResource::hasPages() const { return Int("hasPages", 0) != 0; }
void StationResource::hasPages(bool value) { SetInt("hasPages", value ? 1 : 0); }
// Any number other than 0 reads as true, though the setter writes just 1 or 0.
bool StationResource::webAccess() const { return Int("webAccess", 0) != 0; }
void StationResource::webAccess(bool value) { SetInt("webAccess", value ? 1 : 0); }
QString StationResource::userName() const { return Text("userName"); }
bool StationResource::userName(const QString &value) { return SetText("userName", value); }
QString StationResource::password() const { return Text("password"); }
bool StationResource::password(const QString &value) { return SetText("password", value); }
QString StationResource::zone() const { return Text("zone"); }
bool StationResource::zone(const QString &value) { return SetText("zone", value); }
// The three viewport defaults, 640, 400 and 4, are the same as the "Tessel" row in
// SetDefaultStationParams; change them together.
int64_t StationResource::viewportWidth() const { return Int("viewportWidth", 640); }
void StationResource::viewportWidth(int64_t value) { SetInt("viewportWidth", value); }
int64_t StationResource::viewportHeight() const { return Int("viewportHeight", 400); }
void StationResource::viewportHeight(int64_t value) { SetInt("viewportHeight", value); }
int64_t StationResource::viewportScaleMode() const { return Int("viewportScaleMode", 4); }
void StationResource::viewportScaleMode(int64_t value) { SetInt("viewportScaleMode", value); }

bool StationResource::NewStationInstanceIsPaged() const
{
    return platform::SameText(style(), QStringLiteral("Tessel")) || platform::SameText(style(), QStringLiteral("Custom"));
}

// The style has to be set before this call, as it picks the row. A match overwrites the viewport
// keys, including values the user typed: "Marlowen" gives 228 by 356 with scale mode 2. A style
// without a row changes nothing.
void StationResource::SetDefaultStationParams()
{
    struct Viewport {
        const char *style;
        int64_t width;
        int64_t height;
        int64_t scaleMode;
    };
    static const Viewport kViewports[] = {
        {"Tessel", 640, 400, 4}, {"Custom", 1024, 768, 2}, {"Marlowen", 228, 356, 2}, {"Tavel", 228, 356, 2}};
    for (const Viewport &viewport : kViewports) {
        if (platform::SameText(style(), QString::fromLatin1(viewport.style))) {
            viewportWidth(viewport.width);
            viewportHeight(viewport.height);
            viewportScaleMode(viewport.scaleMode);
            return;
        }
    }
}
