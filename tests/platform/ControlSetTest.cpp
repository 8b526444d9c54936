/*
 * Exercises ControlSet, which finds widgets by index and builds new ones from a template through a
 * maker callback, and WindowControls::ClearFocus. ButtonRows supplies the template and a maker
 * whose buttons close themselves through the set when clicked. A closed member leaves the set at
 * once but is destroyed only when the event loop runs, so the tests watch it through a QPointer
 * and wait.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/ControlSet.h"
#include "platform/WindowControls.h"

namespace {

// A row of buttons as a form makes it: the template is member 0 and hidden; each member made from it
// takes the template's geometry one row lower and the one handler, which closes the member clicked.
struct ButtonRows {
    ButtonRows()
    {
        auto *templateButton = new QPushButton(QStringLiteral("row"), &window);
        templateButton->setGeometry(10, 0, 80, 20);
        templateButton->hide();
        rows = std::make_unique<platform::ControlSet<QPushButton>>(
            templateButton, [this](int index, QPushButton *from) {
                auto *button = new QPushButton(from->text() + QString::number(index), &window);
                // With the template at y 0, index 2 lands at y 48.
                button->setGeometry(from->x(), from->y() + 24 * index, from->width(), from->height());
                QObject::connect(button, &QPushButton::clicked, &window, [this, button] {
                    // The index is noted before Close, which takes the button out of the set.
                    clicked << rows->IndexOf(button);
                    rows->Close(rows->IndexOf(button));
                });
                button->show();
                return button;
            });
    }
    // Declared before rows and so destroyed after it: the set goes first, then the window with the
    // buttons that are its children.
    QWidget window;
    std::unique_ptr<platform::ControlSet<QPushButton>> rows;
    QList<int> clicked;
};

TEST(ControlSetTest, MembersAreMadeFromTheTemplateAndFoundByIndex)
{
    ButtonRows f;
    QPushButton *second = f.rows->Make(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "row2");
    EXPECT_EQ(second->geometry(), QRect(10, 48, 80, 20));
    EXPECT_EQ(f.rows->At(2), second);
    EXPECT_EQ((*f.rows)(2), second);
    EXPECT_EQ(f.rows->At(1), nullptr) << "an index never made";
    EXPECT_EQ(f.rows->At(-1), nullptr);
    EXPECT_EQ(f.rows->IndexOf(second), 2);
    EXPECT_EQ(f.rows->IndexOf(&f.window), -1);
    EXPECT_EQ(second->property(platform::ControlSet<QPushButton>::kIndexProperty).toInt(), 2);
    EXPECT_EQ(f.rows->Indexes(), QList<int>({0, 2}));
    // UBound is the highest index in use, not a count: members 0 and 2 give 2, with 1 left as a
    // gap.
    EXPECT_EQ(f.rows->UBound(), 2);
}

TEST(ControlSetTest, AMemberClosesItselfFromItsOwnHandler)
{
    ButtonRows f;
    QPointer<QPushButton> first = f.rows->Make(1);
    QPointer<QPushButton> second = f.rows->Make(2);
    first->click();
    EXPECT_EQ(f.clicked, QList<int>({1}));
    // Out of the set at once, gone once control is back in the event loop.
    EXPECT_EQ(f.rows->At(1), nullptr);
    // The click is still being delivered when the handler closes the button. Destroying it there
    // would free the object whose signal is running, so it has to outlive click().
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(f.rows->At(2), second.data());
    EXPECT_EQ(f.rows->Indexes(), QList<int>({0, 2}));
}

TEST(ControlSetTest, MakingAnIndexAgainReplacesItsMember)
{
    ButtonRows f;
    QPointer<QPushButton> old = f.rows->Make(1);
    QPushButton *fresh = f.rows->Make(1);
    EXPECT_NE(fresh, old.data());
    EXPECT_EQ(f.rows->At(1), fresh);
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    // The template and the new member 1: the replacement takes over the index and adds none.
    EXPECT_EQ(f.rows->Count(), 2);
}

TEST(ControlSetTest, ClosingFromAnIndexKeepsTheTemplateAndDeadMembersReadAsMissing)
{
    ButtonRows f;
    for (int index = 1; index <= 4; ++index)
        f.rows->Make(index);
    // The set is not told of this deletion, yet must not hand out the dangling pointer: At gives
    // null and Indexes leaves 3 out.
    delete f.rows->At(3); // a member destroyed behind the set's back
    EXPECT_EQ(f.rows->At(3), nullptr);
    EXPECT_EQ(f.rows->Indexes(), QList<int>({0, 1, 2, 4}));
    // Closes 1, 2 and 4, passing over the gap at 3; starting from 1 is what spares the template.
    f.rows->CloseFrom(1);
    EXPECT_EQ(f.rows->Indexes(), QList<int>({0}));
    EXPECT_TRUE(f.rows->At(0));
    f.rows->Close(7); // nothing there
    EXPECT_EQ(f.rows->Count(), 1);
}

TEST(ControlSetTest, ASetWithoutAMakerMakesNothing)
{
    platform::ControlSet<QPushButton> empty;
    EXPECT_EQ(empty.Make(1), nullptr);
    // An empty set answers -1, as 0 would mean that a template is there.
    EXPECT_EQ(empty.UBound(), -1);
}

TEST(ClearFocusTest, TheFieldBeingTypedInGivesUpTheFocusAndTheWindowKeepsNone)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    second->move(0, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    second->setFocus();
    ASSERT_TRUE(waitUntil([&] { return second->hasFocus(); }));
    second->setText("typed");
    // Set up once the field has the focus, so the one signal counted below comes from losing it.
    QSignalSpy finished(second, &QLineEdit::editingFinished);

    // The argument only leads to the window: first is passed, but it is second that loses the
    // focus.
    platform::WindowControls::ClearFocus(first); // any control of the window will do
    EXPECT_FALSE(second->hasFocus());
    EXPECT_FALSE(first->hasFocus());
    // A window remembers its focus child apart from the application's focus widget and would give
    // it the focus again on activation, so both must be null.
    EXPECT_EQ(window.focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(finished.count(), 1) << "the field hears that it lost the focus";

    platform::WindowControls::ClearFocus(&window); // with none held, nothing happens
    platform::WindowControls::ClearFocus(nullptr);
    EXPECT_EQ(window.focusWidget(), nullptr);
}

} // namespace
