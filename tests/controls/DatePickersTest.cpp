/*
 * Checks how QVDateButton words a date mask and how QVDateWindow edits one with checkboxes, a menu
 * of named sets and, for weekdays, an ordinal. The kind says what the bits stand for: 0 weekdays,
 * 1 months, 2 days of the month, 3 years, with the first item in the highest bit used. Open writes
 * the popup's ChangeDate and Closing signals to one log, which shows what was reported and in
 * which order. OK, Return and a deactivation report the mask and then close; with nothing checked,
 * OK is disabled and a deactivation only closes.
 */
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/QVDateButton.h"
#include "controls/QVDateWindow.h"
#include "controls/SuperPushButton.h"
#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/PopupMenu.h"
#include "platform/WindowControls.h"

namespace {

// One row of the wording table. value has 64 bits so that a negative ordinal can also be given
// sign-extended, as in 0xFFFFFFFFFFFFFF04.
struct DateText {
    int64_t kind;
    int64_t value;
    const char *text;
};

TEST(QVDateButtonText, ShowsNamedSetsRangesAndOrdinals)
{
    // Sunday is 0x80 and Saturday 0x02, so 124, or 0x7C, is Monday to Friday. The byte above is a
    // signed ordinal: 0x17C has 1, 0xFF04 has -1 (last) and 0xFB04 has -5. January is 0x8000 and
    // December 0x10: 0xA380 is January, March and July to September. The 1st of the month and the
    // year 2014 are bit 31. A full set of weekdays or months, 254 or 0xFFF0, gives an empty text.
    const DateText cases[] = {
        {0, 254, ""},
        {0, 124, "Weekdays"},
        {0, 130, "Weekends"},
        {0, 0x17C, "1st Monday-Friday of the Month"},
        {0, 0x182, "1st Sunday, Saturday of the Month"},
        {0, int64_t(0xFFFFFFFFFFFFFF04ULL), "Last Friday of the Month"},
        {0, 0xFF04, "Last Friday of the Month"},
        {0, 0xFB04, "5th from Last Friday of the Month"},
        {0, 0x604, "? Friday of the Month"},
        {0, 0x100, "1st Unknown (256) of the Month"},
        {0, 0x2A, "Tuesday, Thursday, Saturday"},
        {0, 0xC0, "Sunday-Monday"},
        {1, 0, "Unknown (0)"},
        {5, 3, "Unknown Type (5)"},
        {1, 0xF000, "January-April"},
        {1, 0xE000, "1st Quarter"},
        {1, 0x8010, "January, December"},
        {1, 0xA380, "January, March, July-September"},
        {1, 0xFFF0, ""},
        {2, 0xFFFFFFFC, "1st-30th"},
        {2, 0xE0000000, "1st-3rd"},
        {2, 0xAAAAAAAA, "Odd Days"},
        {3, 0xE0000001, "2014-2016, 2045"},
        {3, 0x22222222, "Leap Years"},
    };
    // One button serves all rows, so nothing of an earlier kind or mask may linger in the text.
    QVDateButton button;
    for (const DateText &c : cases) {
        button.dateType = c.kind;
        button.date(c.value);
        EXPECT_EQ(button.GetDateString(), c.text) << c.kind << " " << std::hex << c.value;
    }
}

class DateWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ScriptedUi is one shared instance; checks such as CountOf("popup") being 1 rely on a
        // fresh start.
        ScriptedUi::Instance().Reset();
        host.Show();
    }
    // Runs pending deletions while host and log still exist, as the lambdas connected in Open
    // write to log.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Returns a QPointer because the popup deletes itself some time after closing; the pointer
    // then turns null instead of dangling.
    QPointer<QVDateWindow> Open(int64_t kind, uint32_t mask)
    {
        auto *anchor = new QWidget(host.get());
        anchor->setGeometry(30, 40, 200, 20);
        anchor->show();
        QPointer<QVDateWindow> window = new QVDateWindow(anchor, kind, mask);
        // Logged as lower-case hex without a prefix: 0x82 becomes "82".
        QObject::connect(window, &QVDateWindow::ChangeDate, [this](quint32 m) { log.append(QString::number(m, 16)); });
        QObject::connect(window, &platform::PopupWindow::Closing, [this] { log.append("Closing"); });
        window->Popup();
        return window;
    }
    static QList<bool> Checks(QVDateWindow *w)
    {
        QList<bool> checks;
        for (int i = 0; i < w->BoxCount(); ++i)
            checks.append(w->CheckboxTemplate(i)->Value());
        return checks;
    }
    TestWindow host;
    QStringList log;
};

