/*
 * Asks for a row's object through RowRead, changes the row in between, then hands Take a second
 * macro as the answer and checks the Outcome along with the records of the objects involved. The
 * order is fixed: the RowRead is made while the row still holds the object asked for, and the
 * change comes before Take. Pointers are compared for identity, StringValue for content.
 */
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "model/MacroResource.h"
#include "panels/RowRead.h"

// Whether a read of a row's object is still wanted when it comes back, and what taking it changes.

namespace {

std::shared_ptr<MacroResource> RowReadMacro(const QString &name)
{
    auto macro = std::make_shared<MacroResource>(1);
    macro->name = name;
    macro->action = QStringLiteral("GO 1");
    macro->valid = true;
    return macro;
}

struct RowReadCase {
    const char *label;
    // What happens to the row between the read's asking and its answer.
    std::function<void(QVResourceListRowData &row)> meanwhile;
    // What isUnsaved answers for the row's present object. In the case edited back the text is as
    // it was, so this flag alone brings the Edited outcome.
    bool unsaved;
    RowRead::Outcome outcome;
};

TEST(RowRead, AReadIsTakenOnlyIntoTheObjectItWasAskedForUnchangedAndStored)
{
    const RowReadCase cases[] = {
        {"nothing happened", [](QVResourceListRowData &) {}, false, RowRead::Outcome::Taken},
        // A revert, a paste or a store that took the row over: an equal text is no sign of the same state.
        {"another object with the same text",
         [](QVResourceListRowData &row) { row.res = row.res->Clone(); }, false, RowRead::Outcome::Replaced},
        {"edited", [](QVResourceListRowData &row) { std::static_pointer_cast<MacroResource>(row.res)->name = "Typed"; },
         false, RowRead::Outcome::Edited},
        {"edited and edited back", [](QVResourceListRowData &) {}, true, RowRead::Outcome::Edited},
        {"a store under way", [](QVResourceListRowData &row) { row.unstored = true; }, false, RowRead::Outcome::Edited},
        {"replaced by an object not yet stored", [](QVResourceListRowData &row) {
             // Two reasons to refuse at once: the object is another one and it is unstored. Edited
             // is expected, so the unstored state outranks Replaced.
             row.res = RowReadMacro("New");
             row.unstored = true;
         },
         false, RowRead::Outcome::Edited},
        {"emptied", [](QVResourceListRowData &row) { row.res = nullptr; }, false, RowRead::Outcome::Edited},
    };
    for (const RowReadCase &c : cases) {
        SCOPED_TRACE(c.label);
        auto row = std::make_shared<QVResourceListRowData>();
        const std::shared_ptr<MacroResource> asked = RowReadMacro("Old");
        row->res = asked;
        const RowRead read(row);
        c.meanwhile(*row);
        // Noted after the change and before Take: the new object when the row was replaced, null
        // when it was emptied.
        const std::shared_ptr<Resource> held = row->res;
        const QByteArray heldRecord = held ? held->StringValue() : QByteArray();
        const QByteArray askedRecord = asked->StringValue();

        const std::shared_ptr<MacroResource> fresh = RowReadMacro("Fresh");
        const auto isUnsaved = [&](const std::shared_ptr<Resource> &res) { return c.unsaved && res == held; };
        EXPECT_EQ(read.Take(fresh, isUnsaved), c.outcome);
        EXPECT_EQ(row->res, held) << "the row keeps its object";
        // The answer is written into the asked object, not swapped in, so whoever else holds that
        // pointer sees the new name.
        if (c.outcome == RowRead::Outcome::Taken) {
            EXPECT_EQ(asked->name, "Fresh");
            EXPECT_EQ(asked->StringValue(), fresh->StringValue());
        } else {
            if (held) {
                EXPECT_EQ(held->StringValue(), heldRecord);
            }
            // An object that has left the row must not be written to either; while it is still the
            // row's, the check above covers it.
            if (asked != held) {
                EXPECT_EQ(asked->StringValue(), askedRecord);
            }
        }
    }
}

TEST(RowRead, AnUnreadableAnswerMarksTheObjectAndKeepsItsRecord)
{
    auto row = std::make_shared<QVResourceListRowData>();
    row->res = RowReadMacro("Old");
    const QByteArray before = row->res->StringValue();
    const RowRead read(row);
    const std::shared_ptr<MacroResource> fresh = RowReadMacro("Fresh");
    fresh->valid = false;
    EXPECT_EQ(read.Take(fresh, nullptr), RowRead::Outcome::Taken);
    EXPECT_FALSE(row->res->valid);
    // The flag is put back so that the comparison shows name and action with their old values,
    // nothing of "Fresh" among them.
    row->res->valid = true;
    EXPECT_EQ(row->res->StringValue(), before);
}

TEST(RowRead, NoRowOrNoAnswerIsGone)
{
    auto row = std::make_shared<QVResourceListRowData>();
    row->res = RowReadMacro("Old");
    const RowRead read(row);
    EXPECT_EQ(read.Take(nullptr, nullptr), RowRead::Outcome::Gone);
    EXPECT_EQ(std::static_pointer_cast<MacroResource>(row->res)->name, "Old");
    // This is the last shared_ptr to the row, so Gone also shows that a pending read does not keep
    // its row alive.
    row.reset();
    EXPECT_EQ(read.Take(RowReadMacro("Fresh"), nullptr), RowRead::Outcome::Gone);
    EXPECT_EQ(RowRead().Take(RowReadMacro("Fresh"), nullptr), RowRead::Outcome::Gone) << "asked for nothing";
}

} // namespace
