// A number another client took after a page listed its records, on every page that numbers them:
// the list pages and the Stations page (a button of a station of fixed and of listed buttons, a
// station, a page). A renumber onto it is refused in words that name the record, the other client's
// file is kept, and the number typed stays to apply; Revert brings back the number stored, and the
// next edit is an edit again. A copy pasted as new onto it (on the list pages and a station whose
// buttons are listed) stays an edit to apply, and given a free number is stored there, the other
// client's file kept.
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "FileBytes.h"
#include "RecordPageTesting.h"
#include "ScriptedUi.h"
#include "StationsPageTesting.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"

namespace {

using namespace RecordPageTesting;

// What is renumbered or pasted: the first record of a list page, or on the Stations page a button,
// a station or a page, by the number it has.
struct Subject {
    std::string name;
    const ListPage *list = nullptr;
    // The Stations page's: the station shown, and what of it.
    int64_t station = -1;
    enum class What { Button, Station, Page } what = What::Button;
    int64_t number = 0;
    // As the pane shows the record's own number, and the number typed (or pasted) that another client
    // took, as typed and as the pane shows it; the file it wrote there, and the one the record has.
    QString shown;
    QString typed;
    QString typedShown;
    QString theirsPath;
    QString ownPath;
    // How the user is told of the record under the number typed.
    QString told;
    // For Paste as New: the free number typed afterwards, and where the copy then goes.
    QString freeTyped;
    QString freePath;
    // Where a renumber's refusal names the record only by its kind: that.
    QString renumberedAs;
};

void PrintTo(const Subject &subject, std::ostream *out)
{
    *out << subject.name;
}

std::vector<Subject> Subjects()
{
    std::vector<Subject> subjects;
    for (const ListPage &page : ListPages()) {
        Subject s;
        s.name = ListPageName(page);
        s.list = &page;
        s.number = page.first;
        s.shown = page.firstShown;
        s.typed = page.pastedTyped;
        s.typedShown = page.pastedShown;
        s.theirsPath = page.folder + page.make(page.pasted, {})->FileName();
        s.ownPath = page.folder + page.make(page.first, {})->FileName();
        s.told = page.pastedName;
        s.freeTyped = page.freeTyped;
        s.freePath = page.folder + page.make(page.free, {})->FileName();
        // A timecode event's renumber is named by its number, not by its time as the page shows it.
        if (s.name == "Timecode")
            s.renumberedAs = QStringLiteral("Timecode Event ");
        subjects.push_back(s);
    }
    using What = Subject::What;
    // "Lobby" keeps 8 buttons; "Foyer Screen" lists the buttons of its page 1, here 1 and 2.
    subjects.push_back({"FixedButton", nullptr, 1, What::Button, 2, "2", "12", "12", "stations/1/12.button",
                        "stations/1/2.button", "Button 12 of \"Lobby\"", {}, {}, {}});
    subjects.push_back({"ListedButton", nullptr, TestShow::kPagedStation, What::Button, 1, "1", "3", "3",
                        "stations/3/p1/3.button", "stations/3/p1/1.button",
                        "Button 3 of page 1 of \"Foyer Screen\"", "4", "stations/3/p1/4.button", {}});
    subjects.push_back({"Station", nullptr, 1, What::Station, 1, "1", "7", "7", "stations/7/station.cfg",
                        "stations/1/station.cfg", "Station 7 \"Lobby\"", {}, {}, {}});
    subjects.push_back({"Page", nullptr, TestShow::kPagedStation, What::Page, 1, "1", "4", "4", "stations/3/p4/0.page",
                        "stations/3/p1/0.page", "Page 4 of \"Foyer Screen\"", {}, {}, {}});
    return subjects;
}

std::vector<Subject> Pasted()
{
    std::vector<Subject> pasted;
    for (const Subject &s : Subjects())
        if (!s.freePath.isEmpty())
            pasted.push_back(s);
    return pasted;
}

class RefusedNumberTest : public StationsPageTest, public testing::WithParamInterface<Subject> {
protected:
    void TearDown() override
    {
        StationsPageTest::TearDown();
        QGuiApplication::clipboard()->clear();
    }

    const Subject &S() const { return GetParam(); }
    QString FilePath(const QString &file) const
    {
        return S().list ? listProject.dir.filePath(file) : project.dir.filePath(file);
    }
    QByteArray FileOf(const QString &file) const { return FileBytes(FilePath(file)); }
    void Write(const QString &file, const QByteArray &bytes)
    {
        (S().list ? listProject : project).Write(file, bytes);
    }