TEST_F(DateWindowTest, WeekdaysWithAnOrdinalThenASetFromTheSelectMenu)
{
    QPointer<QVDateWindow> w = Open(0, 0x17C);
    ASSERT_EQ(w->BoxCount(), 7);
    EXPECT_EQ(w->CheckboxTemplate(0)->text(), "Sunday");
    EXPECT_EQ(w->CheckboxTemplate(4)->geometry(), QRect(144, 12, 120, 20)) << "Thursday heads the second column";
    EXPECT_EQ(Checks(w), QList<bool>({false, true, true, true, true, true, false}));
    // Row 0 means no ordinal; the 1st is at row 2 and the 2nd at row 3.
    EXPECT_EQ(w->FrequencyPopupMenu()->ListIndex(), 2);
    EXPECT_EQ(w->FrequencyPopupMenu()->RowText(2), "1st");
    // -1 means that no named set is marked: the days are those of "Weekdays", but the mask also
    // holds an ordinal.
    EXPECT_EQ(w->SelectButton()->MenuValue(), -1);
    EXPECT_TRUE(w->FrequencyPopupMenu()->isVisible());

    // A named set replaces the whole mask, so the ordinal goes too and OK reports 0x82.
    w->SelectButton()->ChooseMenuRow(3); // "Weekends"
    EXPECT_EQ(Checks(w), QList<bool>({true, false, false, false, false, false, true}));
    EXPECT_EQ(w->FrequencyPopupMenu()->ListIndex(), 0);
    EXPECT_EQ(w->SelectButton()->MenuValue(), 3);
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"82", "Closing"}));
    w->Deactivate();
    EXPECT_EQ(log.size(), 2) << "a deactivation after OK reports nothing more";
    EXPECT_TRUE(waitUntil([&] { return w.isNull(); }));
}

TEST_F(DateWindowTest, TheSelectMenuOpensOnAClick)
{
    QPointer<QVDateWindow> w = Open(0, 0);
    // Menu rows count the separators: "Weekdays" is row 2, after "Every Day of the Week" and a
    // line.
    ScriptedUi::Instance().popupAnswers.enqueue(2);
    QTest::mouseClick(w->SelectButton(), Qt::LeftButton);
    ASSERT_EQ(ScriptedUi::Instance().CountOf("popup"), 1);
    EXPECT_EQ(ScriptedUi::Instance().calls.last().detail, "Every Day of the Week\n-\nWeekdays\nWeekends\n-\nNone");
    EXPECT_EQ(w->mDate, 0x7Cu);
    EXPECT_EQ(w->SelectButton()->MenuValue(), 2);

    // Opened again, the menu shows the marked row; dismissing it changes nothing.
    QTest::mouseClick(w->SelectButton(), Qt::LeftButton);
    const QList<platform::PopupEntry> &entries = ScriptedUi::Instance().popups.last().entries;
    ASSERT_EQ(entries.size(), 6);
    EXPECT_TRUE(entries[2].checked);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(w->mDate, 0x7Cu);
    EXPECT_EQ(w->SelectButton()->MenuValue(), 2);
    w->SelectButton()->ChooseMenuRow(1);
    EXPECT_EQ(w->SelectButton()->MenuValue(), 2) << "a separator cannot be chosen";
}

