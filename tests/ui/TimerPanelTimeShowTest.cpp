/*
 * Fills timer records, shows them in the time pane and checks what its labels, menus, clock
 * entries, offsets and foldable bands then display. A test hands a record to the fixture's Show,
 * which passes it to CopyToFields of the panes, and then reads the pane's widgets directly. Edits
 * would reach the fixture's changes list through DataChanged, so an empty list and an unchanged
 * StringValue together show that display alone wrote nothing. The table of cases runs through one
 * pane in one test, so each case after the first starts from what the previous one left in the
 * widgets.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "TimerPanesTesting.h"
#include "controls/CollapseGroup.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVScriptButton.h"
#include "controls/SuperRadioGroup.h"
#include "controls/SuperSeparator.h"

namespace {

// Must differ from -1, which the AM/PM group itself returns when neither button is chosen;
// otherwise a hidden group and a blank one would look alike in the table.
constexpr int kHidden = -2;

// What the time pane shows of one timer.
struct TimeShowCase {
    // The fields down to repeat are written into the timer; those from type on are what the pane
    // must show for it.
    const char *name;
    int64_t timerType;
    // Seconds since midnight when timerType is 0, otherwise a signed offset in seconds from sunset
    // (1) or sunrise (2). So 3723 is 1:02:03 AM, while -90 with type 1 is one and a half minutes
    // before sunset.
    int64_t time;
    // 0 means no off time, 1 a clock time, 2 a duration after the on time, 3 an offset from sunset
    // and 4 one from sunrise. The sunset and sunrise numbers are two higher here than in
    // timerType.
    int64_t offType;
    int64_t offTime;
    // Above 0 it is the interval in seconds, -1 selects the hourly schedule and 0 means no repeat.
    // Values below -1 show neither the repeat row nor the schedule row, and the on action row
    // stays folded as well.
    int16_t repeat;

    QString type;
    QString onLabel;
    QString onRow;
    QStringList onClock; // empty: the clock entry is hidden
    int onMeridiem;      // 0 AM, 1 PM, kHidden
    QString onOffset;    // empty: hidden
    QString offLabel;    // empty: the off row is folded away
    QString offRow;
    QStringList offClock;
    int offMeridiem;
    // True only for a duration ("After"), whose three fields count hours, minutes and seconds
    // instead of naming a time of day.
    bool offHMS;
    QString offOffset;
    bool onActionRow;
    bool repeatRow;
    bool scheduleRow;
    // 117 for the fixed rows plus 32 for each unfolded band: one band gives 149, two give 181 and
    // three give 213.
    int height;
};

// The edges sit in the numbers: 0 and 43200 both read 12:00:00 and differ only in AM/PM, a
// duration of 90000 reads 25:00:00 because it does not wrap at a day, and an offset of -50 seconds
// reads 0.83 minutes, its sign moved into the menu text.
const TimeShowCase kTimeShowCases[] = {
    {"single action", 0, 3723, 0, 0, 0, "Single Action", "Time:", "At", {"1", "02", "03"}, 0, "", "", "", {},
     kHidden, false, "", true, false, false, 149},
    {"midnight", 0, 0, 0, 0, 0, "Single Action", "Time:", "At", {"12", "00", "00"}, 0, "", "", "", {}, kHidden,
     false, "", true, false, false, 149},
    {"noon", 0, 43200, 0, 0, 0, "Single Action", "Time:", "At", {"12", "00", "00"}, 1, "", "", "", {}, kHidden,
     false, "", true, false, false, 149},
    {"past noon", 0, 45296, 0, 0, 0, "Single Action", "Time:", "At", {"12", "34", "56"}, 1, "", "", "", {},
     kHidden, false, "", true, false, false, 149},
    {"on and off", 0, 64800, 1, 75600, 0, "On/Off Timer", "On:", "At", {"6", "00", "00"}, 1, "", "Off:", "At",
     {"9", "00", "00"}, 1, false, "", true, false, false, 213},
    {"off after", 0, 64800, 2, 90, 0, "On/Off Timer", "On:", "At", {"6", "00", "00"}, 1, "", "Off:", "After",
     {"0", "01", "30"}, kHidden, true, "", true, false, false, 213},
    {"off after a day", 0, 64800, 2, 90000, 0, "On/Off Timer", "On:", "At", {"6", "00", "00"}, 1, "", "Off:",
     "After", {"25", "00", "00"}, kHidden, true, "", true, false, false, 213},
    {"sunset later", 1, 900, 0, 0, 0, "Single Action", "Time:", "Sunset +", {}, kHidden, "15", "", "", {},
     kHidden, false, "", true, false, false, 149},
    {"sunset earlier", 1, -90, 0, 0, 0, "Single Action", "Time:", "Sunset -", {}, kHidden, "1.5", "", "", {},
     kHidden, false, "", true, false, false, 149},
    {"sunset", 1, 0, 0, 0, 0, "Single Action", "Time:", "Sunset", {}, kHidden, "", "", "", {}, kHidden, false, "",
     true, false, false, 149},
    {"sunrise later", 2, 60, 0, 0, 0, "Single Action", "Time:", "Sunrise +", {}, kHidden, "1", "", "", {},
     kHidden, false, "", true, false, false, 149},
    {"off before sunrise", 0, 64800, 4, -50, 0, "On/Off Timer", "On:", "At", {"6", "00", "00"}, 1, "", "Off:",
     "Sunrise -", {}, kHidden, false, "0.83", true, false, false, 213},
    {"off at sunset", 2, -1230, 3, 0, 0, "On/Off Timer", "On:", "Sunrise -", {}, kHidden, "20.5", "Off:",
     "Sunset", {}, kHidden, false, "", true, false, false, 213},
    {"repeating", 0, 64800, 1, 75600, 30, "Repeating Action", "Start:", "At", {"6", "00", "00"}, 1, "", "End:",
     "At", {"9", "00", "00"}, 1, false, "", false, true, false, 213},
    {"hourly", 0, 64800, 1, 75600, -1, "Hourly Schedule", "Start:", "At", {"6", "00", "00"}, 1, "", "End:", "At",
     {"9", "00", "00"}, 1, false, "", false, false, true, 213},
    {"repeat below -1", 0, 64800, 1, 75600, -5, "On/Off Timer", "Start:", "At", {"6", "00", "00"}, 1, "", "End:",
     "At", {"9", "00", "00"}, 1, false, "", false, false, false, 181},
    {"single with repeat", 0, 3723, 0, 0, 20, "Single Action", "Time:", "At", {"1", "02", "03"}, 0, "", "", "",
     {}, kHidden, false, "", false, true, false, 149},
    {"single below -1", 0, 3723, 0, 0, -5, "Single Action", "Time:", "At", {"1", "02", "03"}, 0, "", "", "", {},
     kHidden, false, "", false, false, false, 117},
};

class TimerPanelTimeShowTest : public TimerPanesTest {
protected:
    // Asks relative to the pane, so a control counts as hidden when it or a parent between it and
    // the pane is hidden, whatever the state of the window around them.
    bool Shown(const QWidget *control) const { return control->isVisibleTo(time); }

    QStringList Texts(std::initializer_list<SuperTextField *> fields) const
    {
        QStringList texts;
        for (SuperTextField *field : fields)
            texts.append(field->Text());
        return texts;
    }

    // Checks one row's clock, AM/PM group and offset entry; on picks the Time1 widgets and the on
    // expectations, otherwise the Time2 ones. The three parts are judged separately because they
    // combine differently: a duration has a clock without AM/PM, and an exact sunset has none of
    // the three.
    void ExpectClock(const TimeShowCase &c, bool on)
    {
        SuperTextField *hour = on ? time->Time1HourField : time->Time2HourField;
        SuperTextField *minute = on ? time->Time1MinuteField : time->Time2MinuteField;
        SuperTextField *second = on ? time->Time1SecondField : time->Time2SecondField;
        QLabel *colon1 = on ? time->Time1ColonLabel1 : time->Time2ColonLabel1;
        QLabel *colon2 = on ? time->Time1ColonLabel2 : time->Time2ColonLabel2;
        SuperRadioGroup *meridiem = on ? time->Time1RadioGroup : time->Time2RadioGroup;
        const QStringList &clock = on ? c.onClock : c.offClock;
        const int expectedMeridiem = on ? c.onMeridiem : c.offMeridiem;
        // The casts give the list a single element type; fields and labels could not be deduced
        // into one list otherwise.
        for (QWidget *part : {static_cast<QWidget *>(hour), static_cast<QWidget *>(minute),
                              static_cast<QWidget *>(second), static_cast<QWidget *>(colon1),
                              static_cast<QWidget *>(colon2)})
            EXPECT_EQ(Shown(part), !clock.isEmpty()) << part->objectName().toStdString();
        // Texts are compared only while the clock is on show, since hidden fields may still hold
        // an earlier case's digits.
        if (!clock.isEmpty()) {
            EXPECT_EQ(Texts({hour, minute, second}), clock);
            EXPECT_TRUE(hour->isEnabled());
            EXPECT_EQ(hour->TextColor(), QColor(0, 0, 0));
        }
        EXPECT_EQ(Shown(meridiem), expectedMeridiem != kHidden);
        if (expectedMeridiem != kHidden) {
            EXPECT_EQ(meridiem->value(), expectedMeridiem);
            EXPECT_TRUE(Shown(on ? time->Time1RadioPM : time->Time2RadioPM));
        }
        SuperTextField *offset = on ? time->Time1OffsetField : time->Time2OffsetField;
        QLabel *unit = on ? time->Time1OffsetLabel : time->Time2OffsetLabel;
        const QString &expectedOffset = on ? c.onOffset : c.offOffset;
        EXPECT_EQ(Shown(offset), !expectedOffset.isEmpty());
        EXPECT_EQ(Shown(unit), !expectedOffset.isEmpty());
        // A hidden offset field is not read: it keeps the text of the last timer that had an
        // offset, as AZeroOffsetKeepsTheFieldsTextForLater pins down.
        if (!expectedOffset.isEmpty()) {
            EXPECT_EQ(offset->Text(), expectedOffset);
        }
    }
};

TEST_F(TimerPanelTimeShowTest, EachTimerShowsItsRowsAndTexts)
{
    for (const TimeShowCase &c : kTimeShowCases) {
        SCOPED_TRACE(c.name);
        auto timer = ValidTimer(5);
        timer->timerType = c.timerType;
        timer->time = c.time;
        timer->offType = c.offType;
        timer->offTime = c.offTime;
        timer->repeatSeconds = c.repeat;
        timer->activateAction = QStringLiteral("Cue 1");
        timer->deactivateAction = QStringLiteral("Cue 2");
        // Set in every case, hourly or not, so that the schedule button can be checked even while
        // its row is folded away.
        timer->hourlySchedule = {0, 900};
        // Taken before Show, as the reference that the record must still match once the pane has
        // displayed it.
        const QByteArray before = timer->StringValue();
        Show(timer);

        EXPECT_TRUE(time->TypeMenu->isEnabled());
        EXPECT_EQ(time->TypeMenu->currentText(), c.type);
        EXPECT_EQ(time->Time1Label->text(), c.onLabel);
        EXPECT_EQ(time->Time1Menu->currentText(), c.onRow);
        EXPECT_TRUE(time->Time1Menu->isEnabled());
        ExpectClock(c, true);

        // An off time unfolds two bands at once, the time row and its action row. The band's own
        // state and the visibility of a control in it are both checked, because one could change
        // without the other.
        EXPECT_EQ(time->Time2Group->Visible(), !c.offLabel.isEmpty());
        EXPECT_EQ(time->Time2ActionGroup->Visible(), !c.offLabel.isEmpty());
        EXPECT_EQ(Shown(time->Time2Menu), !c.offLabel.isEmpty());
        if (!c.offLabel.isEmpty()) {
            EXPECT_EQ(time->Time2Label->text(), c.offLabel);
            EXPECT_EQ(time->Time2Menu->currentText(), c.offRow);
            ExpectClock(c, false);
            EXPECT_EQ(Shown(time->Time2HMSLabel), c.offHMS);
            // The lower action row has two meanings. With repeat 0 it holds the off action; with
            // any other repeat, -5 included, the timer has a single action and the row shows the
            // on action instead.
            EXPECT_EQ(time->Time2Action->script(), c.repeat == 0 ? QStringLiteral("Cue 2") : QStringLiteral("Cue 1"));
        }
        EXPECT_EQ(time->Time1ActionGroup->Visible(), c.onActionRow);
        EXPECT_EQ(Shown(time->Time1Action), c.onActionRow);
        if (c.onActionRow) {
            EXPECT_EQ(time->Time1Action->script(), QStringLiteral("Cue 1"));
        }
        EXPECT_EQ(time->RepeatSecondsGroup->Visible(), c.repeatRow);
        EXPECT_EQ(Shown(time->RepeatSecondsField), c.repeatRow);
        // The field is filled even when its row is folded, so it reads "0" for a plain timer and
        // "-1" for an hourly one.
        EXPECT_EQ(time->RepeatSecondsField->Text(), QString::number(c.repeat));
        EXPECT_EQ(time->HourlyScheduleGroup->Visible(), c.scheduleRow);
        EXPECT_EQ(time->HourlyScheduleButton->schedule(), (QList<qint16>{0, 900}));

        EXPECT_EQ(time->height(), c.height);
        // The footer line closes the pane, so its lower edge has to meet the new height; this
        // catches a pane that shrinks without moving its rows, or the reverse.
        EXPECT_EQ(time->FooterSeparator->y() + time->FooterSeparator->height(), c.height);

        EXPECT_EQ(timer->StringValue(), before) << "showing changes no byte";
    }
    EXPECT_TRUE(changes.isEmpty()) << "showing is no edit";
}

// The ids are tied to each menu: Time2Menu has the extra row "After" at 1, so "Sunset" is 3 there
// but 2 in Time1Menu. An id taken from one menu must not be looked up in the other.
TEST_F(TimerPanelTimeShowTest, TheMenusCarryTheirIds)
{
    struct Row {
        SuperPopupMenu *menu;
        const char *label;
        int64_t id;
    };
    const Row rows[] = {
        {time->TypeMenu, "Single Action", 0}, {time->TypeMenu, "On/Off Timer", 1},
        {time->TypeMenu, "Repeating Action", 2}, {time->TypeMenu, "Hourly Schedule", 3},
        {time->Time1Menu, "At", 0}, {time->Time1Menu, "Sunset", 2}, {time->Time1Menu, "Sunset -", 4},
        {time->Time1Menu, "Sunrise", 6}, {time->Time1Menu, "Sunrise -", 8}, {time->Time2Menu, "At", 0},
        {time->Time2Menu, "After", 1}, {time->Time2Menu, "Sunset", 3}, {time->Time2Menu, "Sunrise", 7},
        {time->Time2Menu, "Sunrise -", 9},
    };
    for (const Row &r : rows) {
        const int row = RowOf(r.menu, QString::fromLatin1(r.label));
        ASSERT_GE(row, 0);
        EXPECT_EQ(r.menu->RowTag(row), r.id) << r.label;
    }
    // The counts include separators, which is why a row found by RowOf is a position in the full
    // list.
    EXPECT_EQ(time->TypeMenu->ListCount(), 4);
    EXPECT_EQ(time->Time1Menu->ListCount(), 9);
    EXPECT_EQ(time->Time2Menu->ListCount(), 10);
    EXPECT_TRUE(time->Time1Menu->IsSeparatorRow(1));
    EXPECT_TRUE(time->Time2Menu->IsSeparatorRow(6));
}

TEST_F(TimerPanelTimeShowTest, BandsFoldTheRowsBelowThemUp)
{
    // As made: nothing folded, the design's 277.
    EXPECT_EQ(time->height(), 277);
    EXPECT_EQ(time->FooterSeparator->y(), 275);

    // Two folded bands of 32 pull the footer from 275 to 211, and the rows below them move up by
    // the same 64.
    time->Time2Group->SetVisibleState(false);
    time->RepeatSecondsGroup->SetVisibleState(false);
    EXPECT_EQ(time->ScheduleLabel->y(), 136);
    EXPECT_EQ(time->Time2ActionLabel->y(), 168);
    EXPECT_EQ(time->FooterSeparator->y(), 211);
    // Asking twice moves nothing twice.
    time->Time2Group->SetVisibleState(false);
    EXPECT_EQ(time->FooterSeparator->y(), 211);
    // Folding also hides the controls inside the band, down to a button nested in the AM/PM group;
    // moving rows alone would leave them on show.
    EXPECT_FALSE(time->Time2RadioAM->isVisibleTo(time));

    time->Time1ActionGroup->SetVisibleState(false);
    time->HourlyScheduleGroup->SetVisibleState(false);
    time->Time2ActionGroup->SetVisibleState(false);
    EXPECT_EQ(time->FooterSeparator->y(), 115);
    EXPECT_EQ(time->Time1HourField->y(), 72) << "the rows above every band never move";

    // Unfolds in another order than the folding above, so the rows must return to their first
    // places regardless of the sequence.
    for (CollapseGroup *band : {time->Time1ActionGroup, time->Time2Group, time->RepeatSecondsGroup,
                                time->HourlyScheduleGroup, time->Time2ActionGroup})
        band->SetVisibleState(true);
    EXPECT_EQ(time->FooterSeparator->y(), 275);
    EXPECT_EQ(time->Time2RadioGroup->y(), 137);
    EXPECT_EQ(time->Time2Action->y(), 232);
    EXPECT_TRUE(time->Time2RadioAM->isVisibleTo(time));
}

// Starts from a repeating timer with an off time, so that Clear has open bands to fold and filled
// fields to empty. The result has the height of a single action, 149, with the clock still visible
// but disabled.
TEST_F(TimerPanelTimeShowTest, ACleanPaneIsDisabledAndShort)
{
    auto timer = ValidTimer(5);
    timer->offType = 1;
    timer->repeatSeconds = 30;
    Show(timer);
    Clear();
    EXPECT_FALSE(time->TypeMenu->isEnabled());
    EXPECT_EQ(time->TypeMenu->currentText(), QStringLiteral("Single Action"));
    EXPECT_EQ(time->Time1Label->text(), QStringLiteral("Time:"));
    EXPECT_FALSE(time->Time1Menu->isEnabled());
    EXPECT_EQ(time->Time1Menu->currentText(), QStringLiteral("At"));
    for (SuperTextField *field : {time->Time1HourField, time->Time1MinuteField, time->Time1SecondField}) {
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(Shown(field));
        EXPECT_TRUE(field->Text().isEmpty());
    }
    EXPECT_EQ(time->Time1RadioGroup->value(), -1) << "neither AM nor PM";
    EXPECT_FALSE(time->Time1RadioGroup->isEnabled());
    EXPECT_FALSE(time->Time1Action->isEnabled());
    EXPECT_TRUE(time->Time1Action->script().isEmpty());
    EXPECT_TRUE(Shown(time->Time1Action));
    EXPECT_FALSE(Shown(time->Time2Menu));
    EXPECT_FALSE(Shown(time->RepeatSecondsField));
    EXPECT_EQ(time->height(), 149);
    EXPECT_EQ(time->mTimer, timer) << "a blank pane keeps its timer";

    auto unread = ValidTimer(6);
    // A record that is not valid has to leave the pane in the same state as Clear: short, disabled
    // and without reporting an edit.
    unread->valid = false;
    Show(unread);
    EXPECT_EQ(time->height(), 149);
    EXPECT_FALSE(time->TypeMenu->isEnabled());
    EXPECT_TRUE(changes.isEmpty());
}

// A menu pressed and let go earlier remembers its row; blanking the pane must not count as a choice
// against that row and rewrite the timer still held.
TEST_F(TimerPanelTimeShowTest, BlankingThePaneIsNoChoice)
{
    auto timer = ValidTimer(5);
    timer->timerType = 1;
    timer->time = 600;
    timer->offType = 1;
    timer->offTime = 75600;
    Show(timer);
    const QByteArray before = timer->StringValue();
    // Opens and closes each menu without choosing, which makes it remember its current row. The
    // waits keep the next step from running while the list is still opening or closing.
    for (SuperPopupMenu *menu : {time->TypeMenu, time->Time1Menu}) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
        menu->hidePopup();
        ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
    }
    // Sets the menus back to "Single Action" and "At", rows other than the remembered ones; taken
    // as choices, these would put entries in changes.
    Clear();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(timer->StringValue(), before);
    EXPECT_EQ(timer->offType, 1);
    EXPECT_EQ(timer->timerType, 1);
}

TEST_F(TimerPanelTimeShowTest, OddKindsShowWhatTheyCanAndChangeNothing)
{
    // An unknown on kind hides the clock and leaves the menu where it was.
    auto odd = ValidTimer(5);
    odd->timerType = 7;
    odd->time = 120;
    odd->offType = 9;
    odd->offTime = 300;
    const QByteArray before = odd->StringValue();
    // Puts the on menu at "At" first, because the unknown kind will not set it and the check below
    // depends on where it stood.
    Clear();
    Show(odd);
    EXPECT_EQ(time->Time1Menu->currentText(), QStringLiteral("At"));
    EXPECT_FALSE(Shown(time->Time1HourField));
    EXPECT_FALSE(Shown(time->Time1RadioGroup));
    // Any off kind other than 0 counts as an off time, so 9 unfolds the row and turns the on label
    // into "On:".
    EXPECT_TRUE(time->Time2Group->Visible());
    EXPECT_EQ(time->Time1Label->text(), QStringLiteral("On:"));
    EXPECT_FALSE(Shown(time->Time2HourField));
    EXPECT_FALSE(Shown(time->Time2HMSLabel));
    // An unrecognised off kind falls to the offset entry, here with 300 seconds, and gets neither
    // clock nor duration label.
    EXPECT_TRUE(Shown(time->Time2OffsetField));
    EXPECT_EQ(odd->StringValue(), before);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TimerPanelTimeShowTest, AZeroOffsetKeepsTheFieldsTextForLater)
{
    auto later = ValidTimer(1);
    later->timerType = 1;
    later->time = 1800;
    auto plain = ValidTimer(2);
    // time keeps its default here, which must be 0 for the menu to read plain "Sunset".
    plain->timerType = 1;
    Show(later);
    EXPECT_EQ(time->Time1OffsetField->Text(), QStringLiteral("30"));
    Show(plain);
    EXPECT_FALSE(Shown(time->Time1OffsetField));
    EXPECT_EQ(time->Time1OffsetField->Text(), QStringLiteral("30"));
    EXPECT_EQ(time->Time1Menu->currentText(), QStringLiteral("Sunset"));
}

// The hints hold one value for each kind of entry. Showing a new timer fills those its kinds use
// and resets the others to defaults: 64800 for the on clock, 900 for either offset, 75600 for the
// off clock and 60 for the duration. A refresh leaves them alone.
TEST_F(TimerPanelTimeShowTest, TheHintsFollowEachNewTimerNotARefresh)
{
    struct Case {
        int64_t timerType, time, offType, offTime;
        int64_t onTime, onOffset, offClock, offDuration, offOffset, offKind;
    };
    // In the third row an offset of 0 is kept as 0 and not replaced by 900; in the last, off kind
    // 6 is stored as it is while its time, 77, reaches none of the hints.
    const Case cases[] = {
        {0, 3600, 0, 0, 3600, 900, 75600, 60, 900, 0},
        {1, -600, 1, 7200, 64800, -600, 7200, 60, 900, 1},
        {2, 0, 2, 5400, 64800, 0, 75600, 5400, 900, 2},
        {0, 100, 4, -300, 100, 900, 75600, 60, -300, 4},
        {0, 100, 6, 77, 100, 900, 75600, 60, 900, 6},
    };
    for (const Case &c : cases) {
        auto timer = ValidTimer(3);
        timer->timerType = c.timerType;
        timer->time = c.time;
        timer->offType = c.offType;
        timer->offTime = c.offTime;
        // Planted so that the 900 expected for clock timers has to be written by Show and cannot
        // be left over.
        time->mOnOffsetHint = 12345;
        Show(timer);
        EXPECT_EQ(time->mOnTimeHint, c.onTime);
        EXPECT_EQ(time->mOnOffsetHint, c.onOffset);
        EXPECT_EQ(time->mOffTimeHint, c.offClock);
        EXPECT_EQ(time->mOffDurationHint, c.offDuration);
        EXPECT_EQ(time->mOffOffsetHint, c.offOffset);
        EXPECT_EQ(time->mOffTypeHint, c.offKind);
        time->mOffDurationHint = 4242;
        time->CopyToFields(QVariant(), true);
        EXPECT_EQ(time->mOffDurationHint, 4242) << "a refresh keeps the hints";
    }
}

} // namespace
