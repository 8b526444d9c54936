// The question the closing sheet asks of the edits still to apply, from what its pages say of them:
// what could not be stored is named, as far as the pages name it, the names that do not fit counted;
// what the user chose not to store over what is there is named apart.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/ClosingSheet.h"
#include "app/WindowClosing.h"
#include "controls/SuperPushButton.h"
#include "panels/QVEditorPanel.h"

namespace closing_sheet_words {
namespace {

// A page holding edits that were not stored, as it names them.
struct HeldEdits {
    QStringList declined;
    QStringList unstored;
    // Edits besides the declined ones: those named unstored, or unnamed ones when it names none.
    bool besides = true;
};

class PageHolding : public QVEditorPanel {
public:
    explicit PageHolding(const HeldEdits &held) : mHeld(held) {}
    bool HasPendingEdits() const override { return true; }
    QStringList DeclinedRecords() const override { return mHeld.declined; }
    bool HasPendingEditsBesidesDeclined() const override { return mHeld.besides; }
    QStringList UnstoredNames() const override { return mHeld.unstored; }

private:
    HeldEdits mHeld;
};

struct Words {
    const char *name;
    std::vector<HeldEdits> pages;
    QString message;
    // Before "They are lost…" or "All of them are lost…".
    QString explanation;
};

void PrintTo(const Words &words, std::ostream *out)
{
    *out << words.name;
}

const QString kLost = QStringLiteral("lost when the window closes. Don't Close keeps it open, with the changes still "
                                     "to apply.");
const QString kNotStored = QStringLiteral("Close \"Demo\" without the changes that could not be stored?");

QStringList Macros(int from, int to)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << QStringLiteral("Macro %1").arg(n);
    return names;
}

const Words kWords[] = {
    {"OneNamed", {{{}, {"Macro 2"}}}, kNotStored, "Macro 2 could not be stored. They are " + kLost},
    {"TwoPages", {{{}, {"Macro 2"}}, {{}, {"the LCD Display settings"}}}, kNotStored,
     "Macro 2 and the LCD Display settings could not be stored. They are " + kLost},
    // Named by two pages, named once.
    {"NamedTwice", {{{}, {"the notes"}}, {{}, {"the notes"}}}, kNotStored,
     "The notes could not be stored. They are " + kLost},
    {"FiveListed", {{{}, Macros(1, 5)}}, kNotStored,
     "Macro 1, Macro 2, Macro 3, Macro 4 and Macro 5 could not be stored. They are " + kLost},
    {"SixCounted", {{{}, Macros(1, 6)}}, kNotStored,
     "Macro 1, Macro 2, Macro 3, Macro 4, Macro 5 and 1 other could not be stored. They are " + kLost},
    {"TwelveCounted", {{{}, Macros(1, 12)}}, kNotStored,
     "Macro 1, Macro 2, Macro 3, Macro 4, Macro 5 and 7 others could not be stored. They are " + kLost},
    // A page that names none of its edits: the others are named, and those said to be there.
    {"BesideUnnamed", {{{}, {"Macro 2"}}, {{}, {}}}, kNotStored,
     "Macro 2 and other changes could not be stored. They are " + kLost},
    {"NoneNamed", {{{}, {}}}, kNotStored, "They are " + kLost},
    {"DeclinedCounted", {{Macros(1, 7), {}, false}}, "Close \"Demo\" without the changes to Macro 1, Macro 2, Macro 3, "
                                                     "Macro 4, Macro 5 and 2 others?",
     "You chose not to replace what is there with them. They are " + kLost},
    {"DeclinedAndRefused", {{{"Macro 1"}, {"Macro 2"}}, {{"the layout of page 3.2"}, {}, false}},
     "Close \"Demo\" without the changes that could not be stored and those to Macro 1 and the layout of page 3.2?",
     "Macro 2 could not be stored. You chose not to replace what is there with the changes to Macro 1 and the layout "
     "of page 3.2. All of them are " + kLost},
};

class ClosingSheetWordsTest : public testing::TestWithParam<Words> {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override { delete window.data(); }

    QPointer<QMainWindow> window = new QMainWindow;
};

TEST_P(ClosingSheetWordsTest, TheQuestionNamesWhatCouldNotBeStored)
{
    auto pages = std::make_shared<QList<QVEditorPanel *>>();
    for (const HeldEdits &held : GetParam().pages)
        *pages << new PageHolding(held);
    for (QVEditorPanel *page : *pages)
        page->setParent(window);
    auto *closing = new WindowClosing(window, nullptr,
                                      {[] { return false; }, [] { return false; }, [pages] { return *pages; },
                                       [] { return QStringLiteral("in \"Demo\""); }, [] { return QStringLiteral("Demo"); }});

    ASSERT_FALSE(closing->ReadyToClose());
    ASSERT_TRUE(waitUntil([&] { return closing->sheet() && closing->sheet()->asking(); }));
    EXPECT_EQ(closing->sheet()->MessageLabel()->text(), GetParam().message);
    EXPECT_EQ(closing->sheet()->ExplanationLabel()->text(), GetParam().explanation);
    QTest::mouseClick(closing->sheet()->KeepButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !closing->isClosing(); }));
}

INSTANTIATE_TEST_SUITE_P(Pages, ClosingSheetWordsTest, testing::ValuesIn(kWords),
                         [](const testing::TestParamInfo<Words> &info) { return std::string(info.param.name); });

} // namespace
} // namespace closing_sheet_words
