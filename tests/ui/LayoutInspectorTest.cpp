// The layout editor's property sheet: rows built from the page editor's properties (grouped lines,
// menus, fonts), scrolling by bar and wheel, every kind of edit sent back, and the image rows drawn.
#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "ScriptedUi.h"
#include "UserChoices.h"
#include "base/RuntimeException.h"
#include "core/JsonDictionary.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "editors/stations/layout/inspector/TextValue.h"
#include "platform/Pictures.h"

namespace {

using LayoutInspector::LayoutInspector;
namespace Json = core::Json;

// Parses a JSON array into the list of properties that the sheet takes. A parse error is recorded
// as a test failure together with the JSON and the reader's message, but the test goes on with
// whatever list the result converts to.
QVariantList Items(const QByteArray &json)
{
    const Json::ReadResult read = Json::Read(json);
    EXPECT_TRUE(read.ok) << json.constData() << " " << read.error.toStdString();
    return read.value.toList();
}

// Gives the dictionary behind one item. The tests compare this reference with a control's
// `dictionary()` to prove that the row is bound to that very item. `at` needs an index inside the
// list.
core::JsonDictionaryRef ItemOf(const QVariantList &items, int index)
{
    return Json::Dictionary(items.at(index));
}

// The visible members (templates aside) of one set, by place.
template <typename Control> QList<QRect> Shown(const platform::ControlSet<Control> &set)
{
    QList<QRect> places;
    // Index 0 is the template from which the rows are made, so counting starts above it.
    // `isVisibleTo` the parent ignores whether the window itself is on screen and leaves out just
    // the members that were hidden.
    for (int index : set.Indexes())
        if (index > 0 && set(index)->isVisibleTo(set(index)->parentWidget()))
            places.append(set(index)->geometry());
    return places;
}

// Like `Shown`, but gives the controls themselves and includes hidden ones. The result counts from
// 0 while the set counts from 1, so `labels[3]` of this list is `LabelTemplate(4)` when no index
// is skipped.
template <typename Control> QList<Control *> Members(const platform::ControlSet<Control> &set)
{
    QList<Control *> members;
    for (int index : set.Indexes())
        if (index > 0)
            members.append(set(index));
    return members;
}

// Gives each test a fresh sheet of 300 by 300 inside a larger window. Most expected numbers below
// rest on that height: the scroll range is the content height less 300.
class LayoutInspectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Reset before and after each test, so that answers queued for dialogs or counts of calls
        // from one test cannot reach the next.
        ScriptedUi::Instance().Reset();
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        // The window is the Qt parent and so deletes the sheet; `sheet` is a plain pointer that
        // must not be used once `window` is reset.
        sheet = new LayoutInspector(window.get());
        sheet->setGeometry(0, 0, 300, 300);
        window->show();
    }
    void TearDown() override
    {
        // The window is destroyed inside the callback given to `CloseWindows`, and the script is
        // reset after that, when no control is left that could still call on it.
        ScriptedUi::Instance().CloseWindows([this] { window.reset(); });
        ScriptedUi::Instance().Reset();
    }
    void Build(const QByteArray &json)
    {
        // The list is kept in the fixture because the rows are bound to its dictionaries. Tests
        // look at `items` after the build to see both which item a row holds and what the sheet
        // wrote into it, such as `ALLOW_CR`.
        items = Items(json);
        sheet->BuildInspector(items);
    }
    // Tops of every row control but the scroll bar, in child order (templates included).
    QList<int> Tops()
    {
        // Controls removed by a rebuild stay children of the sheet until their deferred deletion
        // runs. Flushing those events first keeps dead rows out of the list, so that two calls can
        // be compared entry by entry.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<int> tops;
        // Templates are kept in the list on purpose: the scrolling tests expect them to move with
        // the rows, since the whole list is compared with one shift.
        for (QObject *child : sheet->children())
            if (auto *control = qobject_cast<QWidget *>(child); control && control != sheet->ScrollBarV())
                tops.append(control->y());
        return tops;
    }

    // Owns the window and, through it, the sheet and its controls.
    std::unique_ptr<QWidget> window;
    LayoutInspector *sheet = nullptr;
    QVariantList items;
};

// --- Text of values ---

TEST(LayoutTextValueTest, NumbersAndNumericStringsGiveTheSameText)
{
    // The values and the expected texts below are matched by position. Booleans, objects and
    // arrays give an empty text, and a numeric string gives the same text as the number.
    // 18446744073709551615 is above the signed 64-bit range and must keep all its digits, which a
    // detour through double would lose.
    const QVariantList values = Items(R"([42, -7, 0, "17", 2.5, true, false, {"a":1}, [1], 18446744073709551615, "", 1e300])");
    const QString expected[] = {"42", "-7", "0", "17", "2.5", "", "", "", "", "18446744073709551615", "", "1e+300"};
    // An ASSERT, because the loop indexes `expected` with the size of `values`.
    ASSERT_EQ(values.size(), std::size(expected));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(Helpers::TextValue(values.at(i)), expected[i]) << i;
    // Compared after converting back, so the test asks that the text carries the exact double and
    // leaves its spelling open.
    EXPECT_EQ(Helpers::TextValue(QVariant(-0.1)).toDouble(), -0.1);
    // Null and a missing value throw here, whereas other kinds without a text give an empty one.
    // The sheet itself must therefore deal with null before or around this call: a null number row
    // further down shows an empty field and does not stop the build.
    EXPECT_THROW(Helpers::TextValue(Json::Null()), platform::RuntimeException);
    EXPECT_THROW(Helpers::TextValue(QVariant()), platform::RuntimeException);
}

// --- Rows ---

TEST_F(LayoutInspectorTest, CoordinatesGroupIntoTwoColumnLines)
{
    // One list of properties with the places of its text fields and the total height. Each line of
    // rows takes 26 and 24 is added below the last one, so two lines give 26 + 26 + 24 = 76 and
    // one line gives 50.
    struct Case {
        const char *json;
        QList<QRect> fields;
        int64_t contentHeight;
    } cases[] = {
        {R"([{"key":"x","value":1},{"key":"y","value":2},{"key":"width","value":3},{"key":"height","value":4}])",
         {{100, 0, 40, 20}, {200, 0, 40, 20}, {100, 26, 40, 20}, {200, 26, 40, 20}},
         76},
        // Any two items followed by x2 and y2.
        {R"([{"key":"a","type":"text"},{"key":"b"},{"key":"X2"},{"key":"y2"}])",
         {{100, 0, 40, 20}, {200, 0, 40, 20}, {100, 26, 40, 20}, {200, 26, 40, 20}},
         76},
        // x and y before anything else: one line, then the third item's own row.
        {R"([{"key":"x"},{"key":"y"},{"key":"z","type":"number"}])",
         {{100, 0, 40, 20}, {200, 0, 40, 20}, {100, 26, 100, 20}},
         76},
        {R"([{"key":"fontSize","value":"12"},{"key":"bold","value":true},{"key":"italic"}])", {{100, 0, 40, 20}}, 50},
    };
    // The same sheet is rebuilt for each case, so leftovers of an earlier case would show up as
    // extra fields.
    for (const Case &c : cases) {
        Build(c.json);
        EXPECT_EQ(Shown(sheet->TextFieldTemplate), c.fields) << c.json;
        EXPECT_EQ(sheet->contentHeight(), c.contentHeight) << c.json;
    }
    // Two items are enough for a coordinate line. The labels show the two columns: the first at 8
    // and 80 wide, the second at 150 and 40 wide, each left of its 40 wide field at 100 or 200.
    Build(R"([{"key":"x","name":"X","value":12},{"key":"y","name":"Y"}])");
    const QList<QRect> labels = Shown(sheet->LabelTemplate);
    EXPECT_EQ(labels, QList<QRect>({{8, 0, 80, 20}, {150, 0, 40, 20}}));
    EXPECT_EQ(sheet->TextFieldTemplate(1)->Text(), "12");
    EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), "0"); // a grouped field without a value
    EXPECT_TRUE(sheet->TextFieldTemplate(1)->allowNumbersOnly);
    // Compares references, not contents: an edit must land in the item that the caller passed in.
    EXPECT_EQ(sheet->TextFieldTemplate(1)->dictionary(), ItemOf(items, 0));
    EXPECT_EQ(sheet->LabelTemplate(1)->text(), "X");
    EXPECT_TRUE(sheet->LabelTemplate(1)->alignment() & Qt::AlignRight);
}

