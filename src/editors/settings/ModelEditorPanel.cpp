/*
 * Lets the user pick one hardware model from a list whose check boxes act as a single choice.
 * Loading goes from CopyToFields through DoSelectModel, which checks the matching row; a click
 * goes through CheckOnly and then DoSelectRow; CopyFromFields writes the checked row's tag into
 * the config. Both selection paths set the touched flag by comparing the chosen value with
 * mOriginalModel, and mStandsForUnlisted keeps a stored value the list lacks from being
 * overwritten. The rows hold no text: picture and description are painted from the model table,
 * looked up by the row's tag.
 */
#include "editors/settings/ModelEditorPanel.h"

#include <QLabel>
#include <QStyle>
#include <QTextLayout>

#include "controls/GraphicsExtensions.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "editors/settings/SettingsPictures.h"
#include "editors/settings/SettingsSectionPanel.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {

// The description's font and where its lines start in the row: the bold caption's baseline at
// kDescriptionTop, then the description's lines one under another.
constexpr int kDescriptionLeft = 10;
constexpr int kDescriptionTop = 32;
constexpr int kDescriptionInset = 32; // the wrap width is the column's less this
constexpr int kDescriptionBottom = 8;

// Shared by the constructor, which measures the rows with it, and RowDescription, which draws with
// it; with two different fonts the computed row height would no longer fit the drawn text.
QFont DescriptionFont(const QFont &listFont)
{
    QFont font = listFont;
    font.setPointSizeF(11);
    return font;
}

// How many lines text wraps to at width, as the drawing wraps it.
int WrappedLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    // Each line needs its width before the next createLine, since the width decides where the
    // following line begins. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

using platform::Anchors;

// The value is both the row's tag and the number stored under "preferredModel", so changing one
// stops shows that already hold it from matching. The picture is a name looked up in
// platform::Pictures and has to be registered there; the strings are read as Latin-1.
struct HardwareModelRow {
    int64_t value;
    const char *caption;
    const char *description;
    const char *picture;
};

