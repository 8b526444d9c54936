#pragma once
// What the tests of the pages that list show records share: the list pages (the numbered pages, the
// cue page, the timecode page) opened on a project holding two records, and a view of any such page
// that reads and types as the user does, the Stations page's included.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/TimecodeTextField.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"

namespace RecordPageTesting {

template <class Record> std::shared_ptr<Resource> Made(int64_t number, const QString &name)
{
    auto record = std::make_shared<Record>();
    record->resID = number;
    record->name = name;
    record->valid = true;
    return record;
}

inline std::shared_ptr<Resource> MadeCue(int64_t number, const QString &name)
{
    auto cue = std::make_shared<CueResource>(number);
    cue->name = name.isEmpty() ? QStringLiteral("Cue %1").arg(number) : name;
    cue->valid = true;
    return cue;
}

struct ListPage {
    const char *item;
    const char *section;
    QString folder;
    std::function<std::shared_ptr<Resource>(int64_t, const QString &)> make;
    // The two numbers on the card, and the number Paste as New gives the copy of the first.
    int64_t first, second, pasted;
    // The caption under the list for three rows.
    QString threeRows;
    // How the user is told of the record under the number pasted.
    QString pastedName;
    // A number no file has, as typed into the pane, and the record's number then.
    QString freeTyped;
    int64_t free;
    // The number pasted as typed into the pane and as the pane shows it, and the first's number as
    // the pane shows it.
    QString pastedTyped;
    QString pastedShown;
    QString firstShown;
};

// Every list page, each with the numbers its records take.
inline const std::vector<ListPage> &ListPages()
{
    static const std::vector<ListPage> pages = {
        {"Macros", "RESOURCES", "macros/", Made<MacroResource>, 1, 2, 3, "3 macros", "Macro 3", "4", 4, "3", "3", "1"},
        {"Groups", "RESOURCES", "groups/", Made<GroupResource>, 2, 5, 6, "3 groups", "Group 6", "7", 7, "6", "6", "2"},
        {"Timers", "TRIGGERS", "timers/", Made<TimerResource>, 1, 2, 3, "3 timers", "Timer 3", "4", 4, "3", "3", "1"},
        {"Global Rules", "TRIGGERS", "rules/", Made<RuleResource>, 1, 2, 3, "3 rules", "Rule 3", "4", 4, "3", "3", "1"},
        {"Timecode", "TRIGGERS", "timecode/", Made<TimecodeResource>, 1, 2, 3, "3 Timecode Events",
         "Timecode Event 00:00:00:03", "00000004", 4, "00000003", "00:00:00:03", "00:00:00:01"},
        {"DMX", "TRIGGERS", "dmxtriggers/", Made<DMXTrigResource>, 1, 2, 3, "3 DMX triggers", "DMX Trigger 3", "4", 4,
         "3", "3", "1"},
        // Cues are numbered in hundredths: a new one takes the next whole number.
        {"Main", "Cues", "cues/Main/", MadeCue, 100, 250, 300, "3 cues", "Cue 3", "4", 400, "3", "3", "1"},
    };
    return pages;
}

inline std::string ListPageName(const ListPage &page)
{
    QString name = QString::fromLatin1(page.item);
    name.remove(u' ');
    return name.toStdString();
}

inline void Retype(SuperTextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// What a page shows, whatever its kind.
struct PageView {
    QVResourceListBox *list = nullptr;
    ListControlFillerBar *caption = nullptr;
    // The path of the record the pane shows.
    std::function<QString()> shownPath;
    SuperPushButton *apply = nullptr;
    SuperPushButton *revert = nullptr;
    // Types the record's number into the pane, as the user does, and reads it as the pane shows it.
    std::function<void(const QString &typed)> typeNumber;
    std::function<QString()> number;
    // Types over the record's name.
    std::function<void(const QString &typed)> typeName;
};

// The Stations page's pane: the panel of the station, the page or the list's row shown.
inline StationObjectPanel *StationsPane(StationsEditorPanel *stations)
{
    if (stations->stationPanel())
        return stations->stationPanel();
    if (stations->pagePanel())
        return stations->pagePanel();
    return stations->triggerPanel();
}

inline SuperTextField *StationsNumberField(StationsEditorPanel *stations)
{
    if (stations->stationPanel())
        return stations->stationPanel()->NumberField;
    if (stations->pagePanel())
        return stations->pagePanel()->NumberField;
    return stations->triggerPanel() ? stations->triggerPanel()->NumberField : nullptr;
}

inline PageView ViewOf(QVEditorPanel *page)
{
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return {cues->ObjectList(), cues->ListCaption(), [cues] { return cues->viewPath(); }, cues->ApplyButton(),
                cues->RevertButton(),
                [cues](const QString &typed) { Retype(cues->propertiesPanel()->NumberField, typed); },
                [cues] { return cues->propertiesPanel()->NumberField->text(); },
                [cues](const QString &typed) { Retype(cues->propertiesPanel()->NameField, typed); }};
    // A timecode event's number is its time, typed as eight digits from the field's first place.
    if (auto *timecode = qobject_cast<TimecodeEditorPanel *>(page))
        return {timecode->ObjectList, timecode->ListCaption, [timecode] { return timecode->mViewPath; },
                timecode->ApplyButton, timecode->RevertButton,
                [timecode](const QString &typed) {
                    TimecodeTextField *field = timecode->propertiesPanel->TimeField;
                    field->setFocus();
                    field->SetSelStart(0);
                    field->SetSelLength(0);
                    QTest::keyClicks(field, typed);
                },
                [timecode] { return timecode->propertiesPanel->TimeField->text(); },
                [timecode](const QString &typed) { Retype(timecode->propertiesPanel->NameField, typed); }};
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page)) {
        const auto field = [numbered](const char *name) {
            return numbered->findChild<SuperTextField *>(QString::fromLatin1(name));
        };
        return {numbered->ObjectList, numbered->ListCaption, [numbered] { return numbered->mViewPath; },
                numbered->ApplyButton, numbered->RevertButton,
                [field](const QString &typed) { Retype(field("NumberField"), typed); },
                [field] { return field("NumberField")->text(); },
                [field](const QString &typed) { Retype(field("NameField"), typed); }};
    }
    if (auto *stations = qobject_cast<StationsEditorPanel *>(page))
        return {stations->NavigationList(), nullptr,
                [stations] {
                    const StationObjectPanel *pane = StationsPane(stations);
                    return pane && pane->record ? pane->record->Path() : QString();
                },
                stations->ApplyButton(), stations->RevertButton(),
                [stations](const QString &typed) { Retype(StationsNumberField(stations), typed); },
                [stations] {
                    const SuperTextField *field = StationsNumberField(stations);
                    return field ? field->text() : QStringLiteral("<no pane>");
                },
                [stations](const QString &typed) { Retype(StationsPane(stations)->NameField, typed); }};
    return {};
}

