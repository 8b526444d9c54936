#include "model/Resource.h"

#include "core/DebugExtensions.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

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

std::shared_ptr<Resource> Resource::FromClassName(const QString &)
{
    return nullptr;
}
