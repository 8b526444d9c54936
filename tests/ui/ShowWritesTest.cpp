// Every kind of write to a show, on every page that makes it, on a controller whose card ignores the
// guards a store or a copy carries against replacing what is there (If-None-Match, Overwrite: F) and
// in a project folder: a number or name the list does not show is never written over unasked, one it
// shows is asked about, a file only the card holds refuses the write in words and is listed, a kind's
// own folder that is missing is made, and a show whose folder has gone closes its window and writes
// nothing. What reaches the card is read from the card itself.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "ShowPlace.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "TimecodeShown.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CueStackDialogs.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "editors/variables/DescriptionEditorPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/LibConfig.h"
#include "model/MacroResource.h"
#include "model/PageResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "panels/QVConfigEditorPanel.h"
#include "model/TriggerResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/ResourceBundle.h"
#include "panels/UploadFileWindow.h"
#include "platform/MenuDispatcher.h"

namespace show_writes {
namespace {

using namespace EditorWindowTesting;
using RecordPageView::NameIn;

enum class Transport { Controller, ProjectFolder };

// What the card holds before a write, and what the user answers.
enum class Case {
    Free,            // nothing under the number or name: stored, nothing asked
    ListedCancel,    // the list shows it: asked, and Cancel leaves it
    ListedOverwrite, // the list shows it: asked, and Overwrite or Replace replaces it
    CardOnly,        // another client wrote it after the list was read: refused in words, kept, listed
    FolderMissing,   // another client removed the kind's folder: made again for the write
    ShowGone,        // another client removed the show's folder: the window closes, nothing is written
};

const char *CaseName(Case c)
{
    switch (c) {
    case Case::Free: return "free";
    case Case::ListedCancel: return "listed, Cancel";
    case Case::ListedOverwrite: return "listed, Overwrite";
    case Case::CardOnly: return "on the card only";
    case Case::FolderMissing: return "folder missing";
    case Case::ShowGone: return "show gone";
    }
    return "?";
}

void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6));
}

void Retype(SuperTextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// ---------------------------------------------------------------- pages of numbered records

// A page of numbered records: where they live, how one is made and read back, and what it is called.
struct RecordPage {
    const char *name;
    const char *item;
    const char *section;
    QString folder;
    // The kind's own folder at the top of the show, which a store makes where it is missing; empty
    // where the records live deeper (a cue stack, a zone), in a folder no store makes.
    QString kindFolder;
    // Two records the page lists; the number "+" proposes, which nothing holds.
    int64_t first, second, next;
    std::function<std::shared_ptr<Resource>(int64_t number, const QString &name)> make;
    std::function<QString(const QByteArray &bytes)> nameIn;
    // "Macro 3", as messages name a record (a timecode event by its time).
    std::function<QString(int64_t number)> title;
    // How the Number field takes a number, as the user types it; none where the page's number is not
    // typed as one.
    std::function<QString(int64_t number)> typed;
};

template <class Record>
std::function<std::shared_ptr<Resource>(int64_t, const QString &)> Maker(const char *folder)
{
    return [folder](int64_t number, const QString &name) -> std::shared_ptr<Resource> {
        auto record = std::make_shared<Record>();
        record->resID = number;
        record->name = name;
        record->valid = true;
        record->directory = QLatin1String(folder);
        return record;
    };
}

std::function<std::shared_ptr<Resource>(int64_t, const QString &)> CueMaker(bool preset)
{
    return [preset](int64_t number, const QString &name) -> std::shared_ptr<Resource> {
        auto cue = std::make_shared<CueResource>(number);
        cue->name = name;
        cue->valid = true;
        if (preset)
            cue->type = CueResource::kPreset;
        cue->directory = preset ? QStringLiteral("presets/Stage/") : QStringLiteral("cues/Main/");
        return cue;
    };
}

std::function<QString(int64_t)> Titled(const char *kind, int64_t per = 1)
{
    return [kind, per](int64_t number) {
        if (per == 1)
            return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(number);
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(double(number) / double(per));
    };
}

QString Plain(int64_t number)
{
    return QString::number(number);
}

const RecordPage kRecordPages[] = {
    {"Macros", "Macros", "RESOURCES", "macros/", "macros/", 1, 2, 3, Maker<MacroResource>("macros/"),
     NameIn<MacroResource>, Titled("Macro"), Plain},
    {"Groups", "Groups", "RESOURCES", "groups/", "groups/", 2, 10, 101, Maker<GroupResource>("groups/"),
     NameIn<GroupResource>, Titled("Group"), Plain},
    {"Timers", "Timers", "TRIGGERS", "timers/", "timers/", 5, 40, 301, Maker<TimerResource>("timers/"),
     NameIn<TimerResource>, Titled("Timer"), Plain},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/", "timecode/", TestShow::kTimecodeEvent, 1023100, 1023101,
     Maker<TimecodeResource>("timecode/"), NameIn<TimecodeResource>,
     [](int64_t number) { return "Timecode Event " + TimecodeShown(number); }, nullptr},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/", "rules/", 1, 2, 3, Maker<RuleResource>("rules/"),
     NameIn<RuleResource>, Titled("Rule"), Plain},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/", "dmxtriggers/", 1, 2, 3,
     Maker<DMXTrigResource>("dmxtriggers/"), NameIn<DMXTrigResource>, Titled("DMX Trigger"), Plain},
    {"Cues", "Main", "Cues", "cues/Main/", {}, 100, 250, 300, CueMaker(false), NameIn<CueResource>, Titled("Cue", 100),
     [](int64_t number) { return QString::number(double(number) / 100.0); }},
    {"Presets", "Stage", "Presets", "presets/Stage/", {}, 1, 2, 3, CueMaker(true), NameIn<CueResource>,
     Titled("Preset"), Plain},
};

// The writes a page of numbered records makes.
enum class RecordWrite { Apply, New, Renumber, Duplicate, Paste, PasteAsNew, Delete };

const char *WriteName(RecordWrite write)
{
    switch (write) {
    case RecordWrite::Apply: return "Apply";
    case RecordWrite::New: return "New";
    case RecordWrite::Renumber: return "Renumber";
    case RecordWrite::Duplicate: return "Duplicate";
    case RecordWrite::Paste: return "Paste";
    case RecordWrite::PasteAsNew: return "PasteAsNew";
    case RecordWrite::Delete: return "Delete";
    }
    return "?";
}

// The cases a write meets: only what can happen to it.
QList<Case> CasesOf(RecordWrite write, const RecordPage &page)
{
    const bool kindFolder = !page.kindFolder.isEmpty();
    // A page whose number is not typed as one (a timecode event's is its time) is renumbered, and a
    // new record numbered, by another field, which the shared code takes the same way.
    if (!page.typed && write == RecordWrite::Renumber)
        return {};
    if (!page.typed && write == RecordWrite::New)
        return {Case::Free, Case::CardOnly, Case::FolderMissing};
    switch (write) {
    case RecordWrite::Apply:
        // Its own file: replaced, whatever another client did to it meanwhile.
        return kindFolder ? QList<Case>{Case::Free, Case::FolderMissing} : QList<Case>{Case::Free};
    case RecordWrite::New:
    case RecordWrite::Paste:
        // Where the folder is a cue stack's or a zone's, it is not made again: the last case, as the
        // page has lost its folder.
        return {Case::Free, Case::ListedCancel, Case::ListedOverwrite, Case::CardOnly, Case::FolderMissing};
    case RecordWrite::Duplicate:
        if (!kindFolder)
            return {Case::Free, Case::ListedCancel, Case::ListedOverwrite, Case::CardOnly};
        return {Case::Free, Case::ListedCancel, Case::ListedOverwrite, Case::CardOnly, Case::FolderMissing};
    case RecordWrite::Renumber:
        return {Case::Free, Case::ListedCancel, Case::ListedOverwrite, Case::CardOnly};
    case RecordWrite::PasteAsNew: return {Case::Free, Case::CardOnly, Case::FolderMissing};
    case RecordWrite::Delete: return {Case::Free};
    }
    return {};
}

