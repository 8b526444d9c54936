/*
 * Builds a black bar of three menus above a scrolling level grid and turns each choice into a
 * field of the grid's StageView. The universe and layer menus write their lines afresh from the
 * active show configuration when they emit BuildMenu; the options menu keeps a fixed list and
 * takes its caption and check marks from the view. The choice handlers neither poll nor repaint:
 * the view reads the new layer at its next poll, and the answer to a poll redraws the whole grid
 * when the display fields differ from those last painted.
 */
#include "live/StageEditorPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/BrevantUIDrawing.h"
#include "controls/QVMenuButton.h"
#include "core/BrevantUIHelpers.h"
#include "device/QVShowConfig.h"
#include "live/LiveDrawing.h"
#include "panels/HostInterfaces.h"
#include "panels/ScrollContainer.h"
#include "platform/Pictures.h"

namespace {
// Parts the lines of a menu text; the fixed lists below write the same character inside their
// literals.
const QString kCR = QStringLiteral("\r");
}

// The menus take mRectangle1 as their parent in the initialiser list, so the class must go on
// declaring it before them.
StageEditorPanel::StageEditorPanel(QWidget *parent)
    : LiveMonitorPanel(parent), mRectangle1(new QWidget(this)), mLayerMenu(new QVMenuButton(mRectangle1)),
      mDisplayMenu(new QVMenuButton(mRectangle1)), mViewMenu(new QVMenuButton(mRectangle1))
{
    LiveDrawing::RegisterPictures();
    // Children of the bar stand at their window places less the bar's corner (12, 12).
    mRectangle1->setGeometry(12, 12, 580, 28);
    // Qt fills a plain child widget with its palette's Window colour only when this flag is set;
    // without it the black would not show.
    mRectangle1->setAutoFillBackground(true);
    QPalette palette = mRectangle1->palette();
    palette.setColor(QPalette::Window, Qt::black);
    mRectangle1->setPalette(palette);
    MakeLabel(QStringLiteral("View:"), 24, 15, 32, 20);
    // The window place (60, 16) becomes (48, 4) inside the bar.
    mViewMenu->setGeometry(60 - 12, 16 - 12, 108, 20);
    // Stands until the first BuildMenu replaces it; the layer list below does the same.
    mViewMenu->menuItems = QStringLiteral("0|All Universes");
    mViewMenu->SetSelectedID(0);
    MakeLabel(QStringLiteral("Layer:"), 180, 15, 36, 20);
    mLayerMenu->setGeometry(220 - 12, 16 - 12, 92, 20);
    mLayerMenu->menuItems = QStringLiteral("0|Input\r-\r255|Output");
    mLayerMenu->SetSelectedID(0);
    MakeLabel(QStringLiteral("Options:"), 324, 15, 50, 20);
    mDisplayMenu->setGeometry(378 - 12, 16 - 12, 140, 20);
    // No BuildMenu handler is connected to this menu, so this list stays. Ids 0 to 2 are the
    // values of displayMode, 10 and 11 are switches.
    mDisplayMenu->menuItems = QStringLiteral("10|Universe Groups\r11|Local Channel Numbers\r-\r0|Percent (0..FL)\r"
                                             "1|Decimal (0..255)\r2|Hexadecimal (00..FF)");
    mDisplayMenu->SetSelectedID(0);

    connect(mLayerMenu, &QVMenuButton::BuildMenu, this, &StageEditorPanel::LayerMenu_BuildMenu);
    mLayerMenu->ItemIcon = [this](const QString &label, int64_t id) { return LayerMenu_ItemIcon(label, id); };
    mLayerMenu->UserSelected = [this](int64_t id) { return LayerMenu_UserSelected(id); };
    mDisplayMenu->UserSelected = [this](int64_t id) { return DisplayMenu_UserSelected(id); };
    mDisplayMenu->MenuTitle = [this] { return DisplayMenu_MenuTitle(); };
    mDisplayMenu->ItemState = [this](int64_t id, bool &enabled, bool &checked) {
        return DisplayMenu_ItemState(id, enabled, checked);
    };
    connect(mViewMenu, &QVMenuButton::BuildMenu, this, &StageEditorPanel::ViewMenu_BuildMenu);
    mViewMenu->UserSelected = [this](int64_t id) { return ViewMenu_UserSelected(id); };

    // The bar ends at 12 + 28 = 40, where the scrolling area starts.
    PlaceScrollView(12, 40, 596, 348);
    ScrollView()->setAutoFillBackground(true);
    palette = ScrollView()->palette();
    palette.setColor(QPalette::Window, Qt::black);
    ScrollView()->setPalette(palette);
    // The canvas paints its own ground, which shows below a view shorter than the area.
    ScrollView()->hasBackColor = true;
    ScrollView()->backColor = Qt::black;
}

