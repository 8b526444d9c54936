#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// Mail through libcurl's SMTP client. Each message goes out on a worker thread of its own, so the
// program never waits for a mail server; the outcome comes back on the thread of the caller.
namespace Smtp {

struct Message {
    QString from;
    QStringList to;
    QString subject;
    QString body; // plain text; line feeds become CR LF on the wire
    QList<QPair<QString, QString>> extraHeaders;
    QDateTime date;

    // The message as it is handed to the server.
    QByteArray Wire() const;
};

struct Account {
    QString server;
    int port = 25;
    QString user;
    QString password;
    int timeoutMs = 120000;
};

struct Outcome {
    enum class Kind { Sent, ServerError, Error };
    Kind kind = Kind::Error;
    int code = 0;          // the server's reply code, or a socket error code
    QByteArray serverText; // the server's last reply, without its codes
};

// Sends message; done runs on context's thread afterwards, unless context is gone by then. STARTTLS
// is used whenever the server offers it, and the login takes the method the server announces.
void Send(const Account &account, const Message &message, QObject *context, std::function<void(Outcome)> done);

// How many sends are under way.
int Running();
// Stops every send under way and waits for its thread; none of their outcomes is delivered.
void AbortAll();

} // namespace Smtp