void PrintTo(const std::tuple<RecordPage, RecordWrite, Transport> &param, std::ostream *out)
{
    *out << std::get<0>(param).name << ' ' << WriteName(std::get<1>(param));
}

class RecordWritesTest : public testing::TestWithParam<std::tuple<RecordPage, RecordWrite, Transport>>,
                         protected ShowPlace {
protected:
    void SetUp() override
    {
        // The page lists both records: one is written for a page the shared show gives only one.
        ASSERT_NO_FATAL_FAILURE(OpenShow(std::get<2>(GetParam()) == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, Page().item, Page().section) != nullptr; }, 15000));
    }
    void TearDown() override { CloseShowPlace(); }

    const RecordPage &Page() const { return std::get<0>(GetParam()); }
    RecordWrite Kind() const { return std::get<1>(GetParam()); }

    QString PathOf(int64_t number) const { return Page().make(number, {})->Path(); }
    QByteArray Bytes(int64_t number, const QString &name) const { return Page().make(number, name)->StringValue(); }
    QString NameOnCard(int64_t number) const
    {
        return Exists(PathOf(number)) ? Page().nameIn(Read(PathOf(number))) : QStringLiteral("<none>");
    }

    QVResourceListBox *List() const { return RecordPageView::List(page); }
    QAbstractButton *Button(const char *name) const { return page->findChild<QAbstractButton *>(name); }
    QWidget *NewButton() const { return page->findChild<QWidget *>("NewButton"); }
    QWidget *DeleteButton() const { return page->findChild<QWidget *>("DeleteButton"); }
    int64_t Pending() const { return RecordPageView::Pending(page); }
    SuperTextField *Field(const char *which) const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
            return QLatin1String(which) == "NumberField" ? cues->propertiesPanel()->NumberField
                                                         : cues->propertiesPanel()->NameField;
        if (auto *timecode = page->findChild<TimecodePropertiesPanel *>(); timecode && QLatin1String(which) == "NameField")
            return timecode->NameField;
        return page->findChild<SuperTextField *>(which);
    }

    bool Loaded() const
    {
        QVResourceListBox *list = List();
        if (!list)
            return false;
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr data = list->rowData(row);
            if ((data->dirty || data->loading) && !data->unstored && data->res && data->res->resID != Pending())
                return false;
        }
        return Quiet();
    }
    // The row holding exactly what the card holds of the record of that number.
    bool Listed(int64_t number) const
    {
        QVResourceListBox *list = List();
        const QByteArray card = Read(PathOf(number));
        for (int row = 0; list && row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr data = list->rowData(row);
            if (data->res && data->resID == number && data->resCopy && data->resCopy->StringValue() == card)
                return true;
        }
        return false;
    }
    [[nodiscard]] bool ShowPage()
    {
        if (!window->SelectItemByName(Page().item, Page().section))
            return false;
        page = CurrentPage(window);
        return page && List() &&
               waitUntil([&] { return List()->RowWithID(Page().second, {}, 0) >= 0 && Loaded(); }, 15000);
    }
    // The page's two records, as the card holds them before the page is first shown.
    void Seed()
    {
        Write(PathOf(Page().first), Bytes(Page().first, "First"));
        Write(PathOf(Page().second), Bytes(Page().second, "Second"));
    }
    // The card as every case starts: the two records, nothing under the next number, the page
    // listing them afresh with no edit of its own.
    [[nodiscard]] bool Reset()
    {
        EXPECT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        if (Pending() >= 0 || page->touched())
            Click(Button("RevertButton"));
        // A pasted record the device refused is forgotten as the user deletes it: nothing on the card.
        for (int row = List()->ListCount() - 1; row >= 0; --row) {
            const QVResourceListRowDataPtr data = List()->rowData(row);
            if (!data->newRecord || !data->unstored)
                continue;
            const qsizetype mark = Mark();
            List()->setSelectedRow(row);
            ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
            Click(DeleteButton());
            EXPECT_TRUE(Requests(mark).filter(QRegularExpression("^DELETE ")).isEmpty());
        }
        Write(PathOf(Page().first), Bytes(Page().first, "First"));
        Write(PathOf(Page().second), Bytes(Page().second, "Second"));
        Remove(PathOf(Page().next));
        const qsizetype listedFrom = Mark();
        List()->RefreshListing(-1);
        const bool reset = waitUntil(
            [&] {
                return Loaded() && List()->RowWithID(Page().next, {}, 0) < 0 && Listed(Page().first) &&
                       Listed(Page().second) && Pending() < 0;
            },
            15000);
        if (!reset)
            ADD_FAILURE() << "not reset: " << Rows().toStdString() << " asked "
                          << Requests(listedFrom).join(", ").toStdString();
        return reset;
    }
    // The rows, for a failure's message.
    QString Rows() const
    {
        QStringList rows;
        QVResourceListBox *list = List();
        for (int row = 0; list && row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr data = list->rowData(row);
            rows << QStringLiteral("%1%2%3%4%5 %6").arg(data->resID)
                        .arg(data->dirty ? " dirty" : "", data->loading ? " loading" : "",
                             data->unstored ? " unstored" : "", data->newRecord ? " new" : "",
                             data->resCopy ? Page().nameIn(data->resCopy->StringValue()) : QStringLiteral("-"));
        }
        return rows.join(", ") + QStringLiteral(" | quiet %1 pending %2").arg(Quiet()).arg(Pending());
    }
    [[nodiscard]] bool ClickRow(int64_t number)
    {
        QVResourceListBox *list = List();
        const int row = list->RowWithID(number, {}, 0);
        if (row < 0)
            return false;
        RecordPageView::ClickRow(list, row);
        // Chosen, it is read again: the read has come once the page is quiet.
        return waitUntil([&] {
            return list->selectedRow() == list->RowWithID(number, {}, 0) && Field("NameField") &&
                   Field("NameField")->isEnabled() && Loaded();
        });
    }
    void Paste(const std::shared_ptr<Resource> &record)
    {
        ResourceBundle bundle;
        bundle.AddResource(record, record->resID, record->resType);
        bundle.CopyToClipboard();
        window->activateWindow();
        List()->setFocus();
        ASSERT_TRUE(waitUntil([&] { return List()->hasFocus(); }));
        ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", window));
    }
    void Duplicate(int64_t number)
    {
        if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
            numbered->DuplicateShowDialog();
        else if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
            cues->DuplicateShowDialog();
        DuplicateWindow *dialog = NumberedPageTesting::ShownDuplicateWindow();
        ASSERT_TRUE(dialog);
        dialog->NumberField->selectAll();
        QTest::keyClicks(dialog->NumberField, Page().typed ? Page().typed(number) : QString::number(number));
        Click(dialog->DuplicateButton);
    }

    // The write, onto target; the answer to a question about it queued already. justBefore runs as
    // the user is about to give the last click, once the record is chosen and read.
    void Make(int64_t target, const std::function<void()> &justBefore)
    {
        const RecordPage &p = Page();
        switch (Kind()) {
        case RecordWrite::Apply:
            ASSERT_TRUE(ClickRow(p.first));
            Retype(Field("NameField"), "Mine");
            justBefore();
            Click(Button("ApplyButton"));
            return;
        case RecordWrite::New:
            Click(NewButton());
            ASSERT_TRUE(waitUntil([&] { return Pending() == p.next && Button("ApplyButton")->isEnabled(); }));
            Retype(Field("NameField"), "Mine");
            if (target != p.next)
                Retype(Field("NumberField"), p.typed(target));
            justBefore();
            Click(Button("ApplyButton"));
            return;
        case RecordWrite::Renumber:
            ASSERT_TRUE(ClickRow(p.first));
            Retype(Field("NameField"), "Mine");
            Retype(Field("NumberField"), p.typed(target));
            justBefore();
            Click(Button("ApplyButton"));
            return;
        case RecordWrite::Duplicate:
            ASSERT_TRUE(ClickRow(p.first));
            ASSERT_TRUE(waitUntil([&] { return Loaded(); }));
            justBefore();
            ASSERT_NO_FATAL_FAILURE(Duplicate(target));
            return;
        case RecordWrite::Paste:
            justBefore();
            ASSERT_NO_FATAL_FAILURE(Paste(p.make(target, "Mine")));
            return;
        case RecordWrite::PasteAsNew:
            justBefore();
            // A listed number, and the user's "Paste as New".
            ASSERT_NO_FATAL_FAILURE(Paste(p.make(p.second, "Mine")));
            return;
        case RecordWrite::Delete:
            ASSERT_TRUE(ClickRow(p.first));
            justBefore();
            Click(DeleteButton());
            return;
        }
    }

    // What the write should have written where it went free (or was agreed): the name on the card.
    QString Written() const { return Kind() == RecordWrite::Duplicate ? QStringLiteral("First") : QStringLiteral("Mine"); }

    void Run(Case c);

    QVEditorPanel *page = nullptr;
};

