/*
 * Gives show objects their shared behaviour and merges a user's edits with another client's change
 * to the same file. Clone and IsWhole work through the virtual NewInstance and StringValue, and
 * IsEqualTo through StringValue, so a kind that supplies those gets all three. LayEditsOver
 * compares records first; if the user changed something, the kinds are tried in turn and the one
 * that fits all three objects merges unit by unit. To be created by name and merged by field, a
 * kind needs a row in FromClassName and a branch in LayEditsByFields.
 */
#include "model/Resource.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/DebugExtensions.h"
#include "model/ConfigEdits.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

Resource::Resource(int64_t id) : resID(id)
{
}

Resource::~Resource() = default;

std::shared_ptr<Resource> Resource::Clone() const
{
    // The virtual call makes the copy the same kind as this object, although only the base type is
    // known here.
    std::shared_ptr<Resource> copy = NewInstance();
    if (!copy)
        return nullptr;
    // The copy is filled through the record, so state the record leaves out stays as NewInstance
    // made it, and valid is whatever the reader sets.
    copy->StringValue(StringValue());
    // Folder and number are not in the record; without these two lines the copy's Path() would not
    // lead to the same file.
    copy->directory = directory;
    copy->resID = resID;
    return copy;
}

QString Resource::FileExtension() const
{
    DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement FileExtension()"));
    return {};
}

QString Resource::FileName() const
{
    return platform::NumberText(resID) + FileExtension();
}

QString Resource::IDString() const
{
    return platform::NumberText(resID);
}

bool Resource::IsEmpty() const
{
    return false;
}

bool Resource::IsEqualTo(const Resource *other) const
{
    if (!other)
        return false;
    // Comparing records needs no list of fields per kind. Directory and valid take no part in the
    // result.
    if (StringValue() != other->StringValue())
        return false;
    return resID == other->resID && newResID == other->newResID && resType == other->resType &&
           externalChanges == other->externalChanges;
}

std::shared_ptr<Resource> Resource::NewInstance() const
{
    DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement NewInstance()"));
    // Clone and IsWhole test for this null and answer null and false.
    return nullptr;
}

bool Resource::PartiallyLoaded() const
{
    return false;
}

QString Resource::Path() const
{
    // Nothing is put between the two parts, so directory must end with its own separator.
    return directory + FileName();
}

// Inside the class, Range names this method, so the type has to be written with the leading
// colons.
std::optional<::Range> Resource::Range() const
{
    return std::nullopt;
}

QByteArray Resource::StringValue() const
{
    return {};
}

void Resource::StringValue(const QByteArray &)
{
}

bool Resource::IsWhole(const QByteArray &record) const
{
    const std::shared_ptr<Resource> read = NewInstance();
    if (!read)
        return false;
    // The record is read into a scratch object, so this one keeps its fields. The answer is as
    // strict as the kind's reader; kinds whose reader checks just the tag, such as MacroResource,
    // override this to count their strings too.
    read->StringValue(record);
    return read->valid;
}

