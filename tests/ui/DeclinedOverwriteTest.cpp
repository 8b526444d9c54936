// Cancel on the overwrite question stores nothing, on every page that asks it, for a new record and for
// a stored one with other edits: nothing reaches the card, the number goes back, and what else the user
// typed stays to apply, stored neither by leaving the row or the page nor by closing the window, which
// asks about it, naming the record. Overwrite replaces the file listed under the number. The Stations
// page refuses a taken station or page number in words, never asked, and keeps the other edits to
// apply the same way; a button renumbered onto a listed one is asked about like a record of the list
// pages. On a controller and in a project folder.
#include <QDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <tuple>

#include "EditorWindowTesting.h"
#include "RecordPageTesting.h"
#include "ScriptedUi.h"
#include "ShowPlace.h"
#include "StationsPageTesting.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/PageResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"

namespace declined_overwrite {
namespace {

using namespace EditorWindowTesting;
using RecordPageView::NameIn;

enum class Transport { Controller, ProjectFolder };

std::string TransportName(Transport transport)
{
    return transport == Transport::Controller ? "Controller" : "ProjectFolder";
}

void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6));
}

// A page that asks before a record takes a number another row lists.
struct AskingPage {
    const char *name;
    const char *item;
    const char *section;
    QString folder;
    // A blank record of the page's kind under that number, named: what "+" makes, and what the card
    // holds before the page lists it.
    std::function<std::shared_ptr<Resource>(int64_t number, const QString &name)> make;
    std::function<QString(const QByteArray &bytes)> nameIn;
    // The stored record edited, and the listed one under the number typed for it, as typed.
    int64_t edited, listed;
    QString typed;
    // How the question names the record of a number, and how the page's messages do where they
    // differ (none: as the question does).
    std::function<QString(int64_t number)> asked;
    std::function<QString(int64_t number)> told = {};
    QString Told(int64_t number) const { return told ? told(number) : asked(number); }
};

void PrintTo(const AskingPage &page, std::ostream *out)
{
    *out << page.name;
}

template <class Record>
std::function<std::shared_ptr<Resource>(int64_t, const QString &)> BlankOf(const char *folder)
{
    return [folder](int64_t number, const QString &name) {
        std::shared_ptr<Resource> record = RecordPageTesting::Made<Record>(number, name);
        record->directory = QLatin1String(folder);
        return record;
    };
}

std::function<std::shared_ptr<Resource>(int64_t, const QString &)> BlankCue(bool preset)
{
    return [preset](int64_t number, const QString &name) {
        auto cue = std::static_pointer_cast<CueResource>(RecordPageTesting::MadeCue(number, name));
        if (preset)
            cue->type = CueResource::kPreset;
        cue->directory = preset ? QStringLiteral("presets/Stage/") : QStringLiteral("cues/Main/");
        return std::static_pointer_cast<Resource>(cue);
    };
}

// A cue's number counts hundredths: cue 2.5 is 250.
std::function<QString(int64_t)> AskedAs(const char *kind, int64_t per = 1)
{
    return [kind, per](int64_t number) {
        const QString shown = per == 1 ? QString::number(number)
                                       : QString::number(double(number) / double(per), 'g', QLocale::FloatingPointShortest);
        return QLatin1String(kind) + u' ' + shown;
    };
}

const AskingPage kAskingPages[] = {
    {"Macros", "Macros", "RESOURCES", "macros/", BlankOf<MacroResource>("macros/"), NameIn<MacroResource>, 1, 2, "2",
     AskedAs("Macro")},
    {"Groups", "Groups", "RESOURCES", "groups/", BlankOf<GroupResource>("groups/"), NameIn<GroupResource>, 2, 10,
     "10", AskedAs("Group")},
    {"Timers", "Timers", "TRIGGERS", "timers/", BlankOf<TimerResource>("timers/"), NameIn<TimerResource>, 5, 40, "40",
     AskedAs("Timer")},
    // A timecode event's number is its time, typed as eight digits; the question names its number,
    // the messages its time.
    {"Timecode", "Timecode", "TRIGGERS", "timecode/", BlankOf<TimecodeResource>("timecode/"),
     NameIn<TimecodeResource>, 1023045, 1023100, "01023100", AskedAs("Timecode Event"),
     [](int64_t number) {
         const QString digits = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
         return "Timecode Event " + digits.mid(0, 2) + ':' + digits.mid(2, 2) + ':' + digits.mid(4, 2) + ':' +
                digits.mid(6, 2);
     }},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/", BlankOf<RuleResource>("rules/"), NameIn<RuleResource>, 1, 2,
     "2", AskedAs("Rule")},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/", BlankOf<DMXTrigResource>("dmxtriggers/"),
     NameIn<DMXTrigResource>, 1, 2, "2", AskedAs("DMX Trigger")},
    {"Cues", "Main", "Cues", "cues/Main/", BlankCue(false), NameIn<CueResource>, 100, 250, "2.5", AskedAs("Cue", 100)},
    {"Presets", "Stage", "Presets", "presets/Stage/", BlankCue(true), NameIn<CueResource>, 1, 2, "2",
     AskedAs("Preset")},
};