void RecordWritesTest::Run(Case c)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const RecordPage &p = Page();
    const RecordWrite kind = Kind();
    const bool listed = c == Case::ListedCancel || c == Case::ListedOverwrite;
    const int64_t target = kind == RecordWrite::Apply || kind == RecordWrite::Delete ? p.first
                           : listed                                              ? p.second
                                                                                 : p.next;
    // What another client does comes as the user is about to give the last click: the record chosen
    // has been read, and the list does not show it.
    qsizetype mark = 0;
    const auto otherClient = [&] {
        mark = Mark();
        if (c == Case::CardOnly)
            Write(PathOf(target), Bytes(target, "Other Client"));
        else if (c == Case::FolderMissing)
            Remove(p.folder);
        else if (c == Case::ShowGone)
            RemoveShow();
    };
    const bool asks = listed || kind == RecordWrite::PasteAsNew || kind == RecordWrite::Delete;
    if (asks)
        ui.messageAnswers.enqueue(c == Case::ListedCancel ? platform::MessageAnswer::Cancel
                                  : kind == RecordWrite::PasteAsNew ? platform::MessageAnswer::Alternate
                                                                    : platform::MessageAnswer::Action);
    ASSERT_NO_FATAL_FAILURE(Make(target, otherClient));
    const int questions = asks ? 1 : 0;
    if (c == Case::ShowGone) {
        ASSERT_NO_FATAL_FAILURE(ExpectShowGoneClosed(questions));
        return;
    }
    if (c == Case::CardOnly) {
        // Refused in words, once; the file kept, and listed.
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == questions + 1 && Listed(target) && Quiet(); }, 15000))
            << ui.LastMessage().toStdString();
        const platform::MessageDialog &told = ui.messages.last();
        // A cue or a preset is copied by the device; any other record is stored from its copy.
        if (kind == RecordWrite::Duplicate && p.kindFolder.isEmpty()) {
            EXPECT_EQ(told.message, p.title(p.first) + " could not be copied to " + p.title(target) + ".");
        } else if (kind == RecordWrite::Paste || kind == RecordWrite::PasteAsNew) {
            // A paste names its record as its question does.
            const QString kindName = p.title(target).chopped(p.title(target).size() - p.title(target).lastIndexOf(u' '));
            EXPECT_EQ(told.message, kindName + u' ' + p.make(target, {})->IDString() + " could not be stored.");
        } else {
            EXPECT_EQ(told.message, p.title(target) + " could not be stored.");
        }
        EXPECT_EQ(told.explanation, DeviceErrorText(DeviceCodes::NumberTaken));
        EXPECT_EQ(NameOnCard(target), "Other Client") << "kept";
        EXPECT_EQ(NameOnCard(p.first), "First") << "nothing moved away from where it was";
        EXPECT_EQ(WritesSince(mark), QStringList());
        EXPECT_EQ(ui.messages.size(), questions + 1);
        return;
    }
    if (c == Case::ListedCancel) {
        ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        EXPECT_EQ(NameOnCard(p.second), "Second") << "Cancel leaves it";
        // Nothing is written at all: a new record declined the number typed waits under its own, and
        // a record renumbered keeps its other edits to apply.
        EXPECT_FALSE(Exists(PathOf(p.next)));
        EXPECT_EQ(NameOnCard(p.first), "First");
        EXPECT_EQ(WritesSince(mark), QStringList());
        EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
        return;
    }
    if (c == Case::FolderMissing && p.kindFolder.isEmpty()) {
        // A folder of its own (a cue stack, a zone) another client deleted is not made again: the store
        // refused for want of it tells the folder gone, in words, and nothing is written.
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == questions + 1 && Quiet(); }, 15000))
            << ui.LastMessage().toStdString();
        // A project's folders are in the show's folder on this computer, not on a card.
        const bool card = std::get<2>(GetParam()) == Transport::Controller;
        EXPECT_TRUE(ui.messages.last().message.endsWith(card ? " is no longer on the card: it was moved or deleted there."
                                                             : " is no longer in the show's folder: it was moved or "
                                                               "deleted there."))
            << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.messages.last().explanation.contains(" is not stored")) << ui.LastMessage().toStdString();
        EXPECT_FALSE(Exists(p.folder)) << "the folder came back";
        return;
    }
    const int64_t written = kind == RecordWrite::PasteAsNew ? p.next : target;
    if (kind == RecordWrite::Delete) {
        ASSERT_TRUE(waitUntil([&] { return !Exists(PathOf(p.first)) && Quiet(); }, 15000));
        EXPECT_EQ(ui.messages.size(), 1) << "only the question whether to delete";
        return;
    }
    // Stored: the name on the card says it is the user's.
    ASSERT_TRUE(waitUntil([&] { return NameOnCard(written) == Written() && Quiet(); }, 15000))
        << NameOnCard(written).toStdString() << " / " << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.size(), questions) << ui.LastMessage().toStdString();
    // A look that finds nothing under the number has its answer: the show's folder is looked for
    // only by a write that finds a folder missing.
    if (c != Case::FolderMissing)
        EXPECT_FALSE(Requests(mark).contains(QStringLiteral("PROPFIND "))) << Requests(mark).join(", ").toStdString();
    if (listed)
        EXPECT_TRUE(ui.messages.first().message.contains("Overwrite") || ui.messages.first().actionText == "Overwrite" ||
                    ui.messages.first().actionText == "Replace")
            << ui.messages.first().message.toStdString();
    if (kind == RecordWrite::Renumber) {
        EXPECT_FALSE(Exists(PathOf(p.first))) << "the old number's file goes";
        const QStringList asked = Requests(mark);
        if (!Offline() && !p.kindFolder.isEmpty()) {
            // Deleted only once the store it makes room for has been answered.
            const qsizetype put = IndexOf(asked, "PUT " + PathOf(target));
            const qsizetype gone = IndexOf(asked, "DELETE " + PathOf(p.first));
            EXPECT_GE(put, 0) << asked.join(", ").toStdString();
            EXPECT_GT(gone, put) << asked.join(", ").toStdString();
        }
    }
    if (kind == RecordWrite::Apply && !Offline()) {
        // Its own file is replaced, read once first in one step with the store (to keep what another
        // client changed since), never looked for.
        const QStringList asked = Requests(mark);
        const qsizetype put = IndexOf(asked, "PUT " + PathOf(p.first));
        EXPECT_GE(put, 0) << asked.join(", ").toStdString();
        EXPECT_EQ(asked.mid(0, put).count("GET " + PathOf(p.first)), 1) << asked.join(", ").toStdString();
    }
    if (c == Case::FolderMissing)
        EXPECT_TRUE(QFileInfo(Local(p.kindFolder)).isDir());
}

TEST_P(RecordWritesTest, TakenNumbersAreAskedAboutOrRefusedAndFreeOnesStored)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    ASSERT_TRUE(ShowPage());
    for (const Case c : CasesOf(Kind(), Page())) {
        SCOPED_TRACE(CaseName(c));
        ASSERT_TRUE(Reset());
        ScriptedUi::Instance().Reset();
        ASSERT_NO_FATAL_FAILURE(Run(c));
        ASSERT_TRUE(ScriptedUi::Instance().messageAnswers.isEmpty()) << "a question went unasked";
    }
}

