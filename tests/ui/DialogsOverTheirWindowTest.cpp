// The messages and choosers that pages and windows show about their content, one of each kind of
// caller: each names the window it is about as its parent, and goes with that window when it closes
// while the message or chooser is up, answered as cancelled; nothing more is shown, and nothing of what
// it would have done is done. Before, a chooser stood alone on screen after its window had gone, and
// what was picked in it went to a window that no longer existed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "WaitUntil.h"
#include "admin/TimeSettingsWindow.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/NavigatorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "core/JsonDictionary.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "editors/variables/DescriptionEditorPanel.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/BlockingCalls.h"
#include "platform/Dialogs.h"

namespace {

using namespace EditorWindowTesting;

// One caller: how its window is opened and settled, what makes it show its message or chooser, and
// how the window is made to close under it.
struct DialogRow {
    const char *what;
    const char *kind; // "message", or "open" for a file chooser
    QString text;     // the message, or the chooser's title
    std::function<QWidget *()> open;
    std::function<void()> show;
    std::function<void(QWidget *window)> close;
};

class DialogsOverTheirWindowTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        StartCard();
        StartDevice();
        QFile picture(local.filePath("picked.png"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGA"
                                             "hKmMIQAAAABJRU5ErkJggg=="));
    }
    void TearDown() override { CloseShow(); }

    // What the callers would do with an answer: a request that writes or commands the device, or a
    // picture handed on by the layout editor's property sheet.
    int Effects() const
    {
        int effects = picked;
        for (const FakeDevice::Request &request : fake.requests) {
            const bool write = request.method == "PUT" || request.method == "DELETE" || request.method == "MKCOL" ||
                               request.method == "MOVE" || request.method == "COPY";
            effects += write || request.target.startsWith("/set.cgi") || request.target.startsWith("/exe.cgi");
        }
        return effects;
    }

    // The row's window, opened and settled with the script cleared: what it showed so far counts no more.
    QPointer<QWidget> Open(const DialogRow &row)
    {
        ScriptedUi::Instance().Reset();
        QPointer<QWidget> window = row.open();
        shownFrom = ScriptedUi::Instance().calls.size();
        return window;
    }

    // The messages and choosers shown since the row's window was opened.
    QList<ScriptedUi::Call> Shown() const
    {
        const QList<ScriptedUi::Call> &calls = ScriptedUi::Instance().calls;
        QList<ScriptedUi::Call> shown;
        for (qsizetype i = shownFrom; i < calls.size(); ++i)
            if (calls[i].kind != "url" && calls[i].kind != "trash")
                shown << calls[i];
        return shown;
    }
    static std::string Texts(const QList<ScriptedUi::Call> &shown)
    {
        QStringList texts;
        for (const ScriptedUi::Call &call : shown)
            texts << call.kind + u' ' + call.text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    // The show's editor window with the page of item chosen, once ready answers true for it.
    template <class Page> EditorWindow *OpenPage(const QString &item, const QString &section,
                                                 const std::function<bool(Page *)> &ready, QPointer<Page> &page)
    {
        EditorWindow *window = OpenWindow(device, "shows/Demo/");
        window->SelectItemByName(item, section);
        page = qobject_cast<Page *>(CurrentPage(window));
        EXPECT_TRUE(page) << "no page for " << item.toStdString();
        EXPECT_TRUE(page && waitUntil([&] { return page && ready(page) && device->BusyWebDAVSockets() == 0; }, 15000))
            << item.toStdString() << " never settled";
        return window;
    }

    static void Retype(SuperTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    std::vector<DialogRow> Rows()
    {
        const auto closeEditorWindow = [](QWidget *window) { static_cast<EditorWindow *>(window)->CloseWindow(); };
        const auto closeWindow = [](QWidget *window) { window->close(); };
        return {
            {"a page's refusal", "message", QStringLiteral("Station 2 already exists."),
             [this]() -> QWidget * {
                 EditorWindow *window = OpenPage<StationsEditorPanel>(
                     QStringLiteral("Stations"), QStringLiteral("TRIGGERS"),
                     [](StationsEditorPanel *page) {
                         return page->CurrentStationID() == 0 && !page->checkingRows() && !page->fileQueue().Busy() &&
                                page->StationMenu()->ListCount() == TestShow::kStationCount;
                     },
                     stations);
                 if (stations) {
                     QTest::mouseClick(stations->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
                     EXPECT_TRUE(stations->stationPanel());
                 }
                 return window;
             },
             [this] {
                 Retype(stations->stationPanel()->NumberField, QStringLiteral("2"));
                 QTest::mouseClick(stations->ApplyButton(), Qt::LeftButton);
             },
             closeEditorWindow},
            {"a store failure told later", "message",
             QStringLiteral("The notes of \"Demo\" could not be stored."),
             [this]() -> QWidget * {
                 EditorWindow *window = OpenPage<DescriptionEditorPanel>(
                     QStringLiteral("Notes"), QStringLiteral("SETTINGS"),
                     [](DescriptionEditorPanel *page) {
                         return page->configBackup != nullptr && page->DescriptionField->isEnabled();
                     },
                     notes);
                 fake.ScriptPut("/sdcard/shows/Demo/show.cfg",
                                FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));
                 return window;
             },
             [this] {
                 notes->DescriptionField->setFocus();
                 notes->DescriptionField->selectAll();
                 notes->DescriptionField->insertPlainText(QStringLiteral("Changed notes"));
                 QTest::mouseClick(notes->ApplyButton, Qt::LeftButton);
             },
             closeEditorWindow},
            {"a file list's chooser", "open", QStringLiteral("Select a File to Add"),
             [this]() -> QWidget * {
                 return OpenPage<SoundsEditorPanel>(
                     QStringLiteral("Sounds"), QStringLiteral("RESOURCES"),
                     [](SoundsEditorPanel *page) { return page->ObjectList->ListCount() > 0; }, sounds);
             },
             [this] { sounds->ObjectList->DoNew(); },
             closeEditorWindow},
            {"the layout editor's picture chooser", "open", QStringLiteral("Choose an Image"),
             [this]() -> QWidget * {
                 auto *window = new QWidget;
                 window->setAttribute(Qt::WA_DeleteOnClose);
                 window->resize(400, 400);
                 sheet = new LayoutInspector::LayoutInspector(window);
                 sheet->setGeometry(0, 0, 300, 300);
                 QObject::connect(sheet, &LayoutInspector::LayoutInspector::ValueChanged, [this] { ++picked; });
                 sheet->BuildInspector(core::Json::Read(R"([{"type":"image","key":"icon","value":""}])").value.toList());
                 window->show();
                 return window;
             },
             [this] { QTest::mouseClick(sheet->ThumbnailTemplate(1), Qt::LeftButton, {}, QPoint(20, 20)); },
             closeWindow},
            {"a settings window", "message", QStringLiteral("The time settings were not sent."),
             [this]() -> QWidget * {
                 fake.Script("/get.cgi?req=ti", FakeDevice::Reply::Malformed());
                 time = new TimeSettingsWindow(device, NavigatorWindow::Instance(), App::Discovery());
                 platform::Dialogs::Open(time);
                 // The device's settings could not be read: no zone is chosen, and OK says so.
                 EXPECT_TRUE(waitUntil([this] { return !time->StatusLabel()->text().isEmpty(); }, 15000));
                 return time;
             },
             [this] { time->OKButton()->click(); },
             closeWindow},
        };
    }

    QTemporaryDir local;
    QPointer<StationsEditorPanel> stations;
    QPointer<DescriptionEditorPanel> notes;
    QPointer<SoundsEditorPanel> sounds;
    QPointer<TimeSettingsWindow> time;
    LayoutInspector::LayoutInspector *sheet = nullptr;
    int picked = 0;
    qsizetype shownFrom = 0;
};

TEST_F(DialogsOverTheirWindowTest, EachNamesTheWindowItIsAbout)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const DialogRow &row : Rows()) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> window = Open(row);
        ASSERT_TRUE(window);
        row.show();
        ASSERT_TRUE(waitUntil([&] { return !Shown().isEmpty(); }, 15000)) << "nothing was shown";
        ASSERT_TRUE(PostedCallsDone());
        const QList<ScriptedUi::Call> shown = Shown();
        ASSERT_EQ(shown.size(), 1) << Texts(shown);
        EXPECT_EQ(shown[0].kind, row.kind);
        EXPECT_EQ(shown[0].text, row.text);
        ASSERT_TRUE(shown[0].over) << "stood over no window";
        EXPECT_EQ(shown[0].over->window(), window.data());
        ui.Reset();
        ui.CloseWindows([&] {
            CloseEditorWindows();
            delete window.data();
        });
    }
}

