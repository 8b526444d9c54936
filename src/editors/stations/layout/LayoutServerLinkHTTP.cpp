/*
 * Adapts WebServer::HTTPServer to the LayoutServerLink interface: calls go straight down to the
 * server, and its two signals come back up as the link's own. Callers get the object as the base
 * class from MakeHTTPServer(), which does not call Listen(); that is left to them.
 */
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/server/HTTPServer.h"

namespace {

class LayoutHTTPServerLink : public LayoutServerLink {
public:
    LayoutHTTPServerLink(const QByteArray &rootDir, ShowFileRequests *editorWindow)
        : mServer(WebServer::HTTPServer::kPreferredPort, rootDir, editorWindow)
    {
        // Signal joined to signal: whoever listens to the link hears the server without knowing
        // its type.
        connect(&mServer, &WebServer::HTTPServer::WebsocketDataReceived, this,
                &LayoutServerLink::WebsocketDataReceived);
        connect(&mServer, &WebServer::HTTPServer::LayoutRead, this, &LayoutServerLink::LayoutRead);
    }

    bool Listen() override { return mServer.Listen(); }
    void CloseServer() override { mServer.CloseServer(); }
    quint16 ActualPort() const override { return mServer.ActualPort(); }
    QByteArray rootDir() const override { return mServer.rootDir; }
    void SendMessageToWebsocketClients(const QByteArray &message) override
    {
        mServer.SendMessageToWebsocketClients(message);
    }

private:
    // Held by value, so the server is built and destroyed together with the link.
    WebServer::HTTPServer mServer;
};

} // namespace

std::unique_ptr<LayoutServerLink> LayoutServerLink::MakeHTTPServer(const QByteArray &rootDir,
                                                                   ShowFileRequests *editorWindow)
{
    return std::make_unique<LayoutHTTPServerLink>(rootDir, editorWindow);
}