// The show's folder gone: every write closes the window and writes nothing.
TEST_P(RecordWritesTest, AShowGoneClosesTheWindowAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    ASSERT_TRUE(ShowPage());
    ASSERT_TRUE(Reset());
    ScriptedUi::Instance().Reset();
    ASSERT_NO_FATAL_FAILURE(Run(Case::ShowGone));
}

std::string RecordWriteName(const testing::TestParamInfo<std::tuple<RecordPage, RecordWrite, Transport>> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + WriteName(std::get<1>(info.param)) +
           (std::get<2>(info.param) == Transport::Controller ? "_Controller" : "_ProjectFolder");
}

std::vector<std::tuple<RecordPage, RecordWrite, Transport>> RecordWrites()
{
    std::vector<std::tuple<RecordPage, RecordWrite, Transport>> writes;
    for (const RecordPage &page : kRecordPages)
        for (const RecordWrite write : {RecordWrite::Apply, RecordWrite::New, RecordWrite::Renumber,
                                        RecordWrite::Duplicate, RecordWrite::Paste, RecordWrite::PasteAsNew,
                                        RecordWrite::Delete})
            if (!CasesOf(write, page).isEmpty())
                for (const Transport transport : {Transport::Controller, Transport::ProjectFolder})
                    writes.emplace_back(page, write, transport);
    return writes;
}

INSTANTIATE_TEST_SUITE_P(Writes, RecordWritesTest, testing::ValuesIn(RecordWrites()), RecordWriteName);

// A cue renumbered on a controller whose file moved but whose range the card then refused: the file is
// under the new number, and so is the record, its edits still to apply. Apply stores its range there,
// with no move and no look: before, the record went back to its old number and the next Apply looked
// at the new one, found the moved file and was refused.
using RangeRefusedAfterTheMoveTest = RecordWritesTest;

TEST_P(RangeRefusedAfterTheMoveTest, TheRecordTakesTheNumberItsFileMovedToAndApplyStoresItThere)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const RecordPage &p = Page();
    ASSERT_NO_FATAL_FAILURE(Seed());
    ASSERT_TRUE(ShowPage());
    ASSERT_TRUE(Reset());
    ui.Reset();
    const QByteArray moved = Read(PathOf(p.first));
    fake.ScriptPut("/sdcard/shows/Demo/" + PathOf(p.next).toUtf8(), FakeDevice::Reply("refused", 500));
    ASSERT_NO_FATAL_FAILURE(Make(p.next, [] {}));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Quiet(); }, 15000)) << Rows().toStdString();
    EXPECT_EQ(ui.messages.first().message, p.title(p.next) + " could not be stored.");
    EXPECT_FALSE(Exists(PathOf(p.first)));
    EXPECT_EQ(Read(PathOf(p.next)), moved) << "moved whole, its range not stored";
    EXPECT_GE(List()->RowWithID(p.next, {}, 0), 0) << Rows().toStdString();
    EXPECT_LT(List()->RowWithID(p.first, {}, 0), 0) << Rows().toStdString();
    EXPECT_EQ(Field("NumberField")->Text(), p.typed(p.next));
    ASSERT_TRUE(Button("ApplyButton")->isEnabled()) << "the edits are still to apply";

    fake.UnscriptPuts();
    const qsizetype mark = Mark();
    Click(Button("ApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return NameOnCard(p.next) == "Mine" && Quiet(); }, 15000))
        << NameOnCard(p.next).toStdString() << " / " << ui.LastMessage().toStdString();
    const QStringList asked = Requests(mark);
    // Read first, in one step with the store, where it is now; then its range stored there.
    EXPECT_EQ(asked.mid(0, 2), (QStringList{"GET " + PathOf(p.next), "PUT " + PathOf(p.next)}))
        << asked.join(", ").toStdString();
    EXPECT_EQ(asked.filter(QRegularExpression("^(MOVE|DELETE) ")), QStringList()) << asked.join(", ").toStdString();
    EXPECT_FALSE(Exists(PathOf(p.first)));
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

std::vector<std::tuple<RecordPage, RecordWrite, Transport>> RangedRenumbers()
{
    std::vector<std::tuple<RecordPage, RecordWrite, Transport>> writes;
    for (const RecordPage &page : kRecordPages)
        if (page.kindFolder.isEmpty())
            writes.emplace_back(page, RecordWrite::Renumber, Transport::Controller);
    return writes;
}

INSTANTIATE_TEST_SUITE_P(Cues, RangeRefusedAfterTheMoveTest, testing::ValuesIn(RangedRenumbers()), RecordWriteName);


// ---------------------------------------------------------------- the stations page

class StationWritesTest : public testing::TestWithParam<Transport>, protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(GetParam() == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, "Stations", "TRIGGERS") != nullptr; }, 15000));
        window->activateWindow();
        window->SelectItemByName("Stations", "TRIGGERS");
        page = qobject_cast<StationsEditorPanel *>(CurrentPage(window));
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 0 && Settled(); }, 15000));
    }
    void TearDown() override { CloseShowPlace(); }

    // Every row read, no file work and no answer under way.
    bool Settled() const
    {
        return page && StationsPageRead(page) && Quiet();
    }
    [[nodiscard]] bool Choose(int64_t station)
    {
        if (page->StationMenu()->RowWithID(station, {}, 0) < 0)
            return false;
        if (page->CurrentStationID() != station) {
            UserChoices::ChooseMenuRow(page->StationMenu(), station);
            if (testing::Test::HasFatalFailure())
                return false;
        }
        return waitUntil([&] { return page->CurrentStationID() == station && Settled(); }, 15000);
    }
    QString StationName(int64_t number) const
    {
        if (!Exists(QStringLiteral("stations/%1/station.cfg").arg(number)))
            return QStringLiteral("<none>");
        StationResource stored(number);
        stored.StringValue(Read(QStringLiteral("stations/%1/station.cfg").arg(number)));
        return stored.name();
    }
    bool StationListed(int64_t number, const QString &name) const
    {
        for (int row = 0; row < page->StationMenu()->ListCount(); ++row) {
            const auto record = page->StationMenu()->rowData(row);
            const auto station = record && record->resID == number && !record->newRecord && record->resCopy
                                     ? std::dynamic_pointer_cast<StationResource>(record->resCopy)
                                     : nullptr;
            if (station && station->name() == name)
                return true;
        }
        return false;
    }
    // Another client's station under that number: a copy of station 1's record, named so.
    void OtherStation(int64_t number)
    {
        StationResource other(number);
        other.StringValue(Read("stations/1/station.cfg"));
        LibConfig::SetCertain(other.name(QStringLiteral("Other Client")), QStringLiteral("name"));
        Write(QStringLiteral("stations/%1/station.cfg").arg(number), other.StringValue());
    }

    StationsEditorPanel *page = nullptr;
};

// A station's Apply writes the files the station's settings generate over whatever is there, with
// no question and no look first; only its settings file is read first, once, to be stored over.
TEST_P(StationWritesTest, AStationsApplyReplacesTheFilesItGenerates)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Choose(1));
    Write("stations/1/htpasswd", "another client's");
    Retype(page->stationPanel()->NameField, "Mine");
    const qsizetype mark = Mark();
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return StationName(1) == "Mine" && Settled(); }, 15000));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    if (!Offline()) {
        const QStringList asked = Requests(mark);
        EXPECT_TRUE(asked.contains("PUT stations/1/station.cfg")) << asked.join(", ").toStdString();
        EXPECT_EQ(asked.count("GET stations/1/station.cfg"), 1) << asked.join(", ").toStdString();
        EXPECT_LT(asked.indexOf("GET stations/1/station.cfg"), asked.indexOf("PUT stations/1/station.cfg"));
        EXPECT_FALSE(asked.contains("GET stations/1/html/0.layout")) << asked.join(", ").toStdString();
        EXPECT_FALSE(asked.contains("GET stations/1/htpasswd")) << asked.join(", ").toStdString();
    }
}

