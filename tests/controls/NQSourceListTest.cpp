/*
 * Tests a tree list, NQSourceList, together with its nodes, NQSourceListItem, by driving both
 * through direct calls. The list tests build a SourceListHost, or TwoSections on top of it, change
 * the tree, then compare the visible row names, the error code and message, and the recorded
 * signals with fixed values. Rows come from the tree: the list's own operations refresh them,
 * while a change made straight on a node shows after Rebuild, which also drops the selection.
 * Where a test is a table, each case gets a fresh host, so neither an error code nor a selection
 * leaks into the next one.
 */
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

#include "SourceListSupport.h"

using Item = NQSourceListItem::Ptr;

namespace {
// Accepts a null item, because the list does emit signals without a node: collapsing row 999 is
// logged as "Collapsed:nil".
QString Name(const Item &item)
{
    return item ? item->Name : QStringLiteral("nil");
}

// Records the list's events, each as "Event:node".
struct EventLog {
    // One list shared by all the signals, in order of arrival, so a test can check the order
    // between different signals and not just their number.
    QStringList events;
    explicit EventLog(NQSourceList *list)
    {
        // Builds one slot per signal, with the label bound in. The slots hold this and are
        // connected without a context object, so the log must stay at its address and must still
        // exist whenever the list emits one of these signals.
        auto record = [this](const char *name) {
            return [this, name](const Item &item) { events << QLatin1String(name) + QLatin1Char(':') + Name(item); };
        };
        QObject::connect(list, &NQSourceList::ExpandedItem, record("Expanded"));
        QObject::connect(list, &NQSourceList::CollapsedItem, record("Collapsed"));
        // SelectedItem is both this signal and the getter without arguments that returns the
        // current selection, so the overload has to be named here.
        QObject::connect(list, qOverload<NQSourceListItem::Ptr>(&NQSourceList::SelectedItem), record("Selected"));
        QObject::connect(list, &NQSourceList::ClickedButton, record("Button"));
        QObject::connect(list, &NQSourceList::ClickedEjectButton, record("Eject"));
        QObject::connect(list, &NQSourceList::ContextualClickedItem, record("Contextual"));
        QObject::connect(list, &NQSourceList::DoubleClickedItem, record("Double"));
        QObject::connect(list, &NQSourceList::DraggingItem, record("Dragging"));
    }
};
} // namespace

// ---------------------------------------------------------------- the item

TEST(NQSourceListItem, ExpandedAndBadgeColourFollowTheirRules)
{
    auto node = NQSourceListItem::New();
    EXPECT_FALSE(node->Expanded());
    // Asking a node that cannot collapse to close opens it: it starts closed, and after this call
    // it reads as expanded. The setter applies this rule, since the getter returned false just
    // before with the same Collapsible value.
    node->Expanded(false);
    EXPECT_TRUE(node->Expanded()) << "not collapsible";
    node->Collapsible = true;
    node->Expanded(false);
    EXPECT_FALSE(node->Expanded());
    EXPECT_EQ(node->BadgeColor(), QColor(0x99, 0xAA, 0xC5));
    // Black counts as no colour set, so the getter goes on returning the default. A caller cannot
    // get a black badge this way.
    node->BadgeColor(QColor(0, 0, 0));
    EXPECT_EQ(node->BadgeColor(), QColor(0x99, 0xAA, 0xC5));
    node->BadgeColor(QColor(0xFF, 0, 0));
    EXPECT_EQ(node->BadgeColor(), QColor(0xFF, 0, 0));
}

// Two icons that look alike are still different badges. Adding and removing compare the picture
// object itself, so a caller must keep the picture it added in order to take it off again.
TEST(NQSourceListItem, BadgePicturesAreKeptByIdentity)
{
    auto node = NQSourceListItem::New();
    auto a = SourceListHost::Icon(), b = SourceListHost::Icon(), sameLooking = SourceListHost::Icon();
    EXPECT_TRUE(node->BadgeAdd(a, false));
    EXPECT_FALSE(node->BadgeAdd(a, false));
    // With true as second argument the picture goes to the front, which is why b comes before a in
    // the list although it was added later.
    EXPECT_TRUE(node->BadgeAdd(b, true));
    EXPECT_EQ(node->BadgeList, (QList<NQSourceListItem::Picture>{b, a}));
    EXPECT_FALSE(node->BadgeRemove(sameLooking));
    EXPECT_TRUE(node->BadgeRemove(a));
    EXPECT_EQ(node->BadgeList, QList<NQSourceListItem::Picture>{b});
}

