/*
 * Checks an icon that reports a warning, a list that displays warnings in turn, and a shield that
 * covers a window's content. Showing an icon puts its tool tip text into the lists within the same
 * container, and hiding it takes that text out. The list keeps an index into its warnings, which
 * clicks, timer ticks and removals move. The shield takes the place and size of its target area,
 * swallows keys and clicks, and holds the focus while it is up. Controls given a parent are
 * deleted with the window.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "PostedCalls.h"
#include "TestWindow.h"
#include "controls/WarningIconCanvas.h"
#include "controls/WarningListCanvas.h"
#include "controls/WindowShield.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {
const QChar nbsp(0x00A0);

// Builds the suffix expected behind a warning: Counter(2, 3) is a plain space and "(2 of 3)" with
// no-break spaces around "of". Comparing with ordinary spaces there would fail.
QString Counter(int position, int count)
{
    return QStringLiteral(" (%1").arg(position) + nbsp + QStringLiteral("of") + nbsp + QStringLiteral("%1)").arg(count);
}

WarningIconCanvas *Icon(QWidget *parent, const QString &text)
{
    auto *icon = new WarningIconCanvas(parent);
    icon->resize(16, 16);
    icon->SetBackdrop(platform::Pictures::Named(QStringLiteral("Bullet_Warning")));
    icon->setToolTip(text);
    // An explicitly hidden child stays hidden when its window is shown, so the icon appears only
    // when a test asks for it.
    icon->setVisible(false);
    return icon;
}
} // namespace

TEST(WarningIcon, ShowReachesEveryListOfItsContainerOnly)
{
    TestWindow window;
    auto *panel = new QWidget(window.get());
    auto *first = new WarningListCanvas(panel);
    auto *box = new QWidget(panel); // a plain grouping inside the same container
    auto *second = new WarningListCanvas(box);
    // A child of the window and not of the panel, so the icons' text must not reach it.
    auto *elsewhere = new WarningListCanvas(window.get());
    WarningIconCanvas *icon = Icon(panel, QStringLiteral("Address in use"));
    WarningIconCanvas *twin = Icon(panel, QStringLiteral("Address in use"));
    window.Show();

    icon->SetShow(true);
    EXPECT_TRUE(icon->Show());
    EXPECT_EQ(first->Warnings(), QStringList{"Address in use"});
    EXPECT_EQ(second->Warnings(), QStringList{"Address in use"});
    EXPECT_TRUE(elsewhere->Warnings().isEmpty());
    twin->SetShow(true); // the same text once
    EXPECT_EQ(first->Warnings().size(), 1);
    // Lists hold plain texts and do not count how many icons stand behind one.
    twin->SetShow(false); // and gone, although the first icon still shows
    EXPECT_TRUE(first->Warnings().isEmpty());

    icon->setToolTip(QStringLiteral("Changed"));
    icon->SetShow(false); // the new text is not held: nothing goes
    EXPECT_FALSE(icon->Show());
    icon->setVisible(true); // directly: the lists stay
    EXPECT_TRUE(first->Warnings().isEmpty());
    // The icon draws its backdrop only.
    EXPECT_EQ(icon->Render(), platform::Pictures::Named(QStringLiteral("Bullet_Warning")).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(WarningList, CounterRemovalsAndPresses)
{
    TestWindow window;
    auto *list = new WarningListCanvas(window.get());
    list->setGeometry(0, 0, 300, 44);
    window.Show();
    list->AddWarning(QStringLiteral("A"));
    // A single warning is shown without a counter.
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("A"));
    list->AddWarning(QStringLiteral("B"));
    list->AddWarning(QStringLiteral("C"));
    // Already in the list, so it is not added again and the count below stays at 3.
    list->AddWarning(QStringLiteral("B"));
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("A") + Counter(1, 3));
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("B") + Counter(2, 3));

    // Second on show, the first goes: position 1 now shows the old third.
    list->RemoveWarning(QStringLiteral("A"));
    // The index stays 1 while the list shrinks to B, C, which makes C the second of two.
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("C") + Counter(2, 2));
    list->RemoveWarning(QStringLiteral("C")); // past the end: back to the first
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("B"));
    list->RemoveWarning(QStringLiteral("X"));
    list->RemoveWarning(QStringLiteral("B"));
    EXPECT_TRUE(list->DisplayedText().isEmpty());
    // Emptying the list also resets the index, so warnings added later start from the first.
    EXPECT_EQ(list->Index(), 0);

    for (const char *text : {"A", "B", "C"})
        list->AddWarning(QString::fromLatin1(text));
    // Called directly, two ticks move the index from 0 to 2, the last warning.
    list->TimerAction();
    list->TimerAction();
    EXPECT_EQ(list->Index(), 2);
    // Index 2 is past the end of the two that remain, so A is shown again.
    list->RemoveWarning(QStringLiteral("C"));
    EXPECT_EQ(list->DisplayedText(), QStringLiteral("A") + Counter(1, 2));
    QTest::mouseClick(list, Qt::LeftButton);
    QTest::mouseClick(list, Qt::LeftButton); // from the last back to the first
    EXPECT_EQ(list->Index(), 0);
}

TEST(WarningList, TheTimerRunsFromOpenToClose)
{
    TestWindow window;
    auto *list = new WarningListCanvas(window.get());
    list->setGeometry(0, 0, 300, 44);
    list->AddWarning(QStringLiteral("A"));
    list->AddWarning(QStringLiteral("B"));
    // Adding warnings does not create the timer; opening the window does.
    EXPECT_EQ(list->Timer(), nullptr);
    window.Show();
    ASSERT_NE(list->Timer(), nullptr);
    EXPECT_EQ(list->Timer()->interval(), 3000);
    EXPECT_TRUE(list->Timer()->isActive());
    // A tick moves on to the next warning; the test does not wait the three seconds for it.
    ASSERT_TRUE(QMetaObject::invokeMethod(list->Timer(), "timeout"));
    EXPECT_EQ(list->Index(), 1);
    // Closing removes the timer, so a closed list no longer ticks.
    window->close();
    EXPECT_EQ(list->Timer(), nullptr);
}

TEST(WarningList, DrawsThePictureAndTheTextOrNothing)
{
    // Has no window and is never shown; Render works without either.
    WarningListCanvas list;
    list.resize(300, 44);
    QImage empty = list.Render();
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(empty.pixelColor(x, y).alpha(), 0);
    list.AddWarning(QStringLiteral("The gateway lies outside the subnet"));
    const QImage image = list.Render();
    KeepPicture(image, QStringLiteral("warning-list"));
    const QImage &bullet = platform::Pictures::Named(QStringLiteral("Bullet_Warning"));
    // A picture 16 pixels high in a list of 44 starts at row (44 - 16) / 2 = 14.
    EXPECT_EQ(image.pixelColor(8, 14 + 10), bullet.pixelColor(8, 10)); // the picture, centred
    // Counts pixels in the exact text colour. Smoothed glyph edges have blended colours, so a low
    // minimum is used instead of a number that depends on the font.
    int textPixels = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 20; x < 300; ++x)
            textPixels += image.pixelColor(x, y) == QColor(0xBF, 0x85, 0x34);
    EXPECT_GT(textPixels, 20);
    // The columns between picture and text must stay clear.
    for (int y = 0; y < 44; ++y)
        for (int x = 16; x < 19; ++x)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

class ShieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        content = new QWidget(window.get());
        content->setGeometry(0, 0, 400, 300);
        button = new QPushButton(QStringLiteral("Under"), content);
        button->setGeometry(10, 10, 80, 24);
        // A sibling of the content and not under the shield's parent, so it can draw the focus
        // away from the shield.
        field = new QLineEdit(window.get());
        field->setGeometry(0, 0, 10, 10);
        shield = new WindowShield(content);
        shield->setFocusPolicy(Qt::StrongFocus);
        // Hidden before the window is shown, which would otherwise show the shield along with the
        // other children.
        shield->setVisible(false);
        window.Show();
    }
    TestWindow window{400, 300};
    QWidget *content = nullptr;
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;
    WindowShield *shield = nullptr;
};

TEST_F(ShieldTest, CoversItsParentAndFollowsItsSize)
{
    auto *target = new QWidget(content);
    target->setGeometry(50, 60, 200, 100);
    shield->Show(QStringLiteral("Brevant Offline"), target);
    EXPECT_TRUE(shield->isVisible());
    // The size comes from the target, but the position is the parent's corner and not the target's
    // (50, 60).
    EXPECT_EQ(shield->geometry(), QRect(0, 0, 200, 100));
    // The content grows by 50 x 20 and the shield by the same amount, from 200 x 100 to 250 x 120.
    // It does not take on the content's full size.
    content->resize(450, 320);
    EXPECT_EQ(shield->size(), QSize(250, 120));
    shield->Hide();
    EXPECT_FALSE(shield->isVisible());
    EXPECT_EQ(shield->message, QStringLiteral("Brevant Offline"));
    shield->Show(QStringLiteral("Other"), nullptr); // no target: stays hidden
    EXPECT_FALSE(shield->isVisible());
}

TEST_F(ShieldTest, ClicksAndKeysNeverPass)
{
    shield->Show(QStringLiteral("Brevant Offline"), content);
    shield->raise();
    QSignalSpy clicked(button, &QPushButton::clicked);
    // The point (20, 20) lies inside the button, which would count a click that got through. It is
    // tried through the window and on the shield itself.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(shield, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(clicked.count(), 0);
    shield->setFocus();
    for (int key : {int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_F5), int(Qt::Key_Escape)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        // Key events start out accepted. Clearing that first makes the later check show that the
        // shield took the key.
        press.ignore();
        QApplication::sendEvent(shield, &press);
        EXPECT_TRUE(press.isAccepted()) << key;
    }
    // Tab would normally pass the focus on to another control.
    QTest::keyClick(shield, Qt::Key_Tab);
    EXPECT_TRUE(shield->hasFocus());
}

TEST_F(ShieldTest, TakesTheFocusBackOnlyWhileUp)
{
    shield->Show(QStringLiteral("Brevant Offline"), content);
    shield->setFocus();
    ASSERT_TRUE(waitUntil([&] { return shield->hasFocus(); }));
    // The shield reclaims the focus through the event loop and not within this call, hence the
    // wait.
    field->setFocus();
    EXPECT_TRUE(waitUntil([&] { return shield->hasFocus(); }));

    // Hidden, it lets the focus go and does not reclaim it, not even for a later show.
    shield->Hide();
    ASSERT_TRUE(PostedCallsDone());
    // Again, for what those events posted in turn.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_NE(window->focusWidget(), shield);
    field->setFocus();
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(ShieldTest, DrawsTheVeilAndTheBoxOnTheUpperThird)
{
    shield->message = QStringLiteral("Brevant Offline");
    shield->resize(400, 300);
    const QImage image = shield->Render();
    KeepPicture(image, QStringLiteral("window-shield"));
    // 255 x 0.6 = 153.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 153); // black at 60 %
    QImage probe(10, 10, QImage::Format_ARGB32_Premultiplied);
    platform::Graphics g(&probe);
    // Size and weight must match what the shield uses for its message, or the measured box would
    // differ.
    g.SetTextSize(18);
    g.SetBold(true);
    const int boxWidth = int(g.TextWidth(shield->message)) + 36;
    const int boxHeight = int(g.TextHeight()) + 24;
    // The text gets 36 more in width and 24 in height. The centre lies at half the width and a
    // third of the height: (200, 100) for 400 x 300.
    EXPECT_EQ(shield->BoxRect(), QRect(int(200 - boxWidth / 2.0), int(100 - boxHeight / 2.0), boxWidth, boxHeight));
    const QRect box = shield->BoxRect();
    EXPECT_EQ(image.pixelColor(box.center().x(), box.top()).red(), 0xFF); // the opaque red outline

    shield->message.clear();
    shield->resize(101, 60);
    shield->Render();
    // Without text, the margins alone remain: 0 + 36.
    EXPECT_EQ(shield->BoxRect().width(), 36);
    EXPECT_EQ(shield->BoxRect().left(), 32); // 50.5 - 18 truncated
}