    // The subject's page opened, every row read, and its record chosen by the user.
    void OpenOnRecord()
    {
        if (S().list) {
            ASSERT_NO_FATAL_FAILURE(OpenOnFirst(*S().list, listProject, opened));
            return;
        }
        if (S().station == TestShow::kPagedStation)
            project.Write("stations/3/p1/2.button", TriggerResource(2).StringValue());
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Choose(S().station));
        if (S().station == TestShow::kPagedStation)
            ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Row(1, 1) >= 0 && Quiet(); }, 15000));
        opened.window = window;
        opened.page = ViewOf(page);
        switch (S().what) {
        case Subject::What::Button: {
            const int row = Row(1, int(S().number - 1));
            ASSERT_GE(row, 0);
            Click(row);
            ASSERT_TRUE(page->triggerPanel());
            opened.source = page->triggerPanel()->record->Clone();
            opened.source->resType = 0;
            break;
        }
        case Subject::What::Station:
            Click(Row(0, 0));
            ASSERT_TRUE(page->stationPanel());
            break;
        case Subject::What::Page:
            Click(Row(0, 1));
            ASSERT_TRUE(page->pagePanel());
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
        ASSERT_EQ(opened.page.shownPath(), S().ownPath);
    }
    // Every answer in and every row read, but for one that holds edits the device has not taken.
    bool Settled() const
    {
        if (!S().list)
            return Quiet();
        for (int row = 0; row < opened.page.list->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = opened.page.list->rowData(row);
            if (record->loading || (record->dirty && !record->unstored))
                return false;
        }
        return EditorWindowTesting::OfflineSettled();
    }
    void Press(SuperPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    }
    // The row the list has chosen holds the record the pane shows.
    bool PaneIsTheChosenRow() const
    {
        const QVResourceListRowDataPtr chosen = opened.page.list->rowData(opened.page.list->selectedRow());
        if (S().what == Subject::What::Station)
            return page->StationMenu()->SelectedRowData()->res == page->stationPanel()->record;
        if (S().what == Subject::What::Page)
            return page->PageMenu()->SelectedRowData()->res == page->pagePanel()->record;
        return chosen && chosen->res && chosen->res->Path() == opened.page.shownPath();
    }
    int Messages() const { return int(ScriptedUi::Instance().CountOf("message")); }
    // A record of the kind, as the other client stores it under the number typed.
    QByteArray Theirs() const
    {
        if (S().list)
            return S().list->make(S().list->pasted, QStringLiteral("Another client's"))->StringValue();
        if (S().what == Subject::What::Station)
            return StationResource(7).StringValue();
        if (S().what == Subject::What::Page)
            return PageResource(4).StringValue();
        TriggerResource button(S().typed.toLongLong());
        button.name = QStringLiteral("Another client's");
        return button.StringValue();
    }

    EditorWindowTesting::Project listProject;
    Opened opened;
};