// The tree is RESOURCES with Cues and Presets below it, and Deep below Presets, so there is one
// node at a depth that a look at direct children alone would miss.
TEST(NQSourceListItem, CountsWidthsAndLookupsWalkTheSubtree)
{
    SourceListHost host;
    host.list->AppendSection(QStringLiteral("RESOURCES"), true, true);
    Item section = host.list->GetSection(QStringLiteral("resources"));
    Item first = host.Add(QStringLiteral("Cues"), QStringLiteral("RESOURCES"));
    Item second = host.Add(QStringLiteral("Presets"), QStringLiteral("RESOURCES"));
    // The trailing 1 is the position of the parent within the section: Cues is 0 and Presets is 1,
    // so Deep lands under Presets. Presets must therefore be added first.
    Item grandchild = host.Add(QStringLiteral("Deep"), QStringLiteral("RESOURCES"), 1);
    first->BadgeCount = 3;
    second->BadgeCount = 4;
    grandchild->BadgeCount = 5;
    // Sums the whole subtree, 3 + 4 + 5 = 12. Likewise NumberOfChildren gives 3, not 2, because it
    // counts the grandchild too.
    EXPECT_EQ(section->TotalBadgeCount(), 12);
    EXPECT_EQ(section->NumberOfChildren(), 3);

    // The one-pixel image exists just to give Graphics something to measure text on. Expected
    // widths are measured with the same font settings, so the test does not depend on the metrics
    // of the installed font.
    QImage probe(1, 1, QImage::Format_ARGB32);
    platform::Graphics g(&probe);
    g.SetTextFont(QStringLiteral("System"));
    g.SetTextSize(0);
    // Needed before the next call, because closing takes effect on a collapsible node alone.
    second->Collapsible = true;
    second->Expanded(false);
    // A closed node's badge stands for what it hides as well: its own 4 plus Deep's 5 is drawn as
    // "9". The width is that text plus 15.
    EXPECT_EQ(second->BadgeWidth(), int64_t(g.TextWidth(QStringLiteral("9")) + 15));
    second->Expanded(true);
    // Once open, the child shows its own badge, so the parent goes back to its own count of 4.
    EXPECT_EQ(second->BadgeWidth(), int64_t(g.TextWidth(QStringLiteral("4")) + 15));
    second->BadgeCount = 0;
    // With a count of 0 there is no badge and no width, not even the 15 of padding. Deep's 5 does
    // not count, since the node is open.
    EXPECT_EQ(second->BadgeWidth(), 0);
    EXPECT_EQ(NQSourceListItem::New()->BadgeWidth(), 0);

    // The root has no parent, so -1 stands for "no position".
    EXPECT_EQ(host.list->Root()->IndexInParent(), -1);
    EXPECT_EQ(second->IndexInParent(), 1);
    EXPECT_EQ(grandchild->MySection(), section);
    // MySection looks for a section above the node; a section is not its own section, so callers
    // must handle null here.
    EXPECT_EQ(section->MySection(), nullptr);
    EXPECT_EQ(host.list->ChildWithParent(QStringLiteral("presets"), QStringLiteral("Resources")), second);
    // A null parent name means any parent, so the search goes down the whole tree. With a name
    // given, the node must sit directly under a parent of that name, as the failed lookup under
    // Cues shows. Names match without regard to case.
    EXPECT_EQ(host.list->ChildWithParent(QStringLiteral("Deep"), QString()), grandchild);
    EXPECT_EQ(host.list->ChildWithParent(QStringLiteral("Deep"), QStringLiteral("Cues")), nullptr);

    // RemoveChild returns its result as a code and searches the whole subtree: 5 for a null item,
    // 14 for one not found below, and 0 when Deep is removed from two levels down.
    EXPECT_EQ(host.list->Root()->RemoveChild(nullptr), 5);
    EXPECT_EQ(host.list->Root()->RemoveChild(NQSourceListItem::New()), 14);
    EXPECT_EQ(host.list->Root()->RemoveChild(grandchild), 0);
    EXPECT_TRUE(second->Children.empty());
    // Because the link survives removal, a Parent that is set does not prove that a node is still
    // in the tree.
    EXPECT_EQ(grandchild->Parent.lock(), second) << "a removed node keeps its links";
    // A new node without children answers 13, where the root, which has children, answered 14 for
    // a node it did not hold.
    EXPECT_EQ(NQSourceListItem::New()->RemoveChild(grandchild), 13);

    section->CollapseChildren();
    EXPECT_FALSE(first->Expanded());
    EXPECT_TRUE(section->Expanded()) << "the node itself is left alone";
    section->ExpandChildren();
    EXPECT_TRUE(first->Expanded());
}

// ---------------------------------------------------------------- set-up, sections and errors

TEST(NQSourceList, OpensWithItsRootAndNoRows)
{
    SourceListHost host;
    EXPECT_EQ(host.list->Root()->Name, QStringLiteral("root"));
    EXPECT_TRUE(host.list->Root()->Children.empty());
    // The root exists from the start but has no row of its own, so an empty list counts 0 rows.
    EXPECT_EQ(host.list->ListCount(), 0);
    EXPECT_EQ(host.list->ErrorCode(), 0);
    EXPECT_EQ(host.list->DefaultRowHeight(), 20);
    EXPECT_FALSE(host.list->ScrollBarVertical());
    EXPECT_TRUE(host.list->HasFocus());
}