// Takes the place in window coordinates and subtracts the bar's corner itself: (24, 15) lands at
// (12, 3). The bar owns the label.
QLabel *StageEditorPanel::MakeLabel(const QString &text, int x, int y, int w, int h)
{
    auto *label = new QLabel(text, mRectangle1);
    label->setGeometry(x - 12, y - 12, w, h);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xCC, 0xCC, 0xCC));
    label->setPalette(palette);
    return label;
}

// The 40 taken off is 12 on the left and 28 on the right, so a panel 620 wide gives a bar of 580.
// A panel narrower than 40 gives a width of 0, not a negative one.
void StageEditorPanel::resizeEvent(QResizeEvent *event)
{
    LiveMonitorPanel::resizeEvent(event);
    // The bar keeps its margins to the left and right edges.
    mRectangle1->resize(std::max(0, width() - 40), 28);
}

// Panel() casts the container to StageContainer without a check, so this must return that class or
// one derived from it.
LiveContainer *StageEditorPanel::MakeContainer()
{
    auto *container = new StageContainer;
    container->resize(600, 1600);
    return container;
}

// Menu and view are set in pairs so that the captions agree with what is polled and drawn. The
// view must exist by now, as it is used without a test. The options button is merely repainted,
// because its caption is worked out from the view.
void StageEditorPanel::ContainerOpened()
{
    StageView *view = View();
    mViewMenu->SetSelectedID(0);
    view->universe = 0;
    mLayerMenu->SetSelectedID(255);
    view->viewSource = 255;
    mDisplayMenu->update();
}

// Null without a device status or a show configuration; the menus then offer just their fixed
// lines.
QVShowConfig *StageEditorPanel::ActiveShowConfig() const
{
    if (!deviceStatus())
        return nullptr;
    ShowConfiguration *configuration = showConfiguration();
    return configuration ? configuration->config() : nullptr;
}

// The ids are the values of viewSource, so a choice needs no translation. With two playbacks the
// lines are 0 Input, a separator, 1 Playback 1, 2 Playback 2, a separator and 255 Output.
void StageEditorPanel::LayerMenu_BuildMenu()
{
    QString items = QStringLiteral("0|Input");
    if (QVShowConfig *config = ActiveShowConfig()) {
        const qint64 count = config->Playbacks();
        items += kCR + QStringLiteral("-");
        for (qint64 n = 1; n <= count; ++n)
            items += kCR + QString::number(n) + QStringLiteral("|Playback ") + QString::number(n);
    }
    items += kCR + QStringLiteral("-") + kCR + QStringLiteral("255|Output");
    mLayerMenu->menuItems = items;
}