// The record given the listed number: one made with "+", or the stored one.
enum class Edited { New, Stored };

using Param = std::tuple<AskingPage, Edited, Transport>;

// An asking page of the shared show shown, its edited and listed records on the card as another
// client wrote them.
class AskingPageShown : protected ShowPlace {
protected:
    void OpenAskingPage(const AskingPage &asking, Transport transport)
    {
        mAsking = &asking;
        ASSERT_NO_FATAL_FAILURE(OpenShow(transport == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, P().item, P().section) != nullptr; }, 15000));
        // What the card holds before the page lists it: the record edited, and the one listed.
        ASSERT_NO_FATAL_FAILURE(Write(PathOf(P().edited), P().make(P().edited, "Before")->StringValue()));
        ASSERT_NO_FATAL_FAILURE(Write(PathOf(P().listed), P().make(P().listed, "Theirs")->StringValue()));
        ASSERT_TRUE(ShowPage());
        ASSERT_TRUE(view.list->RowWithID(P().edited, {}, 0) >= 0 && view.list->RowWithID(P().listed, {}, 0) >= 0);
        onCard = Files(P().folder);
    }

    const AskingPage &P() const { return *mAsking; }
    QString PathOf(int64_t number) const { return P().make(number, {})->Path(); }
    int64_t Pending() const { return RecordPageView::Pending(page); }

    // Every answer in, and every row read but those holding edits the device has not taken.
    bool Settled() const
    {
        for (int row = 0; view.list && row < view.list->ListCount(); ++row) {
            const QVResourceListRowDataPtr data = view.list->rowData(row);
            if ((data->dirty || data->loading) && !data->unstored && data->res && data->res->resID != Pending())
                return false;
        }
        return view.list && Quiet();
    }
    [[nodiscard]] bool ShowPage()
    {
        if (!window->SelectItemByName(P().item, P().section))
            return false;
        page = CurrentPage(window);
        view = RecordPageTesting::ViewOf(page);
        return view.list && waitUntil([&] { return Settled(); }, 15000);
    }
    [[nodiscard]] bool Choose(const QVResourceListRowDataPtr &record)
    {
        const int row = view.list->RowOfRecord(record);
        if (row < 0)
            return false;
        if (view.list->selectedRow() != row)
            RecordPageView::ClickRow(view.list, row);
        return waitUntil([&] { return view.list->rowData(view.list->selectedRow()) == record && Settled(); }, 15000);
    }

    QVEditorPanel *page = nullptr;
    RecordPageTesting::PageView view;
    // The page's folder as the card held it once the page had listed it.
    QMap<QString, QByteArray> onCard;

private:
    const AskingPage *mAsking = nullptr;
};

class DeclinedOverwriteTest : public testing::TestWithParam<Param>, protected AskingPageShown {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenAskingPage(std::get<0>(GetParam()), std::get<2>(GetParam())));
    }
    void TearDown() override { CloseShowPlace(); }

    bool New() const { return std::get<1>(GetParam()) == Edited::New; }
};

