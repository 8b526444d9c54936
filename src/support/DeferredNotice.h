#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Ui.h"

class RequestOutcome;

// Tells the user of a failure from the event loop, never inside the network callback that brought it.
// Failures told in the same turn of the event loop to the same context make one message, and the same
// failure told twice in that turn is shown once. Every failure is also logged. A message with its own
// icon or buttons goes the same way through Ask, as a message of its own.
class DeferredNotice : public QObject {
    Q_OBJECT
public:
    // context: a window or panel that the message belongs to; when it goes before the message is
    // shown, so does the message. Without one the application carries it.
    static void Tell(QObject *context, const QString &message, const QString &explanation);
    // The same for a failed request, explained by how it ended. A show folder that has gone, and a
    // password the user declined to give, are only logged: the editor window tells those itself; a
    // request not sent because its window had closed is only logged too.
    static void TellFailure(QObject *context, const QString &message, const RequestOutcome &outcome);
    // True for those outcomes TellFailure only logs.
    static bool ToldByWindow(const RequestOutcome &outcome);
    // dialog as given, over window (none: over no window), never merged with another message. then,
    // when given, gets the user's answer, unless context went while the message was up.
    using Then = std::function<void(platform::MessageAnswer)>;
    static void Ask(QObject *context, const platform::MessageDialog &dialog, QWidget *window = nullptr,
                    Then then = {});

private:
    explicit DeferredNotice(QObject *context);
    void Show();

    struct Item {
        QString message;
        QString explanation;
        bool operator==(const Item &) const = default;
    };
    QList<Item> mItems;
    // Set for a message of Ask's.
    std::optional<platform::MessageDialog> mDialog;
    QPointer<QWidget> mWindow;
    Then mThen;
};