std::shared_ptr<Resource> Resource::FromClassName(const QString &name)
{
    using Maker = std::shared_ptr<Resource> (*)();
    // Each lambda states its return type because a plain function pointer must match Maker
    // exactly; without it the lambda would return a pointer to the derived kind and not convert.
    static const std::pair<const char *, Maker> kinds[] = {
        {"CueResource", []() -> std::shared_ptr<Resource> { return std::make_shared<CueResource>(-1); }},
        {"DMXTrigResource", []() -> std::shared_ptr<Resource> { return std::make_shared<DMXTrigResource>(); }},
        {"GroupResource", []() -> std::shared_ptr<Resource> { return std::make_shared<GroupResource>(-1); }},
        {"MacroResource", []() -> std::shared_ptr<Resource> { return std::make_shared<MacroResource>(-1); }},
        {"OutputResource", []() -> std::shared_ptr<Resource> { return std::make_shared<OutputResource>(-1); }},
        {"PageResource", []() -> std::shared_ptr<Resource> { return std::make_shared<PageResource>(); }},
        {"PortResource", []() -> std::shared_ptr<Resource> { return std::make_shared<PortResource>(); }},
        {"RuleResource", []() -> std::shared_ptr<Resource> { return std::make_shared<RuleResource>(); }},
        {"StationResource", []() -> std::shared_ptr<Resource> { return std::make_shared<StationResource>(); }},
        {"TimecodeResource", []() -> std::shared_ptr<Resource> { return std::make_shared<TimecodeResource>(-1); }},
        {"TimerResource", []() -> std::shared_ptr<Resource> { return std::make_shared<TimerResource>(); }},
        {"TriggerResource", []() -> std::shared_ptr<Resource> { return std::make_shared<TriggerResource>(-1); }},
        {"ZoneResource", []() -> std::shared_ptr<Resource> { return std::make_shared<ZoneResource>(-1); }},
    };
    for (const auto &[className, make] : kinds) {
        if (platform::SameText(name, QLatin1String(className)))
            return make();
    }
    return nullptr;
}

// ---------------------------------------------------------------- another client's change under edits

namespace {

// The three records of one kind. A unit is one field, or fields that only mean something together
// (a quick function and its target, a cue's channel count and its levels): it takes fresh's values
// when the user left all of it as it was, and keeps all of the user's values otherwise.
template <class Kind>
struct EditsMerge {
    // Being a reference, edited can be written through the const Unit().
    Kind &edited;
    const Kind &base;
    const Kind &fresh;