TEST_P(DeclinedOverwriteTest, CancelStoresNothingAndKeepsTheOtherEditsToApplyWhileOverwriteReplaces)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const AskingPage &p = P();
    QVResourceListBox *list = view.list;
    if (New()) {
        Click(page->findChild<QWidget *>("NewButton"));
        ASSERT_TRUE(waitUntil([&] { return Pending() > 0 && view.apply->isEnabled(); }));
    } else {
        ASSERT_TRUE(Choose(list->rowData(list->RowWithID(p.edited, {}, 0))));
    }
    const QVResourceListRowDataPtr mine = list->rowData(list->selectedRow());
    ASSERT_TRUE(mine && mine->res);
    const int64_t own = New() ? Pending() : p.edited;
    const QString ownShown = view.number();
    view.typeName("Edited");
    view.typeNumber(p.typed);

    const qsizetype mark = Mark();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    Click(view.apply);
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    const QString question = "Are you sure you want to change the number of " + p.asked(own) + " to " +
                             p.asked(p.listed) + " which will overwrite the existing " + p.asked(p.listed) + "?";
    EXPECT_EQ(ui.messages.first().message, question);
    EXPECT_EQ(ui.messages.first().actionText, "Overwrite");

    const auto nothingStored = [&](const char *when) {
        EXPECT_EQ(Differing(onCard, Files(p.folder)), QStringList()) << when;
        EXPECT_EQ(WritesSince(mark), QStringList()) << when;
    };
    // The number goes back; the other edits stay, to apply.
    const auto stillToApply = [&](const char *when) {
        EXPECT_EQ(view.number(), ownShown) << when;
        ASSERT_TRUE(mine->res) << when << ": the row holds no record";
        EXPECT_EQ(p.nameIn(mine->res->StringValue()), "Edited") << when;
        EXPECT_TRUE(view.apply->isEnabled()) << when;
        if (New())
            EXPECT_EQ(Pending(), own) << when;
    };
    nothingStored("at the Cancel");
    ASSERT_NO_FATAL_FAILURE(stillToApply("at the Cancel"));

    // Another row chosen, then this one again.
    ASSERT_TRUE(Choose(list->rowData(list->RowWithID(p.listed, {}, 0))));
    nothingStored("the row left");
    ASSERT_TRUE(Choose(mine));
    ASSERT_NO_FATAL_FAILURE(stillToApply("the row chosen again"));

    // Another page shown, then this one again.
    ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    nothingStored("the page left");
    ASSERT_TRUE(ShowPage());
    ASSERT_EQ(view.list, list);
    ASSERT_NO_FATAL_FAILURE(stillToApply("the page shown again"));

    // Closing asks about them, named as the user declined them, and stores nothing; the window stays
    // open once the sheet has asked.
    ASSERT_EQ(AskedOnClosing(window, [&] { return Settled(); }), DeclinedQuestion(p.Told(own)));
    nothingStored("the window closed");
    ASSERT_NO_FATAL_FAILURE(stillToApply("the window kept"));
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();

    // Overwrite: the listed file holds the user's record, its name as typed.
    ASSERT_TRUE(Choose(mine));
    view.typeNumber(p.typed);
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    Click(view.apply);
    const QByteArray blank = onCard.value(PathOf(p.edited));
    ASSERT_EQ(blank.count("Before"), 1) << blank.toHex().toStdString();
    const QByteArray overwritten = QByteArray(blank).replace("Before", "Edited");
    ASSERT_TRUE(waitUntil([&] { return Read(PathOf(p.listed)) == overwritten && Settled(); }, 15000))
        << Read(PathOf(p.listed)).toHex().toStdString() << " / " << ui.LastMessage().toStdString();
    ASSERT_EQ(ui.messages.size(), 2) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, question);
    if (New()) {
        EXPECT_EQ(Read(PathOf(p.edited)), blank) << "the stored record is another";
        EXPECT_FALSE(Exists(PathOf(own)));
        EXPECT_EQ(Pending(), -1);
    } else {
        EXPECT_FALSE(Exists(PathOf(p.edited))) << "renumbered, its old file goes";
    }
    EXPECT_FALSE(view.apply->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Pages, DeclinedOverwriteTest,
                         testing::Combine(testing::ValuesIn(kAskingPages), testing::Values(Edited::New, Edited::Stored),
                                          testing::Values(Transport::Controller, Transport::ProjectFolder)),
                         [](const testing::TestParamInfo<Param> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Edited::New ? "_New_" : "_Stored_") +
                                    TransportName(std::get<2>(info.param));
                         });

// What closing asks of the edits still to apply, closing the window and quitting: a record the user
// chose at the overwrite question not to store over another is named, and said to be so; what the
// device did not take is named as what could not be stored; both at once are told together. On the Macros page,
// macro 1 renumbered onto macro 2 and declined, and macro 2's own edit refused by a folder at its
// file's place.
struct ClosingWords {
    const char *name;
    bool declined, notStored;
    // %1: the show.
    QString closing, closingWhy, quitting, quittingWhy;
};

void PrintTo(const ClosingWords &subject, std::ostream *out)
{
    *out << subject.name;
}

