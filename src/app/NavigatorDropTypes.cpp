/*
 * Passes each call through to one AnyDropTypes object held here, which _Initialize sets up.
 */
#include "app/NavigatorDropTypes.h"

#include "core/AnyDropTypes.h"

namespace NavigatorDropTypes {

namespace {
AnyDropTypes pTypes;
} // namespace

void _Initialize()
{
    pTypes.Initialize();
}

FileType Any()
{
    return pTypes.Any();
}

QString All()
{
    return pTypes.All();
}

} // namespace NavigatorDropTypes