// Each case starts from sections A, B and C and runs one call. A refused call must leave both the
// tree and the rows as they were, so its expected rows are simply abc.
TEST(NQSourceList, SectionOperationsGiveRowsCodesAndMessages)
{
    struct Case {
        const char *what;
        std::function<void(SourceListHost &)> run;
        int code;
        QString message;
        QStringList rows;
    };
    const QString unique = QStringLiteral("Section names must be unique within a source list.");
    const QString empty = QStringLiteral("Section names cannot be nil.");
    const QString badIndex = QStringLiteral("Cannot insert section as specified index is invalid.");
    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Makes a bare node with nothing but a name. It has no icon, and InsertSection accepts it all
    // the same; items without an icon are refused with code 9.
    auto section = [](const QString &name) {
        auto node = NQSourceListItem::New();
        node->Name = name;
        return node;
    };
    // With three sections the valid insert positions are 0 to 3, where 3 means after the last, so
    // 4 and -1 give code 10. The name is checked before the position: inserting "a" at 9 is wrong
    // in both ways and reports 1, the duplicate name.
    const Case cases[] = {
        {"append", [](SourceListHost &h) { h.list->AppendSection(QStringLiteral("D"), true, false); }, 0, {}, abc + QStringList{QStringLiteral("D")}},
        {"append same name other case", [](SourceListHost &h) { h.list->AppendSection(QStringLiteral("b"), true, false); }, 1, unique, abc},
        {"append empty", [](SourceListHost &h) { h.list->AppendSection(QString(), true, false); }, 3, empty, abc},
        {"insert empty section at 1", [](SourceListHost &h) { h.list->InsertEmptySection(QStringLiteral("X"), 1, true); }, 0, {},
         {QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("C")}},
        {"insert empty section at 4", [](SourceListHost &h) { h.list->InsertEmptySection(QStringLiteral("X"), 4, true); }, 10, badIndex, abc},
        {"insert empty duplicate before bad index", [](SourceListHost &h) { h.list->InsertEmptySection(QStringLiteral("a"), 9, true); }, 1, unique, abc},
        {"insert section last", [section](SourceListHost &h) { h.list->InsertSection(section(QStringLiteral("Z")), 3); }, 0, {}, abc + QStringList{QStringLiteral("Z")}},
        {"insert section at -1", [section](SourceListHost &h) { h.list->InsertSection(section(QStringLiteral("Z")), -1); }, 10, badIndex, abc},
        {"insert section unnamed", [section](SourceListHost &h) { h.list->InsertSection(section(QString()), 0); }, 3, empty, abc},
        {"insert nil section", [](SourceListHost &h) { h.list->InsertSection(nullptr, 0); }, 5,
         QStringLiteral("Unable to insert the passed section as section = nil."), abc},
        {"remove", [](SourceListHost &h) { h.list->RemoveSection(QStringLiteral("b")); }, 0, {}, {QStringLiteral("A"), QStringLiteral("C")}},
        {"remove absent", [](SourceListHost &h) { h.list->RemoveSection(QStringLiteral("Q")); }, 4,
         QStringLiteral("Cannot remove section named \"Q\" as it does not exist in the source list."), abc},
        {"get absent", [](SourceListHost &h) { h.list->GetSection(QStringLiteral("Q")); }, 4, QStringLiteral("There is no section named \"Q\"."), abc},
    };
    for (const Case &c : cases) {
        SourceListHost host;
        for (const QString &name : abc)
            host.list->AppendSection(name, true, true);
        c.run(host);
        EXPECT_EQ(host.list->ErrorCode(), c.code) << c.what;
        // A successful case leaves its message as {}, so this also checks that success leaves no
        // error text behind.
        EXPECT_EQ(host.list->ErrorMessage(), c.message) << c.what;
        EXPECT_EQ(host.Rows(), c.rows) << c.what;
        // No section here has items, so the names of the root's children must equal the rows
        // exactly. This would catch a call that changed the tree without refreshing the rows, or
        // the reverse.
        QStringList sections;
        for (const Item &s : host.list->Root()->Children)
            sections << s->Name;
        EXPECT_EQ(sections, c.rows) << c.what << ": the rows mirror the tree";
    }
}

TEST(NQSourceList, SectionsCarryWhatTheyWereAddedWithAndLastItemIndex)
{
    SourceListHost host;
    host.list->AppendSection(QStringLiteral("LIVE"), false, false);
    Item live = host.list->GetSection(QStringLiteral("LIVE"));
    // A section starts open, so items added to it get rows without a further call.
    EXPECT_TRUE(live->Expanded());
    EXPECT_TRUE(live->Section);
    EXPECT_FALSE(live->AllowChildDragReordering);
    EXPECT_EQ(live->Parent.lock(), host.list->Root());
    EXPECT_EQ(host.list->LastItemIndex(), 0);
    host.list->AppendSection(QStringLiteral("SETTINGS"), true, true);
    host.list->InsertEmptySection(QStringLiteral("RESOURCES"), 1, true);
    // LastItemIndex is the position among its siblings of the node added last: RESOURCES went in
    // between LIVE and SETTINGS, so it is 1 and not the section count.
    EXPECT_EQ(host.list->LastItemIndex(), 1);
    EXPECT_TRUE(host.list->GetSection(QStringLiteral("RESOURCES"))->AllowChildDragReordering);
    // Differs from LIVE in case alone and is therefore refused as a duplicate.
    host.list->AppendSection(QStringLiteral("live"), true, true);
    EXPECT_EQ(host.list->LastItemIndex(), 1) << "a refused call keeps it";
    EXPECT_EQ(host.list->ErrorCode(), 1);
    // AppendItemSorted does not clear the error state when it succeeds, so the 1 from the refused
    // section is still there afterwards. Code that reads ErrorCode after this call may see an
    // older failure.
    host.list->AppendItemSorted(host.Node(QStringLiteral("x")), live);
    EXPECT_EQ(host.list->ErrorCode(), 1) << "left standing";
    // This query, by contrast, resets the code to 0, so an error must be read before asking
    // whether a section exists.
    EXPECT_TRUE(host.list->SectionWithNameExists(QStringLiteral("settings")));
    EXPECT_EQ(host.list->ErrorCode(), 0);
    EXPECT_EQ(host.list->SectionCount(), 3);
}