// Colour groups are found by how the keys end, whatever their prefix or case: `btnBORDERCOLOR` and
// `btnborderWidth` still count. The two colours share the first line; the second line has the
// radius in the left column and the border width in the right.
TEST_F(LayoutInspectorTest, ColourGroupsTakeThreeOrFourItems)
{
    Build(R"([{"key":"btnColor","value":"#f80"},{"key":"btnBORDERCOLOR","value":"#102030"},
              {"key":"btnborderWidth","value":2},{"key":"cornerRadius","value":"6"}])");
    EXPECT_EQ(Shown(sheet->ColorButtonTemplate), QList<QRect>({{100, 0, 40, 20}, {200, 0, 40, 20}}));
    EXPECT_EQ(Shown(sheet->TextFieldTemplate), QList<QRect>({{100, 26, 40, 20}, {200, 26, 40, 20}}));
    // The short form doubles each digit: `#f80` is `#ff8800`, which is 255, 136, 0.
    EXPECT_EQ(sheet->ColorButtonTemplate(1)->value, QColor(255, 136, 0));
    EXPECT_EQ(sheet->ColorButtonTemplate(2)->value, QColor(0x10, 0x20, 0x30));
    // The fields do not follow the order of the items. The radius comes last in the list but is
    // built first, so it has index 1, and the border width has index 2.
    EXPECT_EQ(sheet->TextFieldTemplate(1)->Text(), "6");
    EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), "2");
    EXPECT_EQ(sheet->contentHeight(), 76);

    // A fourth key that is no radius or size: three items, the border width alone on line 2.
    Build(R"([{"key":"color"},{"key":"borderColor","value":"102030"},{"key":"borderWidth"},
              {"key":"label","type":"text","value":"hi"}])");
    EXPECT_EQ(sheet->ColorButtonTemplate(1)->value, QColor(0, 0, 0));
    EXPECT_EQ(sheet->ColorButtonTemplate(2)->value, QColor(0, 0, 0)); // no "#": black
    // The border width keeps its right column at 200 even with nothing on its left. The text item
    // was not taken into the group and gets an ordinary row, 100 wide, at 52.
    EXPECT_EQ(Shown(sheet->TextFieldTemplate), QList<QRect>({{200, 26, 40, 20}, {100, 52, 100, 20}}));
    EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), "hi");
    // Two lines of the group, one ordinary row and the space at the end: 102.
    EXPECT_EQ(sheet->contentHeight(), 52 + 26 + 24);
}

// Font size, bold and italic are three items but share one line, hence a height of 26 + 24 = 50.
// The two booleans become picture buttons instead of check boxes.
TEST_F(LayoutInspectorTest, FontSizeLineCarriesTheStyleButtons)
{
    Build(R"([{"key":"fontSize","value":14,"type":"number"},{"key":"bold","value":true,"type":"boolean"},
              {"key":"italic","value":false,"type":"boolean"}])");
    // The leading `::` is needed because the using declaration at the top makes the plain name
    // `LayoutInspector` mean the class here, not the namespace that holds the control types.
    const QList<::LayoutInspector::FontStyleButtonTemplate *> buttons = Members(sheet->FontStyleButtonTemplate);
    ASSERT_EQ(buttons.size(), 2);
    const QImage &bold = platform::Pictures::Named("Font_Bold_Sprite");
    EXPECT_EQ(buttons[0]->pos(), QPoint(152, 0));
    // The second button starts where the first one's picture ends, so its place depends on the
    // width of the bold sprite and is computed from it.
    EXPECT_EQ(buttons[1]->pos(), QPoint(152 + bold.width(), 0));
    EXPECT_TRUE(buttons[0]->isVisible());
    // Copies of a QImage share their cache key until one is changed, so equal keys show that the
    // button holds the named picture without comparing pixels.
    EXPECT_EQ(buttons[0]->sprite.cacheKey(), platform::Pictures::Named("Font_Bold_Selected_Sprite").cacheKey());
    EXPECT_EQ(buttons[1]->sprite.cacheKey(), platform::Pictures::Named("Font_Italic_Sprite").cacheKey());
    EXPECT_EQ(buttons[0]->dictionary(), ItemOf(items, 1));
    EXPECT_EQ(sheet->contentHeight(), 50);
}

// Runs through each kind of single row in one list, so that every row's place also checks the
// heights of the rows above it.
TEST_F(LayoutInspectorTest, SingleRowsTakeTheirPlaces)
{
    Build(R"([{"type":"section","name":"Button"},
              {"type":"number","key":"buttonID","name":"ID","value":42},
              {"type":"number","key":"opacity","name":"Opacity"},
              {"type":"Section","name":"Text"},
              {"type":"multiline","key":"text","name":"hidden","value":"a"},
              {"type":"boolean","key":"visible","value":true},
              {"type":"color","key":"fill"},
              {"type":"image","key":"icon","value":""},
              {"type":"gadget","key":"odd"},
              {"key":"untyped"},
              {"type":"text","key":"caption","value":5}])");
    // One term for each item in order, then the space at the end. The running sums are the tops
    // checked below: the second heading starts at 26 + 26 + 26 = 78 and the multiline row at 78 +
    // 30 = 108. An unknown type and a missing type add 0, so the last text row lands at 304, right
    // after the image row.
    int64_t expected = 26 + 26 + 26 + 30 + 72 + 26 + 26 + 72 + 0 + 0 + 26 + 24;
    EXPECT_EQ(sheet->contentHeight(), expected);
    // The first heading has no separator; the later one sits 4 below its separator.
    EXPECT_EQ(Shown(sheet->SeparatorTemplate), QList<QRect>({{0, 78, sheet->SeparatorTemplate(0)->width(), 4}}));
    // Members in building order: the first heading, the two number rows, then the second heading
    // at position 3.
    const QList<::LayoutInspector::LabelTemplate *> labels = Members(sheet->LabelTemplate);
    EXPECT_EQ(labels[0]->geometry().topLeft(), QPoint(8, 0));
    EXPECT_TRUE(labels[0]->font().bold());
    EXPECT_EQ(labels[3]->text(), "Text");
    EXPECT_EQ(labels[3]->y(), 82);
    EXPECT_TRUE(labels[3]->font().bold());
    for (QLabel *label : labels)
        EXPECT_NE(label->text(), "hidden"); // multiline rows have no name
    // Only the buttonID number has a link, 8 right of its field and centred on it.
    EXPECT_EQ(Shown(sheet->LinkButtonTemplate), QList<QRect>({{208, 28, 16, 16}}));
    const QList<QRect> fields = Shown(sheet->TextFieldTemplate);
    // The multiline field differs from the others: it starts at 52 and is 188 by 64, where a plain
    // field starts at 100 and is 100 by 20. It can use the space on the left because its row has
    // no label.
    EXPECT_EQ(fields, QList<QRect>({{100, 26, 100, 20}, {100, 52, 100, 20}, {52, 108, 188, 64}, {100, 304, 100, 20}}));
    // An ungrouped number without a value stays empty, unlike a grouped field, which shows "0".
    EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), ""); // a number row without a value
    EXPECT_EQ(sheet->TextFieldTemplate(4)->Text(), "5");
    EXPECT_FALSE(sheet->TextFieldTemplate(4)->allowNumbersOnly);
    // The sheet marks a multiline item in its own dictionary, and the mark is visible here because
    // `items` shares that dictionary. A plain text row must not get it.
    EXPECT_TRUE(ItemOf(items, 4)->value("ALLOW_CR").toBool());
    EXPECT_FALSE(ItemOf(items, 10)->contains("ALLOW_CR"));
    EXPECT_EQ(Shown(sheet->CheckboxTemplate), QList<QRect>({{100, 180, 100, 20}}));
    EXPECT_TRUE(sheet->CheckboxTemplate(1)->selected());
    EXPECT_EQ(Shown(sheet->ColorButtonTemplate), QList<QRect>({{100, 206, 40, 20}}));
    EXPECT_EQ(Shown(sheet->ThumbnailTemplate), QList<QRect>({{100, 232, 150, 64}}));
    EXPECT_EQ(sheet->ThumbnailTemplate(1)->dictionary(), ItemOf(items, 7));
}