// A station renumbered moves its folder: to a number free on the card, or nowhere when another
// client made one there that the menu did not show, which is kept and listed.
TEST_P(StationWritesTest, AStationsFolderMovesOnlyToANumberNothingHolds)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case c : {Case::Free, Case::ListedCancel, Case::CardOnly}) {
        SCOPED_TRACE(CaseName(c));
        ui.Reset();
        ASSERT_TRUE(Choose(1));
        const int64_t target = c == Case::ListedCancel ? 2 : 7;
        if (c == Case::CardOnly)
            ASSERT_NO_FATAL_FAILURE(OtherStation(target));
        const QByteArray layout = Read("stations/1/html/0.layout");
        Retype(page->stationPanel()->NumberField, QString::number(target));
        const qsizetype mark = Mark();
        Click(page->ApplyButton());
        if (c == Case::Free) {
            ASSERT_TRUE(waitUntil([&] { return StationName(7) != "<none>" && Exists("stations/7/html/0.layout") &&
                                               !Exists("stations/1") && Settled(); },
                                  15000));
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            EXPECT_EQ(page->CurrentStationID(), 7);
            if (!Offline()) {
                const QStringList asked = Requests(mark);
                EXPECT_LT(IndexOf(asked, "GET stations/7/"), IndexOf(asked, "MOVE stations/1/"))
                    << asked.join(", ").toStdString();
            }
            // Back where it was, for the next case.
            Retype(page->stationPanel()->NumberField, "1");
            Click(page->ApplyButton());
            ASSERT_TRUE(waitUntil([&] { return Exists("stations/1/station.cfg") && !Exists("stations/7") && Settled(); },
                                  15000));
            ASSERT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            continue;
        }
        if (c == Case::ListedCancel) {
            // The Parts' own refusal of a number the menu shows: nothing moves.
            ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1; }));
            EXPECT_EQ(ui.messages.first().message, "Station 2 already exists.");
            ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
            EXPECT_TRUE(Exists("stations/1/station.cfg"));
            EXPECT_EQ(Requests(mark).filter(QRegularExpression("^(PUT|MOVE|DELETE|COPY) ")), QStringList());
            continue;
        }
        // Refused in words; both folders kept as they were, and the other client's listed.
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && StationListed(target, "Other Client") && Settled(); },
                              15000))
            << ui.LastMessage().toStdString();
        // A station is its folder: the other client's folder was there.
        EXPECT_EQ(ui.messages.first().explanation, "A folder of that name is there already, one the page did not show: it was kept, and nothing was moved.");
        EXPECT_EQ(StationName(target), "Other Client");
        EXPECT_EQ(Read("stations/1/html/0.layout"), layout);
        EXPECT_TRUE(Exists("stations/1/station.cfg"));
        EXPECT_EQ(page->CurrentStationID(), 1) << "the station keeps its number";
        for (const QString &request : Requests(mark))
            EXPECT_FALSE(request.startsWith("PUT ") || request.startsWith("MOVE ") || request.startsWith("DELETE "))
                << request.toStdString();
        EXPECT_EQ(ui.messages.size(), 1);
    }
}

// A page renumbered moves its folder and its layout; another client's folder under the new number
// keeps the page, its layout and its record where they were.
TEST_P(StationWritesTest, APagesFolderMovesOnlyToANumberNothingHolds)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case c : {Case::Free, Case::CardOnly}) {
        SCOPED_TRACE(CaseName(c));
        ui.Reset();
        ASSERT_TRUE(Choose(TestShow::kPagedStation));
        ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() >= 1 && Settled(); }, 15000));
        UserChoices::ChooseMenuRow(page->PageMenu(), 1);
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
        ASSERT_TRUE(page->pagePanel());
        PageResource other(0);
        other.name = QStringLiteral("Other Client");
        if (c == Case::CardOnly)
            Write("stations/3/p2/0.page", other.StringValue());
        const QByteArray layout = Read("stations/3/html/1.layout");
        const QByteArray button = Read("stations/3/p1/1.button");
        Retype(page->pagePanel()->NumberField, "2");
        const qsizetype mark = Mark();
        Click(page->ApplyButton());
        if (c == Case::Free) {
            ASSERT_TRUE(waitUntil([&] { return Exists("stations/3/p2/1.button") && !Exists("stations/3/p1") && Settled(); },
                                  15000))
                << ui.LastMessage().toStdString();
            EXPECT_EQ(Read("stations/3/html/2.layout"), layout) << "the layout moved with its page";
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            if (!Offline()) {
                const QStringList asked = Requests(mark);
                EXPECT_LT(IndexOf(asked, "GET stations/3/p2/"), IndexOf(asked, "MOVE stations/3/p1/"))
                    << asked.join(", ").toStdString();
            }
            // Back where it was, for the next case.
            ASSERT_TRUE(page->pagePanel());
            Retype(page->pagePanel()->NumberField, "1");
            Click(page->ApplyButton());
            ASSERT_TRUE(waitUntil([&] { return Exists("stations/3/p1/1.button") && !Exists("stations/3/p2") && Settled(); },
                                  15000));
            ASSERT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && page->PageMenu()->RowWithID(2) >= 0 && Settled(); },
                              15000))
            << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.messages.first().explanation, "A folder of that name is there already, one the page did not show: it was kept, and nothing was moved.");
        EXPECT_EQ(Read("stations/3/p2/0.page"), other.StringValue()) << "the other client's page kept";
        EXPECT_EQ(Read("stations/3/p1/1.button"), button);
        EXPECT_EQ(Read("stations/3/html/1.layout"), layout) << "the layout stays with its page";
        EXPECT_FALSE(Exists("stations/3/html/2.layout"));
        EXPECT_EQ(page->CurrentPageID(), 1) << "the page keeps its number";
        for (const QString &request : Requests(mark))
            EXPECT_FALSE(request.startsWith("PUT ") || request.startsWith("MOVE ") || request.startsWith("DELETE "))
                << request.toStdString();
        // The page back as it was, for the next case.
        Remove("stations/3/p2/");
        Click(page->RevertButton());
        page->PageMenu()->RefreshListing(-1);
        ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->RowWithID(2) < 0 && Settled(); }, 15000));
    }
}

// More buttons on a station of fixed buttons: a button file another client stored at a new place is
// kept, and the place shows it.
TEST_P(StationWritesTest, ARaisedCountKeepsAButtonFileThatIsThereAlready)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Choose(2));
    TriggerResource other(7);
    other.resType = 0;
    other.name = QStringLiteral("Other Client");
    Write("stations/2/7.button", other.StringValue());
    UserChoices::ChooseMenuRow(page->stationPanel()->ButtonsMenu, 8);
    ASSERT_TRUE(page->touched());
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return Exists("stations/2/8.button") && Settled(); }, 15000));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Read("stations/2/7.button"), other.StringValue()) << "kept";
    EXPECT_EQ(Read("stations/2/8.button"), TriggerResource(8).StringValue()) << "a blank button";
    const int row = page->NavigationList()->RowWithID(7, QString::number(page->CurrentStationID()), 0);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(waitUntil([&] { return Settled() && page->NavigationList()->rowData(row)->resCopy; }, 15000));
    auto shown = std::dynamic_pointer_cast<TriggerResource>(page->NavigationList()->rowData(row)->resCopy);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Other Client") << "the place shows the file kept";
}