TEST_F(DateWindowTest, AnEmptyDayListCannotBeConfirmedAndAClickOutsideDropsIt)
{
    QPointer<QVDateWindow> w = Open(0, 0x210); // Wednesday, 2nd
    EXPECT_EQ(w->FrequencyPopupMenu()->ListIndex(), 3);
    // Unchecking Wednesday, 0x10, leaves 0x200: an ordinal without a day.
    QTest::mouseClick(w->CheckboxTemplate(3), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(w->OKButton()->isEnabled()) << "the ordinal alone does not count";
    QTest::mouseClick(w->CheckboxTemplate(3), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(w->OKButton()->isEnabled());
    QTest::mouseClick(w->CheckboxTemplate(3), Qt::LeftButton, {}, QPoint(6, 10));
    // No day is checked, so the log gets no mask, only "Closing".
    w->Deactivate();
    EXPECT_EQ(log, QStringList({"Closing"}));
}

TEST_F(DateWindowTest, TheFrequencyChangesOnlyTheOrdinal)
{
    QPointer<QVDateWindow> w = Open(0, 0x7C);
    EXPECT_EQ(w->SelectButton()->MenuValue(), 2);
    // Last is ordinal -1, so 0x7C is reported as 0xFF7C. The mark stays on "Weekdays", whereas a
    // popup opened with 0x17C marks no set.
    w->FrequencyPopupMenu()->SetListIndex(8); // "Last"
    EXPECT_EQ(w->SelectButton()->MenuValue(), 2);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"ff7c", "Closing"}));
}

TEST_F(DateWindowTest, EachKindHasItsBoxesAndSets)
{
    {
        QPointer<QVDateWindow> w = Open(1, 0);
        ASSERT_EQ(w->BoxCount(), 12);
        EXPECT_FALSE(w->FrequencyPopupMenu()->isVisible());
        // Ticking single boxes also finds a named set: 0x8000, 0x4000 and 0x2000 make 0xE000, the
        // first quarter, at row 5.
        for (int month : {0, 1, 2})
            QTest::mouseClick(w->CheckboxTemplate(month), Qt::LeftButton, {}, QPoint(6, 10));
        EXPECT_EQ(w->SelectButton()->MenuValue(), 5);
        QTest::mouseClick(w->OKButton(), Qt::LeftButton);
        EXPECT_EQ(log.first(), "e000");
    }
    log.clear();
    {
        QPointer<QVDateWindow> w = Open(2, 0);
        ASSERT_EQ(w->BoxCount(), 31);
        // Seven boxes to a row and 24 pixels between rows: box 28 is at y = 12 + 4 * 24 = 108.
        EXPECT_EQ(w->CheckboxTemplate(28)->geometry(), QRect(12, 108, 48, 20)) << "29 opens the fifth row";
        w->SelectButton()->ChooseMenuRow(3);
        // The even days: the 2nd is bit 30 and the 30th bit 2. Bit 0 belongs to no day, as the
        // 31st is bit 1.
        EXPECT_EQ(w->mDate, 0x55555554u);
        // Box 29 is the 30th. Without it the mask is no longer the full set of even days, so the
        // mark goes.
        w->CheckboxTemplate(29)->SetValue(false);
        EXPECT_EQ(w->SelectButton()->MenuValue(), -1);
        w->SelectButton()->ChooseMenuRow(5); // "None"
        EXPECT_EQ(w->mDate, 0u);
        EXPECT_FALSE(w->OKButton()->isEnabled());
        // An empty mask matches "None", so the menu has a marked row even though OK is disabled.
        EXPECT_EQ(w->SelectButton()->MenuValue(), 5);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(log, QStringList({"Closing"}));
    }
    log.clear();
    {
        QPointer<QVDateWindow> w = Open(3, 0);
        ASSERT_EQ(w->BoxCount(), 32);
        EXPECT_EQ(w->CheckboxTemplate(31)->text(), "2045");
        w->SelectButton()->ChooseMenuRow(5);
        EXPECT_EQ(w->mDate, 0x22222222u);
        // Box 0 is 2014, so box 2 is 2016, a leap year, and box 3 is 2017.
        EXPECT_TRUE(w->CheckboxTemplate(2)->Value());
        EXPECT_FALSE(w->CheckboxTemplate(3)->Value());
        // Here years are checked, so the deactivation reports them as OK would.
        w->Deactivate();
        EXPECT_EQ(log, QStringList({"22222222", "Closing"}));
    }
}