const ClosingWords kClosingWords[] = {
    {"Declined", true, false, "Close \"%1\" without the changes to Macro 1?",
     "You chose not to replace what is there with them. They are lost when the window closes. Don't Close keeps "
     "it open, with the changes still to apply.",
     "Quit without the changes to Macro 1 in \"%1\"?",
     "You chose not to replace what is there with them. They are lost when the program quits. Don't Quit keeps "
     "the program and the window open, with the changes still to apply."},
    {"NotStored", false, true, "Close \"%1\" without the changes that could not be stored?",
     "Macro 2 could not be stored. They are lost when the window closes. Don't Close keeps it open, with the "
     "changes still to apply.",
     "Quit without the changes to \"%1\" that could not be stored?",
     "Macro 2 could not be stored. They are lost when the program quits. Don't Quit keeps the program and the "
     "window open, with the changes still to apply."},
    {"Both", true, true, "Close \"%1\" without the changes that could not be stored and those to Macro 1?",
     "Macro 2 could not be stored. You chose not to replace what is there with the changes to Macro 1. All of them "
     "are lost when the window closes. Don't Close keeps it open, with the changes still to apply.",
     "Quit without the changes to \"%1\" that could not be stored and those to Macro 1?",
     "Macro 2 could not be stored. You chose not to replace what is there with the changes to Macro 1. All of them "
     "are lost when the program quits. Don't Quit keeps the program and the window open, with the changes still to "
     "apply."},
};

class ClosingWordsTest : public testing::TestWithParam<std::tuple<ClosingWords, Transport>>,
                         protected AskingPageShown {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenAskingPage(kAskingPages[0], std::get<1>(GetParam()))); }
    void TearDown() override
    {
        UiTesting::TheApp().SetQuitting(false);
        CloseShowPlace();
    }

    const ClosingWords &W() const { return std::get<0>(GetParam()); }
};

TEST_P(ClosingWordsTest, DeclinedRecordsAreNamedApartFromWhatCouldNotBeStored)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const AskingPage &p = P();
    QVResourceListBox *list = view.list;
    if (W().notStored) {
        ASSERT_TRUE(Choose(list->rowData(list->RowWithID(p.listed, {}, 0))));
        view.typeName("Refused");
        // A folder where the file goes: no store can replace it.
        ASSERT_NO_FATAL_FAILURE(Remove(PathOf(p.listed)));
        ASSERT_TRUE(QDir().mkpath(Local(PathOf(p.listed) + "/keep")));
        Click(view.apply);
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Settled(); }, 15000));
        EXPECT_TRUE(ui.messages.first().message.startsWith("Macro 2 could not be stored"))
            << ui.LastMessage().toStdString();
    }
    if (W().declined) {
        ASSERT_TRUE(Choose(list->rowData(list->RowWithID(p.edited, {}, 0))));
        view.typeName("Edited");
        view.typeNumber(p.typed);
        ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
        Click(view.apply);
        ASSERT_TRUE(waitUntil([&] { return ui.messageAnswers.isEmpty() && Settled(); }, 15000));
        EXPECT_EQ(ui.messages.last().actionText, "Overwrite") << ui.LastMessage().toStdString();
    }

    QString why;
    EXPECT_EQ(AskedOnClosing(window, [&] { return Settled(); }, Qt::Key_W, &why), W().closing.arg(ShowName()));
    EXPECT_EQ(why, W().closingWhy);
    why.clear();
    EXPECT_EQ(AskedOnClosing(window, [&] { return Settled(); }, Qt::Key_Q, &why), W().quitting.arg(ShowName()));
    EXPECT_EQ(why, W().quittingWhy);
    EXPECT_FALSE(UiTesting::TheApp().IsQuitting());
}