// In list order; the generic device is always last.
const HardwareModelRow kHardwareModels[] = {
    {160, "QV-410 Brevant 2 Crest",
     "Rack mountable Brevant with 4 bi-directional DMX port modules, 2 Ethernet ports, 8 function buttons, 8 "
     "contact closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     "QV_410_Tiny"},
    {176, "QV-420 Brevant 2 Solo",
     "Miniature Brevant with 2 bi-directional DMX port modules, 1 Ethernet port, 2 function buttons, 2 contact "
     "closures, 2 digital outputs, 1 serial port, and audio output.",
     "QV_420_Tiny"},
    {224, "QV-440 Brevant 2 Rail",
     "DIN or surface mounted Brevant with 2 DMX input ports, 2 DMX output ports, 1 Ethernet port, 8 function "
     "buttons, 8 contact closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     "QV_440_Tiny"},
    {208, "QV-450 Brevant 2 Rail",
     "DIN or surface mounted Brevant with 4 bi-directional DMX ports, 1 Ethernet port, 8 function buttons, 8 "
     "contact closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     "QV_450_Tiny"},
    {0, "Generic Brevant", "A generic device if the target Brevant is not known.", "Unknown_Tiny"},
};

// Caption, description and picture go by the value: any other value is the generic device's.
const HardwareModelRow &HardwareModelFor(int64_t value)
{
    for (const HardwareModelRow &row : kHardwareModels) {
        if (row.value == value)
            return row;
    }
    // Reached for values such as -1 or 999. It relies on the generic device being the last entry,
    // as DoSelectModel does for the list's rows.
    return kHardwareModels[std::size(kHardwareModels) - 1];
}

void PlaceHardwareControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
}

} // namespace

ModelEditorPanel::ModelEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("ModelEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("Hardware settings");
    // Has to run before the first Named call below, which already asks for one of these pictures.
    SettingsPictures::Register();
    // The frames below are laid out for this size: 12 + 596 + 12 = 620 across, and the buttons end
    // at 442 + 20, 12 above the bottom.
    resize(620, 474);
    PaintSettingsBackground(this);

    IconCanvas = new platform::Canvas(this);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_Model")));
    PlaceHardwareControl(IconCanvas, "IconCanvas", 12, 10, 16, 16, Anchors::Left | Anchors::Top);

    TitleLabel = new QLabel(QStringLiteral("Hardware Model"), this);
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    PlaceHardwareControl(TitleLabel, "TitleLabel", 36, 8, 572, 20, Anchors::Left | Anchors::Top | Anchors::Right);

    DescriptionLabel = new QLabel(
        QStringLiteral("Set the preferred hardware model of Brevant 2 that will be used with this show file.  Setting "
                       "the model allows Brevant Studio to properly indicate a model's hardware capabilities."),
        this);
    DescriptionLabel->setWordWrap(true);
    DescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceHardwareControl(DescriptionLabel, "DescriptionLabel", 12, 40, 596, 36,
                         Anchors::Left | Anchors::Top | Anchors::Right);

    ModelList = new SuperListBox(this);
    PlaceHardwareControl(ModelList, "ModelList", 12, 88, 596, 342,
                         Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    // Comes before AddModelsToList, which makes as many empty cells per row as ColumnCount
    // reports.
    ModelList->SetColumnCount(3);
    ModelList->SetColumnWidths(QStringLiteral("40,185"));
    ModelList->SetHasHeading(false);
    ModelList->SetColumnType(0, platform::ListBox::ColumnTypes::CheckBox);
    AddModelsToList();
    // Rows tall enough for the longest description at the list's designed width, in the program's font.
    const QFont font = DescriptionFont(ModelList->font());
    const QFontMetrics metrics(font);
    // What the first two columns, the frame and a vertical scroll bar leave for the description.
    // With a frame of 1 and a scroll bar of 16 that is 596 - 225 - 2 - 16 = 353, so the text wraps
    // at 321.
    const int column = ModelList->width() - 40 - 185 - 2 * ModelList->frameWidth() -
                       ModelList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ModelList);
    int rowHeight = 100;
    for (const HardwareModelRow &model : kHardwareModels) {
        const int lines = WrappedLines(QString::fromLatin1(model.description), font, column - kDescriptionInset);
        // One height serves all rows, so the longest description decides, with 100 as the minimum.
        // Four lines of height 15 with descent 3 give 32 + 60 + 3 + 8 = 103.
        rowHeight = std::max(rowHeight, kDescriptionTop + lines * metrics.height() + metrics.descent() + kDescriptionBottom);
    }
    ModelList->SetDefaultRowHeight(rowHeight);

    RevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceHardwareControl(RevertButton, "RevertButton", 436, 442, 80, 20, Anchors::Right | Anchors::Bottom);
    RevertButton->setEnabled(false);
    ApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceHardwareControl(ApplyButton, "ApplyButton", 528, 442, 80, 20, Anchors::Right | Anchors::Bottom);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    ModelList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int, int, bool) {
        if (column == 1)
            RowPicture(g, row);
        else if (column == 2)
            RowDescription(g, row);
        else
            return false;
        return true;
    };
    // The keyboard never changes the model.
    ModelList->KeyDown = [](const QString &) { return true; };
    connect(ModelList, &SuperListBox::UserChanged, this, [this] {
        // Read before CheckOnly, which deselects every row. With no row selected the model stays
        // as it is.
        const int row = ModelList->selectedRow();
        if (row < 0)
            return;
        CheckOnly(row);
        DoSelectRow(row);
    });
    // CheckOnly sets the clicked row's box to checked whatever the click did to it, so clicking
    // the checked row again cannot leave the list without a choice.
    connect(ModelList, &platform::ListBox::CellAction, this, [this](int row, int) {
        CheckOnly(row);
        DoSelectRow(row);
    });
    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    connect(RevertButton, &SuperPushButton::Action, this, [this] { RevertConfig(); });
    hide();
}

void ModelEditorPanel::AddModelsToList()
{
    const QStringList empty(ModelList->ColumnCount(), QString());
    for (const HardwareModelRow &row : kHardwareModels) {
        ModelList->AddRow(empty);
        // The tag, not the row's position, identifies the model from here on, so the table can be
        // reordered as long as the generic device stays last.
        ModelList->SetRowTag(ModelList->LastIndex(), QVariant::fromValue<qint64>(row.value));
    }
}