TEST_F(LayoutInspectorTest, EmptyListsAndRebuildsLeaveOnlyTheNewRows)
{
    Build(R"([{"type":"text","key":"a"},{"type":"boolean","key":"b"},{"type":"fonts","key":"f","value":"Nexa"}])");
    // A QPointer turns null when its widget is destroyed, so it can be checked after the rebuild
    // without touching a dead control.
    QPointer<QWidget> oldField = sheet->TextFieldTemplate(1);
    Build(R"([{"type":"color","key":"c"}])");
    // Old rows are deleted by a deferred event; the pointer stays set until such events are run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldField.isNull());
    // Index 0 must survive a rebuild, since it is the template for the next rows. New rows start
    // again at 1, and asking for an index that is gone gives null.
    EXPECT_EQ(sheet->TextFieldTemplate.Indexes(), QList<int>({0}));
    EXPECT_EQ(sheet->CheckboxTemplate.Indexes(), QList<int>({0}));
    EXPECT_EQ(sheet->ColorButtonTemplate.Indexes(), QList<int>({0, 1}));
    // The font row's state has to go with the row. A menu pointer or an index kept from the first
    // list would refer to a menu that no longer exists.
    EXPECT_EQ(sheet->fontMenu(), nullptr);
    EXPECT_EQ(sheet->fontUnsafeIndex(), -1);
    EXPECT_EQ(sheet->CheckboxTemplate(1), nullptr);
    EXPECT_NE(sheet->CheckboxTemplate(0), nullptr);
    Build("[]");
    // An empty list still has the space at the end, and 24 is far below the sheet's 300, so there
    // is nothing to scroll.
    EXPECT_EQ(sheet->contentHeight(), 24);
    EXPECT_EQ(sheet->ScrollBarV()->maximum(), 0);
}

// A key, type or name that is not a string makes the build throw. The rows before the bad item
// stay and are bound to the new list, no later item gets a row, and the content height keeps its
// last value.
TEST_F(LayoutInspectorTest, ABadPropertyStopsTheBuildThereAndKeepsTheHeight)
{
    Build(R"([{"type":"text","key":"a"}])");
    const int64_t before = sheet->contentHeight();
    // Each list has the fault in its second item, once in the key, once in the type and once in
    // the name, with a good row on either side.
    const char *bad[] = {
        R"([{"type":"text","key":"ok"},{"type":"text","key":1},{"type":"text","key":"c"}])",
        R"([{"type":"text","key":"ok"},{"type":7,"key":"b"},{"type":"text","key":"c"}])",
        R"([{"type":"text","key":"ok"},{"type":"text","key":"b","name":[]},{"type":"text","key":"c"}])",
    };
    for (const char *json : bad) {
        // Assigned directly, not through `Build`, because only the call on the next line is
        // expected to throw.
        items = Items(json);
        EXPECT_THROW(sheet->BuildInspector(items), platform::RuntimeException) << json;
        EXPECT_EQ(sheet->contentHeight(), before) << json;
        EXPECT_EQ(sheet->TextFieldTemplate(1)->dictionary(), ItemOf(items, 0)) << json;
        for (int index : sheet->TextFieldTemplate.Indexes()) {
            // The template has no dictionary, and a row may exist without one when the build
            // stopped, so the check is made just for bound fields.
            if (auto dictionary = sheet->TextFieldTemplate(index)->dictionary()) {
                EXPECT_NE(dictionary->value("key").toString(), "c") << json;
            }
        }
    }
    // An element that is no object already stops the row before it, which looks ahead at its key.
    items = Items(R"([{"type":"text","key":"ok"},7])");
    EXPECT_THROW(sheet->BuildInspector(items), platform::RuntimeException);
    EXPECT_EQ(sheet->contentHeight(), before);
}

