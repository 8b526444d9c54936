#include "editors/stations/forms/ViewportChooserWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperRadioButton.h"
#include "core/PreferencesModule.h"
#include "platform/Anchors.h"
#include "platform/Graphics.h"

namespace {

using platform::Anchors;

const QRegularExpression &ViewportSizePattern()
{
    static const QRegularExpression pattern(QStringLiteral("(\\d{3,5})x(\\d{3,5})"));
    return pattern;
}

int64_t ViewportChooserPreference(const char *key)
{
    return PreferencesModule::Preferences ? PreferencesModule::Preferences->IntegerValue(QLatin1String(key), 0) : 0;
}

void SetViewportChooserPreference(const char *key, int64_t value)
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(QLatin1String(key), value);
}

} // namespace

ViewportChooserWindow::ViewportChooserWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ViewportChooserWindow"));
    setWindowTitle(QStringLiteral("Viewport Chooser"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(620, 520);
    setMinimumSize(64, 64);
    CreateControls();
    Event_Open();
}

ViewportChooserWindow::~ViewportChooserWindow() = default;

QStringList ViewportChooserWindow::TableLines()
{
    return {
        QStringLiteral("Aspect\tDevices\tViewport\tNative Resolutions"),
        QStringLiteral("1.333\tAll iPad models, generic monitors\t512x384\t1024x768, 2048x1536, 2224x1668, 2732x2048"),
        QStringLiteral("1.5\tNewer Surface models\t600x400\t1800x1200, 1920x1280, 2160x1440, 2256x1504, 2736x1824, "
                       "3000x2000, 3240x2160, 4500x3000"),
        QStringLiteral("1.6\tTessel Touchscreen, generic monitors\t640x400\t1280x800, 1920x1200"),
        QStringLiteral("1.778\tHDTV, 4K, iPhone 5-8, Pixel, Nexus, Galaxy S, older Surface models\t640x360\t1136x640, "
                       "1280x720, 1334x750, 1366x768, 1920x1080, 2560x1440, 3840x2160"),
        QStringLiteral("2\tPixel 2 XL, Pixel 3\t785x393\t2160x1080, 2880x1440"),
        QStringLiteral("2.056\tGalaxy 8-9\t740x360\t2960x1440"),
        QStringLiteral("2.167\tiPhone X, XR, XS, XS Max\t896x414\t1792x828, 2688x1242, 2436x1125"),
    };
}

void ViewportChooserWindow::CreateControls()
{
    HeadingCaption = new QLabel(QStringLiteral("Use this tool to choose viewport dimensions for common devices.  "
                                               "Viewports automatically scale up and down to the native resolution "
                                               "of the target device."),
                                this);
    HeadingCaption->setObjectName(QStringLiteral("HeadingCaption"));
    HeadingCaption->setWordWrap(true);
    HeadingCaption->setGeometry(20, 14, 580, 36);
    Anchors::Lock(HeadingCaption, Anchors::Left | Anchors::Top);

    List = new SuperListBox(this);
    List->setObjectName(QStringLiteral("List"));
    List->setGeometry(20, 58, 580, 338);
    Anchors::Lock(List, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    List->SetColumnCount(4);
    List->SetColumnWidths(QStringLiteral("10%,35%,15%"));
    List->SetDefaultRowHeight(kRowHeight);
    List->SetHasHeading(true);
    const QStringList lines = TableLines();
    const QStringList heading = lines.first().split(QLatin1Char('\t'));
    for (int column = 0; column < heading.size(); ++column)
        List->SetHeading(column, heading[column]);
    for (int i = 1; i < lines.size(); ++i)
        AddTableRow(lines[i]);
    List->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return List_CellTextPaint(g, row, column, x, y);
    };
    // The columns follow the list's width, and the wrapping of their texts with them.
    List->installEventFilter(this);
    connect(List, &SuperListBox::UserChanged, this, &ViewportChooserWindow::EnableChooseButton);
    // With no row selected there is nothing to choose.
    connect(List, &SuperListBox::DoubleClick, this, [this] {
        if (List->selectedRow() >= 0)
            DoChoose();
    });

    OrientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    OrientationGroup->setObjectName(QStringLiteral("OrientationGroup"));
    OrientationGroup->setGeometry(20, 408, 150, 72);
    Anchors::Lock(OrientationGroup, Anchors::Left | Anchors::Bottom);
    OrientationLandscapeOption = new SuperRadioButton(QStringLiteral("Landscape"), OrientationGroup);
    OrientationLandscapeOption->setObjectName(QStringLiteral("OrientationLandscapeOption"));
    OrientationLandscapeOption->setGeometry(12, 22, 130, 20);
    OrientationPortraitOption = new SuperRadioButton(QStringLiteral("Portrait"), OrientationGroup);
    OrientationPortraitOption->setObjectName(QStringLiteral("OrientationPortraitOption"));
    OrientationPortraitOption->setGeometry(12, 44, 130, 20);
    connect(OrientationLandscapeOption, &SuperRadioButton::UserSelected, this, [this] {
        if (mLandscapeOrientation)
            return;
        SwapOrientation();
        mLandscapeOrientation = true;
    });
    connect(OrientationPortraitOption, &SuperRadioButton::UserSelected, this, [this] {
        if (!mLandscapeOrientation)
            return;
        SwapOrientation();
        mLandscapeOrientation = false;
    });

    AspectGroup = new QGroupBox(QStringLiteral("Aspect"), this);
    AspectGroup->setObjectName(QStringLiteral("AspectGroup"));
    AspectGroup->setGeometry(182, 408, 150, 72);
    Anchors::Lock(AspectGroup, Anchors::Left | Anchors::Bottom);
    AspectRatioOption = new SuperRadioButton(QStringLiteral("As Ratio"), AspectGroup);
    AspectRatioOption->setObjectName(QStringLiteral("AspectRatioOption"));
    AspectRatioOption->setGeometry(12, 22, 130, 20);
    AspectFractionOption = new SuperRadioButton(QStringLiteral("As Fraction"), AspectGroup);
    AspectFractionOption->setObjectName(QStringLiteral("AspectFractionOption"));
    AspectFractionOption->setGeometry(12, 44, 130, 20);
    connect(AspectRatioOption, &SuperRadioButton::UserSelected, this, [this] {
        if (mRatioOption)
            return;
        mRatioOption = true;
        FitRowHeight();
        List->update();
    });
    connect(AspectFractionOption, &SuperRadioButton::UserSelected, this, [this] {
        if (!mRatioOption)
            return;
        mRatioOption = false;
        FitRowHeight();
        List->update();
    });

    FilterLabel = new QLabel(QStringLiteral("Search:"), this);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    FilterLabel->setGeometry(380, 414, 56, 22);
    Anchors::Lock(FilterLabel, Anchors::Right | Anchors::Bottom);
    FilterField = new QLineEdit(this);
    FilterField->setObjectName(QStringLiteral("FilterField"));
    FilterField->setGeometry(440, 414, 160, 22);
    Anchors::Lock(FilterField, Anchors::Right | Anchors::Bottom);
    connect(FilterField, &QLineEdit::textChanged, this, &ViewportChooserWindow::FilterRows);

    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(420, 470, 80, 28);
    CancelButton->setAutoDefault(false);
    Anchors::Lock(CancelButton, Anchors::Right | Anchors::Bottom);
    connect(CancelButton, &SuperPushButton::Action, this, &QDialog::reject);
    ChooseButton = new SuperPushButton(QStringLiteral("Choose"), this);
    ChooseButton->setObjectName(QStringLiteral("ChooseButton"));
    ChooseButton->setGeometry(512, 470, 88, 28);
    ChooseButton->setDefault(true);
    Anchors::Lock(ChooseButton, Anchors::Right | Anchors::Bottom);
    connect(ChooseButton, &SuperPushButton::Action, this, &ViewportChooserWindow::DoChoose);
}

void ViewportChooserWindow::AddTableRow(const QString &line)
{
    List->AddRow(line.split(QLatin1Char('\t')));
}

void ViewportChooserWindow::Event_Open()
{
    mRowData = TableLines().mid(1);
    // The chooser opens with no row selected.
    List->setSelectedRow(-1);
    if (ViewportChooserPreference("ViewportChooserPortrait") != 0) {
        mLandscapeOrientation = false;
        OrientationPortraitOption->selected(true);
        SwapOrientation();
    } else {
        OrientationLandscapeOption->selected(true);
    }
    if (ViewportChooserPreference("ViewportChooserFraction") != 0) {
        mRatioOption = false;
        AspectFractionOption->selected(true);
    } else {
        AspectRatioOption->selected(true);
    }
    EnableChooseButton();
}

void ViewportChooserWindow::ShowModal()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    show();
}