INSTANTIATE_TEST_SUITE_P(Words, ClosingWordsTest,
                         testing::Combine(testing::ValuesIn(kClosingWords),
                                          testing::Values(Transport::Controller, Transport::ProjectFolder)),
                         [](const testing::TestParamInfo<std::tuple<ClosingWords, Transport>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    TransportName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------- the Stations page

// What is given a number another has on the Stations page, and how the user hears of it.
struct StationsNumber {
    const char *name;
    // The station chosen; -1 for a new one made with "+".
    int64_t station;
    // The row shown in the navigation list: its section and item.
    int section, item;
    QString typed;
    // A refusal in words, or the question answered Cancel.
    QString told;
    bool asked;
    // Another row to choose and come back from; section -1 for none.
    int otherSection, otherItem;
    // The record the closing names as one the user declined to store over another; none: what it
    // asks about could not be stored.
    QString declined = {};
};

void PrintTo(const StationsNumber &subject, std::ostream *out)
{
    *out << subject.name;
}

// "Lobby" (1) keeps 8 buttons, "Booth" is 2; "Foyer Screen" (3) has its page 1 and, here, a page 2.
const StationsNumber kStationsNumbers[] = {
    {"Station", 1, 0, 0, "2", "Station 2 already exists.", false, 1, 0},
    {"NewStation", -1, 0, 0, "2", "Station 2 already exists.", false, -1, -1},
    {"Page", TestShow::kPagedStation, 0, 1, "2",
     "Page 2 already exists. Please choose a different page number from 1 to 999.", false, 0, 0},
    {"Button", 1, 1, 1, "3",
     "Are you sure you want to change the number of Button 2 to Button 3 which will overwrite the existing Button 3?",
     true, 1, 0, "Button 2 of \"Lobby\""},
};

// The Stations page of the shared show, "Foyer Screen" given a page 2 and a button 2 on its page 1,
// settled on station 0.
class StationsShown : protected ShowPlace {
protected:
    void OpenStations(Transport transport)
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(transport == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, "Stations", "TRIGGERS") != nullptr; }, 15000));
        PageResource second(2);
        second.name = QStringLiteral("Second");
        ASSERT_NO_FATAL_FAILURE(Write(QStringLiteral("stations/3/p2/") + second.FileName(), second.StringValue()));
        TriggerResource button(2);
        button.name = QStringLiteral("Theirs");
        ASSERT_NO_FATAL_FAILURE(Write(QStringLiteral("stations/3/p1/") + button.FileName(), button.StringValue()));
        ASSERT_TRUE(window->SelectItemByName("Stations", "TRIGGERS"));
        page = qobject_cast<StationsEditorPanel *>(CurrentPage(window));
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 0 && Settled(); }, 15000));
    }

    bool Settled() const { return StationsPageRead(page) && Quiet(); }
    [[nodiscard]] bool ChooseRow(int section, int item)
    {
        const int row = StationsRow(page, section, item);
        if (row < 0)
            return false;
        ClickStationsRow(page, row);
        return waitUntil([&] { return page->NavigationList()->selectedRow() == row && Settled(); }, 15000);
    }
    // A station, or a page of the station shown, chosen in its menu as the user chooses it.
    [[nodiscard]] bool ChooseStation(int64_t number)
    {
        const int row = page->StationMenu()->RowWithID(number, {}, 0);
        if (row < 0)
            return false;
        PickStationsMenuRow(page->StationMenu(), row);
        return waitUntil([&] { return page->CurrentStationID() == number && Settled(); }, 15000);
    }
    [[nodiscard]] bool ChoosePage(int64_t number)
    {
        const int row = int(page->PageMenu()->RowWithID(number));
        if (row < 0)
            return false;
        PickStationsMenuRow(page->PageMenu(), row);
        return waitUntil([&] { return page->CurrentPageID() == number && Settled(); }, 15000);
    }

    StationsEditorPanel *page = nullptr;
};

// A table of subjects on the Stations page, on a controller and in a project folder.
template <class Subject>
class StationsTableTest : public testing::TestWithParam<std::tuple<Subject, Transport>>, protected StationsShown {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenStations(std::get<1>(this->GetParam()))); }
    void TearDown() override { CloseShowPlace(); }

    const Subject &S() const { return std::get<0>(this->GetParam()); }
};

// The subject's name and the transport's.
template <class Param> std::string StationsTestName(const testing::TestParamInfo<Param> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + TransportName(std::get<1>(info.param));
}

using StationsParam = std::tuple<StationsNumber, Transport>;

class DeclinedStationsNumberTest : public StationsTableTest<StationsNumber> {};

TEST_P(DeclinedStationsNumberTest, ARefusedOrDeclinedNumberStoresNothingAndKeepsTheOtherEditsToApply)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    if (S().station < 0) {
        Click(page->StationAddButton());
        ASSERT_TRUE(waitUntil([&] { return page->newResource() > 0 && page->ApplyButton()->isEnabled(); }));
    } else {
        ASSERT_TRUE(ChooseStation(S().station));
        ASSERT_TRUE(ChooseRow(S().section, S().item));
    }
    const RecordPageTesting::PageView view = RecordPageTesting::ViewOf(page);
    const std::shared_ptr<Resource> mine = RecordPageTesting::StationsPane(page)->record;
    ASSERT_TRUE(mine);
    const QString ownShown = view.number();
    const QMap<QString, QByteArray> before = Files(QStringLiteral("stations/"));
    view.typeName("Edited");
    view.typeNumber(S().typed);

    const qsizetype mark = Mark();
    if (S().asked)
        ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, S().told);
    EXPECT_TRUE(ui.messageAnswers.isEmpty());

    const auto nothingStored = [&](const char *when) {
        EXPECT_EQ(Differing(before, Files(QStringLiteral("stations/"))), QStringList()) << when;
        EXPECT_EQ(WritesSince(mark), QStringList()) << when;
    };
    const auto stillToApply = [&](const char *when) {
        EXPECT_EQ(view.number(), ownShown) << when;
        EXPECT_TRUE(mine->StringValue().contains("Edited")) << when;
        EXPECT_TRUE(page->ApplyButton()->isEnabled()) << when;
        EXPECT_EQ(RecordPageTesting::StationsPane(page)->record, mine) << when;
    };
    nothingStored("at the refusal");
    stillToApply("at the refusal");

    if (S().otherSection >= 0) {
        ASSERT_TRUE(ChooseRow(S().otherSection, S().otherItem));
        nothingStored("the row left");
        ASSERT_TRUE(ChooseRow(S().section, S().item));
        stillToApply("the row chosen again");
    }

    // Closing asks about them, and stores nothing; the window stays open once the sheet has asked.
    ASSERT_EQ(AskedOnClosing(window, [&] { return Settled(); }),
              S().declined.isEmpty() ? UnstoredQuestion() : DeclinedQuestion(S().declined));
    nothingStored("the window closed");
    stillToApply("the window kept");
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Numbers, DeclinedStationsNumberTest,
                         testing::Combine(testing::ValuesIn(kStationsNumbers),
                                          testing::Values(Transport::Controller, Transport::ProjectFolder)),
                         StationsTestName<StationsParam>);