// A button pasted onto a place the list shows asks first; Replace replaces its file, Cancel keeps it.
TEST_P(StationWritesTest, APasteOntoAListedButtonAsks)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Choose(1));
    for (const Case c : {Case::ListedCancel, Case::ListedOverwrite}) {
        SCOPED_TRACE(CaseName(c));
        ui.Reset();
        const QByteArray before = Read("stations/1/3.button");
        auto pasted = std::make_shared<TriggerResource>(3);
        pasted->resType = 0;
        pasted->name = QStringLiteral("Mine");
        pasted->valid = true;
        ResourceBundle bundle;
        bundle.AddResource(pasted, 3, 0);
        bundle.CopyToClipboard();
        ui.messageAnswers.enqueue(c == Case::ListedCancel ? platform::MessageAnswer::Cancel
                                                          : platform::MessageAnswer::Action);
        window->activateWindow();
        page->NavigationList()->setFocus();
        ASSERT_TRUE(waitUntil([&] { return page->NavigationList()->hasFocus(); }));
        ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", window));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().message, "Button 3 already exists.");
        ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
        if (c == Case::ListedCancel) {
            EXPECT_EQ(Read("stations/1/3.button"), before);
        } else {
            TriggerResource stored(3);
            stored.StringValue(Read("stations/1/3.button"));
            EXPECT_EQ(stored.name, "Mine");
        }
        EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    }
}

// A new station: free, or refused for one another client stored under its number meanwhile.
TEST_P(StationWritesTest, ANewStationGoesOnlyWhereNothingIs)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case c : {Case::CardOnly, Case::Free}) {
        SCOPED_TRACE(CaseName(c));
        ui.Reset();
        if (page->newResource() >= 0)
            Click(page->RevertButton());
        ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return page->newResource() > 0 && page->ApplyButton()->isEnabled(); }));
        const int64_t number = page->newResource();
        Retype(page->stationPanel()->NameField, "Mine");
        if (c == Case::CardOnly)
            ASSERT_NO_FATAL_FAILURE(OtherStation(number));
        const qsizetype mark = Mark();
        Click(page->ApplyButton());
        if (c == Case::Free) {
            ASSERT_TRUE(waitUntil([&] { return StationName(number) == "Mine" && page->newResource() < 0 && Settled(); },
                                  15000))
                << ui.LastMessage().toStdString();
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            // Its folder and each button's file are looked for, and nothing else: the show's folder
            // is not listed for each look that finds nothing.
            EXPECT_FALSE(Requests(mark).contains(QStringLiteral("PROPFIND "))) << Requests(mark).join(", ").toStdString();
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && StationListed(number, "Other Client") && Settled(); },
                              15000))
            << ui.LastMessage().toStdString();
        // Its folder is there already: the number is another station's.
        EXPECT_EQ(ui.messages.first().explanation, QStringLiteral("Station %1 already exists.").arg(number));
        EXPECT_EQ(StationName(number), "Other Client") << "kept";
        Click(page->RevertButton());
        ASSERT_EQ(page->newResource(), -1);
    }
}

TEST_P(StationWritesTest, AShowGoneClosesTheWindowAndWritesNothing)
{
    ASSERT_TRUE(Choose(1));
    Retype(page->stationPanel()->NameField, "Mine");
    ASSERT_NO_FATAL_FAILURE(RemoveShow());
    Click(page->ApplyButton());
    ASSERT_NO_FATAL_FAILURE(ExpectShowGoneClosed());
}

// A station renumbered takes its pages with it: the page menu and the pages' records follow its
// folder, so that a page renumber refused afterwards, its Revert and the other client's page chosen
// are read and listed where the station is now, never in the folder it left.
TEST_P(StationWritesTest, ARenumberedStationsPagesFollowItsFolder)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Settled(); }, 15000));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Station Settings"));
    ASSERT_TRUE(page->stationPanel());
    Retype(page->stationPanel()->NumberField, "6");
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return StationName(6) != "<none>" && !Exists("stations/3") && Settled(); }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    ASSERT_EQ(page->CurrentStationID(), 6);

    // Another client gives the station a second page, which the menu does not show yet; the page
    // shown, renumbered onto it, is refused.
    PageResource other(0);
    other.name = QStringLiteral("Other Client");
    Write("stations/6/p2/0.page", other.StringValue());
    const qsizetype mark = Mark();
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    Retype(page->pagePanel()->NumberField, "2");
    Click(page->ApplyButton());
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && page->PageMenu()->RowWithID(2) >= 0 && Settled(); },
                          15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.LastMessage(), "Page 2 of \"Foyer Screen\" could not be stored.");
    EXPECT_EQ(page->PageMenu()->RowWithID(1), 0) << "the page keeps its number";

    // Revert reads the page where it is; the other client's page lists its buttons there.
    Click(page->RevertButton());
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    ASSERT_TRUE(page->pagePanel());
    EXPECT_EQ(page->pagePanel()->NumberField->Text(), "1");
    UserChoices::ChooseMenuRow(page->PageMenu(), 2);
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && Settled(); }, 15000));
    const QStringList asked = Requests(mark);
    for (const QString &request : asked)
        EXPECT_FALSE(request.contains("stations/3/")) << request.toStdString();
    if (!Offline()) {
        EXPECT_TRUE(asked.contains("GET stations/6/p1/0.page")) << asked.join(", ").toStdString();
        EXPECT_TRUE(asked.contains("PROPFIND stations/6/p2/")) << asked.join(", ").toStdString();
    }
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transports, StationWritesTest, testing::Values(Transport::Controller, Transport::ProjectFolder),
                         [](const testing::TestParamInfo<Transport> &info) {
                             return info.param == Transport::Controller ? "Controller" : "ProjectFolder";
                         });

// ---------------------------------------------------------------- a cue stack's or a zone's folder

// A folder the settings menu renames: a cue stack's under cues/, a zone's under presets/.
struct StackFolder {
    const char *name;
    const char *item;    // the stack or zone renamed
    const char *section; // its section in the window's navigation
    const char *folder;  // the kind's folder
    const char *kind;    // as messages name it
};

const StackFolder kStackFolders[] = {
    {"CueStack", "Main", "Cues", "cues", "cue stack"},
    {"Zone", "Stage", "Presets", "presets", "zone"},
};

class StackRenameTest : public testing::TestWithParam<std::tuple<StackFolder, Transport>>, protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(std::get<1>(GetParam()) == Transport::ProjectFolder));
        const StackFolder &stack = std::get<0>(GetParam());
        ASSERT_TRUE(waitUntil([&] { return Children(window, stack.section).contains(stack.item); }, 15000));
        window->activateWindow();
    }
    void TearDown() override { CloseShowPlace(); }

    // The stack's page shown and settled, then its settings menu's Rename chosen (after the given
    // step), and name typed into its sheet.
    void Rename(const QString &name, const std::function<void()> &first = {})
    {
        const StackFolder &stack = std::get<0>(GetParam());
        window->SelectItemByName(stack.item, stack.section);
        auto *page = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        if (first)
            first();
        ScriptedUi::Instance().popupAnswers.enqueue(3);
        Click(page->SettingsButton());
        RenameCueStackWindow *sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (RenameCueStackWindow *found : window->findChildren<RenameCueStackWindow *>())
                if (found->isVisible())
                    sheet = found;
            return sheet != nullptr;
        }));
        sheet->NameField()->selectAll();
        QTest::keyClicks(sheet->NameField(), name);
        QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    }
};