TEST_F(LayoutInspectorTest, ValuesOfTheWrongKindShowAsMissingAndLeaveTheRestWorking)
{
    // Each row with a value its kind cannot show, between two good text rows. The wrong value is
    // shown as missing or as the row's default; the row is still bound and edits like any other.
    struct Case {
        const char *row;
        std::function<void(LayoutInspector *)> shows;
    };
    // The field under test has index 2, since the text row "before" it takes index 1. The other
    // kinds use their own sets, where the row under test is the first.
    const auto field = [](const char *text) {
        return [text](LayoutInspector *sheet) { EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), text); };
    };
    const auto unchecked = [](LayoutInspector *sheet) { EXPECT_FALSE(sheet->CheckboxTemplate(1)->selected()); };
    const auto black = [](LayoutInspector *sheet) { EXPECT_EQ(sheet->ColorButtonTemplate(1)->value, QColor(0, 0, 0)); };
    const auto noPicture = [](LayoutInspector *sheet) { EXPECT_FALSE(sheet->ThumbnailTemplate(1)->Picture().has_value()); };
    // An ASSERT returns from the function that holds it, here the lambda, and needs that function
    // to return void.
    const auto noneChosen = [](LayoutInspector *sheet) {
        ASSERT_NE(sheet->PopupMenuTemplate(1), nullptr);
        EXPECT_EQ(sheet->PopupMenuTemplate(1)->ListIndex(), -1);
        EXPECT_NE(sheet->PopupMenuTemplate(1)->dictionary(), nullptr);
    };
    const auto noFont = [&noneChosen](LayoutInspector *sheet) {
        noneChosen(sheet);
        EXPECT_FALSE(sheet->fontWarningIcon()->isVisibleTo(sheet));
        // With a font value of the wrong kind the menu begins with the panel fonts at once. No row
        // for an unknown font is put in front, as it would be for a name that is not found or for
        // a missing value.
        EXPECT_EQ(sheet->PopupMenuTemplate(1)->RowText(0), LayoutInspector::PanelFonts().first());
    };
    // Kinds matter, not just contents: 1 does not tick a check box, and a string does not either.
    // The two huge numbers check that a menu value beyond the range of an id selects nothing and
    // does not wrap round to a valid row.
    const Case cases[] = {
        {R"({"type":"fonts","key":"font","name":"Font","value":3})", noFont},
        {R"({"type":"fonts","key":"font","name":"Font","value":null})", noFont},
        {R"({"type":"text","key":"label","name":"Font","value":true})", field("")},
        {R"({"type":"text","key":"label","name":"Font","value":{"a":1}})", field("")},
        {R"({"type":"multiline","key":"label","name":"Font","value":["x"]})", field("")},
        {R"({"type":"number","key":"size","name":"Font","value":null})", field("")},
        {R"({"type":"number","key":"size","name":"Font","value":false})", field("")},
        {R"({"type":"boolean","key":"visible","name":"Font","value":"yes"})", unchecked},
        {R"({"type":"boolean","key":"visible","name":"Font","value":1})", unchecked},
        {R"({"type":"color","key":"fill","name":"Font","value":5})", black},
        {R"({"type":"color","key":"fill","name":"Font","value":[255,0,0]})", black},
        {R"({"type":"image","key":"icon","name":"Font","value":5})", noPicture},
        {R"({"type":"image","key":"icon","name":"Font","value":{}})", noPicture},
        {R"({"type":"menu","key":"m","name":"Font","menu_values":["A","B"],"value":null})", noneChosen},
        {R"({"type":"menu","key":"m","name":"Font","menu_values":["A","B"],"value":[1]})", noneChosen},
        {R"({"type":"menu","key":"m","name":"Font","menu_values":["A","B"],"value":1e300})", noneChosen},
        {R"({"type":"menu","key":"m","name":"Font","menu_values":["A","B"],"value":18446744073709551615})", noneChosen},
    };
    for (const Case &c : cases) {
        // Adds the row's JSON to each failure in this pass, including those raised inside the
        // `shows` functions.
        SCOPED_TRACE(c.row);
        const QByteArray json = QByteArray(R"([{"type":"text","key":"before","value":"b"},)") + c.row +
                                R"(,{"type":"text","key":"after","value":"a"}])";
        // Made before the build, so that a signal sent while the rows are being filled is caught
        // too.
        QSignalSpy changes(sheet, &LayoutInspector::ValueChanged);
        ASSERT_NO_THROW(Build(json));
        c.shows(sheet);
        // A single wrong value is reported by the row's name, and the two good rows around it add
        // nothing.
        EXPECT_EQ(sheet->wrongValues(), QStringList{"Font"});
        EXPECT_TRUE(changes.isEmpty()) << "nothing is written back by showing it";
        // The item keeps the file's value.
        const QVariantList original = Items(json);
        // The list is parsed a second time for an untouched copy, and both values are compared as
        // written JSON, which works alike for null, arrays and objects.
        EXPECT_EQ(Json::Write(ItemOf(items, 1)->value("value")), Json::Write(ItemOf(original, 1)->value("value")));
        // The rows after it came, and edit.
        const QList<::LayoutInspector::TextFieldTemplate *> fields = Members(sheet->TextFieldTemplate);
        // The last field belongs to "after" in every case, whether the row under test has a text
        // field of its own or not.
        ASSERT_FALSE(fields.isEmpty());
        ::LayoutInspector::TextFieldTemplate *after = fields.last();
        EXPECT_EQ(after->dictionary(), ItemOf(items, 2));
        after->SetText("edited");
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes[0][0].toString(), "after");
        EXPECT_EQ(changes[0][2].toString(), "edited");
    }
    // A good sheet after them has nothing to tell.
    Build(R"([{"type":"fonts","key":"font","name":"Font","value":"Nexa"},{"type":"number","key":"x","value":"12"}])");
    // The list of wrong values belongs to the latest build and must not gather names from earlier
    // ones.
    EXPECT_TRUE(sheet->wrongValues().isEmpty());
    // Several wrong ones are named once each, in their order, by name or else by key.
    Build(R"([{"type":"number","key":"x","name":"X","value":{}},{"type":"number","key":"y","value":[]},
              {"type":"boolean","key":"b","name":"X","value":"no"}])");
    // "X" names both the first and the third item but appears once; the second item has no name,
    // so its key stands in.
    EXPECT_EQ(sheet->wrongValues(), QStringList({"X", "y"}));
}

TEST_F(LayoutInspectorTest, AnEditOfARowWithAWrongValueSendsTheNewOne)
{
    Build(R"([{"type":"boolean","key":"visible","name":"Visible","value":"yes"},
              {"type":"fonts","key":"font","name":"Font","value":3}])");
    QSignalSpy changes(sheet, &LayoutInspector::ValueChanged);
    // As the user does: the controls report their own changes.
    sheet->CheckboxTemplate(1)->SetValue(true);
    // The position in the panel font list is the row in the menu here, because a wrong value puts
    // no unknown font in front.
    sheet->PopupMenuTemplate(1)->SetListIndex(int(LayoutInspector::PanelFonts().indexOf("Nexa")));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toString(), "visible");
    EXPECT_EQ(changes[0][2].value<QVariant>(), QVariant(true));
    EXPECT_EQ(changes[1][0].toString(), "font");
    EXPECT_EQ(changes[1][2].value<QVariant>().toString(), "Nexa");
}

// --- Menus and fonts ---

TEST_F(LayoutInspectorTest, MenuRowsSelectByIdOrPosition)
{
    struct Case {
        const char *json;
        int64_t selectedId;
        int listIndex;
        bool bound;
    } cases[] = {
        {R"([{"type":"menu","key":"m","menu_values":["Left","Centre","Right"],"value":1}])", 1, 1, true},
        {R"([{"type":"menu","key":"m","menu_values":["Left","Centre","Right"],"value":"2"}])", 2, 2, true},
        {R"([{"type":"menu","key":"m","menu_values":["Left","Centre","Right"],"value":7}])", -1, -1, true},
        {R"([{"type":"menu","key":"m","menu_values":["0|Off","-","5|On"],"value":5}])", 5, 2, true},
        {R"([{"type":"menu","key":"m","menu_values":["A","B"]}])", 0, 0, true},
        // Badly described menus: shown as far as they go, never bound, and the next rows still come.
        {R"([{"type":"menu","key":"m"}])", -1, -1, false},
        {R"([{"type":"menu","key":"m","menu_values":"A"}])", -1, -1, false},
        {R"([{"type":"menu","key":"m","menu_values":["A",3]}])", -1, -1, false},
        // A value of the wrong kind selects nothing; the menu is still bound.
        {R"([{"type":"menu","key":"m","menu_values":["A","B"],"value":null}])", -1, -1, true},
    };
    for (const Case &c : cases) {
        QByteArray json(c.json);
        // Puts a text row before the closing bracket of each list. It must land at 26 in every
        // case, which proves that even a badly described menu takes its full line and does not
        // stop the build.
        json.insert(json.size() - 1, R"(,{"type":"text","key":"after"})");
        Build(json);
        auto *menu = sheet->PopupMenuTemplate(1);
        ASSERT_NE(menu, nullptr) << c.json;
        EXPECT_EQ(menu->geometry(), QRect(100, 0, 150, 20)) << c.json;
        EXPECT_EQ(menu->itemIndex(), c.selectedId) << c.json;
        EXPECT_EQ(menu->ListIndex(), c.listIndex) << c.json;
        // Without a dictionary a menu cannot send an edit. A value that matches no entry, such as
        // 7, still leaves the menu bound, so the user can choose a valid one.
        EXPECT_EQ(menu->dictionary() != nullptr, c.bound) << c.json;
        EXPECT_EQ(Shown(sheet->TextFieldTemplate), QList<QRect>({{100, 26, 100, 20}})) << c.json;
    }
    Build(R"([{"type":"menu","key":"m","menu_values":["0|Off","-","5|On"],"value":5}])");
    // The id and the bar are stripped from the text that is shown.
    EXPECT_EQ(sheet->PopupMenuTemplate(1)->RowText(2), "On");
}