// A station or page left for another chosen in its menu: an edit the user applied and was refused or
// declined stays with it, to apply, and nothing is stored; a plain edit is stored as leaving a row
// stores it. Either way the one chosen shows no edit, and nothing of it is stored until the user
// changes it. So for a button of a paged station, whose row the list leaves with its page, and for a
// new station made with "+".
struct LeftForAnother {
    const char *name;
    // The station chosen; -1 for a new one made with "+".
    int64_t station;
    // The row edited in the navigation list, and the number typed there (none: only its name).
    int section, item;
    QString typed;
    QString told;
    // The overwrite question, answered Cancel.
    bool asked;
    // A file another client stores under the number typed before the Apply: the card refuses it.
    QString theirs;
    // Another page of the station chosen, rather than another station.
    bool page;
    int64_t other;
    // The edited record's file, and what of the card belongs to the one chosen.
    QString edited;
    QStringList others;
};

void PrintTo(const LeftForAnother &subject, std::ostream *out)
{
    *out << subject.name;
}

const QStringList kSecondPage = {"stations/3/p2/", "stations/3/html/2.layout", "stations/3/station.cfg"};
const QString kButtonAsked =
    "Are you sure you want to change the number of Button 1 to Button 2 which will overwrite the existing Button 2?";

const LeftForAnother kLeftForAnother[] = {
    // "Booth" is given its web folder when first shown, before the edit.
    {"RefusedStation", 2, 0, 0, "1", "Station 1 already exists.", false, {}, false, 1, "stations/2/station.cfg",
     {"stations/1/"}},
    {"EditedStation", 2, 0, 0, "", "", false, {}, false, 1, "stations/2/station.cfg", {"stations/1/"}},
    {"RefusedNewStation", -1, 0, 0, "2", "Station 2 already exists.", false, {}, false, 1, "stations/4/station.cfg",
     {"stations/1/"}},
    {"EditedNewStation", -1, 0, 0, "", "", false, {}, false, 1, "stations/4/station.cfg", {"stations/1/"}},
    {"RefusedPage", TestShow::kPagedStation, 0, 1, "2",
     "Page 2 already exists. Please choose a different page number from 1 to 999.", false, {}, true, 2,
     "stations/3/p1/0.page", kSecondPage},
    {"EditedPage", TestShow::kPagedStation, 0, 1, "", "", false, {}, true, 2, "stations/3/p1/0.page", kSecondPage},
    {"RefusedPageForStation", TestShow::kPagedStation, 0, 1, "2",
     "Page 2 already exists. Please choose a different page number from 1 to 999.", false, {}, false, 1,
     "stations/3/p1/0.page", {"stations/1/"}},
    {"DeclinedButtonForPage", TestShow::kPagedStation, 1, 0, "2", kButtonAsked, true, {}, true, 2,
     "stations/3/p1/1.button", kSecondPage},
    {"DeclinedButtonForStation", TestShow::kPagedStation, 1, 0, "2", kButtonAsked, true, {}, false, 1,
     "stations/3/p1/1.button", {"stations/1/"}},
    {"RefusedButtonForPage", TestShow::kPagedStation, 1, 0, "5",
     "Button 5 of page 1 of \"Foyer Screen\" could not be stored.", false, "stations/3/p1/5.button", true, 2,
     "stations/3/p1/1.button", kSecondPage},
    {"EditedButtonForPage", TestShow::kPagedStation, 1, 0, "", "", false, {}, true, 2, "stations/3/p1/1.button",
     kSecondPage},
};

using LeftParam = std::tuple<LeftForAnother, Transport>;

