#include "app/WindowClosing.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>

#include "app/App.h"
#include "app/ClosingSheet.h"
#include "app/EditorWindowRequests.h"
#include "core/Logging.h"
#include "panels/ObjectStore.h"
#include "panels/QVEditorPanel.h"
#include "panels/StoreReadBack.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "support/DeferredNotice.h"

namespace {

// A store as the middle of a sentence names it: "Macro 2", "the settings file ...".
QString StoreInSentence(const QString &what)
{
    if (what.startsWith(QLatin1String("The ")))
        return u't' + what.mid(1);
    return what;
}

// "a", "a and b", "a, b and c".
QString ListedStores(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// The most names a question of the closing sheet lists; the rest are counted.
constexpr qsizetype kNamesListed = 5;

// Names as ListedStores lists them, the first kNamesListed of them, then how many more; unnamed: and
// other changes, which have no names.
QString ListedNames(const QStringList &names, bool unnamed = false)
{
    QStringList listed = names.mid(0, kNamesListed);
    if (const qsizetype more = names.size() - listed.size(); more > 0)
        listed << (more == 1 ? QStringLiteral("1 other") : QStringLiteral("%1 others").arg(more));
    if (unnamed)
        listed << QStringLiteral("other changes");
    return ListedStores(listed);
}

bool ClosingForQuit()
{
    const App *app = App::Instance();
    return app && app->QuitWaiting();
}

// The program quits without asking (a signal): nobody is there to answer the sheet's questions.
bool NobodyAnswers()
{
    const auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    return app && app->AsksNothing();
}

// Such a quit has waited its time: what is still under way is given up.
bool QuitStoppedWaiting()
{
    const auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    return app && app->AsksNothing() && app->IsQuitting();
}

} // namespace

WindowClosing::WindowClosing(QMainWindow *window, EditorWindowRequests *requests, Window asks)
    : QObject(window), mWindow(window), mRequests(requests), mAsks(std::move(asks))
{
}

bool WindowClosing::ReadyToClose()
{
    if (mAsks.closed() || mClosing == Closing::Allowed || mAsks.mustClose())
        return true;
    const auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    if (mClosing == Closing::Waiting) {
        if (QuitStoppedWaiting()) {
            LogGivenUp();
            mClosing = Closing::Allowed;
            return true;
        }
        // Asked again, perhaps now as part of quitting: the sheet says so.
        ScheduleCheck();
        return false;
    }
    // The program's quit waited for its windows before it began: whatever closes now cannot wait.
    if (app && app->IsQuitting())
        return true;
    for (QVEditorPanel *panel : mAsks.pages())
        panel->StorePendingEdits();
    bool other = false;
    if (StoresUnderWay(&other).isEmpty() && !other && !HasPendingEdits())
        return true;

    mClosing = Closing::Waiting;
    if (mRequests)
        connect(mRequests, &EditorWindowRequests::ChangesPendingChanged, this, &WindowClosing::ScheduleCheck,
                Qt::UniqueConnection);
    auto *sheet = new ClosingSheet(mWindow);
    mSheet = sheet;
    platform::Dialogs::Open(sheet, [this](int result) { SheetFinished(result); });
    // Something is under way or unstored: this sets the sheet's words and closes nothing yet, unless
    // there is nothing to wait for and nobody to ask (a quit that asks nothing): then it closes in
    // this very close, which a close asked for from inside it could not.
    Check();
    return mClosing == Closing::Allowed;
}

ClosingSheet *WindowClosing::sheet() const
{
    return mSheet;
}

bool WindowClosing::HasPendingEdits() const
{
    const QList<QVEditorPanel *> panels = mAsks.pages();
    return std::any_of(panels.cbegin(), panels.cend(), [](const QVEditorPanel *panel) {
        return panel->HasPendingEdits();
    });
}

QStringList WindowClosing::StoresUnderWay(bool *other) const
{
    QStringList stores;
    for (QObject *child : mWindow->children())
        if (const auto *store = qobject_cast<ObjectStore *>(child); store && !store->HasEnded())
            stores << StoreInSentence(store->what());
    for (QVEditorPanel *panel : mAsks.pages())
        stores << panel->StoresUnderWay();
    stores.removeDuplicates();
    // A reload after a store, or a move or a deletion: the device has not answered it yet. A change
    // made for one of the stores named is told by that name alone.
    const QList<QVEditorPanel *> pages = mAsks.pages();
    const auto named = [&pages](const QObject *asker) {
        for (const QObject *o = asker; o; o = o->parent()) {
            if (const auto *store = qobject_cast<const ObjectStore *>(o))
                return !store->HasEnded();
            if (const auto *page = qobject_cast<const QVEditorPanel *>(o))
                return pages.contains(const_cast<QVEditorPanel *>(page)) && !page->StoresUnderWay().isEmpty();
        }
        return false;
    };
    *other = !ReloadsUnderWay(mWindow).isEmpty() || (mRequests && mRequests->ChangesPendingBesides(named));
    return stores;
}

void WindowClosing::ChildCameOrWent()
{
    if (mClosing == Closing::Waiting && !mAsks.closed())
        ScheduleCheck();
}

void WindowClosing::ScheduleCheck()
{
    if (mCheckScheduled || mAsks.closed())
        return;
    mCheckScheduled = true;
    // From the event loop: what follows a store's end (its reload, the next file) has begun by then.
    QTimer::singleShot(0, this, &WindowClosing::Check);
}

void WindowClosing::Check()
{
    mCheckScheduled = false;
    // A window that must close asks nothing: its own message closes it.
    if (mAsks.closed() || mAsks.mustClose() || mClosing != Closing::Waiting || !mSheet)
        return;
    const bool quitting = ClosingForQuit();
    bool other = false;
    const QStringList stores = StoresUnderWay(&other);
    // A failure is told before the question; a message under the window would go with it.
    const QList<DeferredNotice *> notices = mWindow->findChildren<DeferredNotice *>();
    for (DeferredNotice *notice : notices)
        connect(notice, &QObject::destroyed, this, &WindowClosing::ScheduleCheck, Qt::UniqueConnection);

    if (!stores.isEmpty() || other || !notices.isEmpty()) {
        // Only a failure being told: the sheet keeps its words until the question follows it.
        if (stores.isEmpty() && !other && !mSheet->MessageLabel()->text().isEmpty())
            return;
        QString message;
        if (stores.size() == 1)
            message = QStringLiteral("Storing %1 %2…").arg(stores.first(), mAsks.place());
        else if (stores.size() > 1)
            message = QStringLiteral("Storing %1 changes %2…").arg(stores.size()).arg(mAsks.place());
        else
            message = QStringLiteral("Finishing the changes %1…").arg(mAsks.place());
        QString explanation =
            quitting ? QStringLiteral("The program quits once storing has ended. Quit Anyway quits now: what has not "
                                      "been stored yet may be lost.")
                     : QStringLiteral("The window closes once storing has ended. Close Anyway closes it now: what has "
                                      "not been stored yet may be lost.");
        if (stores.size() > 1)
            explanation = ListedStores(stores) + QStringLiteral(".\n") + explanation;
        mSheet->ShowWaiting(message, explanation, quitting);
        return;
    }
    // A store left unanswered is read back: until the device answers, it may or may not be there.
    const QList<StoreReadBack *> readBacks = StoreReadBack::UnderWay(mWindow);
    for (StoreReadBack *read : readBacks)
        connect(read, &QObject::destroyed, this, &WindowClosing::ScheduleCheck, Qt::UniqueConnection);
    const QStringList unsure = StoreReadBack::Unanswered(mWindow);
    if (HasPendingEdits() && NobodyAnswers()) {
        // No question: the window closes once the read-backs have said what the device holds (or the
        // quit stops waiting for them), what was not stored logged.
        if (!unsure.isEmpty())
            return;
        LogGivenUp();
        mClosing = Closing::Allowed;
        mSheet->accept();
        return;
    }
    if (HasPendingEdits() && !unsure.isEmpty()) {
        const QString show = mAsks.show();
        QStringList named = unsure;
        for (qsizetype i = 1; i < named.size(); ++i)
            named[i] = StoreInSentence(named[i]);
        const QString reached =
            QStringLiteral("%1 may or may not have reached the device: it has not answered since. ")
                .arg(ListedStores(named));
        if (quitting) {
            mSheet->ShowQuestion(
                QStringLiteral("Quit without knowing whether the changes to \"%1\" were stored?").arg(show),
                reached + QStringLiteral("What the device did not take is lost when the program quits. Don't Quit "
                                         "keeps the program and the window open, with the changes still to apply."),
                true);
        } else {
            mSheet->ShowQuestion(
                QStringLiteral("Close \"%1\" without knowing whether its changes were stored?").arg(show),
                reached + QStringLiteral("What the device did not take is lost when the window closes. Don't Close "
                                         "keeps it open, with the changes still to apply."),
                false);
        }
        return;
    }
    if (HasPendingEdits()) {
        AskAboutPendingEdits(quitting);
        return;
    }
    // Everything stored: the sheet goes, and with it the window.
    mClosing = Closing::Allowed;
    mSheet->accept();
}

void WindowClosing::AskAboutPendingEdits(bool quitting)
{
    const QString show = mAsks.show();
    // What the user chose at the overwrite question not to store over what is there is named apart
    // from what could not be stored, which is named too, as far as the pages name it.
    QStringList declined;
    QStringList unstored;
    bool notStored = false;
    bool unnamed = false;
    for (const QVEditorPanel *panel : mAsks.pages()) {
        declined << panel->DeclinedRecords();
        if (!panel->HasPendingEditsBesidesDeclined())
            continue;
        notStored = true;
        const QStringList names = panel->UnstoredNames();
        unstored << names;
        unnamed = unnamed || names.isEmpty();
    }
    declined.removeDuplicates();
    unstored.removeDuplicates();
    const QString named = ListedNames(declined);
    // "Macro 2 and the LCD Display settings could not be stored. "
    QString refused = ListedNames(unstored, unnamed && !unstored.isEmpty());
    if (!refused.isEmpty())
        refused = refused.left(1).toUpper() + refused.mid(1) + QStringLiteral(" could not be stored. ");
    const QString lost = quitting ? QStringLiteral("lost when the program quits. Don't Quit keeps the program and "
                                                   "the window open, with the changes still to apply.")
                                  : QStringLiteral("lost when the window closes. Don't Close keeps it open, with the "
                                                   "changes still to apply.");
    QString message;
    QString explanation;
    if (declined.isEmpty()) {
        message = quitting ? QStringLiteral("Quit without the changes to \"%1\" that could not be stored?").arg(show)
                           : QStringLiteral("Close \"%1\" without the changes that could not be stored?").arg(show);
        explanation = refused + QStringLiteral("They are ") + lost;
    } else if (!notStored) {
        message = quitting ? QStringLiteral("Quit without the changes to %1 in \"%2\"?").arg(named, show)
                           : QStringLiteral("Close \"%1\" without the changes to %2?").arg(show, named);
        explanation = QStringLiteral("You chose not to replace what is there with them. They are ") + lost;
    } else {
        message = quitting ? QStringLiteral("Quit without the changes to \"%1\" that could not be stored and those "
                                            "to %2?")
                                 .arg(show, named)
                           : QStringLiteral("Close \"%1\" without the changes that could not be stored and those "
                                            "to %2?")
                                 .arg(show, named);
        explanation = refused +
                      QStringLiteral("You chose not to replace what is there with the changes to %1. All of them are ")
                          .arg(named) +
                      lost;
    }
    mSheet->ShowQuestion(message, explanation, quitting);
}

void WindowClosing::LogGivenUp() const
{
    const QString place = mAsks.place();
    bool other = false;
    const QStringList underWay = StoresUnderWay(&other);
    for (const QString &store : underWay)
        qCWarning(lcUi).noquote() << QStringLiteral("Quitting: %1 %2 may or may not have been stored: the device had "
                                                    "not answered when the program quit.")
                                         .arg(store, place);
    // A record stored again while the read-back of its last store waits is named once, by the store
    // that came after.
    for (const QString &read : StoreReadBack::Unanswered(mWindow))
        if (const QString store = StoreInSentence(read); !underWay.contains(store))
            qCWarning(lcUi).noquote() << QStringLiteral("Quitting: %1 %2 may or may not have been stored: the device "
                                                        "has not answered since.")
                                             .arg(store, place);
    if (other)
        qCWarning(lcUi).noquote() << QStringLiteral("Quitting: changes %1 may or may not have been finished.").arg(place);
    if (HasPendingEdits())
        qCWarning(lcUi).noquote()
            << QStringLiteral("Quitting: changes to \"%1\" that were not stored are lost.").arg(mAsks.show());
}

void WindowClosing::SheetFinished(int result)
{
    if (mAsks.closed())
        return;
    if (result == QDialog::Accepted) {
        mClosing = Closing::Allowed;
        mWindow->close();
        return;
    }
    // The quit that stopped waiting closed the sheet on its way: nobody kept the window open.
    if (mClosing == Closing::Waiting && QuitStoppedWaiting()) {
        LogGivenUp();
        mClosing = Closing::Allowed;
        mWindow->close();
        return;
    }
    // Kept open: the stores still under way end as they would have, and are told as ever.
    mClosing = Closing::No;
    if (mRequests)
        disconnect(mRequests, &EditorWindowRequests::ChangesPendingChanged, this, &WindowClosing::ScheduleCheck);
    emit CloseCancelled();
}