// Renamed to a name nothing holds, the folder moves; to one another client made on the card that the
// navigation did not show, the move is refused in words, both folders are kept, and the other
// client's is listed.
TEST_P(StackRenameTest, AFolderMovesOnlyToANameNothingHolds)
{
    const StackFolder &stack = std::get<0>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    const QString from = QStringLiteral("%1/%2/").arg(stack.folder, stack.item);
    const QString to = QStringLiteral("%1/Finale/").arg(stack.folder);
    const QStringList before = QDir(Local(from)).entryList(QDir::Files);
    ASSERT_FALSE(before.isEmpty());
    for (const Case c : {Case::CardOnly, Case::Free}) {
        SCOPED_TRACE(CaseName(c));
        // A project folder refuses a move onto a folder there by itself: only a card may not.
        if (c == Case::CardOnly && Offline())
            continue;
        ui.Reset();
        const qsizetype mark = Mark();
        if (c == Case::CardOnly) {
            // The other client makes its folder once the rename has listed the kind's folder and found
            // the name free.
            std::optional<FakeDevice::Held> listing;
            ASSERT_NO_FATAL_FAILURE(Rename("Finale", [&] {
                listing = fake.Hold("/sdcard/shows/Demo/" + QByteArray(stack.folder) + "/", "PROPFIND");
            }));
            ASSERT_TRUE(waitUntil([&] { return listing->Ready() >= 1; }, 15000));
            ASSERT_NO_FATAL_FAILURE(Write(to + "0.zone", "another client's"));
            listing->Release();
        } else {
            ASSERT_NO_FATAL_FAILURE(Rename("Finale"));
        }
        if (c == Case::Free) {
            ASSERT_TRUE(waitUntil([&] { return Children(window, stack.section).contains("Finale") &&
                                               !Exists(from) && Quiet(); },
                                  15000))
                << ui.LastMessage().toStdString();
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            EXPECT_EQ(QDir(Local(to)).entryList(QDir::Files), before);
            if (!Offline()) {
                const QStringList asked = Requests(mark);
                EXPECT_LT(IndexOf(asked, "GET " + to), IndexOf(asked, "MOVE " + from)) << asked.join(", ").toStdString();
                EXPECT_GE(IndexOf(asked, "GET " + to), 0) << asked.join(", ").toStdString();
            }
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Children(window, stack.section).contains("Finale") &&
                                           Quiet(); },
                              15000))
            << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.messages.first().message,
                  QStringLiteral("The %1 \"%2\" could not be renamed to \"Finale\".").arg(stack.kind, stack.item));
        EXPECT_EQ(ui.messages.first().explanation, DeviceErrorText(DeviceCodes::NumberTaken));
        EXPECT_EQ(Read(to + "0.zone"), QByteArray("another client's"));
        EXPECT_EQ(QDir(Local(from)).entryList(QDir::Files), before) << "the stack keeps its folder";
        for (const QString &request : Requests(mark))
            EXPECT_FALSE(request.startsWith("MOVE ") || request.startsWith("DELETE ") || request.startsWith("PUT "))
                << request.toStdString();
        // The other client's folder goes, for the next case.
        ASSERT_NO_FATAL_FAILURE(Remove(to));
        window->RefreshCueStacks();
        ASSERT_TRUE(waitUntil([&] { return !Children(window, stack.section).contains("Finale") && Quiet(); }, 15000));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transports, StackRenameTest,
    testing::Combine(testing::ValuesIn(kStackFolders), testing::Values(Transport::Controller, Transport::ProjectFolder)),
    [](const testing::TestParamInfo<std::tuple<StackFolder, Transport>> &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Transport::Controller ? "OnController" : "InProjectFolder");
    });

// ---------------------------------------------------------------- a configuration file

class ConfigWritesTest : public testing::TestWithParam<Transport>, protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(GetParam() == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, "Notes", "SETTINGS") != nullptr && Quiet(); }, 15000));
    }
    void TearDown() override { CloseShowPlace(); }
    // The Notes page shown, text typed over its notes.
    void TypeNotes(const QString &text)
    {
        ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
        auto *notes = qobject_cast<DescriptionEditorPanel *>(CurrentPage(window));
        ASSERT_TRUE(notes);
        ASSERT_TRUE(waitUntil([&] { return Quiet() && notes->DescriptionField->isEnabled(); }, 15000));
        notes->DescriptionField->setFocus();
        notes->DescriptionField->selectAll();
        notes->DescriptionField->insertPlainText(text);
    }
};

// The show's settings file is read once, then stored with the edit over what it holds: nothing is
// asked.
TEST_P(ConfigWritesTest, AConfigurationFileIsReadOnceThenStoredWithNoQuestion)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_NO_FATAL_FAILURE(TypeNotes("Mine"));
    auto *notes = qobject_cast<DescriptionEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(notes->ApplyButton->isEnabled());
    const qsizetype mark = Mark();
    Click(notes->ApplyButton);
    ASSERT_TRUE(waitUntil([&] { return Read("show.cfg").contains("Mine") && Quiet(); }, 15000));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    if (!Offline()) {
        const QStringList asked = Requests(mark).filter(QRegularExpression("show\\.cfg$"));
        EXPECT_EQ(asked, QStringList({"GET show.cfg", "PUT show.cfg"})) << asked.join(", ").toStdString();
    }
}

// A page of the same file shown while the page left stores it reads it once the store has ended,
// the read before the store included: it shows what was stored, and stores none of the old file back.
TEST_P(ConfigWritesTest, APageShownWhileAnotherStoresTheFileReadsItAfterTheStore)
{
    ASSERT_NO_FATAL_FAILURE(TypeNotes("Mine"));
    const qsizetype mark = Mark();
    std::unique_ptr<FakeDevice::Held> store;
    if (!Offline())
        store = std::make_unique<FakeDevice::Held>(fake.Hold("/sdcard/shows/Demo/show.cfg", "PUT"));
    ASSERT_TRUE(window->SelectItemByName("Location", "SETTINGS"));
    if (!Offline()) {
        ASSERT_TRUE(waitUntil([&] { return store->Waiting() == 1; }, 15000));
        EXPECT_EQ(Requests(mark).filter(QRegularExpression("show\\.cfg$")),
                  QStringList({"GET show.cfg", "PUT show.cfg"}))
            << "the page shown waits for the store";
        store->Release();
    }
    auto *location = qobject_cast<QVConfigEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(location);
    ASSERT_TRUE(waitUntil([&] { return location->config && Quiet(); }, 15000));
    EXPECT_EQ(location->config->GetStringValue("description", {}), "Mine");
    EXPECT_TRUE(Read("show.cfg").contains("Mine"));
    if (!Offline())
        EXPECT_EQ(Requests(mark).filter(QRegularExpression("show\\.cfg$")),
                  QStringList({"GET show.cfg", "PUT show.cfg", "GET show.cfg"}));
}

INSTANTIATE_TEST_SUITE_P(Transports, ConfigWritesTest, testing::Values(Transport::Controller, Transport::ProjectFolder),
                         [](const testing::TestParamInfo<Transport> &info) {
                             return info.param == Transport::Controller ? "Controller" : "ProjectFolder";
                         });

// ---------------------------------------------------------------- a file added on Sounds or Web Pages

struct FilesPage {
    const char *name;
    const char *item;
    QString folder;
    // A file the shared show holds there.
    QString listed;
};

const FilesPage kFilesPages[] = {
    {"Sounds", "Sounds", "audio/", "bell.wav"},
    {"WebPages", "Web Pages", "web/", "index.html"},
};

// A file added by "+" or by a drop.
enum class FileWrite { Added, Dropped };

void PrintTo(const std::tuple<FilesPage, FileWrite, Transport> &param, std::ostream *out)
{
    *out << std::get<0>(param).name << (std::get<1>(param) == FileWrite::Added ? " +" : " drop");
}

