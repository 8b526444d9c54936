// A record whose number is wider than the column that shows it, as another client may leave on the
// card: every numbered page keeps the column's width and ends the number in an ellipsis, never in a
// digit that is not its last, and the Stations page's navigation rows end the same way. Read from
// what the list draws, with the width its font gives each text; a text that fits is drawn whole.
#include <QFile>
#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "EditorWindowTesting.h"
#include "RecordingPaintDevice.h"
#include "ScriptedUi.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/TriggerResource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace number_column_text {
namespace {

constexpr int64_t kWide = 1000000000;
const QString kEllipsis = QStringLiteral("\u2026");

struct Case {
    const char *item;    // the page's item in the navigation list
    const char *section; // and its section
    const char *copied;  // a record of the test show, whose file the wide one copies
    int64_t copiedNumber;
    const char *copiedShown; // its number as the page shows it
    int64_t wide;            // the wide one's number
    const char *shown;       // as the page shows it, whole
};

const Case kCases[] = {
    {"Macros", "RESOURCES", "macros/1.macro", 1, "1", kWide, "1000000000"},
    {"Groups", "RESOURCES", "groups/2.group", 2, "2", kWide, "1000000000"},
    {"Timers", "TRIGGERS", "timers/5.timer", 5, "5", kWide, "1000000000"},
    {"Global Rules", "TRIGGERS", "rules/1.rule", 1, "1", kWide, "1000000000"},
    {"DMX", "TRIGGERS", "dmxtriggers/1.dmxtrig", 1, "1", kWide, "1000000000"},
    // Its column is wider, and so is the text of a number.
    {"Timecode", "TRIGGERS", "timecode/01023045.tcevent", 1023045, "01:02:30:45", kWide, "1000:00:00:00"},
    {"Timecode", "TRIGGERS", "timecode/01023045.tcevent", 1023045, "01:02:30:45", 9999999999999,
     "9999999:99:99:99"},
};

// A button of the paged station whose row, its number and its name, is wider than the list.
const QString kLongName = QStringLiteral("A button named at greater length than the list is wide");

QByteArray FileOf(const EditorWindowTesting::Project &project, const QString &path)
{
    QFile file(project.dir.filePath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the list's viewport draws in the cell: the text, and how far right it reaches.
struct CellText {
    QString text;
    double left = 0;
    QFont font;
};
std::optional<CellText> DrawnInCell(QVResourceListBox *list, int row, int column)
{
    list->SetScrollPosition(row);
    QWidget *viewport = list->viewport();
    RecordingPaintDevice device(viewport->width(), viewport->height());
    viewport->render(&device);
    const int top = list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight();
    const int left = list->ColumnLeft(column);
    for (const RecordingPaintEngine::TextCall &call : device.Engine().texts)
        if (call.at.y() > top && call.at.y() <= top + list->DefaultRowHeight() && call.at.x() >= left &&
            call.at.x() < left + list->ColumnWidth(column))
            return CellText{call.text, call.at.x(), call.font};
    return std::nullopt;
}

// The text drawn in the cell is the whole text when that fits in the column, and otherwise the
// longest beginning of it that fits with an ellipsis after it; either way it ends inside the column.
void ExpectNothingCut(QVResourceListBox *list, int row, int column, const QString &whole)
{
    const std::optional<CellText> drawn = DrawnInCell(list, row, column);
    ASSERT_TRUE(drawn) << "nothing drawn in the cell";
    const QFontMetricsF metrics(drawn->font);
    const double right = list->ColumnLeft(column) + list->ColumnWidth(column);
    const auto fits = [&](const QString &text) { return drawn->left + metrics.horizontalAdvance(text) <= right; };
    EXPECT_TRUE(fits(drawn->text)) << "\"" << drawn->text.toStdString() << "\" goes past the column's edge";
    if (fits(whole)) {
        EXPECT_EQ(drawn->text, whole);
        return;
    }
    if (!drawn->text.endsWith(kEllipsis)) {
        ADD_FAILURE() << "\"" << drawn->text.toStdString() << "\" is cut without an ellipsis";
        return;
    }
    const QString kept = drawn->text.chopped(kEllipsis.size());
    EXPECT_TRUE(whole.startsWith(kept)) << drawn->text.toStdString();
    // One character more would not have fitted.
    EXPECT_FALSE(fits(whole.left(kept.size() + 1) + kEllipsis)) << drawn->text.toStdString();
}

class NumberColumnTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        QString error;
        ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
        for (const Case &c : kCases) {
            const QString copied = QString::fromLatin1(c.copied);
            project.Write(copied.left(copied.lastIndexOf(u'/') + 1) + QString::number(c.wide) +
                              copied.mid(copied.lastIndexOf(u'.')),
                          FileOf(project, copied));
        }
        TriggerResource button(kWide);
        button.name = kLongName;
        project.Write(QStringLiteral("stations/%1/p1/%2.button").arg(TestShow::kPagedStation).arg(kWide),
                      button.StringValue());
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([] {
            EditorWindowTesting::CloseEditorWindows();
            UiTesting::CloseAllWindows();
        });
    }

    EditorWindowTesting::Project project;
};

TEST_F(NumberColumnTextTest, ANumberWiderThanItsColumnEndsInAnEllipsisOnEveryNumberedPage)
{
    EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(window);
    for (const Case &c : kCases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.shown);
        window->SelectItemByName(c.item, c.section);
        auto *page = qobject_cast<NumberedRecordPage *>(EditorWindowTesting::CurrentPage(window));
        ASSERT_TRUE(page);
        QVResourceListBox *list = page->ObjectList;
        const auto row = [&] { return list->RowWithID(c.wide, {}, 0); };
        ASSERT_TRUE(waitUntil([&] { return row() >= 0 && !list->rowData(row())->loading; }));
        ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
        const int column = page->Columns->ListColumn(1);
        ExpectNothingCut(list, row(), column, c.shown);
        // A number that fits is drawn as it is.
        ExpectNothingCut(list, list->RowWithID(c.copiedNumber, {}, 0), column, c.copiedShown);
    }
}

TEST_F(NumberColumnTextTest, AStationRowWiderThanTheListEndsInAnEllipsis)
{
    EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(window);
    window->SelectItemByName("Stations", "TRIGGERS");
    auto *page = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(page);
    QVStationMenu *menu = page->StationMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->RowWithID(TestShow::kPagedStation, {}, 0) >= 0; }));
    menu->setCurrentIndex(menu->RowWithID(TestShow::kPagedStation, {}, 0));
    QVResourceListBox *list = page->NavigationList();
    const auto row = [list] {
        for (int at = 0; at < list->ListCount(); ++at)
            if (const auto record = list->rowData(at); record && record->res && record->res->resID == kWide)
                return record->res->valid && !record->loading ? at : -1;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == TestShow::kPagedStation && row() >= 0; }));
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    ExpectNothingCut(list, row(), 0, QStringLiteral("1000000000: ") + kLongName);
}

} // namespace
} // namespace number_column_text