class LeftForAnotherTest : public StationsTableTest<LeftForAnother> {
protected:
    bool Refused() const { return !S().typed.isEmpty(); }
    // What closing asks of a refused edit: the declined button named, or what could not be stored.
    QString AskedOfRefused() const
    {
        return S().asked ? DeclinedQuestion("Button 1 of page 1 of \"Foyer Screen\"") : UnstoredQuestion();
    }
    [[nodiscard]] bool ChooseOther(int64_t number) { return S().page ? ChoosePage(number) : ChooseStation(number); }
};

TEST_P(LeftForAnotherTest, TheEditStaysWithItsOwnAndTheOneChosenStoresNothingUnasked)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const LeftForAnother &l = S();
    if (l.station < 0) {
        Click(page->StationAddButton());
        ASSERT_TRUE(waitUntil([&] { return page->newResource() > 0 && page->ApplyButton()->isEnabled(); }));
    } else {
        ASSERT_TRUE(ChooseStation(l.station));
        ASSERT_TRUE(ChooseRow(l.section, l.item));
    }
    const RecordPageTesting::PageView view = RecordPageTesting::ViewOf(page);
    const std::shared_ptr<Resource> mine = RecordPageTesting::StationsPane(page)->record;
    ASSERT_TRUE(mine);
    const int64_t own = l.page ? page->CurrentPageID() : page->CurrentStationID();
    if (!l.theirs.isEmpty()) {
        TriggerResource theirs(5);
        theirs.name = QStringLiteral("Theirs");
        ASSERT_NO_FATAL_FAILURE(Write(l.theirs, theirs.StringValue()));
        // A card that keeps what is there when asked to.
        fake.ignoresKeepGuards = false;
    }
    const QMap<QString, QByteArray> before = Files(QStringLiteral("stations/"));
    view.typeName("Edited");
    if (Refused()) {
        view.typeNumber(l.typed);
        if (l.asked)
            ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
        Click(page->ApplyButton());
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Settled(); }, 15000));
        EXPECT_EQ(ui.messages.first().message, l.told);
        EXPECT_TRUE(ui.messageAnswers.isEmpty());
    }
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    // Its number as the refusal left it: its own, or one the card refused, still typed.
    const QString numberShown = view.number();
    const qsizetype mark = Mark();

    // Of the card, only what an Apply of the edit writes, and that only for a plain edit.
    const auto stored = [&](const char *when) {
        const QStringList differing = Differing(before, Files(QStringLiteral("stations/")));
        for (const QString &path : differing) {
            EXPECT_FALSE(Refused()) << when << ": " << path.toStdString();
            for (const QString &theirs : l.others)
                EXPECT_FALSE(path.startsWith(theirs)) << when << ": " << path.toStdString();
        }
        if (Refused())
            EXPECT_EQ(WritesSince(mark), QStringList()) << when;
        else
            EXPECT_TRUE(Read(l.edited).contains("Edited")) << when;
    };

    ASSERT_TRUE(ChooseOther(l.other));
    stored("the other chosen");
    EXPECT_FALSE(page->ApplyButton()->isEnabled()) << "the one chosen holds no edit";
    EXPECT_FALSE(page->RevertButton()->isEnabled());
    EXPECT_EQ(page->ApplyButton()->text(), "Apply");
    // Still to apply while another is shown: closing asks about it.
    if (Refused()) {
        ASSERT_EQ(AskedOnClosing(window, [&] { return Settled(); }), AskedOfRefused());
        stored("the window closed with the other shown");
    }
    // A row of the one chosen, as leaving a row with edits stores them.
    ASSERT_TRUE(ChooseRow(0, 0));
    ASSERT_TRUE(ChooseRow(l.page ? 0 : 1, l.page ? 1 : 0));
    stored("a row of the other chosen");

    ASSERT_TRUE(ChooseOther(own));
    ASSERT_TRUE(ChooseRow(l.section, l.item));
    stored("chosen again");
    EXPECT_EQ(view.number(), numberShown);
    EXPECT_TRUE(RecordPageTesting::StationsPane(page)->record->StringValue().contains("Edited"));
    EXPECT_EQ(page->ApplyButton()->isEnabled(), Refused()) << "an edit to apply only while it is not stored";

    // Closing asks about a refused edit alone, and stores nothing more.
    EXPECT_EQ(AskedOnClosing(window, [&] { return Settled(); }), Refused() ? AskedOfRefused() : QString());
    stored("the window closed");
    EXPECT_EQ(ui.messages.size(), Refused() ? 1 : 0) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menus, LeftForAnotherTest,
                         testing::Combine(testing::ValuesIn(kLeftForAnother),
                                          testing::Values(Transport::Controller, Transport::ProjectFolder)),
                         StationsTestName<LeftParam>);

// The Stations page on a controller and in a project folder.
class StationsOnEachTransportTest : public testing::TestWithParam<Transport>, protected StationsShown {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenStations(GetParam())); }
    void TearDown() override { CloseShowPlace(); }
};

