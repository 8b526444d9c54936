/*
 * Runs a settings page whose list picks one section at a time, each built afresh when its row is
 * chosen. The table kGeneralSections drives the list rows, their icons and the building of
 * sections. Loads and stores are passed on through ScrollView to the section shown, whereas apply
 * and revert reach it through mPanel as an ApplyRevertDelegate. A change of row first applies
 * pending edits with the old section still in mPanel, and only then swaps in the new one.
 */
#include "editors/settings/GeneralEditorPanel.h"

#include <QLabel>

#include "base/Text.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "core/DebugExtensions.h"
#include "core/Logging.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/IndicatorsSettingsPanel.h"
#include "editors/settings/KelscriptSettingsPanel.h"
#include "editors/settings/SettingsPictures.h"
#include "editors/settings/SettingsSectionPanel.h"
#include "editors/settings/TimecodeSettingsPanel.h"
#include "editors/settings/WebSettingsPanel.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/EditorPanelScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {

using platform::Anchors;

// One row of the section list. The text is both the label and the key by which a section is found
// again, so it must be unique in the table.
struct GeneralSectionRow {
    const char *text;
    const char *icon;
    // A function rather than a panel, so the table can be constant and a section costs nothing
    // until its row is chosen.
    QVEditorPanel *(*make)();
};

// Gives every section class a function of the same type, which the table can point to. The panel
// is made without a parent, so the caller has to place it.
template <typename Section> QVEditorPanel *MakeGeneralSection()
{
    return new Section;
}

// The order here is the order of the list rows; a new entry needs no other change in this page to
// be listed, drawn and opened.
const GeneralSectionRow kGeneralSections[] = {
    {"Audio", "Nav_Setting_Audio", &MakeGeneralSection<AudioEditorPanel>},
    {"Kelscript", "Nav_Setting_Kelscript", &MakeGeneralSection<KelscriptSettingsPanel>},
    {"Indicators", "Nav_Setting_Indicator", &MakeGeneralSection<IndicatorsSettingsPanel>},
    {"Timecode", "Nav_Setting_Timecode", &MakeGeneralSection<TimecodeSettingsPanel>},
    {"Web", "Nav_Setting_Web", &MakeGeneralSection<WebSettingsPanel>},
};

// Answers a pointer into the constant table, which stays valid for the whole run, or null for a
// name that no row has.
const GeneralSectionRow *FindGeneralSection(const QString &name)
{
    for (const GeneralSectionRow &row : kGeneralSections) {
        if (platform::SameText(name, QString::fromLatin1(row.text)))
            return &row;
    }
    return nullptr;
}

void PlaceGeneralControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

} // namespace

GeneralEditorPanel::GeneralEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("GeneralEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("General settings");
    // Comes before the first picture is looked up by name, for IconCanvas below.
    SettingsPictures::Register();
    // The positions below are laid out for this size. Apply, for example, ends at 528 + 80 = 608
    // and 371 + 20 = 391, which leaves a margin of 12 at the right and at the bottom.
    resize(620, 403);
    PaintSettingsBackground(this);

    TitleLabel = new QLabel(QStringLiteral("General Settings"), this);
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceGeneralControl(TitleLabel, "TitleLabel", 36, 8, 572, 20, Anchors::Left | Anchors::Top | Anchors::Right);

    IconCanvas = new platform::Canvas(this);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_General")));
    PlaceGeneralControl(IconCanvas, "IconCanvas", 12, 10, 16, 16, Anchors::Left | Anchors::Top);

    SettingListBox = new SuperListBox(this);
    PlaceGeneralControl(SettingListBox, "SettingListBox", 12, 38, 160, 321,
                        Anchors::Left | Anchors::Top | Anchors::Bottom);
    SettingListBox->SetColumnCount(1);
    SettingListBox->SetHasHeading(false);
    SettingListBox->SetDefaultRowHeight(20);
    SettingListBox->SetScrollBarVertical(true);

    ScrollView = new EditorPanelScrollContainer(this);
    PlaceGeneralControl(ScrollView, "ScrollView", 184, 38, 424, 321,
                        Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    ScrollView->scrollBarVisible(false);
    ScrollView->contentHeight(0);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceGeneralControl(RevertButton, "RevertButton", 436, 371, 80, 20, Anchors::Right | Anchors::Bottom);
    // Both buttons start disabled; Event_TouchedChanged switches them together from then on.
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceGeneralControl(ApplyButton, "ApplyButton", 528, 371, 80, 20, Anchors::Right | Anchors::Bottom);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, nullptr);

    SettingListBox->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return SettingListBox_CellBackgroundPaint(g, row, column);
    };
    SettingListBox->CellTextPaint = [this](platform::Graphics &g, int row, int column, int, int, bool) {
        return SettingListBox_CellTextPaint(g, row, column);
    };
    connect(SettingListBox, &SuperListBox::UserChanged, this, &GeneralEditorPanel::SettingListBox_UserChanged);
    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    connect(RevertButton, &SuperPushButton::Action, this, [this] { DoRevert(); });
    connect(this, &QVConfigEditorPanel::PanelDidBecomeActive, this,
            &GeneralEditorPanel::Event_PanelDidBecomeActive_General);
    // An explicitly hidden child stays hidden when its parent is shown, so the page appears only
    // once it is shown itself.
    hide();
}

