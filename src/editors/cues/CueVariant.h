#pragma once
#include <QVariant>
#include <memory>

#include "model/CueResource.h"

// The cue or preset a list hands its tabs: a QVariant holding the shared object, as a Resource or as
// a CueResource; none for anything else.
namespace CueVariant {

inline std::shared_ptr<CueResource> CueOf(const QVariant &data)
{
    if (data.canConvert<std::shared_ptr<Resource>>())
        if (auto resource = data.value<std::shared_ptr<Resource>>())
            return std::dynamic_pointer_cast<CueResource>(resource);
    if (data.canConvert<std::shared_ptr<CueResource>>())
        return data.value<std::shared_ptr<CueResource>>();
    return nullptr;
}

} // namespace CueVariant