QString ViewportChooserWindow::AspectAsRatio(const QString &decimal)
{
    static const struct {
        double value;
        const char *ratio;
    } ratios[] = {{1.333, "4:3"}, {1.5, "3:2"}, {1.6, "16:10"}, {1.778, "16:9"},
                  {2, "2:1"},     {2.056, "18.5:9"}, {2.167, "19.5:9"}};
    bool ok = false;
    const double value = decimal.toDouble(&ok);
    if (ok)
        for (const auto &ratio : ratios)
            if (value == ratio.value)
                return QString::fromLatin1(ratio.ratio);
    return decimal;
}

QString ViewportChooserWindow::CellText(int row, int column) const
{
    const QString text = List->Cell(row, column);
    return column == 0 && mRatioOption ? AspectAsRatio(text) : text;
}

bool ViewportChooserWindow::List_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    Q_UNUSED(y)
    g.SetBold(column == 0 || column == 2);
    g.DrawText(CellText(row, column), x, kCellBaseline, std::max(1, g.Width() - 16));
    return true;
}

void ViewportChooserWindow::FitRowHeight()
{
    // The cells are drawn in the list's font, wrapped as the drawing wraps them.
    QFont font = List->font();
    if (font.pixelSize() <= 0)
        font.setPixelSize(12);
    int needed = kRowHeight;
    for (int column = 0; column < List->ColumnCount(); ++column) {
        const int wrap = std::max(1, List->ColumnWidth(column) - 16);
        QFont cellFont = font;
        cellFont.setBold(column == 0 || column == 2);
        const QFontMetricsF metrics(cellFont);
        for (int row = 0; row < List->ListCount(); ++row) {
            QTextLayout layout(CellText(row, column), cellFont);
            layout.beginLayout();
            int lines = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(wrap);
                ++lines;
            }
            layout.endLayout();
            // As much room below the last line as above the first.
            const double top = kCellBaseline - metrics.ascent();
            const double bottom = top + lines * metrics.height() + std::max(0.0, top);
            needed = std::max(needed, int(std::ceil(bottom)));
        }
    }
    if (needed != List->DefaultRowHeight())
        List->SetDefaultRowHeight(needed);
}

