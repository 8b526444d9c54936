#pragma once
// The DMX page over an offline project: the show's folder is a temporary one whose show.cfg the test
// writes; each load and store is answered from the event loop, and Open waits for the page's own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "LibconfigOracle.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/SuperPopupMenu.h"
#include "app/EditorWindow.h"
#include "controls/SuperListBox.h"
#include "device/Brevant.h"
#include "device/OfflineProject.h"
#include "device/QVShowConfig.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "model/LibConfig.h"
#include "panels/EditorPanelScrollContainer.h"

namespace DMXPageTesting {

// The user's choice of the row with id: the menu opened with a press, the row taken from its open
// list with Return.
inline void ChooseRow(SuperPopupMenu *menu, int64_t id)
{
    int row = -1;
    for (int i = 0; i < menu->ListCount(); ++i)
        if (menu->RowTag(i) == id && !menu->IsSeparatorRow(i))
            row = i;
    ASSERT_GE(row, 0) << "no row " << id << " in " << menu->objectName().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
    ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    QAbstractItemView *view = menu->view();
    // The list may have gained an "* Undefined *" row and its separator at the top.
    const int shownRow = row + int(menu->rowOffset());
    view->setCurrentIndex(view->model()->index(shownRow, 0));
    ASSERT_TRUE(waitUntil([view, shownRow] { return view->currentIndex().row() == shownRow; }));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
}

class DMXPageFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        show = dir.path() + "/Demo/";
        QDir().mkpath(show);
    }
    void TearDown() override
    {
        delete page;
        delete editor;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Writes show.cfg, opens the window over it and activates a new page.
    void Open(const QByteArray &showConfig)
    {
        // Opened again, the page and window replace the ones before.
        delete page;
        page = nullptr;
        delete editor;
        editor = nullptr;
        WriteShowConfig(showConfig);
        auto config = std::make_shared<QVShowConfig>(project.get(), show);
        config->UpdateConfigData(showConfig);
        editor = new EditorWindow(project, show, config);
        editor->UpdateShowConfig(showConfig);
        page = new DMXEditorPanel;
        page->SetHost(editor);
        page->SetDevice(project.get());
        page->resize(620, 403);
        page->show();
        page->NotifyPanelDidBecomeActive();
        Settle();
        ASSERT_TRUE(page->config);
    }
    // Every reply the project owes has come.
    void Settle() { ASSERT_TRUE(waitUntil([] { return OfflineProject::PendingRepliesOfAll() == 0; })); }
    void WriteShowConfig(const QByteArray &text)
    {
        QFile f(show + "show.cfg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // What the project holds once every store under way has ended: a store reads the file first.
    QByteArray Stored() const
    {
        EXPECT_TRUE(waitUntil([] { return OfflineProject::PendingRepliesOfAll() == 0; }));
        QFile f(show + "show.cfg");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the real libconfig reads at path ("dmx.universes.[0].tx_ip") in the stored file.
    QByteArray StoredValue(const char *path) const
    {
        QByteArray error;
        const QByteArray value = LibconfigOracle::LibconfigValueAt(Stored(), path, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return value;
    }
    QStringList ListRows() const
    {
        QStringList rows;
        for (int row = 0; row < page->UniverseListBox->ListCount(); ++row)
            rows << page->UniverseListBox->Cell(row, 0);
        return rows;
    }
    // A click on the page's list row that reads text.
    void Pick(const QString &text)
    {
        const int row = ListRows().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString() << " among " << ListRows().join(u'|').toStdString();
        SuperListBox *list = page->UniverseListBox;
        const int y = (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, y));
    }
    template <typename Panel> Panel *Shown() const
    {
        return qobject_cast<Panel *>(page->ScrollView->CurrentPanel());
    }

    QTemporaryDir dir;
    QString show;
    std::shared_ptr<Brevant> project = Brevant::MakeShared(); // no address: an offline project
    EditorWindow *editor = nullptr;
    DMXEditorPanel *page = nullptr;
};

} // namespace DMXPageTesting