QVEditorPanel *GeneralEditorPanel::GetPanelForRow(const QString &name)
{
    // Each call builds another panel, even for the same name; nothing is cached.
    const GeneralSectionRow *row = FindGeneralSection(name);
    return row ? row->make() : nullptr;
}

void GeneralEditorPanel::BuildSourceList()
{
    // Without a config the list is left as it was, so no section can be newly listed before there
    // is a tree to edit.
    if (!config)
        return;
    // Runs on every load, so the old rows have to go first or the sections would be listed twice.
    SettingListBox->DeleteAllRows();
    for (const GeneralSectionRow &row : kGeneralSections)
        SettingListBox->AddRow(QString::fromLatin1(row.text));
    SettingListBox->SetListIndex(-1);
    // Where each row lies in the window, for those who drive the program from outside.
    if (lcUi().isInfoEnabled() && isVisible()) {
        for (int row = 0; row < SettingListBox->ListCount(); ++row) {
            // The point is the middle of the row, carried from the list's viewport to window
            // coordinates: with rows 20 high, row 2 gives y = 2 * 20 + 10 = 50 before the mapping.
            const QPoint at = SettingListBox->viewport()->mapTo(
                window(), QPoint(SettingListBox->viewport()->width() / 2,
                                 row * SettingListBox->DefaultRowHeight() + SettingListBox->DefaultRowHeight() / 2));
            qCInfo(lcUi).noquote() << QStringLiteral("settings section %1 at %2,%3")
                                          .arg(SettingListBox->Cell(row, 0))
                                          .arg(at.x())
                                          .arg(at.y());
        }
    }
}

void GeneralEditorPanel::ApplyChanges()
{
    // The section takes what is applied as its reference only when a store is going to happen.
    if (config && touched()) {
        // The cast gives null when no section is shown or the section takes no part in apply and
        // revert; the page's own store below goes ahead either way.
        if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(mPanel.data()))
            delegate->DoApply();
    }
    QVConfigEditorPanel::ApplyChanges();
}

void GeneralEditorPanel::DoRevert()
{
    if (!config)
        return;
    // The section goes first, while what it shows and its reference still differ: the audio and
    // indicator sections compare the two to decide what to send back to the device. Their
    // CopyToFields makes both equal, so after a reload of the fields there would be nothing left
    // to send.
    if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(mPanel.data()))
        delegate->DoRevert();
    RevertConfig();
}

void GeneralEditorPanel::CopyFromFields(const QVariant &)
{
    DebugExtensions::Assert(config != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
    // Checked again after the assertion, so a missing config ends here even if the assertion only
    // reports it.
    if (!config)
        return;
    ScrollView->NotifyCopyFromFields({});
}

void GeneralEditorPanel::CopyToFields(const QVariant &data, bool refresh)
{
    ScrollView->NotifyCopyToFields(data, refresh);
    BuildSourceList();
}

void GeneralEditorPanel::Event_PanelDidBecomeActive_General()
{
    // The device link and this page are handed over before the notification, so that whatever it
    // reaches can already use both.
    ScrollView->device = deviceLink();
    ScrollView->parentPanel = this;
    ScrollView->NotifyPanelDidBecomeActive();
}

void GeneralEditorPanel::Event_PanelWillBecomeInactive()
{
    QVConfigEditorPanel::Event_PanelWillBecomeInactive();
    ScrollView->NotifyPanelWillBecomeInactive();
}

void GeneralEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}

void GeneralEditorPanel::SettingListBox_UserChanged()
{
    const int row = SettingListBox->selectedRow();
    // No selected row gives a null section, which then also becomes mPanel. The new panel is built
    // before the old one is applied but is not yet in mPanel, so the apply below does not touch
    // it.
    QVEditorPanel *section = row >= 0 ? GetPanelForRow(SettingListBox->Cell(row, 0)) : nullptr;
    // The section being left is still shown, so its edits are what is stored.
    if (touched())
        ApplyChanges();
    // Must follow ApplyChanges, which calls DoApply on mPanel: set earlier, the new section would
    // take its still unloaded controls as the reference, and the old one would never hear of the
    // apply.
    mPanel = section;
    ScrollView->ShowPanel(section, data, 0, 0);
    // What the section writes of its own from what it shows is none of the user's changes.
    FieldsShown();
}

bool GeneralEditorPanel::SettingListBox_CellBackgroundPaint(platform::Graphics &g, int row, int)
{
    // The row is checked against the list before Selected is asked about it; a row outside the
    // list or not selected is reported as not painted here.
    if (row < 0 || row >= SettingListBox->ListCount() || !SettingListBox->Selected(row))
        return false;
    g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool GeneralEditorPanel::SettingListBox_CellTextPaint(platform::Graphics &g, int row, int column)
{
    // The cell's own text leads back to the table entry, so the icon follows the label and not the
    // row number. A text without an entry is reported as not painted.
    const GeneralSectionRow *section = FindGeneralSection(SettingListBox->Cell(row, column));
    if (!section)
        return false;
    g.DrawPicture(platform::Pictures::Named(QString::fromLatin1(section->icon)), 4, 2);
    g.SetDrawingColor(Qt::black);
    g.DrawText(QString::fromLatin1(section->text), 30, 14);
    return true;
}