// A click in the middle of the list's row, as the user chooses it.
inline void ClickRow(QVResourceListBox *list, int row)
{
    list->SetScrollPosition(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->ColumnLeft(list->ColumnCount() - 1) + 4,
                             list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                                 list->DefaultRowHeight() / 2));
}

// The page of p opened on a project holding its first and second record, every row read, and the
// first chosen by the user; what is to be pasted is a copy of that one.
struct Opened {
    EditorWindow *window = nullptr;
    PageView page;
    std::shared_ptr<Resource> source;
    bool AllRead() const
    {
        for (int row = 0; row < page.list->ListCount(); ++row)
            if (page.list->rowData(row)->loading || page.list->rowData(row)->dirty)
                return false;
        return true;
    }
};

inline void OpenOnFirst(const ListPage &p, EditorWindowTesting::Project &project, Opened &opened)
{
    for (const int64_t number : {p.first, p.second}) {
        std::shared_ptr<Resource> record = p.make(number, {});
        record->directory = p.folder;
        project.Write(record->Path(), record->StringValue());
        if (!opened.source)
            opened.source = record;
    }
    opened.window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(opened.window);
    opened.window->SelectItemByName(p.item, p.section);
    opened.page = ViewOf(EditorWindowTesting::CurrentPage(opened.window));
    ASSERT_TRUE(opened.page.list) << "no list page for " << p.item;
    QVResourceListBox *list = opened.page.list;
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == 2 && opened.AllRead(); }));

    // The user chooses the first row, so that its pane shows it.
    const int row = list->RowWithID(p.first, {}, 0);
    ASSERT_GE(row, 0);
    ClickRow(list, row);
    ASSERT_TRUE(waitUntil([&] { return opened.page.shownPath() == opened.source->Path(); }))
        << opened.page.shownPath().toStdString();
}

// Edit > Paste of a copy of source, answered Paste as New.
inline void PasteAsNew(const Opened &opened)
{
    ResourceBundle bundle;
    bundle.AddResource(opened.source->Clone(), opened.source->resID, opened.source->resType);
    bundle.CopyToClipboard();
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    opened.window->activateWindow();
    opened.page.list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return opened.page.list->hasFocus(); }));
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", opened.window));
    ASSERT_EQ(ui.CountOf("message"), 1) << "the question of Replace or Paste as New";
}

} // namespace RecordPageTesting