TEST_F(LayoutInspectorTest, FontRowsListPanelFontsThenThisComputersAndWarn)
{
    // The menu's last part lists the families of the machine that runs the test, so positions
    // there are computed from this list. The two DejaVu families must be installed, one as a panel
    // font and one as a font that just this computer has.
    const QStringList installed = QFontDatabase::families();
    ASSERT_TRUE(installed.contains("DejaVu Sans Mono"));
    ASSERT_TRUE(installed.contains("DejaVu Sans"));
    // For a known font the menu has the 11 panel fonts at 0 to 10, a row at 11 that parts them
    // from the rest, and the installed families from 12. An unknown font puts two rows in front,
    // so it is itself selected at 0, the parting row moves to 13 and the installed families start
    // at 14.
    struct Case {
        const char *value;
        int64_t selected;
        int64_t unsafe;
        int64_t unknown;
        QString warning; // empty: hidden
    } cases[] = {
        {"Roboto", 8, 11, -1, {}},
        {"roboto", 8, 11, -1, {}},
        {"DejaVu Sans", 2, 11, -1, {}},
        {"DejaVu Sans Mono", 12 + installed.indexOf("DejaVu Sans Mono"), 11, -1, LayoutInspector::kInstalledOnlyWarning},
        {"Nowhere Grotesk", 0, 13, 0, LayoutInspector::kUnknownFontWarning},
    };
    for (const Case &c : cases) {
        Build(QStringLiteral(R"([{"type":"fonts","key":"fontFamily","name":"Font","value":"%1"}])").arg(c.value).toUtf8());
        SuperPopupMenu *menu = sheet->fontMenu();
        ASSERT_EQ(menu, sheet->PopupMenuTemplate(1)) << c.value;
        EXPECT_EQ(menu->itemIndex(), c.selected) << c.value;
        EXPECT_EQ(sheet->fontUnsafeIndex(), c.unsafe) << c.value;
        EXPECT_EQ(sheet->fontUnknownIndex(), c.unknown) << c.value;
        // The sheet leaves this mark in the item's own dictionary while it builds the row.
        EXPECT_TRUE(ItemOf(items, 0)->value("useItem").toBool());
        platform::Canvas *icon = sheet->fontWarningIcon();
        ASSERT_EQ(icon, sheet->WarningIconTemplate(1)) << c.value;
        EXPECT_EQ(icon->geometry(), QRect(258, 1, 16, 16));
        EXPECT_EQ(icon->isVisibleTo(sheet), !c.warning.isEmpty()) << c.value;
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(icon->toolTip(), c.warning) << c.value;
        }
    }
    EXPECT_EQ(sheet->fontMenu()->RowText(0), "Nowhere Grotesk (?)");
    // The first panel font sits at 2, after the two rows added for the unknown font.
    EXPECT_EQ(sheet->fontMenu()->RowText(2), "Akrobat");

    Build(R"([{"type":"fonts","key":"fontFamily"}])");
    // A missing value counts as an unknown font with an empty name, so the row shows the mark
    // alone.
    EXPECT_EQ(sheet->fontMenu()->RowText(0), " (?)");
    EXPECT_EQ(sheet->fontMenu()->itemIndex(), 0);
}

TEST_F(LayoutInspectorTest, ChoosingAFontSendsItsNameAndMovesToThePanelRow)
{
    const QStringList installed = QFontDatabase::families();
    Build(R"([{"type":"fonts","key":"fontFamily","value":"Nowhere Grotesk"}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    SuperPopupMenu *menu = sheet->fontMenu();
    QWidget *icon = sheet->fontWarningIcon();

    // The menu was built for an unknown font, so panel font 10 is at 2 + 10. The choice does not
    // rebuild the menu, and the same offsets hold for the rest of the test.
    menu->SetListIndex(2 + 10); // Vision
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.last().at(0).toString(), "fontFamily");
    EXPECT_EQ(sent.last().at(1).toString(), "fonts");
    EXPECT_EQ(sent.last().at(2), QVariant(QStringLiteral("Vision")));
    EXPECT_FALSE(icon->isVisibleTo(sheet));

    menu->SetListIndex(14 + installed.indexOf("DejaVu Sans Mono"));
    EXPECT_EQ(sent.last().at(2).toString(), "DejaVu Sans Mono");
    EXPECT_TRUE(icon->isVisibleTo(sheet));
    EXPECT_EQ(icon->toolTip(), LayoutInspector::kInstalledOnlyWarning);

    // This computer's DejaVu Sans is the panel font: the row moves up and the name goes out for it.
    sent.clear();
    menu->SetListIndex(14 + installed.indexOf("DejaVu Sans"));
    // DejaVu Sans is panel font 2, behind the two extra rows. Selecting it among the installed
    // families would otherwise show the warning for a font that the panel does have.
    EXPECT_EQ(menu->ListIndex(), 2 + 2);
    // The move to the other row may send the name again, so the count is left open and every
    // signal must carry the same name.
    ASSERT_GE(sent.count(), 1);
    for (const QList<QVariant> &args : sent)
        EXPECT_EQ(args.at(2).toString(), "DejaVu Sans");
    EXPECT_FALSE(icon->isVisibleTo(sheet));

    // The unknown row itself goes out without its mark.
    UserChoices::ChooseMenuIndex(menu, 0);
    EXPECT_EQ(sent.last().at(2).toString(), "Nowhere Grotesk");
    EXPECT_EQ(icon->toolTip(), LayoutInspector::kUnknownFontWarning);
}

