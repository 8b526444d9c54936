#pragma once
#include <QAbstractItemView>
#include <QLabel>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/QVDateButton.h"
#include "controls/QVDateWindow.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperTextField.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"

// The three timer panes in a shown window, hosted as the Timers page hosts them: stacked by their
// heights, and every DataChanged answered by showing the held timer again in all three and closing
// the stack up under a pane whose height changed.
class TimerPanesTest : public testing::Test {
protected:
    struct Change {
        QWidget *pane = nullptr;
        std::shared_ptr<Resource> data;
    };

    void SetUp() override
    {
        ui().Reset();
        window = std::make_unique<QWidget>();
        window->resize(600, 700);
        header = new TimerPanelHeader(window.get());
        time = new TimerPanelTime(window.get());
        date = new TimerPanelDate(window.get());
        time->move(0, header->height());
        date->move(0, time->y() + time->height());
        for (QWidget *pane : {static_cast<QWidget *>(header), static_cast<QWidget *>(time),
                              static_cast<QWidget *>(date)})
            pane->resize(580, pane->height());
        QObject::connect(header, &TimerPanelHeader::DataChanged, window.get(),
                         [this](QWidget *pane, const std::shared_ptr<Resource> &data) { Changed(pane, data); });
        QObject::connect(time, &TimerPanelTime::DataChanged, window.get(),
                         [this](QWidget *pane, const std::shared_ptr<Resource> &data) { Changed(pane, data); });
        QObject::connect(date, &TimerPanelDate::DataChanged, window.get(),
                         [this](QWidget *pane, const std::shared_ptr<Resource> &data) { Changed(pane, data); });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == window.get(); }, 2000));
    }

    void TearDown() override
    {
        ui().modifiers = Qt::NoModifier;
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static ScriptedUi &ui() { return ScriptedUi::Instance(); }

    static std::shared_ptr<TimerResource> ValidTimer(int64_t id)
    {
        auto timer = std::make_shared<TimerResource>();
        timer->resID = id;
        timer->directory = QStringLiteral("timers/");
        timer->valid = true;
        return timer;
    }

    static QVariant Data(const std::shared_ptr<TimerResource> &timer)
    {
        return QVariant::fromValue(std::shared_ptr<Resource>(timer));
    }

    // As the page shows a timer it selected: a new object for every pane.
    void Show(const std::shared_ptr<TimerResource> &timer)
    {
        shown = timer;
        header->CopyToFields(Data(timer), false);
        time->CopyToFields(Data(timer), false);
        date->CopyToFields(Data(timer), false);
        LayoutPanels();
    }

    void Clear()
    {
        header->ClearFields();
        time->ClearFields();
        date->ClearFields();
        LayoutPanels();
    }

    void LayoutPanels()
    {
        time->move(time->x(), header->y() + header->height());
        date->move(date->x(), time->y() + time->height());
    }

    // Focus into the field with its text selected, then the keys as typed.
    void Type(SuperTextField *field, const QString &keys)
    {
        Focus(field);
        field->selectAll();
        QTest::keyClicks(field, keys);
    }

    // Focus into the field with the caret at its end, then the keys.
    void Append(SuperTextField *field, const QString &keys)
    {
        Focus(field);
        field->deselect();
        field->end(false);
        QTest::keyClicks(field, keys);
    }

    // After a pop-up editor has gone, the panes' window is the active one again.
    void Reactivate()
    {
        window->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == window.get(); }, 2000));
    }

    void Focus(QWidget *control)
    {
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([control] { return control->hasFocus(); }));
    }

    // Opens the menu with a press and takes the row (by position) from its open list with Return.
    static void Choose(SuperPopupMenu *menu, int row)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
        ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
        QAbstractItemView *view = menu->view();
        // Moved to the row as the arrow keys move there (a long list scrolls under the pointer).
        view->setCurrentIndex(view->model()->index(row, 0));
        ASSERT_TRUE(waitUntil([view, row] { return view->currentIndex().row() == row; }));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
    }

    // The row of the menu whose text is label; fails the test when there is none.
    static int RowOf(SuperPopupMenu *menu, const QString &label)
    {
        for (int row = 0; row < menu->ListCount(); ++row)
            if (!menu->IsSeparatorRow(row) && menu->RowText(row) == label)
                return row;
        ADD_FAILURE() << "no row " << label.toStdString() << " in " << menu->objectName().toStdString();
        return -1;
    }

    static void ChooseText(SuperPopupMenu *menu, const QString &label)
    {
        const int row = RowOf(menu, label);
        if (row >= 0)
            Choose(menu, row);
    }

    std::unique_ptr<QWidget> window;
    TimerPanelHeader *header = nullptr;
    TimerPanelTime *time = nullptr;
    TimerPanelDate *date = nullptr;
    std::shared_ptr<TimerResource> shown;
    QList<Change> changes;

private:
    void Changed(QWidget *pane, const std::shared_ptr<Resource> &data)
    {
        changes.append({pane, data});
        const QVariant again = QVariant::fromValue(data);
        header->CopyToFields(again, true);
        time->CopyToFields(again, true);
        date->CopyToFields(again, true);
        LayoutPanels();
    }
};