bool ViewportChooserWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The list sets its column widths in its own handling of the resize: fit once that is done.
    if (watched == List && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, &ViewportChooserWindow::FitRowHeight, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void ViewportChooserWindow::EnableChooseButton()
{
    ChooseButton->setEnabled(List->selectedRow() >= 0);
}

void ViewportChooserWindow::FilterRows(const QString &text)
{
    List->DeleteAllRows();
    for (const QString &line : mRowData)
        if (text.isEmpty() || line.contains(text, Qt::CaseInsensitive))
            AddTableRow(line);
    if (!mLandscapeOrientation)
        SwapOrientation();
    List->setSelectedRow(-1);
    EnableChooseButton();
    FitRowHeight();
}

void ViewportChooserWindow::RememberPreferences()
{
    SetViewportChooserPreference("ViewportChooserFraction", AspectFractionOption->selected() ? 1 : 0);
    SetViewportChooserPreference("ViewportChooserPortrait", OrientationPortraitOption->selected() ? 1 : 0);
}

QString ViewportChooserWindow::SwapOrientationStr(const QString &text)
{
    QString swapped = text;
    swapped.replace(ViewportSizePattern(), QStringLiteral("\\2x\\1"));
    return swapped;
}

void ViewportChooserWindow::SwapOrientation()
{
    for (int row = 0; row < List->ListCount(); ++row) {
        List->SetCell(row, 2, SwapOrientationStr(List->Cell(row, 2)));
        List->SetCell(row, 3, SwapOrientationStr(List->Cell(row, 3)));
    }
    FitRowHeight();
}

void ViewportChooserWindow::DoChoose()
{
    RememberPreferences();
    const int row = List->selectedRow();
    if (row >= 0) {
        const QRegularExpressionMatch match = ViewportSizePattern().match(List->Cell(row, 2));
        if (match.hasMatch())
            emit SetViewport(this, match.captured(1).toLongLong(), match.captured(2).toLongLong());
    }
    accept();
}