TEST_F(DialogsOverTheirWindowTest, EachGoesWithItsWindowAndNothingMoreIsShownOrDone)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const DialogRow &row : Rows()) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> window = Open(row);
        ASSERT_TRUE(window);
        int effectsWhileUp = -1;
        bool held = false;
        const bool chooser = QString(row.kind) == "open";
        // A file picked in a chooser would be stored, or shown as the picture.
        if (chooser)
            ui.fileAnswers.enqueue(local.filePath("picked.png"));
        std::function<void()> &hook = chooser ? ui.whileFileOpen : ui.whileMessageOpen;
        hook = [&] {
            hook = nullptr;
            effectsWhileUp = Effects();
            row.close(window);
            held = waitUntil([&] { return window.isNull() || platform::BlockingCalls::Holds(window); });
        };
        row.show();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000)) << "the window never went";
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_TRUE(held) << "the window was not let go under the " << row.kind;
        EXPECT_EQ(ui.goneUnder, QStringList{row.text}) << "it did not go with its window";
        const QList<ScriptedUi::Call> shown = Shown();
        ASSERT_EQ(shown.size(), 1) << Texts(shown);
        EXPECT_EQ(shown[0].text, row.text);
        EXPECT_EQ(Effects(), effectsWhileUp) << "something was done with the answer of a window that had gone";
        EXPECT_TRUE(ui.fileAnswers.isEmpty());
        ui.Reset();
    }
}

} // namespace