TEST_F(LayoutInspectorTest, PlainMenusSendTheChosenIdAsText)
{
    Build(R"([{"type":"menu","key":"align","menu_values":["3|Left","7|Right"],"value":3}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    sheet->PopupMenuTemplate(1)->SetListIndex(1);
    ASSERT_EQ(sent.count(), 1);
    // The id "7" goes out, not the position 1, and as a string although the value came in as a
    // number.
    EXPECT_EQ(sent.last().at(2), QVariant(QStringLiteral("7")));
    EXPECT_EQ(sent.last().at(1).toString(), "menu");
}

// --- Scrolling ---

TEST_F(LayoutInspectorTest, ScrollBarFollowsContentAndHeight)
{
    // The maximum is the content less the height, never below 0: 500 - 301 = 199, and 200 - 300
    // gives 0. The steps are rounded up: nine tenths of 301 is 270.9 and gives a page of 271, and
    // a tenth of that page, 27.1, gives a line of 28.
    struct Case {
        int height;
        int64_t content;
        int maximum;
        int page;
        int line;
    } cases[] = {
        {300, 500, 200, 270, 27}, {301, 500, 199, 271, 28}, {300, 200, 0, 270, 27},
        {367, 500, 133, 331, 34}, {0, 24, 24, 0, 0},
    };
    for (const Case &c : cases) {
        sheet->resize(300, c.height);
        // Sets the height directly, without rows, so that the range can be checked for any
        // content.
        sheet->contentHeight(c.content);
        EXPECT_EQ(sheet->ScrollBarV()->maximum(), c.maximum) << c.height;
        EXPECT_EQ(sheet->ScrollBarV()->minimum(), 0);
        EXPECT_EQ(sheet->ScrollBarV()->pageStep(), c.page) << c.height;
        EXPECT_EQ(sheet->ScrollBarV()->singleStep(), c.line) << c.height;
    }
    sheet->resize(300, 300);
    // The bar is 15 wide, keeps to the right edge and takes the full height.
    EXPECT_EQ(sheet->ScrollBarV()->geometry(), QRect(285, 0, 15, 300));
}

// Builds a list of equal text rows, each 26 high, so the content is 26 times `rows` plus 24. The
// separator goes before each row but the first.
QByteArray TallList(int rows)
{
    QByteArray json = "[";
    for (int i = 0; i < rows; ++i)
        json += (i ? "," : "") + QStringLiteral(R"({"type":"text","key":"k%1","name":"Row %1","value":"v"})").arg(i).toUtf8();
    return json + "]";
}

TEST_F(LayoutInspectorTest, WheelAndBarMoveEveryRow)
{
    Build(TallList(15)); // 15 x 26 + 24 = 414: maximum 114
    ASSERT_EQ(sheet->ScrollBarV()->maximum(), 114);
    const QList<int> start = Tops();
    // Every control must move by the same amount from its place at scroll position 0.
    auto shifted = [&](int by) {
        QList<int> tops = start;
        for (int &top : tops)
            top -= by;
        return tops;
    };
    // The last argument is the vertical distance, and down is positive. The result tells that the
    // wheel was taken; it is true even when the position is already at an end and nothing moves.
    EXPECT_TRUE(sheet->Event_MouseWheel(10, 10, 0, 5));
    EXPECT_EQ(sheet->currentScrollValue(), 5);
    EXPECT_EQ(Tops(), shifted(5));
    // From 5, a move by -20 stops at 0, and the rows go back by 5, not by 20. Moving them by the
    // requested distance would push them below their start.
    EXPECT_TRUE(sheet->Event_MouseWheel(10, 10, 0, -20));
    EXPECT_EQ(sheet->currentScrollValue(), 0);
    EXPECT_EQ(Tops(), start);
    EXPECT_TRUE(sheet->Event_MouseWheel(10, 10, 0, -20)); // at 0: nothing moves
    EXPECT_EQ(Tops(), start);

    // The bar jumps forward, back and to the end. The rows must follow the difference from the
    // last position each time, or errors would add up over the three steps.
    sheet->ScrollBarV()->setValue(60);
    EXPECT_EQ(Tops(), shifted(60));
    sheet->ScrollBarV()->setValue(20);
    EXPECT_EQ(Tops(), shifted(20));
    sheet->ScrollBarV()->setValue(114);
    EXPECT_TRUE(sheet->Event_MouseWheel(10, 10, 0, 30)); // at the end
    EXPECT_EQ(Tops(), shifted(114));

    // A real wheel notch down moves the rows up.
    sheet->ScrollBarV()->setValue(0);
    // Qt gives one notch as 120 units of angle, negative when turned towards the user. There is no
    // pixel distance, so the sheet has to work from the angle; the exact step is not checked.
    QWheelEvent notch(QPointF(50, 50), sheet->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sheet, &notch);
    EXPECT_TRUE(notch.isAccepted());
    EXPECT_GT(sheet->currentScrollValue(), 0);
}

TEST_F(LayoutInspectorTest, ShortContentDoesNotScrollButTakesTheWheel)
{
    Build(TallList(3));
    const QList<int> start = Tops();
    EXPECT_EQ(sheet->ScrollBarV()->maximum(), 0);
    // 3 x 26 + 24 = 102 is less than 300. The wheel is still reported as taken although there is
    // nowhere to go.
    EXPECT_TRUE(sheet->Event_MouseWheel(0, 0, 0, 40));
    EXPECT_EQ(Tops(), start);
    EXPECT_EQ(sheet->currentScrollValue(), 0);
}

TEST_F(LayoutInspectorTest, RebuildsKeepTheScrollPositionOrFollowALowerEnd)
{
    Build(TallList(20)); // 544: maximum 244
    sheet->ScrollBarV()->setValue(120);
    const QRect field = sheet->TextFieldTemplate(1)->geometry();
    // Rows lie at their place less the scroll position, so the first one is now at 0 - 120.
    EXPECT_EQ(field.top(), -120);
    Build(TallList(20));
    // New rows are placed with the current scroll position taken off. Built from 0 instead, they
    // would be out of step with a bar that still stands at 120.
    EXPECT_EQ(sheet->TextFieldTemplate(1)->geometry(), field);
    EXPECT_EQ(sheet->ScrollBarV()->value(), 120);

    // 12 rows: 336, maximum 36... at 40 needs 13 rows: 362 - 300 = 62. Take 11 rows + a bigger row.
    Build(R"([{"type":"text","key":"a"},{"type":"text","key":"b"},{"type":"text","key":"c"},
              {"type":"text","key":"d"},{"type":"text","key":"e"},{"type":"text","key":"f"},
              {"type":"text","key":"g"},{"type":"text","key":"h"},{"type":"text","key":"i"},
              {"type":"text","key":"j"},{"type":"multiline","key":"k"}])"); // 10 x 26 + 72 + 24 = 356
    // 356 - 300 = 56 is below the old position of 120, so the bar is pulled back to its new end
    // and the rows must move with it.
    EXPECT_EQ(sheet->ScrollBarV()->value(), 56);
    EXPECT_EQ(sheet->currentScrollValue(), 56);
    EXPECT_EQ(sheet->TextFieldTemplate(1)->y(), -56);

    // Resizing moves nothing while the end stays beyond the position; past it the rows follow.
    sheet->resize(300, 290);
    EXPECT_EQ(sheet->TextFieldTemplate(1)->y(), -56);
    sheet->resize(300, 316); // maximum 40
    EXPECT_EQ(sheet->ScrollBarV()->value(), 40);
    EXPECT_EQ(sheet->currentScrollValue(), 40);
    EXPECT_EQ(sheet->TextFieldTemplate(1)->y(), -40);
}

// --- Edits ---

