// Every page of the editor window, reached through its navigation list, and the program's other
// windows, at their default sizes: no label, button, popup, field hint or column heading shows its
// text cut. Widths are measured in the program's font against the part of each control its style
// draws the text in; the controls that draw their own texts say what each needs and has.
#include <QApplication>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUdpSocket>
#include <QScopeGuard>
#include <cmath>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "PostedCalls.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/TimeSettingsWindow.h"
#include "app/NavigatorWindow.h"
#include "app/PreferencesWindow.h"
#include "controls/SuperListBox.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "live/MerrowMonitorWindow.h"
#include "live/SACNMonitorWindow.h"
#include "live/StatusEditorPanel.h"
#include "TextFitWindows.h"
#include "panels/ScrollContainer.h"
#include "platform/DrawnTexts.h"
#include "platform/ListBox.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

QString Describe(const QWidget *control, const QString &text, int needs, int has)
{
    return QStringLiteral("%1 '%2' \"%3\": needs %4 px, has %5")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(), text)
        .arg(needs)
        .arg(has);
}

int TextWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split('\n'))
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, line).width());
    return widest;
}

// The texts of control that do not fit where its style draws them.
QStringList CutTexts(const QWidget *control)
{
    QStringList cut;
    const auto check = [&](const QString &text, int needs, int has) {
        if (needs > has)
            cut << Describe(control, text, needs, has);
    };
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (!label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull() &&
            !Qt::mightBeRichText(label->text()))
            check(label->text(), label->sizeHint().width(), label->width());
    } else if (auto *button = qobject_cast<const QPushButton *>(control)) {
        if (!button->text().isEmpty()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            check(button->text(), TextWidth(button->fontMetrics(), button->text()) + icon, contents.width());
        }
    } else if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control) ||
               qobject_cast<const QToolButton *>(control)) {
        auto *button = static_cast<const QAbstractButton *>(control);
        auto *tool = qobject_cast<const QToolButton *>(control);
        if (!button->text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            check(button->text(), button->sizeHint().width(), button->width());
    } else if (auto *combo = qobject_cast<const QComboBox *>(control)) {
        if (!combo->isEditable() && !combo->currentText().isEmpty()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.frame = combo->hasFrame();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            const int icon = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
            // The style draws the label one pixel inside the field on each side.
            check(combo->currentText(), TextWidth(combo->fontMetrics(), combo->currentText()) + icon, field.width() - 2);
        }
    } else if (auto *field = qobject_cast<const QLineEdit *>(control)) {
        if (field->text().isEmpty() && !field->placeholderText().isEmpty()) {
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QRect contents =
                field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field) - field->textMargins();
            // The field keeps two pixels free on each side of its text and elides a hint that does not
            // fit, by its exact width: a fraction of a pixel too wide is cut.
            const QString &hint = field->placeholderText();
            const int room = contents.width() - 4;
            if (field->fontMetrics().elidedText(hint, Qt::ElideRight, room) != hint)
                cut << Describe(control, hint, int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(hint))),
                                room);
        }
    } else if (qobject_cast<const QTextEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control)) {
        // A field for lines of text shows more than one of them.
        auto *area = static_cast<const QAbstractScrollArea *>(control);
        const int lines = 2 * area->fontMetrics().lineSpacing();
        if (area->viewport()->height() < lines)
            cut << Describe(control, QStringLiteral("(lines)"), lines, area->viewport()->height()) + " high";
    } else if (auto *header = qobject_cast<const QHeaderView *>(control)) {
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || !header->model())
                continue;
            const QString text = header->model()->headerData(section, header->orientation()).toString();
            check(text, header->fontMetrics().horizontalAdvance(text) + margin, header->sectionSize(section));
        }
    }
    // What the program's own controls draw: list headings, numbered strips, column captions.
    if (auto *drawn = dynamic_cast<const platform::DrawnTexts *>(control))
        for (const platform::DrawnText &text : drawn->TextsDrawn())
            check(text.text, text.needed, text.available);
    return cut;
}

// The part of a control its text needs: a label's text where its alignment puts it, all of any
// other control that shows a text; empty for one that shows none.
QRect TextBand(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return {};
        const int needs = std::min(label->width(), label->sizeHint().width());
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const int left = align & Qt::AlignRight     ? label->width() - needs
                         : align & Qt::AlignHCenter ? (label->width() - needs) / 2
                                                    : 0;
        return QRect(left, 0, needs, label->height());
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text().isEmpty() ? QRect() : button->rect();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText().isEmpty() ? QRect() : combo->rect();
    return {};
}