class FileWritesTest : public testing::TestWithParam<std::tuple<FilesPage, FileWrite, Transport>>,
                       protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(std::get<2>(GetParam()) == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, Page().item, "RESOURCES") != nullptr; }, 15000));
        ASSERT_TRUE(local.isValid());
    }
    void TearDown() override { CloseShowPlace(); }

    const FilesPage &Page() const { return std::get<0>(GetParam()); }
    bool Dropped() const { return std::get<1>(GetParam()) == FileWrite::Dropped; }

    bool Lists(const QString &name) const
    {
        return files && files->ObjectList->RowWithPath(Page().folder + name) >= 0;
    }
    [[nodiscard]] bool ShowPage()
    {
        if (!window->SelectItemByName(Page().item, "RESOURCES"))
            return false;
        files = qobject_cast<DeviceFilesPanel *>(CurrentPage(window));
        if (!files)
            return false;
        files->ObjectList->UploadWindowMade = [this](UploadFileWindow *upload) {
            upload->closeDelayMs = 0;
            uploads << upload;
        };
        return Relisted();
    }
    [[nodiscard]] bool Relisted()
    {
        EXPECT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        files->ObjectList->RefreshListing(Page().folder, -1);
        return waitUntil([&] { return Quiet() && Lists(Page().listed) == Exists(Page().folder + Page().listed); },
                         15000);
    }
    // The local file the user adds, under that name.
    QString Chosen(const QString &name, const QByteArray &bytes)
    {
        QFile file(local.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    void Add(const QString &chosen)
    {
        if (Dropped()) {
            UiTesting::DropFiles(files->ObjectList->viewport(), {chosen});
        } else {
            ScriptedUi::Instance().fileAnswers.enqueue(chosen);
            Click(files->NewButton);
        }
    }
    // The upload a drop opened has ended and gone, or "+"'s store has its answer.
    bool Ended() const
    {
        for (const QPointer<UploadFileWindow> &upload : uploads)
            if (upload && upload->isVisible() && upload->ProgressLabel()->text() != "Done" &&
                !upload->CancelButton()->isEnabled())
                return false;
        return Quiet();
    }
    // What an upload window shows when it stays up with what failed; empty when none does.
    QString UploadFailure() const
    {
        for (const QPointer<UploadFileWindow> &upload : uploads)
            if (upload && upload->isVisible() && upload->CancelButton()->text() == "Close")
                return upload->ProgressLabel()->text();
        return {};
    }
    void CloseUploads()
    {
        for (const QPointer<UploadFileWindow> &upload : uploads)
            if (upload)
                upload->reject();
        uploads.clear();
    }

    // The If-None-Match of each store of path the card was sent since mark, in order.
    QList<QByteArray> PutGuards(qsizetype mark, const QString &path) const
    {
        QList<QByteArray> guards;
        const QByteArray target = "/sdcard/shows/Demo/" + path.toUtf8();
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == "PUT" && fake.requests[i].target == target)
                guards << fake.requests[i].headers.value("if-none-match");
        return guards;
    }

    void Run(Case c);

    QTemporaryDir local;
    DeviceFilesPanel *files = nullptr;
    QList<QPointer<UploadFileWindow>> uploads;
};

void FileWritesTest::Run(Case c)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const FilesPage &p = Page();
    const bool listed = c == Case::ListedCancel || c == Case::ListedOverwrite;
    const QString name = listed ? p.listed : QStringLiteral("mine.bin");
    const QString path = p.folder + name;
    const QByteArray mine("\x00\x01mine\xff", 7);
    const QByteArray before = Read(path);
    if (!listed)
        ASSERT_FALSE(Exists(path));
    if (c == Case::CardOnly)
        ASSERT_NO_FATAL_FAILURE(Write(path, "other client's"));
    else if (c == Case::FolderMissing)
        ASSERT_NO_FATAL_FAILURE(Remove(p.folder));
    else if (c == Case::ShowGone)
        ASSERT_NO_FATAL_FAILURE(RemoveShow());
    const qsizetype mark = Mark();
    if (listed)
        ui.messageAnswers.enqueue(c == Case::ListedCancel ? platform::MessageAnswer::Cancel
                                                          : platform::MessageAnswer::Action);
    Add(Chosen(name, mine));
    const int questions = listed ? 1 : 0;
    if (c == Case::ShowGone) {
        ASSERT_NO_FATAL_FAILURE(ExpectShowGoneClosed(questions));
        return;
    }
    if (listed) {
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1; }));
        EXPECT_EQ(ui.messages.first().message,
                  "A file with the name '" + name + "' already exists in this location.  Do you want to replace it?");
    }
    if (c == Case::ListedCancel) {
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        EXPECT_EQ(Read(path), before) << "Cancel leaves it";
        EXPECT_TRUE(uploads.isEmpty());
        return;
    }
    if (c == Case::CardOnly) {
        // Refused in words, the file kept and listed.
        if (Dropped()) {
            ASSERT_TRUE(waitUntil([&] { return !UploadFailure().isEmpty() && Lists(name) && Quiet(); }, 15000))
                << UploadFailure().toStdString();
            EXPECT_EQ(UploadFailure(), "\"" + path + "\" was not stored. " + DeviceErrorText(DeviceCodes::NumberTaken));
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
            CloseUploads();
        } else {
            ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Lists(name) && Quiet(); }, 15000))
                << ui.LastMessage().toStdString();
            EXPECT_EQ(ui.messages.first().message, "The file \"" + name + "\" could not be stored.");
            EXPECT_EQ(ui.messages.first().explanation, DeviceErrorText(DeviceCodes::NumberTaken));
        }
        EXPECT_EQ(Read(path), "other client's") << "kept";
        for (const QString &request : Requests(mark))
            EXPECT_FALSE(request.startsWith("PUT ")) << request.toStdString();
        return;
    }
    // Stored, byte for byte; a missing folder made for it.
    ASSERT_TRUE(waitUntil([&] { return Read(path) == mine && Lists(name) && Ended(); }, 15000))
        << UploadFailure().toStdString() << " / " << ui.LastMessage().toStdString();
    EXPECT_TRUE(UploadFailure().isEmpty()) << UploadFailure().toStdString();
    EXPECT_EQ(ui.messages.size(), questions) << ui.LastMessage().toStdString();
    if (c == Case::ListedOverwrite && !Offline()) {
        // Agreed to: replaced without a look first.
        EXPECT_FALSE(Requests(mark).contains("GET " + path)) << Requests(mark).join(", ").toStdString();
    }
    if (!Offline()) {
        // A name looked for first is stored with the guard that keeps a file come since the look
        // (If-None-Match, which this card ignores); one agreed to goes without it.
        const QList<QByteArray> guards = PutGuards(mark, path);
        ASSERT_FALSE(guards.isEmpty()) << Requests(mark).join(", ").toStdString();
        for (const QByteArray &guard : guards)
            EXPECT_EQ(guard, c == Case::ListedOverwrite ? QByteArray() : QByteArray("*"));
    }
    CloseUploads();
}

TEST_P(FileWritesTest, AFileAddedOverANameTheListDoesNotShowIsRefusedAndAMissingFolderMade)
{
    ASSERT_TRUE(ShowPage());
    for (const Case c : {Case::Free, Case::ListedCancel, Case::ListedOverwrite, Case::CardOnly, Case::FolderMissing}) {
        SCOPED_TRACE(CaseName(c));
        // The shared show's file back as it was, nothing else in the folder.
        ASSERT_TRUE(QDir(Local(Page().folder)).removeRecursively());
        QString error;
        ASSERT_TRUE(TestShow::Write(ShowFolder(), &error)) << error.toStdString();
        ASSERT_TRUE(Relisted());
        ScriptedUi::Instance().Reset();
        ASSERT_NO_FATAL_FAILURE(Run(c));
        ASSERT_TRUE(ScriptedUi::Instance().messageAnswers.isEmpty()) << "a question went unasked";
    }
}

TEST_P(FileWritesTest, AShowGoneClosesTheWindowAndWritesNothing)
{
    ASSERT_TRUE(ShowPage());
    ASSERT_NO_FATAL_FAILURE(Run(Case::ShowGone));
}

// A show made afresh has no folder of its sounds or web pages: the first file added makes it.
TEST_P(FileWritesTest, ANewShowTakesItsFirstFile)
{
    ASSERT_TRUE(QDir(Local(Page().folder)).removeRecursively());
    ASSERT_TRUE(ShowPage());
    // A controller's listing of a folder that is not there makes it; a project folder's does not.
    if (Offline())
        ASSERT_FALSE(QFileInfo::exists(Local(Page().folder)));
    ScriptedUi::Instance().Reset();
    ASSERT_NO_FATAL_FAILURE(Run(Case::Free));
    EXPECT_TRUE(QFileInfo(Local(Page().folder)).isDir());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileWritesTest,
    testing::Combine(testing::ValuesIn(kFilesPages), testing::Values(FileWrite::Added, FileWrite::Dropped),
                     testing::Values(Transport::Controller, Transport::ProjectFolder)),
    [](const testing::TestParamInfo<std::tuple<FilesPage, FileWrite, Transport>> &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == FileWrite::Added ? "_Added" : "_Dropped") +
               (std::get<2>(info.param) == Transport::Controller ? "_Controller" : "_ProjectFolder");
    });

} // namespace
} // namespace show_writes