void ModelEditorPanel::CheckOnly(int row)
{
    for (int i = 0; i < ModelList->ListCount(); ++i) {
        ModelList->SetCellCheck(i, 0, i == row ? platform::ListBox::CheckStates::Checked
                                                : platform::ListBox::CheckStates::Unchecked);
        ModelList->SetSelected(i, false);
    }
}

// Shows a value from the config. For 176 the second row is checked and the flag is cleared; for
// 999 no tag matches, so the generic row is checked and the flag records that it only stands in.
// The touched flag compares the value itself, not the tag of the row shown.
void ModelEditorPanel::DoSelectModel(int64_t model)
{
    int match = -1;
    for (int i = 0; i < ModelList->ListCount(); ++i) {
        if (match < 0 && ModelList->RowTag(i).toLongLong() == model)
            match = i;
    }
    CheckOnly(match >= 0 ? match : ModelList->ListCount() - 1);
    mStandsForUnlisted = match < 0;
    touched(model != mOriginalModel);
}

void ModelEditorPanel::DoSelectRow(int row)
{
    if (row >= 0 && row < ModelList->ListCount()) {
        mStandsForUnlisted = false;
        touched(ModelList->RowTag(row).toLongLong() != mOriginalModel);
    }
}

int64_t ModelEditorPanel::GetSelectedModel() const
{
    for (int i = 0; i < ModelList->ListCount(); ++i) {
        if (ModelList->CellCheck(i, 0) == platform::ListBox::CheckStates::Checked)
            return ModelList->RowTag(i).toLongLong();
    }
    // No row is checked until a model has been loaded or picked; the result is then the generic
    // device's value.
    return 0;
}

void ModelEditorPanel::CopyToFields(const QVariant &, bool)
{
    if (!config)
        return;
    // The default of -1 keeps a missing key apart from a stored 0. Both show the generic row, but
    // picking that row when the key is missing counts as a change, since 0 differs from -1.
    const int64_t value = config->GetIntValue(QStringLiteral("preferredModel"), -1);
    mOriginalModel = value;
    DoSelectModel(value);
}

void ModelEditorPanel::CopyFromFields(const QVariant &)
{
    // The last row shows a value the list does not have until the user picks a row: that value stays.
    if (mStandsForUnlisted)
        return;
    // The value is written to the config even while Comparing() is true; only the move of
    // mOriginalModel is held back then. A refused value leaves the reference unchanged too.
    const int64_t model = GetSelectedModel();
    const QString key = QStringLiteral("preferredModel");
    // What is applied becomes the reference only once the tree holds it.
    if (config && Took(config->SetIntValue(key, model), key) && !Comparing())
        mOriginalModel = model;
}

void ModelEditorPanel::ReferTo(const LibConfig::Config &held)
{
    mOriginalModel = held.GetIntValue(QStringLiteral("preferredModel"), -1);
}

void ModelEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}

void ModelEditorPanel::RowPicture(platform::Graphics &g, int row)
{
    const QImage &picture =
        platform::Pictures::Named(QString::fromLatin1(HardwareModelFor(ModelList->RowTag(row).toLongLong()).picture));
    // Centres the picture: one of 120 by 64 in an area of 185 by 100 starts at 32.5, 18.
    g.DrawPicture(picture, (g.Width() - picture.width()) / 2.0, (g.Height() - picture.height()) / 2.0);
}

void ModelEditorPanel::RowDescription(platform::Graphics &g, int row)
{
    const HardwareModelRow &model = HardwareModelFor(ModelList->RowTag(row).toLongLong());
    g.SetFont(DescriptionFont(ModelList->font()));
    g.SetDrawingColor(Qt::black);
    GraphicsExtensions::PrintOrigin(g, kDescriptionLeft, kDescriptionTop, 99999);
    GraphicsExtensions::PrintBold(g, QString::fromLatin1(model.caption) + QStringLiteral("\\n"), -1, false);
    // Wraps at the same inset that the constructor used to count lines; changing it in one place
    // only would make rows too short or too tall.
    GraphicsExtensions::Print(g, QString::fromLatin1(model.description), g.Width() - kDescriptionInset, true);
}
