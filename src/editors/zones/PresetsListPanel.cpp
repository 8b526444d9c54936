/*
 * Builds a fixed page that explains why no presets can be shown and offers one way on, a link to
 * the zone list. The constructor makes and places the controls and leaves the page hidden. After
 * that there are two paths: a resize puts the link back in the middle, and a press on the link
 * asks the window's navigation for the Zones item. The page keeps no data of its own and sends no
 * requests.
 */
#include "editors/zones/PresetsListPanel.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include "core/Logging.h"
#include "panels/HostInterfaces.h"
#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"

namespace {

// The locks are Anchors edges joined with |, so L | T | R ties a control to three sides.
void PlacePresetsListControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
}

} // namespace

PresetsListPanel::PresetsListPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("PresetsListPanel"));
    resize(620, 459);
    constexpr int L = platform::Anchors::Left;
    constexpr int T = platform::Anchors::Top;
    constexpr int R = platform::Anchors::Right;

    mIconCanvas = new platform::Canvas(this);
    mIconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Resource_Preset")));
    PlacePresetsListControl(mIconCanvas, "IconCanvas", 12, 10, 16, 16, L | T);

    mTitleLabel = new QLabel(QStringLiteral("Presets"), this);
    QFont title = mTitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    mTitleLabel->setFont(title);
    PlacePresetsListControl(mTitleLabel, "TitleLabel", 36, 8, 572, 20, L | T | R);

    mLabel1 = new QLabel(QStringLiteral("You must first create a Zone before adding Presets."), this);
    QFont bold = mLabel1->font();
    bold.setBold(true);
    mLabel1->setFont(bold);
    mLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mLabel1->setWordWrap(true);
    PlacePresetsListControl(mLabel1, "Label1", 49, 113, 523, 24, L | T | R);

    mZonesLink = new platform::BevelButton(QStringLiteral("      Zones"), this);
    mZonesLink->setIcon(QIcon(QPixmap::fromImage(platform::Pictures::Named(QStringLiteral("Nav_Resource_Zones")))));
    mZonesLink->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mZonesLink->setFocusPolicy(Qt::StrongFocus);
    PlacePresetsListControl(mZonesLink, "ZonesLink", 260, 149, 100, 28, L | T);
    connect(mZonesLink, &platform::BevelButton::Action, this, &PresetsListPanel::ZonesLink_Action);

    // This has to follow the placing of mZonesLink, whose width it reads. At the starting width of
    // 620 it gives 310 - 50 = 260, the same left edge as set above.
    LayoutControls();
    hide();
}

void PresetsListPanel::ZonesLink_Action()
{
    // The section is "RESOURCES"; the window compares names without regard to case.
    if (NavigationChoice *navigation = this->navigation())
        if (!navigation->SelectItemByName(QStringLiteral("Zones"), QStringLiteral("Resources")))
            qCWarning(lcUi) << "the navigation list has no Zones item to go to";
}

void PresetsListPanel::LayoutControls()
{
    // Truncated toward zero, as the design places it: width 99 gives 0, width 90 gives -5.
    const int left = int(double(width()) / 2.0 - double(mZonesLink->width()) / 2.0);
    // Only the horizontal place changes; the link keeps the top it was given, 149.
    mZonesLink->move(left, mZonesLink->y());
}

void PresetsListPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    LayoutControls();
}

void PresetsListPanel::Invalidate(bool eraseBackground)
{
    // The caller's choice is dropped: the base class is passed false in either case.
    Q_UNUSED(eraseBackground)
    QVEditorPanel::Invalidate(false);
}

void PresetsListPanel::Refresh(bool eraseBackground)
{
    Q_UNUSED(eraseBackground)
    QVEditorPanel::Refresh(false);
}