// Whether the widget is what a scrolling view moves its content in: what lies outside it is reached
// by scrolling, not cut.
bool ScrollsItsContent(const QWidget *widget)
{
    const QWidget *owner = widget->parentWidget();
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(owner))
        return area->viewport() == widget;
    if (auto *container = qobject_cast<const ScrollContainer *>(owner))
        return container->ScrollCanvas() == widget;
    return false;
}

// A text that some control it stands in cuts at that control's edge.
QString ClippedText(const QWidget *control, const QString &where)
{
    const QRect band = TextBand(control);
    if (band.isEmpty())
        return {};
    QRect shown = band;
    QRect whole = band;
    for (const QWidget *inner = control; !inner->isWindow() && inner->parentWidget(); inner = inner->parentWidget()) {
        const QWidget *outer = inner->parentWidget();
        if (ScrollsItsContent(outer))
            break;
        shown = shown.translated(inner->pos()) & outer->rect();
        whole.translate(inner->pos());
        if (shown != whole)
            return QStringLiteral("%1: %2 '%3' \"%4\" is cut by the edge of %5 '%6'")
                .arg(where, QString::fromLatin1(control->metaObject()->className()), control->objectName(),
                     control->property("text").toString(), QString::fromLatin1(outer->metaObject()->className()),
                     outer->objectName());
    }
    return {};
}

// What is cut among the shown controls of root, each named after where.
QStringList CutTextsUnder(QWidget *root, const QString &where)
{
    QStringList cut;
    QList<QWidget *> controls = root->findChildren<QWidget *>();
    controls.prepend(root);
    for (QWidget *control : controls) {
        if (!control->isVisible() || control->window() != root->window() || control->width() <= 0)
            continue;
        for (const QString &text : CutTexts(control))
            cut << where + ": " + text;
        if (const QString clipped = ClippedText(control, where); !clipped.isEmpty())
            cut << clipped;
    }
    return cut;
}

// The same, with every tab of every tab panel shown in turn; each panel is left on its first tab.
QStringList CutTextsWithTabs(QWidget *root, const QString &where)
{
    QStringList cut = CutTextsUnder(root, where);
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == was || !tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            EXPECT_TRUE(PostedCallsDone());
            cut << CutTextsUnder(tabs->widget(tab), where + " > " + tabs->tabText(tab));
        }
        tabs->setCurrentIndex(was);
    }
    cut.removeDuplicates();
    return cut;
}

class TextFitWalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        App &app = TheApp();
        saved = {app.internetIsReachable, app.brevantVersion};
        app.internetIsReachable = true;
        app.brevantVersion = 0;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=ss", Status(0xFFF, 0, 1).StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = EditorWindowTesting::DemoDevice(fake.Address());
    }
    void TearDown() override
    {
        TheApp().internetIsReachable = saved.reachable;
        TheApp().brevantVersion = saved.version;
        ScriptedUi::Instance().CloseWindows([this] {
            CloseEditorWindows();
            UiTesting::CloseAllWindows();
            device.reset();
        });
    }
    static QPoint RowCentre(NQSourceList *list, int64_t row)
    {
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(int(row));
        const int y = int(row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        return QPoint(list->viewport()->width() / 2, y);
    }

    // Each sub-panel of the DMX page, picked in its own list as a user does.
    static QStringList CutTextsOfDMXSubPanels(EditorWindow *window, DMXEditorPanel *page, const QString &where)
    {
        QStringList cut;
        SuperListBox *list = page->UniverseListBox;
        for (int row = 0; row < list->ListCount(); ++row) {
            const QString text = list->Cell(row, 0);
            if (text.startsWith(u'-'))
                continue;
            if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
                list->SetScrollPosition(row);
            const int y = (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() / 2, y));
            EXPECT_TRUE(page->mPanel) << "no sub-panel for " << text.trimmed().toStdString();
            QCoreApplication::processEvents();
            cut << CutTextsWithTabs(window, where + " > " + text.trimmed());
        }
        return cut;
    }

    // Every item of the window's navigation list clicked in turn, its page checked once the device
    // has nothing under way; the Status page with each of its views, the DMX page with each of its
    // sub-panels.
    QStringList WalkEveryPage(EditorWindow *window, const std::shared_ptr<Brevant> &owner, const QString &where)
    {
        QStringList cut;
        NQSourceList *list = window->SourceList();
        QList<NQSourceListItem::Ptr> rows;
        for (int row = 0; row < list->ListCount(); ++row)
            rows << list->ItemAtRowNumber(row);
        for (const NQSourceListItem::Ptr &item : rows) {
            if (!item || item->Level == 0)
                continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, list->RowNumberOfItem(item)));
            EXPECT_TRUE(waitUntil([&] { return owner->BusyWebDAVSockets() == 0; }, 15000)) << item->Name.toStdString();
            // Presets shows its zone's page once it has chosen the zone below it.
            EXPECT_TRUE(waitUntil([&] { return window->EditorPanel()->CurrentPanel() != nullptr; }, 15000))
                << "no page for " << item->Name.toStdString();
            QVEditorPanel *page = window->EditorPanel()->CurrentPanel();
            if (!page)
                continue;
            const QString name = where + " " + item->Name;
            cut << CutTextsWithTabs(window, name);
            if (auto *status = qobject_cast<StatusEditorPanel *>(page)) {
                for (const QString &view : StatusEditorPanel::ViewNames()) {
                    status->ShowPanelByName(view);
                    EXPECT_TRUE(PostedCallsDone());
                    cut << CutTextsWithTabs(window, name + " > " + view);
                }
            }
            if (auto *dmx = qobject_cast<DMXEditorPanel *>(page))
                cut << CutTextsOfDMXSubPanels(window, dmx, name);
        }
        cut.removeDuplicates();
        return cut;
    }

    struct {
        bool reachable;
        quint64 version;
    } saved;
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};