TEST_P(RefusedNumberTest, ARefusedRenumberThenRevertShowsTheStoredNumberAndTheNextEditIsAnEdit)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnRecord());
    const QByteArray own = FileOf(S().ownPath);
    const QByteArray theirs = Theirs();
    Write(S().theirsPath, theirs);
    ScriptedUi &ui = ScriptedUi::Instance();
    const int messages = Messages();

    opened.page.typeNumber(S().typed);
    ASSERT_TRUE(opened.page.apply->isEnabled());
    Press(opened.page.apply);
    ASSERT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();
    if (S().renumberedAs.isEmpty())
        EXPECT_EQ(ui.LastMessage(), S().told + " could not be stored.");
    else
        EXPECT_TRUE(ui.LastMessage().startsWith(S().renumberedAs) && ui.LastMessage().endsWith(" could not be stored."))
            << ui.LastMessage().toStdString();
    // A station or a page is its folder: the other client's folder was there.
    EXPECT_EQ(ui.messages.last().explanation,
              S().what == Subject::What::Button ? DeviceErrorText(DeviceCodes::NumberTaken)
                                                : QString("A folder of that name is there already, one the page did not show: it was kept, and nothing was moved."));
    EXPECT_EQ(FileOf(S().theirsPath), theirs) << "the other client's file is kept";
    EXPECT_EQ(FileOf(S().ownPath), own);
    // The number typed stays to apply.
    EXPECT_TRUE(opened.page.apply->isEnabled());
    EXPECT_TRUE(PaneIsTheChosenRow());
    if (!S().list) {
        // The station's rows are its own, not those of the folder the other client holds.
        for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = page->NavigationList()->rowData(row); record->res)
                EXPECT_TRUE(record->res->directory.startsWith(QStringLiteral("stations/%1/").arg(S().station)))
                    << record->res->Path().toStdString();
    }

    // Left and chosen again, a row's refused record is not sent again unasked, and is still an edit.
    if (S().list || S().what == Subject::What::Button) {
        QVResourceListBox *list = opened.page.list;
        const QVResourceListRowDataPtr refused = list->rowData(list->selectedRow());
        const int other = S().list ? list->RowWithID(S().list->second, {}, 0) : Row(1, S().number == 1 ? 1 : 0);
        ASSERT_GE(other, 0);
        ClickRow(list, other);
        ASSERT_TRUE(waitUntil([&] { return list->selectedRow() == other && Settled(); }, 15000));
        // Not shown, it is still a change the device has not taken: closing the window asks about it.
        EXPECT_TRUE(EditorWindowTesting::CurrentPage(opened.window)->HasPendingEdits());
        ClickRow(list, list->RowOfRecord(refused));
        ASSERT_TRUE(waitUntil([&] { return list->rowData(list->selectedRow()) == refused && Settled(); }, 15000));
        EXPECT_EQ(opened.page.number(), S().typedShown);
        EXPECT_TRUE(opened.page.apply->isEnabled()) << "still an edit to apply";
        EXPECT_EQ(FileOf(S().theirsPath), theirs);
        EXPECT_EQ(FileOf(S().ownPath), own);
        EXPECT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();
    }

    Press(opened.page.revert);
    EXPECT_EQ(opened.page.number(), S().shown) << "the number stored";
    EXPECT_FALSE(opened.page.apply->isEnabled());
    EXPECT_FALSE(opened.page.revert->isEnabled());
    EXPECT_TRUE(PaneIsTheChosenRow());

    // The next edit is one, and is stored under the number the record has.
    opened.page.typeName("Edited");
    EXPECT_TRUE(opened.page.apply->isEnabled()) << "an edit turns Apply on";
    Press(opened.page.apply);
    EXPECT_TRUE(FileOf(S().ownPath).contains("Edited")) << FileOf(S().ownPath).toStdString();
    EXPECT_EQ(FileOf(S().theirsPath), theirs);
    EXPECT_EQ(opened.page.number(), S().shown);
    EXPECT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Records, RefusedNumberTest, testing::ValuesIn(Subjects()),
                         [](const testing::TestParamInfo<Subject> &info) { return info.param.name; });

class RefusedPasteTest : public RefusedNumberTest {};

TEST_P(RefusedPasteTest, ACopyPastedOntoANumberTakenMeanwhileStaysToApplyUnderAFreeNumber)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnRecord());
    QVResourceListBox *list = opened.page.list;
    const int rows = list->ListCount();

    // Another client stores the number Paste as New will give, after the list was read.
    const QByteArray theirs = Theirs();
    Write(S().theirsPath, theirs);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_NO_FATAL_FAILURE(PasteAsNew(opened));

    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; })) << "the store's refusal is told";
    EXPECT_EQ(ui.LastMessage(), S().told + QStringLiteral(" could not be stored."));
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(DeviceCodes::NumberTaken));
    // Listed again, the other client's record shows beside the copy, which is still the row chosen.
    const int64_t pasted = S().list ? S().list->pasted : 3;
    const auto theirsListed = [&] {
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = list->rowData(row);
            if (row != list->selectedRow() && record->resID == pasted && record->res && !record->loading &&
                !record->dirty)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return theirsListed() && Settled(); }, 15000)) << list->ListCount();
    EXPECT_EQ(FileOf(S().theirsPath), theirs);
    EXPECT_EQ(list->ListCount(), rows + 2);

    // Its pane offers to apply the copy at once, without a click on the row.
    const QVResourceListRowDataPtr copy = list->rowData(list->selectedRow());
    ASSERT_TRUE(copy && copy->res);
    EXPECT_TRUE(copy->unstored);
    EXPECT_EQ(copy->resID, pasted);
    EXPECT_EQ(opened.page.shownPath(), S().theirsPath);
    EXPECT_TRUE(opened.page.apply->isEnabled()) << "the copy is an edit still to apply";
    EXPECT_EQ(ui.CountOf("message"), 2);

    // Given a number no file has, it is stored there as a new record, and no file of another goes:
    // the one under the number it was pasted as is the other client's, not its own.
    opened.page.typeNumber(S().freeTyped);
    QTest::mouseClick(opened.page.apply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(FilePath(S().freePath)) && Settled(); }, 15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(FileOf(S().theirsPath), theirs);
    EXPECT_TRUE(QFile::exists(FilePath(S().ownPath)));
    EXPECT_EQ(ui.CountOf("message"), 2) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Records, RefusedPasteTest, testing::ValuesIn(Pasted()),
                         [](const testing::TestParamInfo<Subject> &info) { return info.param.name; });

} // namespace
