#pragma once
#include <QApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPair>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "controls/SuperTextField.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"

// What the tests of the pages listing numbered records (macros, groups, timers) share: the shared
// show on a fake device whose card is a WebDAV server, and reading, clicking and drawing the list.
namespace NumberedPageTesting {

template <class Page>
class NumberedPageTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    // The records of the page live on the card as <folder>/<number>.<extension>.
    NumberedPageTest(QString folder, QString extension)
        : recordFolder(std::move(folder)), recordExtension(std::move(extension))
    {
    }

    // What the page's record of that number and name holds on the card.
    virtual QByteArray CardRecord(int64_t number, const QString &name) const = 0;

    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        PutBackApp();
        EditorWindowTesting::CloseEditorWindows();
        UiTesting::CloseAllWindows();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The show's path on the card of the record of that number.
    QString CardPath(int64_t number) const
    {
        return QStringLiteral("shows/Demo/%1/%2.%3").arg(recordFolder).arg(number).arg(recordExtension);
    }

    // The shared show on a fake device's card, with the records given written over it; its window open.
    EditorWindow *OpenOnDevice(const QList<QPair<int64_t, QString>> &records = {})
    {
        StartCard();
        for (const auto &[number, name] : records)
            server.WriteFile(CardPath(number), CardRecord(number, name));
        server.MakeFolder("shows/Other");
        StartDevice();
        UiTesting::TheApp().InvokeEditorWindow(device, "shows/Demo/");
        if (!waitUntil([] { return EditorWindowTesting::EditorWindows().size() == 1; }, 15000))
            return nullptr;
        EditorWindow *window = EditorWindowTesting::EditorWindows().first();
        window->activateWindow();
        return window;
    }

    // Every row read (or marked unreadable) and no read under way.
    static bool AllRead(Page *page, int rows)
    {
        if (page->ObjectList->ListCount() != rows || page->LoadIndicator->isVisible())
            return false;
        for (int row = 0; row < rows; ++row)
            if (page->ObjectList->rowData(row)->loading)
                return false;
        return true;
    }

    static int Row(Page *page, int64_t number) { return page->ObjectList->RowWithID(number, {}, 0); }

    // A cell of the list in its viewport, the list scrolled to its top.
    static QRect CellArea(Page *page, int row, int column)
    {
        const QVResourceListBox *list = page->ObjectList;
        return QRect(list->ColumnLeft(column), list->HeadingHeight() + row * list->DefaultRowHeight(),
                     list->ColumnWidth(column), list->DefaultRowHeight());
    }
    static QPoint CellCentre(Page *page, int row, int column) { return CellArea(page, row, column).center(); }

    // Clicks the record's row; false when it is not listed.
    static bool ClickRow(Page *page, int64_t number)
    {
        const int row = Row(page, number);
        if (row < 0)
            return false;
        QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, row, 2));
        return true;
    }

    // Clicks the record's row and waits for the properties pane to show its number.
    static bool Select(Page *page, int64_t number)
    {
        if (!ClickRow(page, number))
            return false;
        return waitUntil([&] {
            return page->propertiesPanel->NumberField->isEnabled() &&
                   page->propertiesPanel->NumberField->Text() == QString::number(number);
        });
    }

    static void Retype(SuperTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Mouse events straight to the list, held buttons as given.
    static void Mouse(QWidget *viewport, QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    static void Hover(QWidget *viewport, const QPoint &at) { Mouse(viewport, QEvent::MouseMove, at, Qt::NoButton); }

    static QImage ListPicture(Page *page)
    {
        page->ObjectList->viewport()->repaint();
        return page->ObjectList->viewport()->grab().toImage();
    }

    static int PixelsOf(const QImage &image, const QRect &area, const QColor &colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }

    // How often the device was told to run that command.
    int Commands(const QByteArray &command) const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target == "/exe.cgi?usr=-1&cmd=" + command ? 1 : 0;
        return count;
    }

    // Chooses an item of the settings button's menu by its place (the separator counts).
    static void ChooseExtra(Page *page, int item)
    {
        ScriptedUi::Instance().popupAnswers.enqueue(item);
        QTest::mousePress(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The duplicate window once it shows; null when none does.
    static DuplicateWindow *ShownDuplicateWindow()
    {
        DuplicateWindow *dialog = nullptr;
        (void)waitUntil([&] {
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *found = qobject_cast<DuplicateWindow *>(widget); found && found->isVisible())
                    dialog = found;
            return dialog != nullptr;
        });
        return dialog;
    }

    const QString recordFolder;
    const QString recordExtension;
};

} // namespace NumberedPageTesting