TEST_F(DateWindowTest, ItOpensBelowAnAnchorInNestedContainers)
{
    auto *outer = new QWidget(host.get());
    outer->setGeometry(20, 30, 300, 200);
    platform::WindowControls::MarkAsContainer(outer);
    auto *inner = new QWidget(outer);
    inner->setGeometry(15, 25, 200, 100);
    platform::WindowControls::MarkAsContainer(inner);
    auto *anchor = new QWidget(inner);
    anchor->setGeometry(5, 7, 120, 20);
    host->show();
    QPointer<QVDateWindow> w = new QVDateWindow(anchor, 0, 0x7C);
    const QPoint hostOrigin = host->mapToGlobal(QPoint(0, 0));
    // The offsets add up to (40, 81). The -1 makes the popup overlap the anchor's bottom line by
    // one pixel. The constructor alone sets the position, as Popup is not called.
    EXPECT_EQ(w->pos(), hostOrigin + QPoint(20 + 15 + 5, 30 + 25 + 7 + 20 - 1));
    delete w;
}

TEST_F(DateWindowTest, TheButtonOpensOneEditorAndTakesItsReport)
{
    auto *button = new QVDateButton(host.get());
    button->setGeometry(10, 10, 300, 20);
    button->dateType = 1;
    button->date(0xE000);
    button->show();
    (void)button->Render();
    ASSERT_GT(button->PreferredWidth(), 20);
    int changes = 0;
    QObject::connect(button, &QVDateButton::UserChanged, [&] { ++changes; });

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(int(button->PreferredWidth()) + 5, 10));
    EXPECT_FALSE(button->DateWindow()) << "a press right of the pill is not the button's";

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(button->Highlighted());
    // Taken between press and release, while the button is highlighted; the release opens the
    // editor.
    const QImage pressed = button->Render();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 10));
    QPointer<QVDateWindow> editor = button->DateWindow();
    ASSERT_TRUE(editor);
    // 19 is the button's height of 20 less the one pixel of overlap.
    EXPECT_EQ(editor->pos(), button->mapToGlobal(QPoint(0, 19)));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(button->DateWindow(), editor.data()) << "a second click brings the same editor forward";

    editor->SelectButton()->ChooseMenuRow(7); // "3rd Quarter"
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    // July, August and September are 0x200, 0x100 and 0x80, together 0x380.
    EXPECT_EQ(button->date(), 0x380);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->Highlighted());
    EXPECT_FALSE(button->DateWindow());

    // The pill: pale blue at rest, stronger while pressed, nothing to its right.
    const QImage rest = button->Render();
    const QColor restFill = rest.pixelColor(4, 10);
    // Rest and pressed share the pill's look but differ in saturation, 0.15 against 0.6; the
    // tolerances absorb rounding to 8-bit colour.
    EXPECT_NEAR(restFill.hsvHueF(), 0.6, 0.01);
    EXPECT_NEAR(restFill.hsvSaturationF(), 0.15, 0.02);
    EXPECT_NEAR(pressed.pixelColor(4, 10).hsvSaturationF(), 0.6, 0.02);
    EXPECT_NE(rest.pixelColor(int(button->PreferredWidth()) + 3, 10), restFill);
}

TEST_F(DateWindowTest, PressingThenLeavingOpensNothing)
{
    auto *button = new QVDateButton(host.get());
    button->setGeometry(10, 10, 300, 20);
    button->show();
    (void)button->Render();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(host.get(), QPoint(350, 200));
    // The Leave event is sent by hand, so the result does not hang on the real pointer. It ends
    // the press, and the later release inside the button no longer counts as a click.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->Highlighted());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(button->DateWindow());
}

TEST_F(DateWindowTest, AButtonDestroyedWhileItsEditorIsOpen)
{
    auto *button = new QVDateButton(host.get());
    button->setGeometry(10, 10, 300, 20);
    button->show();
    (void)button->Render();
    button->OpenDateEditor();
    QPointer<QVDateWindow> editor = button->DateWindow();
    ASSERT_TRUE(editor);
    // The editor outlives its button. Its OK then has no button to report to, and must still close
    // and delete the editor.
    delete button;
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return editor.isNull(); }));
}

} // namespace
