/*
 * Checks how a ResourceBundle turns objects into one text and back, directly and through the
 * clipboard. AddResource fills the bundle, StringValue without an argument writes it, and
 * StringValue with a text replaces its contents by what can be read. CopyToClipboard and
 * GetFromClipboard carry that text under the bundle's own MIME type. The later tests feed the
 * reader damaged and random texts and check where it stops. The clipboard is shared by the whole
 * application, so the fixture clears it before each test.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimerResource.h"
#include "panels/ResourceBundle.h"

namespace {

// Puts raw text under the bundle's type without going through a bundle, so that malformed data can
// reach the reader. The clipboard takes ownership of the QMimeData.
void PutOnClipboard(const QByteArray &text)
{
    auto *data = new QMimeData;
    data->setData(ResourceBundle::kClipboardType, text);
    QGuiApplication::clipboard()->setMimeData(data);
}

std::shared_ptr<MacroResource> Macro(int64_t id, const QString &name, const QString &action)
{
    auto macro = std::make_shared<MacroResource>(id);
    macro->name = name;
    macro->action = action;
    return macro;
}

class ResourceBundleTest : public testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ResourceBundleTest, ObjectsTravelThroughTheClipboardWithTheirNumbersKindsAndRecords)
{
    auto group = std::make_shared<GroupResource>(4);
    group->name = "Front, wash";
    // Commas, NUL bytes (the record's header) and bytes above 127 (UTF-8) inside the records.
    auto macro = Macro(7, "Ré,set", "GO, 1,2");
    // The rule is made without a number. The -2 it travels with is the one given to AddResource.
    auto rule = std::make_shared<RuleResource>();
    ResourceBundle bundle;
    bundle.AddResource(group, 4, 0);
    bundle.AddResource(macro, 7, 3);
    bundle.AddResource(rule, -2, 1);
    // Makes sure the record really holds a NUL byte; otherwise the round trip would say nothing
    // about text cut short at one.
    ASSERT_TRUE(macro->StringValue().contains('\0'));
    bundle.CopyToClipboard();

    EXPECT_TRUE(ResourceBundle::IsBundleAvailable());
    EXPECT_TRUE(ResourceBundle::IsClassAvailable("MacroResource"));
    EXPECT_TRUE(ResourceBundle::IsClassAvailable("ruleresource")) << "entries after the first, any letter case";
    EXPECT_FALSE(ResourceBundle::IsClassAvailable("TimerResource"));
    // An empty name matches no entry, even with three objects on the clipboard.
    EXPECT_FALSE(ResourceBundle::IsClassAvailable(""));

    std::unique_ptr<ResourceBundle> pasted = ResourceBundle::GetFromClipboard();
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->res.size(), 3);
    EXPECT_EQ(pasted->res[0]->ClassName(), "GroupResource");
    EXPECT_EQ(pasted->res[1]->ClassName(), "MacroResource");
    EXPECT_EQ(pasted->res[2]->ClassName(), "RuleResource");
    // res, resID and resType run in parallel: index 1 is the macro in all three. Reading also sets
    // the number and type on the object itself, as the next checks show.
    EXPECT_EQ(pasted->resID, QList<int64_t>({4, 7, -2}));
    EXPECT_EQ(pasted->resType, QList<int64_t>({0, 3, 1}));
    EXPECT_EQ(pasted->res[1]->resID, 7);
    EXPECT_EQ(pasted->res[1]->resType, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pasted->res[i]->StringValue(), bundle.res[i]->StringValue()) << i;
    auto pastedMacro = std::dynamic_pointer_cast<MacroResource>(pasted->res[1]);
    ASSERT_TRUE(pastedMacro);
    EXPECT_EQ(pastedMacro->name, "Ré,set");
    EXPECT_EQ(pastedMacro->action, "GO, 1,2");
    EXPECT_EQ(pasted->StringValue(), bundle.StringValue()) << "written again it gives the same text";
}

TEST_F(ResourceBundleTest, AnEmptyBundleLeavesTheClipboardAndEmptyDataStillGivesABundle)
{
    QGuiApplication::clipboard()->setText("keep");
    ResourceBundle empty;
    EXPECT_TRUE(empty.StringValue().isEmpty());
    empty.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep");
    // A null result means that the clipboard has no data of the bundle's type. Data of that type
    // without a readable entry gives a bundle with no objects, as below.
    EXPECT_FALSE(ResourceBundle::GetFromClipboard());
    EXPECT_FALSE(ResourceBundle::IsBundleAvailable());

    PutOnClipboard("no comma here");
    std::unique_ptr<ResourceBundle> bundle = ResourceBundle::GetFromClipboard();
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->res.isEmpty());
}

TEST_F(ResourceBundleTest, ReadingEndsAtTheFirstIncompleteOrUnknownEntry)
{
    const QByteArray macro = Macro(1, "m", "a")->StringValue();
    // An entry is class, number, type and record length, each followed by a comma, then the
    // record. The length counts bytes and nothing follows the record, so the next entry starts
    // right behind it.
    const QByteArray entry = "MacroResource,1,0," + QByteArray::number(macro.size()) + "," + macro;
    struct Case {
        const char *name;
        QByteArray text;
        QStringList classes;
        int logLines;
    };
    // Each case names the classes that must survive. After "Bogus" even a sound entry is dropped,
    // so only what came before it stays. A length of 0 or "zz" takes no bytes, so the next class
    // name starts right after the fourth comma and two objects result.
    const Case cases[] = {
        {"unknown first class", "Bogus,1,2,0,", {}, 1},
        {"unknown second class keeps the first", entry + "Bogus,1,2,0," + entry, {"MacroResource"}, 1},
        {"a zero length, then the next entry", "GroupResource,5,0,0," + entry, {"GroupResource", "MacroResource"}, 0},
        {"too long a length takes what remains", "MacroResource,1,0,999," + macro, {"MacroResource"}, 0},
        {"lower-case class name", "timerresource,3,0,0,", {"TimerResource"}, 0},
        {"a missing comma", "MacroResource,1,0", {}, 0},
        {"a negative length ends the data", "MacroResource,1,0,-20," + entry + entry, {}, 0},
        {"fields that are no numbers read as 0", "MacroResource,x,2.9,zz," + entry, {"MacroResource", "MacroResource"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        ResourceBundle bundle;
        // The bundle already holds an object, so a reader that appended instead of replacing would
        // show one class too many.
        bundle.AddResource(std::make_shared<GroupResource>(), 1, 1);
        bundle.StringValue(c.text);
        QStringList classes;
        for (const auto &object : bundle.res)
            classes.append(object->ClassName());
        EXPECT_EQ(classes, c.classes);
        EXPECT_EQ(bundle.resID.size(), classes.size());
        const auto logged = capture.In("brevant.core");
        // Asserted, so that the first line is looked at only when there is one.
        ASSERT_EQ(logged.size(), c.logLines);
        if (c.logLines) {
            EXPECT_EQ(logged[0].text, "Unknown ResourceBundle Class Bogus");
        }
    }

    ResourceBundle exact;
    exact.StringValue("MacroResource,1,0,999," + macro);
    EXPECT_EQ(exact.res[0]->StringValue(), macro) << "made from the bytes that remained";
    ResourceBundle fields;
    fields.StringValue("MacroResource,x,2.9,zz," + entry);
    EXPECT_EQ(fields.resID[0], 0);
    // The fraction is dropped: "2.9" becomes 2.
    EXPECT_EQ(fields.resType[0], 2);
    EXPECT_EQ(fields.res[1]->StringValue(), macro) << "each object gets exactly its own record";
}

TEST_F(ResourceBundleTest, HostileTextsEndWithoutLoopingOrCrashing)
{
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    QRandomGenerator random(1234);
    for (int round = 0; round < 300; ++round) {
        QByteArray text(random.bounded(200), '\0');
        for (char &byte : text)
            byte = char(random.bounded(256));
        // Many commas and class names make the reader go deep.
        if (round % 3 == 0)
            text = "CueResource," + text.replace('x', ',');
        // The length lies between -200 and 199, so it may be negative, too long or fitting. Every
        // fifteenth round gets both prefixes.
        if (round % 5 == 0)
            text = "ZoneResource,1,1," + QByteArray::number(int(random.bounded(400)) - 200) + "," + text;
        ResourceBundle bundle;
        bundle.StringValue(text);
        // An entry uses up four commas, so 7 of them allow at most 2 objects. Records may hold
        // commas themselves, which only lowers the number.
        EXPECT_LE(bundle.res.size(), text.count(',') / 4 + 1);
        PutOnClipboard(text);
        (void)ResourceBundle::IsClassAvailable("TimerResource");
    }
    ResourceBundle huge;
    // These numbers do not fit in 64 bits. What they are read as is left open; reading only has to
    // end with at most one object.
    huge.StringValue("GroupResource,99999999999999999999999,-99999999999999999999,99999999999999999999,abc");
    EXPECT_LE(huge.res.size(), 1);
}

} // namespace