// ---------------------------------------------------------------- items

TEST(NQSourceList, ItemOperationsByIndexesGiveRowsCodesAndMessages)
{
    struct Case {
        const char *what;
        std::function<void(SourceListHost &)> run;
        int code;
        QString message;
        QStringList rows;
    };
    // S: a (expanded: a1 (expanded: a1x)), b.
    const QStringList start{QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a1x"), QStringLiteral("b")};
    auto node = [](const char *name, bool icon = true) { return SourceListHost::Node(QLatin1String(name), icon); };
    // An index of -1 means the level is not used. For AppendItem the indexes name the parent: -1,
    // -1 is the section, 1, -1 is b, and 0, 0 is a1. For InsertItem the last level in use is the
    // position itself, so 2, -1, 99 inserts after b and ignores the 99. A position out of range
    // gives 10, while an index that leads to no parent gives 7 or 11, as with 5, 0, -1 and 0, 1,
    // 0.
    const Case cases[] = {
        {"append level 1", [&](SourceListHost &h) { h.list->AppendItem(node("c"), QStringLiteral("s"), -1, -1); }, 0, {}, start + QStringList{QStringLiteral("c")}},
        {"append level 2", [&](SourceListHost &h) { h.list->AppendItem(node("b1"), QStringLiteral("S"), 1, -1); }, 0, {}, start},
        {"append level 3", [&](SourceListHost &h) { h.list->AppendItem(node("a1y"), QStringLiteral("S"), 0, 0); }, 0, {},
         {QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a1x"), QStringLiteral("a1y"), QStringLiteral("b")}},
        {"append nil", [&](SourceListHost &h) { h.list->AppendItem(nullptr, QStringLiteral("S"), -1, -1); }, 5, QStringLiteral("Unable to append the passed item as item = nil."), start},
        {"append unnamed", [&](SourceListHost &h) { h.list->AppendItem(node(""), QStringLiteral("S"), -1, -1); }, 8, QStringLiteral("Invalid item name."), start},
        {"append without icon", [&](SourceListHost &h) { h.list->AppendItem(node("c", false), QStringLiteral("S"), -1, -1); }, 9, QStringLiteral("You must specify an icon for this item."), start},
        {"append to absent section", [&](SourceListHost &h) { h.list->AppendItem(node("c"), QStringLiteral("Q"), -1, -1); }, 4,
         QStringLiteral("Unable to append the passed item to the section named \"Q\" as this section does not exist in the source list."), start},
        {"append with level 1 -1 and level 2 0", [&](SourceListHost &h) { h.list->AppendItem(node("c"), QStringLiteral("S"), -1, 0); }, 7, QStringLiteral("Invalid Level1Index parameter."), start},
        {"append under a missing level 2", [&](SourceListHost &h) { h.list->AppendItem(node("c"), QStringLiteral("S"), 1, 0); }, 7, QStringLiteral("Invalid Level2Index parameter."), start},
        {"insert level 1 last", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 2, -1, 99); }, 0, {}, start + QStringList{QStringLiteral("c")}},
        {"insert level 1 past the end", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 3, -1, -1); }, 10, QStringLiteral("Unable to insert item as Level1Index is invalid."), start},
        {"insert level 1 at -1", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), -1, -1, -1); }, 10, QStringLiteral("Unable to insert item as Level1Index is invalid."), start},
        {"insert level 2 first", [&](SourceListHost &h) { h.list->InsertItem(node("a0"), QStringLiteral("S"), 0, 0, -1); }, 0, {},
         {QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a1x"), QStringLiteral("b")}},
        {"insert level 2 bad", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 0, 2, -1); }, 10, QStringLiteral("Unable to insert item as Level2Index is invalid."), start},
        {"insert level 3 under missing", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 0, 1, 0); }, 11, QStringLiteral("There is no item at the specified Level2Index."), start},
        {"insert level 3 bad", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 0, 0, 2); }, 10, QStringLiteral("Unable to insert item as Level3Index is invalid."), start},
        {"insert into absent section", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("Q"), 0, -1, -1); }, 4,
         QStringLiteral("Unable to insert item as the section named \"Q\" does not exist in the source list."), start},
        {"insert unnamed", [&](SourceListHost &h) { h.list->InsertItem(node(""), QStringLiteral("S"), 0, -1, -1); }, 8, QStringLiteral("Unable to insert item as it's name is invalid"), start},
        {"insert with bad level 1", [&](SourceListHost &h) { h.list->InsertItem(node("c"), QStringLiteral("S"), 5, 0, -1); }, 7, QStringLiteral("Invalid Level1Index."), start},
        {"remove level 1 with its subtree", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), 0, -1, -1); }, 0, {}, {QStringLiteral("S"), QStringLiteral("b")}},
        {"remove level 3", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), 0, 0, 0); }, 0, {}, {QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("b")}},
        {"remove missing level 1", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), 2, -1, -1); }, 11, QStringLiteral("There is no item at the specified Level1Index."), start},
        {"remove with level 1 -1", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), -1, 0, -1); }, 7, QStringLiteral("Invalid Level1Index."), start},
        {"remove missing level 2", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), 1, 0, -1); }, 11, QStringLiteral("There is no item at the specified Level2Index."), start},
        {"remove missing level 3", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("S"), 0, 0, 1); }, 11, QStringLiteral("There is no item at the specified Level3Index."), start},
        {"remove from absent section", [&](SourceListHost &h) { h.list->RemoveItem(QStringLiteral("Q"), 0, -1, -1); }, 4,
         QStringLiteral("Unable to remove item as the section named \"Q\" does not exist in the source list."), start},
        {"remove root", [&](SourceListHost &h) { h.list->RemoveItem(h.list->Root()); }, 12, QStringLiteral("You cannot remove the root item."), start},
        {"remove a stranger", [&](SourceListHost &h) { h.list->RemoveItem(node("x")); }, 14, QStringLiteral("Unable to remove item as it is not present in the source list."), start},
        {"remove nil", [&](SourceListHost &h) { h.list->RemoveItem(Item()); }, 5, QStringLiteral("Unable to remove item from source list as item = nil."), start},
        {"append by nil parent", [&](SourceListHost &h) { h.list->AppendItem(node("c"), Item()); }, 5, QStringLiteral("Unable to append the passed item as item or parent = nil."), start},
        {"sorted into nil parent", [&](SourceListHost &h) { h.list->AppendItemSorted(Item(), h.list->GetSection(QStringLiteral("S"))); }, 5,
         QStringLiteral("Unable to append the passed item as item or parent = nil."), start},
    };
    for (const Case &c : cases) {
        SourceListHost host;
        host.list->AppendSection(QStringLiteral("S"), true, true);
        host.Add(QStringLiteral("a"), QStringLiteral("S"));
        host.Add(QStringLiteral("b"), QStringLiteral("S"));
        // The parent is addressed by index, so the order of these calls matters: a must be in
        // place at 0 before a1, and a1 before a1x.
        host.Add(QStringLiteral("a1"), QStringLiteral("S"), 0);
        host.Add(QStringLiteral("a1x"), QStringLiteral("S"), 0, 0);
        // The flag true opens the nodes below as well. With false, a1 would stay closed and a1x
        // would have no row. It has to come after the items are added, since it acts on the nodes
        // present.
        host.list->ExpandItemAtIndex(true, QStringLiteral("S"), 0, -1);
        // Stops the whole test if the set-up is off, because every expected result below is worked
        // out from these rows.
        ASSERT_EQ(host.Rows(), start);
        c.run(host);
        EXPECT_EQ(host.list->ErrorCode(), c.code) << c.what;
        EXPECT_EQ(host.list->ErrorMessage(), c.message) << c.what;
        EXPECT_EQ(host.Rows(), c.rows) << c.what;
    }
}

