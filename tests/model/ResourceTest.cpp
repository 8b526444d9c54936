/*
 * Puts the base class of all records and the byte helpers through their paths with a tiny kind
 * made for the purpose. Path building, cloning and comparison are seen from outside, while the
 * kind's writer and reader run underneath: a clone is made by writing a record and reading it into
 * a fresh instance. The helper tests rest on a position that the calls move forward, so calls in a
 * row read successive fields. One test replaces the program's assertion question and restores the
 * old one as its last step.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "core/DebugExtensions.h"
#include "model/Resource.h"
#include "model/ResourceExtensions.h"

using namespace ResourceExtensions;

namespace {

// A kind of the smallest shape: type letter, version, one string.
class NoteResource : public Resource {
public:
    // The default of -1 lets NewInstance() make an object with no number yet; the clone test then
    // finds the source's number on the copy.
    explicit NoteResource(int64_t id = -1) : Resource(id) {}
    QString FileExtension() const override { return QStringLiteral(".note"); }
    std::shared_ptr<Resource> NewInstance() const override { return std::make_shared<NoteResource>(); }
    QByteArray StringValue() const override
    {
        // The two header bytes carry no terminator, the text after them does: "Main" gives N, 1,
        // M, a, i, n, 00.
        QByteArray record("N1");
        AppendCString(record, text);
        return record;
    }
    void StringValue(const QByteArray &record) override
    {
        // The size is tested first, so that a record shorter than two bytes is refused before its
        // bytes are indexed.
        valid = record.size() >= 2 && record[0] == 'N' && record[1] == '1';
        if (!valid)
            return;
        // Skips the two header bytes; the read below then moves this position past the text and
        // its terminator.
        int64_t position = 2;
        text = QString::fromUtf8(GetNextCString(record, position));
    }
    QString text;
};

} // namespace

TEST(ResourceTest, FileNameAndPathComeFromNumberAndFolder)
{
    NoteResource note(12);
    EXPECT_EQ(note.FileName(), QStringLiteral("12.note"));
    EXPECT_EQ(note.Path(), QStringLiteral("12.note"));
    // The folder carries its own closing slash, because the path is folder and file name put
    // together with nothing added.
    note.directory = QStringLiteral("notes/");
    note.resID = -3;
    EXPECT_EQ(note.Path(), QStringLiteral("notes/-3.note"));
    EXPECT_EQ(note.IDString(), QStringLiteral("-3"));
    EXPECT_FALSE(note.Range().has_value());
    EXPECT_FALSE(note.PartiallyLoaded());
    EXPECT_FALSE(note.IsEmpty());
}

TEST(ResourceTest, CloneCopiesRecordFolderAndNumberOnly)
{
    NoteResource note(7);
    // The accented letter takes two bytes in UTF-8, so the copy's text also proves that writer and
    // reader agree on the encoding.
    note.text = QStringLiteral("Héllo");
    note.directory = QStringLiteral("notes/");
    // These fields lie outside the record. They get values other than the defaults, so that the
    // checks on the copy would show it if one were carried over.
    note.newResID = 9;
    note.resType = 1;
    note.externalChanges = true;
    // Clone() hands back a base pointer. The cast gives null if the copy is of another kind, and
    // the assertion then ends the test before the copy is used.
    auto copy = std::dynamic_pointer_cast<NoteResource>(note.Clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &note);
    EXPECT_EQ(copy->text, note.text);
    EXPECT_TRUE(copy->valid);
    EXPECT_EQ(copy->resID, 7);
    EXPECT_EQ(copy->directory, note.directory);
    EXPECT_EQ(copy->newResID, -1);
    EXPECT_EQ(copy->resType, 0);
    EXPECT_FALSE(copy->externalChanges);
}

TEST(ResourceTest, IsEqualToComparesRecordsAndBaseFieldsButNotFolder)
{
    auto a = std::make_shared<NoteResource>(4);
    auto b = std::make_shared<NoteResource>(4);
    a->text = b->text = QStringLiteral("Main");
    a->directory = QStringLiteral("x/");
    b->directory = QStringLiteral("y/");
    // Set on one side alone: the flag tells how a record was read and has no part in equality.
    b->valid = true;
    EXPECT_TRUE(a->IsEqualTo(b));

    b->text = QStringLiteral("main");
    EXPECT_FALSE(a->IsEqualTo(b)) << "records compare byte for byte";
    b->text = a->text;

    // Each lambda has a type of its own; the unary plus turns them into plain function pointers,
    // which a braced list needs to have one element type.
    for (auto change : {+[](NoteResource &n) { n.resID = 5; }, +[](NoteResource &n) { n.newResID = 5; },
                        +[](NoteResource &n) { n.resType = 1; }, +[](NoteResource &n) { n.externalChanges = true; }}) {
        // A fresh object on each pass, so that exactly one field differs from a.
        NoteResource other(4);
        other.text = a->text;
        change(other);
        EXPECT_FALSE(a->IsEqualTo(&other));
    }
    EXPECT_FALSE(a->IsEqualTo(static_cast<const Resource *>(nullptr)));
}

TEST(ResourceTest, BaseWithoutKindAssertsAndClonesToNothing)
{
    // The program's question answered by script: go on twice, then decline.
    QStringList asked;
    // One answer is used up for each question, from the front; an empty list answers no.
    QList<bool> answers{true, true, false};
    DebugExtensions::AssertionQuestion previous =
        DebugExtensions::SetAssertionQuestion([&](const QString &text) {
            asked.append(text);
            return !answers.isEmpty() && answers.takeFirst();
        });
    Resource bare(3);
    // The first yes lets the call go on without an extension, which leaves the bare number as the
    // name.
    EXPECT_EQ(bare.FileName(), QStringLiteral("3"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.last().contains(QStringLiteral("Resource subclasses must implement FileExtension()")));

    // Clone() needs a new instance, so the second question comes from NewInstance(). Going on
    // there yields null, and the clone is null as well.
    EXPECT_EQ(bare.Clone(), nullptr);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.last().contains(QStringLiteral("Resource subclasses must implement NewInstance()")));

    // The third answer is no, and declining turns the assertion into an exception.
    EXPECT_THROW(bare.NewInstance(), DebugExtensions::AssertionError);
    EXPECT_EQ(asked.size(), 3);
    DebugExtensions::SetAssertionQuestion(std::move(previous));
}

TEST(ResourceTest, SharedObjectsTravelInVariants)
{
    // Declared with the base type on purpose: the variant is asked below for exactly this pointer
    // type. The comparison is by address, so the same object comes out and not a copy.
    std::shared_ptr<Resource> note = std::make_shared<NoteResource>(1);
    QVariant tag = QVariant::fromValue(note);
    EXPECT_EQ(tag.value<std::shared_ptr<Resource>>(), note);
}

TEST(ResourceExtensionsTest, GetNextCString)
{
    QByteArray data = Bytes({0x41, 0x42, 0x00, 0x43});
    int64_t position = 0;
    EXPECT_EQ(GetNextCString(data, position), QByteArray("AB"));
    EXPECT_EQ(position, 3);
    // The byte 43 has no terminator after it, so the result is empty and not "C", while the
    // position still moves to the end of the data.
    EXPECT_EQ(GetNextCString(data, position), QByteArray());
    EXPECT_EQ(position, 4) << "no terminator after 43";
    EXPECT_EQ(GetNextCString(data, position), QByteArray());
    EXPECT_EQ(position, 5) << "past the end moves on by one";

    position = 0;
    EXPECT_EQ(GetNextCString(Bytes({0x00}), position), QByteArray());
    EXPECT_EQ(position, 1);

    // A position far outside the data is accepted too: nothing is read, and it still moves on by
    // one.
    position = 1000;
    EXPECT_EQ(GetNextCString(data, position), QByteArray());
    EXPECT_EQ(position, 1001);
}

TEST(ResourceExtensionsTest, GetNextInt16)
{
    int64_t position = 0;
    // The default is 0 here, so -1 can come from the bytes alone and shows that the value is
    // signed.
    EXPECT_EQ(GetNextInt16(Bytes({0xFF, 0xFF}), position, 0), -1);
    EXPECT_EQ(position, 2);

    position = 0;
    // Low byte first: 08 07 reads as 0x0708.
    EXPECT_EQ(GetNextInt16(Bytes({0x08, 0x07, 0x01}), position, -1), 0x0708);
    EXPECT_EQ(position, 2);
    // Unlike the string reader, a failed read of a number leaves the position where it was.
    EXPECT_EQ(GetNextInt16(Bytes({0x08, 0x07, 0x01}), position, -1), -1) << "one byte left";
    EXPECT_EQ(position, 2);

    position = 0;
    EXPECT_EQ(GetNextInt16(Bytes({0x01}), position, 0x12345), 0x2345) << "default cut to 16 bits";
    EXPECT_EQ(position, 0);
}

TEST(ResourceExtensionsTest, FadeTimesBytesAndExactEquality)
{
    FadeTimes fades{1.5f, 0.25f, 2.0f, 0.1f};
    QByteArray bytes = fades.StringValue();
    ASSERT_EQ(bytes.size(), 16);
    // Four floats of four bytes each, low byte first: 1.5 is 0x3FC00000 and so is written 00 00 C0
    // 3F.
    EXPECT_EQ(bytes.left(4), Bytes({0x00, 0x00, 0xC0, 0x3F}));
    FadeTimes back;
    back.StringValue(bytes);
    EXPECT_TRUE(FadeTimesEqual(fades, back));

    FadeTimes other = fades;
    // The nearest float above 0.1, a change in the last bit that a comparison with a tolerance
    // would let pass.
    other.downDelay = std::nextafter(0.1f, 1.0f);
    EXPECT_FALSE(FadeTimesEqual(fades, other));
}

TEST(ResourceExtensionsTest, StringsCannotHoldANul)
{
    QByteArray record;
    // The length of 3 is given so that the string really holds the NUL and the b. The record gets
    // 61 00: the text is cut at the NUL and b is dropped.
    AppendCString(record, QString::fromUtf8("a\0b", 3));
    AppendCString(record, QStringLiteral("é"));
    EXPECT_EQ(record, Bytes({0x61, 0x00, 0xC3, 0xA9, 0x00}));
}
