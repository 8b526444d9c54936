#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "WaitUntil.h"
#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

// The program's real dialogs (messages, choosers, pop-up menus) over a window that closes while the
// dialog waits for the user, answered as the user answers them. Only the one call a test makes goes to
// the real dialogs; everything else still meets the scripted ones.
namespace RealDialogs {

// The real dialogs, for as long as it lives.
class RealUi {
public:
    RealUi() : mPrevious(platform::Ui::Install(nullptr)) {}
    ~RealUi() { platform::Ui::Install(mPrevious); }
    RealUi(const RealUi &) = delete;
    RealUi &operator=(const RealUi &) = delete;

private:
    platform::Ui *mPrevious;
};

// The dialog or pop-up menu up now; null when none is.
inline QWidget *Up()
{
    QWidget *up = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                    : QApplication::activeModalWidget();
    return up && up->isVisible() ? up : nullptr;
}

// Every message box that comes up while it lives, in the order they show, each handed to seen from
// the event loop once it is up.
class MessageWatch : public QObject {
public:
    explicit MessageWatch(std::function<void(QMessageBox *)> seen) : mSeen(std::move(seen))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MessageWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList texts; // what each box said, in the order they came

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (box && !box->property("watchSeen").toBool()) {
            box->setProperty("watchSeen", true);
            texts << box->text();
            QTimer::singleShot(0, box, [this, box] { mSeen(box); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMessageBox *)> mSeen;
};

// A click on the box's button that reads text; false when it has none.
inline bool ClickButton(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// A click on the message's button that reads text; false when no message is up.
inline bool ClickMessageButton(const QString &text)
{
    auto *box = qobject_cast<QMessageBox *>(Up());
    return box && ClickButton(box, text);
}

// The file's name typed into the chooser up now and Return pressed; false when no chooser is up.
inline bool TypeIntoFileChooser(const QString &fileName)
{
    auto *dialog = qobject_cast<QFileDialog *>(Up());
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    QTest::keyClicks(name, fileName);
    QTest::keyClick(name, Qt::Key_Return);
    return true;
}

// OK clicked in the colour picker up now; false when none is up.
inline bool AcceptColour()
{
    auto *dialog = qobject_cast<QColorDialog *>(Up());
    auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
    if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        return false;
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return true;
}

// A click on entry index of the pop-up menu up now; false when none is up.
inline bool ClickMenuEntry(int index)
{
    auto *menu = qobject_cast<QMenu *>(Up());
    if (!menu || index >= menu->actions().size())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(index)).center());
    return true;
}

struct Run {
    std::optional<QString> answer; // what the call answered, once it returned
    bool windowAfterAnswer = false; // the window still existed when the call returned
    bool dialogOverWindow = false;  // the dialog was the window's own
    bool answered = false;          // the user's answer reached the dialog
    bool windowHeld = false;        // the window went for the user under the dialog (held to be deleted, or deleted)
};

// Makes call over window from the event loop with the real dialogs, as the window's own code would.
// Once its dialog is up the window is closed by close (its box, by default), and then the dialog is
// answered by answer. Returns once the call has returned; a dialog left up is cancelled and fails.
inline Run CloseUnder(const QPointer<QWidget> &window, const std::function<QString(QWidget *)> &call,
                      const std::function<bool()> &answer,
                      const std::function<void(QWidget *)> &close = [](QWidget *w) { w->close(); })
{
    Run run;
    QTimer::singleShot(0, window, [&] {
        auto *watch = new QTimer;
        watch->setInterval(10);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            QWidget *up = Up();
            if (!up)
                return;
            watch->stop();
            watch->deleteLater();
            run.dialogOverWindow = up->parentWidget() == window;
            const QPointer<QWidget> dialog = up;
            if (window)
                close(window);
            run.windowHeld = !window || platform::BlockingCalls::Holds(window);
            // The next turn of the dialog's loop, with what the close posted run: the dialog is still
            // up, unless the close took it along.
            if (dialog)
                QTimer::singleShot(0, dialog, [&] {
                    run.windowHeld = run.windowHeld || !window || platform::BlockingCalls::Holds(window);
                    run.answered = answer();
                });
        });
        watch->start();
        const RealUi real;
        const QString answered = call(window);
        run.windowAfterAnswer = !window.isNull() && window->isWindow();
        run.answer = answered;
    });
    if (!waitUntil([&] { return run.answer.has_value(); }, 20000)) {
        ADD_FAILURE() << "the call never returned";
        for (int left = 10; left > 0 && Up(); --left) {
            QWidget *up = Up();
            if (auto *dialog = qobject_cast<QDialog *>(up))
                dialog->reject();
            else
                up->close();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(waitUntil([&] { return run.answer.has_value(); }));
    }
    return run;
}

} // namespace RealDialogs
