// Every menu that shows no choice: pressed open, it offers no "* Undefined *" row for a value nobody
// stored, and names a value really stored that no row offers.
#include <QAbstractItemView>
#include <QTest>
#include <functional>
#include <memory>

#include "PageHostStub.h"
#include "SettingsPagesTesting.h"
#include "StationFormPage.h"
#include "UiTesting.h"
#include "controls/SuperPopupMenu.h"
#include "core/JsonDictionary.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "model/StationResource.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVStationMenu.h"

namespace {

// The base fixture supplies Open, page and editor for the cases on settings pages. This class adds
// held, for the cases that build their widgets by hand.
class MenusWithoutAChoiceTest : public SettingsPagesTesting::SettingsPageTest {
protected:
    void TearDown() override
    {
        // An ASSERT that fails leaves the test before the clearing at the end of its loop, so what
        // is left goes here, while what the base fixture set up still stands.
        held.clear();
        SettingsPageTest::TearDown();
    }
    // What a case builds and must outlive its menu.
    std::vector<std::shared_ptr<void>> held;
};

// A window holding a widget, shown.
template <typename Widget> Widget *InShownWindow(std::vector<std::shared_ptr<void>> &held, Widget *widget)
{
    // The shared window owns the widget as its Qt parent, so the returned plain pointer is good
    // only until held is cleared.
    auto window = std::make_shared<QWidget>();
    window->resize(500, 500);
    // This comes before show: a child that was not hidden explicitly appears with its parent,
    // while one moved into a visible window would need a show of its own.
    widget->setParent(window.get());
    widget->move(0, 0);
    window->show();
    held.push_back(window);
    return widget;
}

TEST_F(MenusWithoutAChoiceTest, AMenuOffersAnUndefinedRowOnlyForAValueReallyStored)
{
    struct Case {
        const char *what;
        std::function<SuperPopupMenu *()> open;
        QString head; // the first row when pressed; empty: any but an "* Undefined *" row
    };
    const auto lcd = [this](const QByteArray &cfg) { return Open<LCDDisplayEditorPanel>(cfg, true); };
    const auto inspector = [this](const QByteArray &json) {
        auto *sheet = InShownWindow(held, new LayoutInspector::LayoutInspector);
        sheet->resize(300, 300);
        const core::Json::ReadResult read = core::Json::Read(json);
        EXPECT_TRUE(read.ok);
        // The list lives on the heap and in held, so the object passed to BuildInspector still
        // exists after this lambda has returned its menu.
        auto items = std::make_shared<QVariantList>(read.value.toList());
        held.push_back(items);
        sheet->BuildInspector(*items);
        return sheet->PopupMenuTemplate(1);
    };
    const auto stationType = [this](const QString &style) {
        auto host = std::make_shared<PageHostStub>();
        held.push_back(host);
        auto *page = InShownWindow(held, new StationFormPage);
        page->SetHost(host.get());
        page->resize(420, 700);
        auto *panel = new StationPropertiesPanel(page, page);
        page->Visible(true);
        // Another kind first, as when the user goes from station to station.
        for (const QString &kind : {QStringLiteral("Marlowen"), style}) {
            auto station = std::make_shared<StationResource>(1);
            station->driverID(1);
            // The station itself accepts the style even when the type menu has no row for it,
            // which is how "Lantern" reaches the menu as a value without a choice.
            EXPECT_TRUE(station->style(kind));
            panel->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(station)), false);
        }
        return panel->TypeMenu;
    };
    // The three settings cases differ in whether a value is stored. With only bottom-left = -7
    // written, the top left menu starts with "None" and the bottom left one with "* Undefined *
    // (-7)"; a latitude of 95.5 is named by its whole degrees, 95.
    const Case cases[] = {
        {"LCD corner without a key", [&] { return lcd("lcd = { bottom-left = -7; };\n")->PopupMenuTL; }, "None"},
        {"LCD corner with an id no row offers",
         [&] { return lcd("lcd = { bottom-left = -7; };\n")->PopupMenuBL; }, "* Undefined * (-7)"},
        {"location degrees beyond the menu",
         [&] { return Open<LocationEditorPanel>("astro = { latitude = 95.5; longitude = 2.0; };\n", true)->LatDegreesMenu; },
         "* Undefined * (95)"},
        {"station menu without the station shown",
         [&] {
             auto *menu = InShownWindow(held, new QVStationMenu);
             menu->resize(200, 24);
             menu->path = "stations/";
             // Folders 1 and 2 are listed and the listing ended before ID 7 is selected, so the
             // selection matches no row.
             for (const char *folder : {"stations/1/", "stations/2/"})
                 menu->ListedEntry(folder, true);
             menu->ListingEnded();
             menu->SelectRowWithID(7);
             return static_cast<SuperPopupMenu *>(menu);
         },
         {}},
        {"station of an unknown type", [&] { return stationType("Lantern"); }, "Marlowen Button Station"},
        {"layout menu with a value of the wrong kind",
         [&] { return inspector(R"([{"type":"menu","key":"m","menu_values":["A","B"],"value":null}])"); }, "A"},
        {"layout font of the wrong kind",
         [&] { return inspector(R"([{"type":"fonts","key":"font","name":"Font","value":3}])"); },
         LayoutInspector::LayoutInspector::PanelFonts().first()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SuperPopupMenu *menu = c.open();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isVisible());
        // The choice is read before and after the press, since building the rows must not select
        // one of them.
        EXPECT_EQ(menu->itemIndex(), -1) << "no row chosen";
        const QStringList rows = UiTesting::RowsWhenPressed(menu);
        ASSERT_FALSE(rows.isEmpty());
        // Only the station menu leaves head empty: its first row is not fixed here, but the check
        // below still applies to it.
        if (!c.head.isEmpty()) {
            EXPECT_EQ(rows.first(), c.head) << rows.join(u'|').toStdString();
        }
        // Where no undefined row is expected, every row is searched and not just the first, so one
        // added further down is found too.
        if (!c.head.startsWith(QStringLiteral("* Undefined *"))) {
            for (const QString &row : rows)
                EXPECT_FALSE(row.startsWith(QStringLiteral("* Undefined *"))) << row.toStdString();
        }
        EXPECT_EQ(menu->itemIndex(), -1) << "pressing chose nothing";
        // The next case starts without the windows of this one. Deleting a null pointer does
        // nothing, so the two deletes also suit a case that opened no settings page.
        held.clear();
        delete page.data();
        delete editor.data();
    }
}

} // namespace
