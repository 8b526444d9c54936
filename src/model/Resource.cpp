#include "model/Resource.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/DebugExtensions.h"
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
    std::shared_ptr<Resource> copy = NewInstance();
    if (!copy)
        return nullptr;
    copy->StringValue(StringValue());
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
    if (StringValue() != other->StringValue())
        return false;
    return resID == other->resID && newResID == other->newResID && resType == other->resType &&
           externalChanges == other->externalChanges;
}

std::shared_ptr<Resource> Resource::NewInstance() const
{
    DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement NewInstance()"));
    return nullptr;
}

bool Resource::PartiallyLoaded() const
{
    return false;
}

QString Resource::Path() const
{
    return directory + FileName();
}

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

std::shared_ptr<Resource> Resource::FromClassName(const QString &name)
{
    using Maker = std::shared_ptr<Resource> (*)();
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
