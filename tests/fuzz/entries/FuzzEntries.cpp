/*
 * Ties each target's name to its check and its seed maker in one table, which callers can walk
 * whole or search by name. Application setup stands apart from the table: a target that needs it
 * asks for it at its own start, as LayoutServerRequests does.
 */
#include "FuzzEntries.h"

#include <QCoreApplication>
#include <cstring>

#include "platform/Application.h"

namespace FuzzEntries {

const QList<Entry> &All()
{
    // Built on the first call and kept until exit, so pointers from Find stay valid. No seeds are
    // made here, only their functions stored.
    static const QList<Entry> entries = {
        {"config_text", ConfigText, ConfigTextSeeds},
        {"kelscript", KelscriptText, KelscriptTextSeeds},
        {"resource_record", ResourceRecord, ResourceRecordSeeds},
        {"rule_text", RuleText, RuleTextSeeds},
        {"discovery_reply", DiscoveryReply, DiscoveryReplySeeds},
        {"status_record", StatusRecord, StatusRecordSeeds},
        {"command_context", CommandContext, CommandContextSeeds},
        {"run_length", RunLength, RunLengthSeeds},
        {"webdav_reply", WebDAVReply, WebDAVReplySeeds},
        {"http_reply", HTTPReply, HTTPReplySeeds},
        {"webdav_multistatus", MultiStatus, MultiStatusSeeds},
        {"url_text", URLText, URLTextSeeds},
        {"number_text", NumberText, NumberTextSeeds},
        {"time_text", TimeText, TimeTextSeeds},
        {"svg", SVGDocument, SVGDocumentSeeds},
        {"sacn_packet", SACNPacketBytes, SACNPacketBytesSeeds},
        {"merrow_datagram", MerrowDatagram, MerrowDatagramSeeds},
        {"merrow_source", MerrowSourceText, MerrowSourceTextSeeds},
        {"time_reply", TimeReply, TimeReplySeeds},
        {"time_zones", TimeZoneList, TimeZoneListSeeds},
        {"download_paths", DownloadPaths, DownloadPathsSeeds},
        {"websocket_frames", WebsocketFrames, WebsocketFramesSeeds},
        {"layout_server", LayoutServerRequests, LayoutServerRequestsSeeds},
    };
    return entries;
}

const Entry *Find(const char *name)
{
    for (const Entry &entry : All()) {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Must come before the construction below, when Qt chooses its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps referring to argc and argv after construction, so they are static. The application
    // itself is never deleted.
    static int argc = 1;
    static char name[] = "brevant-fuzz";
    static char *argv[] = {name, nullptr};
    new platform::Application(argc, argv);
}

} // namespace FuzzEntries