TEST_F(TextFitWalkTest, EveryPageOfTheDevicesActiveShowShowsItsTextsWhole)
{
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 60000)) 
        << (ScriptedUi::Instance().messages.isEmpty() ? std::string("no message")
                                                       : ScriptedUi::Instance().messages.first().message.toStdString());
    EditorWindow *window = EditorWindows().first();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({TestShow::kZone}); }));
    const QStringList cut = WalkEveryPage(window, device, "device");
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

TEST_F(TextFitWalkTest, EveryPageOfAnOfflineShowShowsItsTextsWhole)
{
    Project project;
    QString error;
    ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
    TheApp().InvokeEditorWindow(project.device, project.ShowPath());
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EditorWindow *window = EditorWindows().first();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == TestShow::kCueStacks; }));
    const QStringList cut = WalkEveryPage(window, project.device, "offline");
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

TEST_F(TextFitWalkTest, TheProgramsOtherWindowsShowTheirTextsWhole)
{
    // The monitors listen on loopback, on free ports.
    const auto freePort = [] {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    };
    const auto savedSACN = SACNMonitorWindow::sEndpoint;
    const auto savedMerrow = MerrowMonitorWindow::sEndpoint;
    const auto restore = qScopeGuard([&] {
        UiTesting::CloseAllWindows();
        SACNMonitorWindow::sEndpoint = savedSACN;
        MerrowMonitorWindow::sEndpoint = savedMerrow;
    });
    SACNMonitorWindow::sEndpoint.port = freePort();
    SACNMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
    MerrowMonitorWindow::sEndpoint.port = freePort();
    MerrowMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
    QStringList cut;
    const auto walk = [&](QWidget *window, const QString &where) {
        window->show();
        EXPECT_TRUE(PostedCallsDone());
        cut << CutTextsWithTabs(window, where);
    };
    walk(NavigatorWindow::Instance(), "navigator");
    walk(PreferencesWindow::Instance(), "preferences");
    auto *time = new TimeSettingsWindow(device);
    time->setAttribute(Qt::WA_DeleteOnClose);
    walk(time, "time settings");
    auto *network = new NetworkSettingsWindow(device);
    network->setAttribute(Qt::WA_DeleteOnClose);
    walk(network, "network settings");
    walk(SACNMonitorWindow::Instance(), "sACN monitor");
    walk(MerrowMonitorWindow::Instance(), "station-hub monitor");
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// Every dialog, sheet, pop-up and window of the program besides those above, opened as its opener
// opens it, at its default size.
TEST_F(TextFitWalkTest, EveryDialogSheetAndPopupShowsItsTextsWhole)
{
    TextFitWindows::Scene scene(device);
    QStringList cut;
    for (const TextFitWindows::Entry &entry : TextFitWindows::Table()) {
        SCOPED_TRACE(entry.what.toStdString());
        QPointer<QWidget> window = entry.open(scene);
        if (!window) {
            ADD_FAILURE() << "nothing opened";
            continue;
        }
        QCoreApplication::processEvents();
        if (!window || !window->isVisible()) {
            ADD_FAILURE() << "closed before it was looked at";
            continue;
        }
        cut << CutTextsWithTabs(window, entry.what);
        scene.Finish(window, entry.closesItself);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

} // namespace