TEST(NQSourceList, AddingSetsLevelsCollapsibilityAndSortOrder)
{
    SourceListHost host;
    host.list->AppendSection(QStringLiteral("S"), true, true);
    Item a = host.Add(QStringLiteral("a"), QStringLiteral("S"));
    // Pushed straight into the node, past the list, so a already holds one child. The next item
    // appended to a therefore sits at index 1, which is the index used for "three" below.
    a->Children.push_back(NQSourceListItem::New());
    Item level2 = host.Node(QStringLiteral("two"));
    // The child and the Section flag are set beforehand to show that AppendItem clears both on an
    // item it places at level 2.
    level2->Children.push_back(NQSourceListItem::New());
    level2->Section = true;
    host.list->AppendItem(level2, QStringLiteral("S"), 0, -1);
    EXPECT_EQ(level2->Level, 2);
    EXPECT_TRUE(level2->Collapsible);
    EXPECT_FALSE(level2->Section);
    EXPECT_TRUE(level2->Children.empty()) << "emptied";
    Item level3 = host.Add(QStringLiteral("three"), QStringLiteral("S"), 0, 1);
    EXPECT_EQ(level3->Level, 3);
    // Level 3 is the deepest level with rows, so an item there has nothing to open and is made not
    // collapsible, unlike the one at level 2.
    EXPECT_FALSE(level3->Collapsible);
    EXPECT_EQ(host.list->LastItemIndex(), 0);
    EXPECT_EQ(a->Children.size(), 2u) << "a level-1 item keeps its children";

    Item parent = host.Add(QStringLiteral("p"), QStringLiteral("S"));
    for (const char *name : {"Alpha", "beta", "Gamma"})
        host.list->AppendItem(host.Node(QLatin1String(name)), parent);
    const QStringList rowsBefore = host.Rows();
    // Sorting ignores case, and a new name goes after an equal one: "Beta" lands behind "beta",
    // and "alpha" behind "Alpha". Equal names are accepted, unlike those of sections.
    host.list->AppendItemSorted(host.Node(QStringLiteral("Beta")), parent);
    host.list->AppendItemSorted(host.Node(QStringLiteral("alpha")), parent);
    QStringList names;
    for (const Item &child : parent->Children)
        names << child->Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta"),
                                  QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(host.Rows(), rowsBefore) << "the caller rebuilds";
}