// Input and output have pictures; playbacks 1 to 32 get a disc in their source colour, and other
// ids a null image.
QImage StageEditorPanel::LayerMenu_ItemIcon(const QString &, int64_t id)
{
    if (id == 0)
        return platform::Pictures::Named(QStringLiteral("Menu_Input"));
    if (id == 255)
        return platform::Pictures::Named(QStringLiteral("Menu_Output"));
    if (id < 1 || id > 32)
        return {};
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before the disc is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrevantUIHelpers::GetSourceColor(uint8_t(id)));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    // The pen is 2 wide and reaches 1 beyond the ellipse, which the inset of 1 leaves room for
    // inside the 16 by 16 image.
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    return image;
}

// TimerSend asks for the new source at the next poll. Until that is answered the view keeps the
// old levels together with the source they came from.
bool StageEditorPanel::LayerMenu_UserSelected(int64_t id)
{
    if (StageView *view = View())
        view->viewSource = id;
    return false;
}

bool StageEditorPanel::DisplayMenu_UserSelected(int64_t id)
{
    StageView *view = View();
    if (!view)
        return true;
    // Ids up to 2 choose a format, while 10 and 11 flip a switch each time they are picked.
    if (id <= 2)
        view->displayMode = id;
    else if (id == 10)
        view->showUniverseGroups = !view->showUniverseGroups;
    else if (id == 11)
        view->showLocalChannels = !view->showLocalChannels;
    return true;
}

bool StageEditorPanel::DisplayMenu_ItemState(int64_t id, bool &enabled, bool &checked)
{
    StageView *view = View();
    if (!view)
        return false;
    switch (id) {
    case 0:
    case 1:
    case 2: checked = view->displayMode == id; break;
    case 10: checked = view->showUniverseGroups; break;
    // Local numbers count from the start of a group, and WalkGrid sets that offset only while
    // groups are shown, so the item is disabled without them. The switch itself keeps its value.
    case 11:
        checked = view->showLocalChannels;
        enabled = view->showUniverseGroups;
        break;
    default: break;
    }
    return true;
}

// With groups, local numbers and percent the caption is "Group, Local, %". Without groups the
// local switch has no effect and is left out.
QString StageEditorPanel::DisplayMenu_MenuTitle()
{
    StageView *view = View();
    if (!view)
        return {};
    QString title;
    if (!view->showUniverseGroups)
        title = QStringLiteral("All, ");
    else if (view->showLocalChannels)
        title = QStringLiteral("Group, Local, ");
    else
        title = QStringLiteral("Group, ");
    switch (view->displayMode) {
    case 0: return title + QStringLiteral("%");
    case 1: return title + QStringLiteral("Dec");
    case 2: return title + QStringLiteral("Hex");
    default: return title;
    }
}

// Ids count from 1 because 0 means every universe, hence names[n - 1]. The names "Main" and ""
// give "Universe 1 (Main)" and "Universe 2".
void StageEditorPanel::ViewMenu_BuildMenu()
{
    QString items = QStringLiteral("0|All Universes");
    if (QVShowConfig *config = ActiveShowConfig()) {
        const QStringList names = config->UniverseNames();
        items += kCR + QStringLiteral("-");
        for (qsizetype n = 1; n <= names.size(); ++n)
            items += kCR + QString::number(n) + u'|' + StageView::UniverseCaption(n, names[n - 1]);
    }
    mViewMenu->menuItems = items;
}

// Stores the universe's channel range beside its number, as the grid walk works from the range. A
// length of 0 for a universe above 0 makes the walk end before it starts, so no box is drawn; for
// universe 0 the range is not read.
bool StageEditorPanel::ViewMenu_UserSelected(int64_t id)
{
    StageView *view = View();
    if (!view)
        return false;
    view->universe = id;
    QVShowConfig *config = ActiveShowConfig();
    if (id > 0 && config && config->config) {
        int64_t first = 0;
        int64_t count = 0;
        BrevantUIHelpers::GetChannelsForDisplayUniverse(*config->config, id, first, count);
        view->universeStart = first;
        view->universeLength = count;
    } else {
        view->universeStart = 0;
        view->universeLength = 0;
    }
    return false;
}