    template <class... Fields>
    void Unit(Fields Kind::*...fields) const
    {
        // One changed field holds back the whole unit. If the user altered a timer's time and the
        // file its timerType, both stay as the user has them, so the new time is not read under
        // the other type.
        const bool untouched = ((edited.*fields == base.*fields) && ...);
        if (untouched)
            ((edited.*fields = fresh.*fields), ...);
    }
};

// The kind's merge when all three records are of that kind; false when edited is of another kind.
template <class Kind, class Lay>
bool LayEditsAs(Resource &edited, const Resource &base, const Resource &fresh, Lay lay)
{
    // On pointers a failed cast gives null rather than an exception, which lets the caller go on
    // to the next kind.
    auto *mine = dynamic_cast<Kind *>(&edited);
    const auto *was = dynamic_cast<const Kind *>(&base);
    const auto *now = dynamic_cast<const Kind *>(&fresh);
    if (!mine || !was || !now)
        return false;
    // Reached after all three casts succeeded, so a false result means edited was not touched.
    lay(EditsMerge<Kind>{*mine, *was, *now});
    return true;
}

// A station's settings are keys of its file rather than fields: the file's own rule lays them.
bool LayStationEdits(Resource &edited, const Resource &base, const Resource &fresh)
{
    auto *mine = dynamic_cast<StationResource *>(&edited);
    const auto *was = dynamic_cast<const StationResource *>(&base);
    const auto *now = dynamic_cast<const StationResource *>(&fresh);
    if (!mine || !was || !now)
        return false;
    // The merge is built on a copy of the file's present settings, which leaves fresh's own
    // configuration out of the change.
    LibConfig::ConfigPtr laid = now->config()->Clone();
    ConfigEdits::LayOver(*laid, *was->config(), *mine->config(), mine->FileName());
    mine->config(laid);
    return true;
}

bool LayEditsByFields(Resource &edited, const Resource &base, const Resource &fresh)
{
    // The chain stops at the first kind that returns true, so one merge runs at most. If none
    // fits, the result is false and edited keeps its contents.
    return LayEditsAs<MacroResource>(edited, base, fresh,
                                [](const auto &m) {
                                    // Separate units let both sides through: the user renames A to
                                    // B while the file's action goes from x to y, and the result
                                    // is B with y.
                                    m.Unit(&MacroResource::name);
                                    m.Unit(&MacroResource::action);
                                    m.Unit(&MacroResource::showInMenu);
                                }) ||
           LayEditsAs<TimerResource>(edited, base, fresh,
                                [](const auto &m) {
                                    using T = TimerResource;
                                    m.Unit(&T::name);
                                    m.Unit(&T::enabled);
                                    m.Unit(&T::timerType, &T::time);
                                    m.Unit(&T::offType, &T::offTime);
                                    // The two repeat settings travel together, so the user's one
                                    // is not paired with the file's other.
                                    m.Unit(&T::repeatSeconds, &T::hourlySchedule);
                                    m.Unit(&T::activateAction);
                                    m.Unit(&T::deactivateAction);
                                    // The day type and both dates are one unit of eleven fields;
                                    // merging them singly could join the user's month to the
                                    // file's day and give a date neither side chose.
                                    m.Unit(&T::dayType, &T::day1_dotw, &T::day1_weeks, &T::day1_months, &T::day1_days,
                                           &T::day1_year, &T::day2_dotw, &T::day2_weeks, &T::day2_months,
                                           &T::day2_days, &T::day2_year);
                                }) ||
           LayEditsAs<TimecodeResource>(edited, base, fresh,
                                   [](const auto &m) {
                                       m.Unit(&TimecodeResource::name);
                                       m.Unit(&TimecodeResource::action);
                                   }) ||
           LayEditsAs<RuleResource>(edited, base, fresh,
                               [](const auto &m) {
                                   m.Unit(&RuleResource::name);
                                   m.Unit(&RuleResource::ruleStr);
                               }) ||
           LayEditsAs<DMXTrigResource>(edited, base, fresh,
                                  [](const auto &m) {
                                      using D = DMXTrigResource;
                                      // Each type stores only its own settings: an edit of one keeps
                                      // the type it was made for, whatever type the file has now, and
                                      // the file's values of settings its type does not store mean
                                      // nothing to a type kept.
                                      const D &e = m.edited;
                                      // References, not copies: e.mode read further down is the
                                      // mode after the merge, while ownEdited is worked out before
                                      // it.
                                      const D &b = m.base;
                                      // Asks whether the user changed a setting that belongs to
                                      // the type in base. Changes to settings of the other types
                                      // do not count here.
                                      const bool ownEdited =
                                          (b.mode == D::kRange &&
                                           (e.rules != b.rules || e.rangeLow != b.rangeLow || e.rangeHigh != b.rangeHigh)) ||
                                          (b.mode == D::kSubmaster && (e.playback != b.playback || e.invert != b.invert)) ||
                                          (b.mode == D::kActOnChange && (e.action != b.action || e.delay != b.delay));
                                      // Skipped when such an edit meets a new type in the file.
                                      // Say base is kSubmaster, the user changed playback and the
                                      // file is now kActOnChange: mode alone looks untouched, and
                                      // the unit would switch the type away from under the edit.
                                      if (!ownEdited || m.fresh.mode == b.mode)
                                          m.Unit(&D::mode, &D::invert, &D::rangeLow, &D::rangeHigh);
                                      // Must follow the unit above, which may just have set mode
                                      // to the file's. True means edited stays on a type other
                                      // than the file's.
                                      const bool keptType = e.mode != m.fresh.mode;
                                      // Each test holds back the settings of the kept type. In the
                                      // kSubmaster example playback stays as edited, while rules,
                                      // action and delay still take the file's values if the user
                                      // left them alone.
                                      if (!keptType || e.mode != D::kRange)
                                          m.Unit(&D::rules);
                                      if (!keptType || e.mode != D::kSubmaster)
                                          m.Unit(&D::playback);
                                      if (!keptType || e.mode != D::kActOnChange) {
                                          m.Unit(&D::action);
                                          m.Unit(&D::delay);
                                      }
                                      // Name and channel are merged whatever became of the type.
                                      m.Unit(&D::name);
                                      m.Unit(&D::channel);
                                  }) ||
           LayEditsAs<GroupResource>(edited, base, fresh,
                                [](const auto &m) {
                                    m.Unit(&GroupResource::name);
                                    // The mask is reached through accessor methods, so Unit(),
                                    // which needs member pointers, cannot take it; these two lines
                                    // apply the same rule by hand.
                                    if (m.edited.mask() == m.base.mask())
                                        m.edited.mask(m.fresh.mask());
                                }) ||
           LayEditsAs<CueResource>(edited, base, fresh,
                              [](const auto &m) {
                                  using C = CueResource;
                                  m.Unit(&C::type);
                                  // Levels belong to the channel count and mask they were stored
                                  // with, so a single changed level keeps all three from the user.
                                  m.Unit(&C::channels, &C::mask, &C::levels);
                                  // Each time is its own unit: an edited fade up survives next to
                                  // a fade down changed in the file.
                                  m.Unit(&C::fadeUpTime);
                                  m.Unit(&C::fadeUpDelay);
                                  m.Unit(&C::fadeDownTime);
                                  m.Unit(&C::fadeDownDelay);
                                  m.Unit(&C::followTime);
                                  m.Unit(&C::linkCue);
                                  m.Unit(&C::name);
                                  m.Unit(&C::action, &C::rules);
                                  m.Unit(&C::streamData, &C::streamDuration);
                                  m.Unit(&C::streamMode);
                                  // Both ends of the trim move together, so a begin from one side
                                  // is not set against an end from the other.
                                  m.Unit(&C::streamTrimBegin, &C::streamTrimEnd);
                              }) ||
           LayEditsAs<TriggerResource>(edited, base, fresh,
                                  [](const auto &m) {
                                      using T = TriggerResource;
                                      m.Unit(&T::name);
                                      // A quick function is read through its own target, value and options;
                                      // a button runs it or its rules, which it stores only without one.
                                      m.Unit(&T::fn, &T::target, &T::param1, &T::value, &T::optionFlags,
                                             &T::playbackIndex, &T::fadeUpTime, &T::fadeDownTime,
                                             &T::recordHoldTime, &T::rules);
                                      m.Unit(&T::indicatorMode);
                                      m.Unit(&T::colors);
                                  }) ||
           LayEditsAs<PageResource>(edited, base, fresh,
                               [](const auto &m) {
                                   m.Unit(&PageResource::name);
                                   m.Unit(&PageResource::pin);
                                   // The list is compared as a whole. If the user adds one rule
                                   // and the file gained another, the user's list stays and the
                                   // file's new rule is not added.
                                   m.Unit(&PageResource::rules);
                               }) ||
           LayStationEdits(edited, base, fresh) ||
           LayEditsAs<OutputResource>(edited, base, fresh,
                                 [](const auto &m) { m.Unit(&OutputResource::name); }) ||
           LayEditsAs<PortResource>(edited, base, fresh,
                               [](const auto &m) {
                                   m.Unit(&PortResource::name);
                                   // Port settings are merged one by one: a rate the user set to
                                   // 9600 can end up beside a format that came from the file.
                                   m.Unit(&PortResource::baud);
                                   m.Unit(&PortResource::format);
                                   m.Unit(&PortResource::flags);
                                   m.Unit(&PortResource::rxProtocol);
                               }) ||
           LayEditsAs<ZoneResource>(edited, base, fresh, [](const auto &m) {
               m.Unit(&ZoneResource::mask);
               m.Unit(&ZoneResource::playbackIndex);
           });
}

} // namespace

void LayEditsOver(Resource &edited, const Resource &base, const Resource &fresh)
{
    // Equal records mean no stored field was edited, so fresh can be taken whole without knowing
    // the kind's fields. Reading a record leaves number and folder alone.
    if (edited.StringValue() == base.StringValue()) {
        edited.StringValue(fresh.StringValue());
        return;
    }
    // The result can be ignored: false means no kind fitted, and edited still holds the user's
    // version.
    LayEditsByFields(edited, base, fresh);
}