// ---------------------------------------------------------------- rows and expansion

namespace {
// Sections A (expanded; a1 expanded with a1x, a2) and B (collapsed; b1).
struct TwoSections : SourceListHost {
    // Pointers to the nodes, kept so that tests can change them directly and can still look at
    // them after the list has dropped them.
    Item A, B, a1, a1x, a2, b1;
    TwoSections()
    {
        list->AppendSection(QStringLiteral("A"), true, true);
        list->AppendSection(QStringLiteral("B"), true, true);
        a1 = Add(QStringLiteral("a1"), QStringLiteral("A"));
        a2 = Add(QStringLiteral("a2"), QStringLiteral("A"));
        a1x = Add(QStringLiteral("a1x"), QStringLiteral("A"), 0);
        b1 = Add(QStringLiteral("b1"), QStringLiteral("B"));
        A = list->GetSection(QStringLiteral("A"));
        B = list->GetSection(QStringLiteral("B"));
        // These setters change the nodes alone and emit nothing, so the rows are stale until the
        // Rebuild that follows.
        a1->Expanded(true);
        B->Expanded(false);
        list->Rebuild();
    }
};
} // namespace

TEST(NQSourceList, RowsFollowTheVisibleTreeBothWays)
{
    TwoSections host;
    EXPECT_EQ(host.Rows(), (QStringList{QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a1x"),
                                        QStringLiteral("a2"), QStringLiteral("B")}));
    // Row to item and item to row must undo each other for every visible row, which a wrong count
    // in either walk would break.
    for (int row = 0; row < host.list->ListCount(); ++row)
        EXPECT_EQ(host.list->RowNumberOfItem(host.list->ItemAtRowNumber(row)), row);
    EXPECT_EQ(host.list->ItemAtRowNumber(4), host.B);
    // A node hidden in a closed section has no row. That is a normal answer and not an error, so
    // the code stays 0.
    EXPECT_EQ(host.list->RowNumberOfItem(host.b1), -1);
    EXPECT_EQ(host.list->ErrorCode(), 0);
    // The list has five rows, numbered 0 to 4, so these are the nearest invalid numbers on either
    // side.
    for (int bad : {-1, 5}) {
        EXPECT_EQ(host.list->ItemAtRowNumber(bad), nullptr);
        EXPECT_EQ(host.list->ErrorCode(), 2);
        EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("ItemAtRowNumber: invalid row number"));
    }
    // Returns the same -1 as for a hidden node; the error message is what tells the two apart.
    EXPECT_EQ(host.list->RowNumberOfItem(nullptr), -1);
    EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("RowNumberOfItem: item = nil."));
    EXPECT_EQ(NQSourceList::CollapsedDisclosedTriangle(0), (QList<int>{0, 3, 6, 3, 14, 11, 10}));
    EXPECT_EQ(NQSourceList::ExpandedDisclosedTriangle(16), (QList<int>{0, 19, 6, 27, 6, 23, 14}));
}

// A node at level 4 may be in the tree but gets no row. The walks that turn rows into items must
// skip it too: if one counted it, row 4 would give "four" in place of a2, and every row after it
// would be off by one.
TEST(NQSourceList, NodesBelowTheThirdLevelGetNoRowsSoRowsAndWalksAgree)
{
    TwoSections host;
    Item level3 = host.Add(QStringLiteral("a1x3"), QStringLiteral("A"), 0, 0);
    Item level4 = host.Node(QStringLiteral("four"));
    host.list->AppendItem(level4, level3);
    // Every ancestor is opened, so that depth is the one remaining reason for the missing row.
    host.a1x->Expanded(true);
    level3->Expanded(true);
    host.list->Rebuild();
    EXPECT_FALSE(host.Rows().contains(QStringLiteral("four")));
    for (int row = 0; row < host.list->ListCount(); ++row)
        EXPECT_EQ(host.list->ItemAtRowNumber(row)->Name, host.Rows().at(row));
    EXPECT_EQ(host.list->RowNumberOfItem(level4), -1);
    EventLog log(host.list);
    // SelectItem opens closed ancestors, but that cannot give this node a row, so it reports
    // failure and leaves the selection empty.
    EXPECT_FALSE(host.list->SelectItem(level4)) << "an item without a row is not selected";
    EXPECT_EQ(host.list->ListIndex(), -1);
}

