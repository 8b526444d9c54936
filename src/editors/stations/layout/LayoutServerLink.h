#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class ShowFileRequests;

// What the layout editor panel needs of its local web server: listening, the port it got, the
// messages to and from the page editor, and closing.
class LayoutServerLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False while the port cannot be had; the server keeps trying.
    virtual bool Listen() = 0;
    // Stops listening and closes every connection.
    virtual void CloseServer() = 0;
    // 0 while not listening.
    virtual quint16 ActualPort() const = 0;
    // The station's layout folder in the show, ending with "/".
    virtual QByteArray rootDir() const = 0;
    // One text message to every page editor connected now; lost when none is.
    virtual void SendMessageToWebsocketClients(const QByteArray &message) = 0;

    // The program's server for the station's folder rootDir, reading layouts through editorWindow.
    static std::unique_ptr<LayoutServerLink> MakeHTTPServer(const QByteArray &rootDir,
                                                             ShowFileRequests *editorWindow);

signals:
    // One complete message from the page editor.
    void WebsocketDataReceived(const QString &data);
    // A layout the page editor was given: its name in the folder ("2.layout") and its bytes; found
    // false: the card has no such file.
    void LayoutRead(const QString &name, bool found, const QByteArray &bytes);
};