TEST_F(LayoutInspectorTest, TypingSendsNumbersAsDoublesAndTextAsText)
{
    Build(R"([{"type":"number","key":"opacity","value":""},{"type":"text","key":"caption","value":"x"}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    SuperTextField *number = sheet->TextFieldTemplate(1);
    number->setFocus();
    QTest::keyClicks(number, "12.5");
    // Each key sends the whole number so far: 1, 12, 12. and 12.5.
    ASSERT_EQ(sent.count(), 4);
    // The type is checked apart from the value, because a QVariant holding the text "12.5" would
    // convert to the same double.
    EXPECT_EQ(sent.last().at(2).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(sent.last().at(2).toDouble(), 12.5);
    EXPECT_EQ(sent.last().at(1).toString(), "number");
    number->SetText("");
    // An empty field and a lone minus sign are legal while typing but are no number yet; both go
    // out as 0.0.
    EXPECT_EQ(sent.last().at(2), QVariant(0.0));
    number->SetText("-");
    EXPECT_EQ(sent.last().at(2), QVariant(0.0));
    number->SetText("12a");
    EXPECT_EQ(number->Text(), "-"); // refused and put back: that text is sent again
    EXPECT_EQ(sent.last().at(2), QVariant(0.0));

    SuperTextField *text = sheet->TextFieldTemplate(2);
    text->SetText("");
    EXPECT_EQ(sent.last().at(0).toString(), "caption");
    EXPECT_EQ(sent.last().at(2), QVariant(QString()));
    EXPECT_EQ(sent.last().at(2).metaType(), QMetaType::fromType<QString>());
}

TEST_F(LayoutInspectorTest, ReturnBreaksTheLineOnlyInMultilineRows)
{
    Build(R"([{"type":"multiline","key":"body","value":"ab"},{"type":"text","key":"caption","value":"cd"}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    SuperTextField *body = sheet->TextFieldTemplate(1);
    body->setFocus();
    // A caret without a selection, between "a" and "b". The break goes in there and the caret ends
    // up behind it, at 2.
    body->SetSelStart(1);
    body->SetSelLength(0);
    QTest::keyClick(body, Qt::Key_Return);
    EXPECT_EQ(body->Text(), "a\nb");
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.last().at(2).toString(), "a\nb");
    EXPECT_EQ(body->SelStart(), 2);

    body->SetText("wxyz");
    body->SetSelStart(1);
    body->SetSelLength(2);
    // With "xy" selected the break replaces it. Returning true tells that the key was dealt with
    // here, false that it is left to the field.
    EXPECT_TRUE(sheet->TextFieldTemplate_KeyDown(body, QString(QChar(13))));
    EXPECT_EQ(body->Text(), "w\nz");
    EXPECT_FALSE(sheet->TextFieldTemplate_KeyDown(body, QString(QChar(3)))); // Enter is not Return

    sent.clear();
    SuperTextField *caption = sheet->TextFieldTemplate(2);
    EXPECT_FALSE(sheet->TextFieldTemplate_KeyDown(caption, QString(QChar(13))));
    EXPECT_EQ(caption->Text(), "cd");
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(LayoutInspectorTest, ColourChecksAndStyleButtonsSendTheirState)
{
    Build(R"([{"type":"color","key":"fill","value":"#000"},{"type":"boolean","key":"visible","value":false},
              {"key":"fontSize","type":"number"},{"key":"bold","type":"boolean"},{"key":"italic","type":"boolean","value":true}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);

    // The dialog's answer has an alpha of 40, which must not show in the text: 255, 128, 0 goes
    // out as `#FF8000`, in capitals.
    ScriptedUi::Instance().colorAnswers.enqueue(QColor(255, 128, 0, 40));
    QTest::mouseClick(sheet->ColorButtonTemplate(1), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.last().at(0).toString(), "fill");
    EXPECT_EQ(sent.last().at(2), QVariant(QStringLiteral("#FF8000")));

    // Two clicks, so that both states are seen to go out as booleans.
    QTest::mouseClick(sheet->CheckboxTemplate(1), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(sent.last().at(2), QVariant(true));
    QTest::mouseClick(sheet->CheckboxTemplate(1), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(sent.last().at(2), QVariant(false));

    // Buttons are numbered in the order of their items. Bold has no value and counts as off, so
    // its first press sends true; italic starts on and sends false.
    auto *bold = sheet->FontStyleButtonTemplate(1);
    auto *italic = sheet->FontStyleButtonTemplate(2);
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(sent.last().at(0).toString(), "bold");
    EXPECT_EQ(sent.last().at(2), QVariant(true));
    EXPECT_EQ(bold->sprite.cacheKey(), platform::Pictures::Named("Font_Bold_Selected_Sprite").cacheKey());
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(sent.last().at(2), QVariant(false));
    EXPECT_EQ(bold->sprite.cacheKey(), platform::Pictures::Named("Font_Bold_Sprite").cacheKey());
    QTest::mouseClick(italic, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(sent.last().at(0).toString(), "italic");
    EXPECT_EQ(sent.last().at(2), QVariant(false));

    // The template has no property: a press on it changes and sends nothing.
    const int before = int(sent.count());
    sheet->FontStyleButtonTemplate_Action(sheet->FontStyleButtonTemplate(0));
    EXPECT_EQ(sent.count(), before);
}

TEST_F(LayoutInspectorTest, LinkButtonsGoToTheTypedButton)
{
    Build(R"([{"type":"number","key":"buttonID","value":42}])");
    QSignalSpy linked(sheet, &LayoutInspector::LinkToButton);
    QTest::mouseClick(sheet->LinkButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(linked.count(), 1);
    EXPECT_EQ(linked.last().at(0).toLongLong(), 42);
    // 42.9 still leads to 42: the fraction is cut off, where rounding would give 43.
    sheet->TextFieldTemplate(1)->SetText("42.9");
    QTest::mouseClick(sheet->LinkButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(linked.last().at(0).toLongLong(), 42);
}

// Adds files, encoded pictures and hover events to the sheet's fixture.
class LayoutInspectorImageTest : public LayoutInspectorTest {
protected:
    // The file is closed, and so written out in full, when `file` goes out of scope. The folder
    // and its files are removed with the fixture.
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray Png(int w, int h, QColor colour)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Gives the form in which an image property holds its picture: a media type, then the encoded
    // bytes after the comma.
    static QString DataUri(const QByteArray &png) { return "data:image/png;base64," + QString::fromLatin1(png.toBase64()); }
    // Sends the enter or leave event straight to the row, so the result does not depend on where
    // the real pointer is.
    void Hover(QWidget *row, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), row->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(row, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(row, &leave);
        }
    }

    QTemporaryDir folder;
};

TEST_F(LayoutInspectorImageTest, PressesClearOrChooseAPicture)
{
    Build(R"([{"type":"image","key":"icon","value":""}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    ScriptedUi &ui = ScriptedUi::Instance();
    Thumbnail *row = sheet->ThumbnailTemplate(1);

    // The modifier is set both in the script and in the click, so the row sees Alt whichever of
    // the two it asks.
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(row, Qt::LeftButton, Qt::AltModifier, QPoint(60, 40));
    ui.modifiers = Qt::NoModifier;
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.last().at(2), QVariant(QString()));
    EXPECT_EQ(ui.CountOf("open"), 0);

    // The row is 150 wide and the corner square takes the last 16 pixels of its top 16 rows, so
    // 140, 4 is inside. A press there sends an empty value, even for a row that has no picture.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(150 - 10, 4));
    EXPECT_EQ(sent.count(), 2);
    EXPECT_EQ(sent.last().at(2), QVariant(QString()));
    EXPECT_EQ(ui.CountOf("open"), 0);

    // Just outside the corner square: the dialog, here cancelled.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(150 - 16, 4));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(140, 16));
    EXPECT_EQ(ui.CountOf("open"), 2);
    EXPECT_EQ(sent.count(), 2);

    struct Case {
        QString name;
        QString prefix;
    } cases[] = {{"logo.png", "data:image/png;base64,"},
                 {"photo.JPEG", "data:image/jpeg;base64,"},
                 {"photo.jpg", "data:image/jpeg;base64,"},
                 {"mark.svg", "data:image/svg+xml;base64,"}};
    // The same PNG bytes go into each file, so the media type in the result can come from just the
    // file's ending, whose case does not matter.
    const QByteArray bytes = Png(200, 100, Qt::red); // long enough for several Base64 lines
    for (const Case &c : cases) {
        ui.fileAnswers.enqueue(WriteFile(c.name, bytes));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        const QString uri = sent.last().at(2).toString();
        EXPECT_TRUE(uri.startsWith(c.prefix)) << c.name.toStdString() << " " << uri.left(40).toStdString();
        const QString base64 = uri.mid(c.prefix.size());
        // The encoded text is broken into lines of 76 characters. `mid` stops before the last
        // piece, which holds the rest and may be shorter.
        for (const QString &line : base64.split("\r\n").mid(0, base64.count("\r\n")))
            EXPECT_EQ(line.size(), 76);
        // `fromBase64` skips the line breaks by default, so the text decodes in one go.
        EXPECT_EQ(QByteArray::fromBase64(base64.toLatin1()), bytes);
    }
    // The row keeps its picture: the page editor's next properties bring the new one.
    EXPECT_FALSE(row->Picture().has_value());

    // A file that cannot be read: told, nothing sent.
    const qsizetype before = sent.count();
    ui.fileAnswers.enqueue(folder.filePath("gone.png"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(sent.count(), before);
    EXPECT_EQ(ui.CountOf("message"), 1);
}

TEST_F(LayoutInspectorImageTest, WithoutAHandlerNothingIsSentButTheRowsStillWork)
{
    // Nobody listens to the sheet's signals in this test. The controls must still change their own
    // look and must not need an answer to do so.
    Build(R"([{"type":"image","key":"icon"},{"key":"fontSize"},{"key":"bold","type":"boolean"},{"key":"italic"},
              {"type":"fonts","key":"font","value":"Roboto"}])");
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.fileAnswers.enqueue(WriteFile("a.png", Png(4, 4, Qt::blue)));
    QTest::mouseClick(sheet->ThumbnailTemplate(1), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(ui.CountOf("open"), 1);
    sheet->FontStyleButtonTemplate_Action(sheet->FontStyleButtonTemplate(1));
    EXPECT_EQ(sheet->FontStyleButtonTemplate(1)->sprite.cacheKey(),
              platform::Pictures::Named("Font_Bold_Selected_Sprite").cacheKey());
    // "Roboto" is a panel font, so no rows are put in front and the installed families start at
    // 12.
    sheet->fontMenu()->SetListIndex(12 + int(QFontDatabase::families().indexOf("DejaVu Sans Mono")));
    EXPECT_TRUE(sheet->fontWarningIcon()->isVisibleTo(sheet));
}

TEST_F(LayoutInspectorImageTest, AnEditOfAPropertyWithoutKeyOrTypeFails)
{
    // A missing key passes the build, unlike a key that is not a string. It fails at the edit,
    // when the signal needs a key to name the property.
    Build(R"([{"type":"text","name":"no key"}])");
    QSignalSpy sent(sheet, &LayoutInspector::ValueChanged);
    EXPECT_THROW(sheet->TextFieldTemplate_TextChange(sheet->TextFieldTemplate(1)), platform::RuntimeException);
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(LayoutInspectorImageTest, ThumbnailsScaleDownIntoTheirFrame)
{
    // The picture has 142 by 56 to itself, the row less 4 on each side, and keeps its proportions.
    // 300 by 100 is limited by the width: 142 / 300 x 100 = 47.33. 100 by 200 is limited by the
    // height and becomes 28 by 56. 20 by 20 already fits and is not enlarged.
    struct Case {
        int w;
        int h;
        QRect drawn; // the pixels fully covered
    } cases[] = {
        {300, 100, {4, 4, 142, 47}}, // 142 x 47.33
        {100, 200, {4, 4, 28, 56}},
        {20, 20, {4, 4, 20, 20}},
        {142, 56, {4, 4, 142, 56}},
    };
    for (const Case &c : cases) {
        Build(QStringLiteral(R"([{"type":"image","key":"icon","value":"%1"}])").arg(DataUri(Png(c.w, c.h, Qt::red))).toUtf8());
        Thumbnail *row = sheet->ThumbnailTemplate(1);
        const QImage image = row->Render();
        ASSERT_EQ(image.size(), QSize(150, 64));
        EXPECT_EQ(Pixels::Count(image, c.drawn, 0xFF0000), c.drawn.width() * c.drawn.height()) << c.w << "x" << c.h;
        // Nothing red beyond the scaled picture (a partly covered edge row aside).
        EXPECT_EQ(Pixels::Count(image, QRect(c.drawn.right() + 2, 0, 150, 64), 0xFF0000), 0) << c.w;
        EXPECT_EQ(Pixels::Count(image, QRect(0, c.drawn.bottom() + 2, 150, 64), 0xFF0000), 0) << c.w;
        // Two opposite corners show that the frame is drawn around the whole row.
        EXPECT_EQ(Pixels::Rgb(image, 0, 0), 0x999999u);
        EXPECT_EQ(Pixels::Rgb(image, 149, 63), 0x999999u);
        EXPECT_EQ(row->toolTip(), QStringLiteral("Size: %1x%2").arg(c.w).arg(c.h));
    }
}

TEST_F(LayoutInspectorImageTest, HoverShowsDeleteOrEdit)
{
    Build(QStringLiteral(R"([{"type":"image","key":"a","value":"%1"},{"type":"image","key":"b"}])")
              .arg(DataUri(Png(20, 20, Qt::green)))
              .toUtf8());
    Thumbnail *full = sheet->ThumbnailTemplate(1);
    Thumbnail *empty = sheet->ThumbnailTemplate(2);
    const QImage deleteIcon = platform::Pictures::Named("delete");
    const QImage editIcon = platform::Pictures::Named("edit");
    // One pixel of each icon serves as its mark. The alpha is masked off because the counts
    // compare plain colours.
    const QRgb deleteCentre = deleteIcon.pixel(4, 8) & 0xFFFFFF;
    const QRgb editCentre = editIcon.pixel(5, 12) & 0xFFFFFF;

    const QImage plain = full->Render();
    EXPECT_EQ(Pixels::Count(plain, QRect(134, 0, 16, 16), deleteCentre), 0);
    Hover(full, true);
    EXPECT_TRUE(full->MouseOver());
    const QImage hovered = full->Render();
    // The delete icon starts at 134, 0, the same square that takes the clearing press, so its
    // pixel 4, 8 appears at 138, 8.
    EXPECT_EQ(Pixels::Rgb(hovered, 134 + 4, 8), deleteCentre);
    EXPECT_EQ(Pixels::Count(hovered, QRect(0, 16, 134, 48), deleteCentre), 0);
    Hover(full, false);
    EXPECT_EQ(Pixels::Count(full->Render(), QRect(134, 0, 16, 16), deleteCentre), 0);

    EXPECT_EQ(Pixels::Count(empty->Render(), QRect(0, 0, 150, 64), editCentre), 0);
    Hover(empty, true);
    const QImage editing = empty->Render();
    // The edit icon of an empty row starts at 63, 20, so its pixel 5, 12 appears at 68, 32.
    EXPECT_EQ(Pixels::Rgb(editing, 63 + 5, 20 + 12), editCentre);
    EXPECT_EQ(Pixels::Count(editing, QRect(0, 0, 62, 64), editCentre), 0);
    EXPECT_EQ(empty->toolTip(), "Empty");
}

TEST_F(LayoutInspectorImageTest, BrokenPicturesLeaveTheRowEmpty)
{
    // Three ways to fail: an SVG whose inner element is never closed, a value without the comma of
    // a data address, and a PNG address whose bytes are no PNG. Each row must stay empty and the
    // build must go on to the text row.
    const QString broken = "data:image/svg+xml;base64," + QString::fromLatin1(QByteArray("<svg><g></svg>").toBase64());
    const char *values[] = {"no comma here", "data:image/png;base64,AAAA"};
    Build(QStringLiteral(R"([{"type":"image","key":"a","value":"%1"},{"type":"image","key":"b","value":"%2"},
                             {"type":"image","key":"c","value":"%3"},{"type":"text","key":"after"}])")
              .arg(broken, values[0], values[1])
              .toUtf8());
    for (int index = 1; index <= 3; ++index) {
        Thumbnail *row = sheet->ThumbnailTemplate(index);
        EXPECT_FALSE(row->Picture().has_value()) << index;
        // Drawing a row whose picture failed must work as well, and its tool tip reads as for a
        // row without a value.
        row->Render();
        EXPECT_EQ(row->toolTip(), "Empty") << index;
    }
    EXPECT_NE(sheet->TextFieldTemplate(1), nullptr);
}

} // namespace