TEST(NQSourceList, ExpandAndCollapseByNameRowAndIndex)
{
    struct Case {
        const char *what;
        std::function<void(TwoSections &)> run;
        QStringList rows;
        int code;
        QStringList events;
    };
    const QStringList start{QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a1x"), QStringLiteral("a2"), QStringLiteral("B")};
    // The calls by name and by index report failures through the code, while those by row or item
    // do not: row 999 and a null item leave 0 and still emit their event, with "nil" as the node.
    // A section that is not collapsible gives 6 without an event, but a fixed row gives 0 and the
    // event, with the rows unchanged. Opening or closing by index emits no event at all.
    const Case cases[] = {
        {"expand section", [](TwoSections &h) { h.list->ExpandSection(QStringLiteral("b")); }, start + QStringList{QStringLiteral("b1")}, 0, {QStringLiteral("Expanded:B")}},
        {"collapse section", [](TwoSections &h) { h.list->CollapseSection(QStringLiteral("a")); }, {QStringLiteral("A"), QStringLiteral("B")}, 0, {QStringLiteral("Collapsed:A")}},
        {"collapse absent", [](TwoSections &h) { h.list->CollapseSection(QStringLiteral("Q")); }, start, 4, {}},
        {"collapse fixed section", [](TwoSections &h) { h.A->Collapsible = false; h.list->CollapseSection(QStringLiteral("A")); }, start, 6, {}},
        {"expand absent", [](TwoSections &h) { h.list->ExpandSection(QStringLiteral("Q")); }, start, 4, {}},
        {"collapse row 1", [](TwoSections &h) { h.list->CollapseItemAtRow(1); }, {QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("B")}, 0, {QStringLiteral("Collapsed:a1")}},
        {"collapse row 999", [](TwoSections &h) { h.list->CollapseItemAtRow(999); }, start, 0, {QStringLiteral("Collapsed:nil")}},
        {"collapse fixed row", [](TwoSections &h) { h.a2->Collapsible = false; h.list->CollapseItemAtRow(3); }, start, 0, {QStringLiteral("Collapsed:a2")}},
        {"expand row 4", [](TwoSections &h) { h.list->ExpandItemAtRow(4); }, start + QStringList{QStringLiteral("b1")}, 0, {QStringLiteral("Expanded:B")}},
        {"expand nil", [](TwoSections &h) { h.list->ExpandItem(nullptr); }, start, 0, {QStringLiteral("Expanded:nil")}},
        {"collapse index", [](TwoSections &h) { h.list->CollapseItemAtIndex(false, QStringLiteral("A"), 0, -1); }, {QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("B")}, 0, {}},
        {"index -2", [](TwoSections &h) { h.list->ExpandItemAtIndex(false, QStringLiteral("A"), 0, -2); }, start, 10, {}},
        {"index past the children", [](TwoSections &h) { h.list->ExpandItemAtIndex(false, QStringLiteral("A"), 0, 1); }, start, 10, {}},
        {"index level 1 past", [](TwoSections &h) { h.list->ExpandItemAtIndex(false, QStringLiteral("A"), 2, -1); }, start, 10, {}},
        {"index absent section", [](TwoSections &h) { h.list->ExpandItemAtIndex(false, QStringLiteral("Q"), 0, -1); }, start, 4, {}},
        {"clear", [](TwoSections &h) { h.list->Clear(); }, {}, 0, {}},
    };
    for (const Case &c : cases) {
        TwoSections host;
        // Selects a1 before the log is attached, so anything this call emits stays out of the
        // expected events.
        host.list->SetListIndex(1);
        EventLog log(host.list);
        c.run(host);
        EXPECT_EQ(host.Rows(), c.rows) << c.what;
        EXPECT_EQ(host.list->ErrorCode(), c.code) << c.what;
        EXPECT_EQ(log.events, c.events) << c.what;
        // A call that ends with code 0 has rebuilt the rows and lost the selection, even when no
        // row changed, as with row 999. A refused call stops before that and leaves row 1
        // selected.
        EXPECT_EQ(host.list->ListIndex(), c.code == 0 ? -1 : 1) << c.what << ": a rebuild drops the selection";
    }
    TwoSections host;
    host.list->ExpandItemAtIndex(false, QStringLiteral("A"), 0, 1);
    EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("Invalid Level1Index."));
    host.list->ExpandItemAtIndex(false, QStringLiteral("Q"), 0, -1);
    EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("There is no section named \"Q\" in the source list."));
    host.list->CollapseSection(QStringLiteral("q"));
    EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("Unable to collapse section \"q\" as there is no section with this name in the source list."));
    host.A->Collapsible = false;
    // The message quotes the name as the caller wrote it, "a", though the section is called "A".
    host.list->CollapseSection(QStringLiteral("a"));
    EXPECT_EQ(host.list->ErrorMessage(), QStringLiteral("Section \"a\" is not collapsible."));
}

