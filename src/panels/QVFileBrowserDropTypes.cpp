/*
 * Passes initialization and both drop type queries on to one AnyDropTypes object private to this
 * namespace.
 */
#include "panels/QVFileBrowserDropTypes.h"

#include "core/AnyDropTypes.h"

namespace QVFileBrowserDropTypes {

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

} // namespace QVFileBrowserDropTypes