std::string TransportParamName(const testing::TestParamInfo<Transport> &info)
{
    return TransportName(info.param);
}

// A plain edit of a paged station's button stored as its page is left, whose store the card refuses:
// told once, and kept to apply with its row, which the list shows again with its page.
class FailedLeftTest : public StationsOnEachTransportTest {};

TEST_P(FailedLeftTest, AnEditWhoseStoreFailsAsItsPageIsLeftIsKeptToApply)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(ChooseStation(TestShow::kPagedStation));
    ASSERT_TRUE(ChooseRow(1, 0));
    const RecordPageTesting::PageView view = RecordPageTesting::ViewOf(page);
    view.typeName("Edited");
    // A folder where the button's file goes: no store can replace it.
    ASSERT_NO_FATAL_FAILURE(Remove("stations/3/p1/1.button"));
    ASSERT_TRUE(QDir().mkpath(Local("stations/3/p1/1.button/keep")));

    ASSERT_TRUE(ChoosePage(2));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Settled(); }, 15000));
    EXPECT_TRUE(ui.messages.first().message.startsWith("Button 1 of page 1 of \"Foyer Screen\" could not be stored"))
        << ui.LastMessage().toStdString();
    EXPECT_FALSE(page->ApplyButton()->isEnabled()) << "page 2 holds no edit";
    ASSERT_EQ(AskedOnClosing(window, [&] { return Settled(); }), UnstoredQuestion());

    ASSERT_TRUE(ChoosePage(1));
    ASSERT_TRUE(ChooseRow(1, 0));
    EXPECT_TRUE(RecordPageTesting::StationsPane(page)->record->StringValue().contains("Edited"));
    EXPECT_TRUE(page->ApplyButton()->isEnabled()) << "still to apply";
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, FailedLeftTest, testing::Values(Transport::Controller, Transport::ProjectFolder),
                         TransportParamName);

// A new station whose number was refused, left for another station: the other's Apply stores that
// station alone, and the new one waits, its edits kept, for its own Save under the number it is given.
class NewStationLeftTest : public StationsOnEachTransportTest {};

TEST_P(NewStationLeftTest, AnotherStationsApplyStoresItAloneAndTheNewOneKeepsItsSave)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    Click(page->StationAddButton());
    ASSERT_TRUE(waitUntil([&] { return page->newResource() == 4 && page->ApplyButton()->isEnabled(); }));
    const RecordPageTesting::PageView view = RecordPageTesting::ViewOf(page);
    view.typeName("Edited");
    view.typeNumber("2");
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Settled(); }, 15000));
    ASSERT_EQ(ui.messages.first().message, "Station 2 already exists.");

    ASSERT_TRUE(ChooseStation(1));
    view.typeName("Lobby Edited");
    ASSERT_EQ(page->ApplyButton()->text(), "Apply");
    const QMap<QString, QByteArray> before = Files(QStringLiteral("stations/"));
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && Settled(); }, 15000));
    EXPECT_EQ(Differing(before, Files(QStringLiteral("stations/"))), QStringList({"stations/1/station.cfg"}));
    EXPECT_TRUE(Read("stations/1/station.cfg").contains("Lobby Edited"));
    EXPECT_FALSE(Read("stations/1/station.cfg").contains("\"Edited\""));
    EXPECT_EQ(page->newResource(), 4) << "the new station still waits";
    EXPECT_EQ(AskedOnClosing(window, [&] { return Settled(); }), UnstoredQuestion());

    // "+" makes no second new station: the one waiting is shown again, and its Save stores it under
    // the number given it, with its edits.
    Click(page->StationAddButton());
    ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 4 && Settled(); }, 15000));
    EXPECT_EQ(page->newResource(), 4);
    EXPECT_LT(page->StationMenu()->RowWithID(5, {}, 0), 0);
    EXPECT_EQ(view.number(), "4");
    EXPECT_EQ(page->ApplyButton()->text(), "Save");
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    view.typeNumber("6");
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return Exists("stations/6/station.cfg") && !page->fileQueue().Busy() && Settled(); },
                          15000));
    EXPECT_TRUE(Read("stations/6/station.cfg").contains("Edited"));
    EXPECT_FALSE(Exists("stations/4/"));
    EXPECT_EQ(page->newResource(), -1);
    EXPECT_EQ(page->CurrentStationID(), 6);
    EXPECT_EQ(AskedOnClosing(window, [&] { return Settled(); }), QString());
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, NewStationLeftTest, testing::Values(Transport::Controller, Transport::ProjectFolder),
                         TransportParamName);

} // namespace
} // namespace declined_overwrite