TEST(NQSourceList, ExpansionIsKeptInTheNodes)
{
    TwoSections host;
    // Closing a section leaves the state of the nodes inside it alone, so a1 is still open and a1x
    // returns with it when A opens again.
    host.list->CollapseSection(QStringLiteral("A"));
    host.list->ExpandSection(QStringLiteral("A"));
    EXPECT_EQ(host.Rows().mid(0, 3), (QStringList{QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a1x")}));
    // Opens b1 while its section is closed and it has no row. The state is stored in the node and
    // shows once B is expanded.
    host.list->ExpandItemAtIndex(true, QStringLiteral("B"), 0, -1);
    host.Add(QStringLiteral("b1c"), QStringLiteral("B"), 0);
    host.list->ExpandSection(QStringLiteral("B"));
    // The first five rows are A, a1, a1x, a2 and B, so what follows from row 5 on is the content
    // of B.
    EXPECT_EQ(host.Rows().mid(5), (QStringList{QStringLiteral("b1"), QStringLiteral("b1c")}));
    host.list->Clear();
    EXPECT_EQ(host.list->SectionCount(), 0);
    // Clear lets go of the nodes but does not reset them; this one lives on through the pointer
    // held by the host.
    EXPECT_TRUE(host.b1->Expanded()) << "a cleared node stays usable";
}

// ---------------------------------------------------------------- selection by program

// A choice carried over a rebuild is selected again and reported to nobody, and opens nothing.
TEST(NQSourceList, ShowSelectedSelectsTheRowWithoutReportingAChoice)
{
    SourceListHost host;
    host.list->AppendSection(QStringLiteral("S"), true, true);
    Item p = host.Add(QStringLiteral("P"), QStringLiteral("S"));
    Item c = host.Add(QStringLiteral("C"), QStringLiteral("S"), 0);
    host.Add(QStringLiteral("Q"), QStringLiteral("S"));
    // Set on the node and followed by Rebuild before the log exists, so the empty log at the end
    // speaks for ShowSelected alone.
    p->Expanded(true);
    host.list->Rebuild();
    EventLog log(host.list);
    EXPECT_TRUE(host.list->ShowSelected(c));
    // The rows are S, P, C and Q, which puts C at 2.
    EXPECT_EQ(host.list->ListIndex(), 2);
    EXPECT_EQ(host.list->SelectedItem(), c);
    EXPECT_EQ(host.list->LastItemClicked(), c) << "the arrow keys step from it";

    p->Expanded(false);
    host.list->Rebuild();
    // Here ShowSelected differs from SelectItem, which would open P to reach the item. A false
    // result tells the caller that the old choice is no longer visible.
    EXPECT_FALSE(host.list->ShowSelected(c)) << "a parent closed stays closed";
    // Sections cannot be selected, even though they have a row.
    EXPECT_FALSE(host.list->ShowSelected(host.list->GetSection(QStringLiteral("S"))));
    EXPECT_FALSE(host.list->ShowSelected(nullptr));
    EXPECT_EQ(host.list->SelectedItem(), nullptr);
    EXPECT_TRUE(log.events.isEmpty());
}

// Both S and P are closed at the start, P because new items are, so C is hidden two levels deep.
TEST(NQSourceList, SelectItemOpensCollapsedAncestorsInOrder)
{
    SourceListHost host;
    host.list->AppendSection(QStringLiteral("S"), true, true);
    Item p = host.Add(QStringLiteral("P"), QStringLiteral("S"));
    Item c = host.Add(QStringLiteral("C"), QStringLiteral("S"), 0);
    Item s = host.list->GetSection(QStringLiteral("S"));
    s->Expanded(false);
    host.list->Rebuild();
    EventLog log(host.list);
    EXPECT_TRUE(host.list->SelectItem(c));
    // Ancestors open from the nearest outwards, and the root is reported too although it has no
    // row. Selected comes last, when the row exists, so a handler for it can rely on the list
    // being up to date.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("Expanded:P"), QStringLiteral("Expanded:S"),
                                       QStringLiteral("Expanded:root"), QStringLiteral("Selected:C")}));
    EXPECT_EQ(host.Rows(), (QStringList{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("C")}));
    EXPECT_EQ(host.list->ListIndex(), 2);
    EXPECT_EQ(host.list->SelectedItem(), c);
    EXPECT_EQ(host.list->LastItemClicked(), c);
    log.events.clear();
    // With the ancestors open nothing needs expanding, but choosing the item that is already
    // selected is reported again.
    EXPECT_TRUE(host.list->SelectItem(c));
    EXPECT_EQ(log.events, QStringList{QStringLiteral("Selected:C")});

    log.events.clear();
    host.list->AppendSection(QStringLiteral("Q"), true, true);
    // Read before the refused calls, so that the 2 checked below is known to come from one of
    // them.
    const int64_t code = host.list->ErrorCode();
    EXPECT_FALSE(host.list->SelectItem(nullptr));
    EXPECT_FALSE(host.list->SelectItem(s));
    // Row 0 is the section S, which is refused by row just as it was by item.
    EXPECT_FALSE(host.list->SelectRow(0));
    EXPECT_FALSE(host.list->SelectRow(-1));
    EXPECT_EQ(host.list->ErrorCode(), 2);
    // The last row is ListCount() - 1, so this is the first number past the end.
    EXPECT_FALSE(host.list->SelectRow(host.list->ListCount()));
    EXPECT_TRUE(log.events.isEmpty());
    // A refused selection leaves the last clicked item in place, so the refusals above did not
    // disturb it.
    EXPECT_EQ(host.list->LastItemClicked(), c);
    EXPECT_EQ(code, 0);
    // A rebuild does not restore the selection; a caller who wants to keep it must remember the
    // item and pass it to ShowSelected afterwards.
    host.list->Rebuild();
    EXPECT_EQ(host.list->SelectedItem(), nullptr);
}
