// TEMPORARY until the server lands
#include "editors/stations/layout/LayoutServerLink.h"

std::unique_ptr<LayoutServerLink> LayoutServerLink::MakeHTTPServer(const QByteArray &, EditorWindowRequests *)
{
    return nullptr;
}
