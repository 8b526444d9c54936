/*
 * Turns a list of property dictionaries into a scrollable column of labelled controls, and the
 * user's edits into ValueChanged signals with the property's key, type and new value.
 * BuildInspector() removes the old rows and walks the list; AddInspectorItem() joins certain
 * neighbouring entries on shared lines and leaves the rest to AddSingleRow(). A row's control
 * holds a reference to its property's dictionary, from which the edit handlers read key and type.
 * Rows are real child widgets that are moved when the view scrolls, so mCurrentScrollValue has to
 * match the offset already applied to them.
 */
#include "editors/stations/layout/inspector/LayoutInspector.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMetaMethod>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>
#include <limits>

#include "base/RuntimeException.h"
#include "core/DebugExtensions.h"
#include "core/StringConversions.h"
#include "editors/stations/layout/inspector/InspectorPictures.h"
#include "editors/stations/layout/inspector/TextValue.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace LayoutInspector {

namespace {

// The rows use fixed positions chosen against this width: the font warning icon ends at 258 + 16 =
// 274, short of the scroll bar, which starts at 300 - 15 = 285.
constexpr int kInspectorDesignSize = 300;
constexpr int kInspectorScrollBarWidth = 15;
constexpr int kInspectorSmallPixels = 11;

using InspectorItem = core::JsonDictionaryRef;

// A size in pixels rather than points, so the text keeps fitting the fixed 20-pixel rows whatever
// the screen's DPI.
QFont InspectorSmallFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(kInspectorSmallPixels);
    return font;
}

bool InspectorSameWord(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Compares the tail of a key, so "fillColor" counts as a "color" entry whatever its prefix.
bool InspectorEndsWith(const QString &key, const QString &suffix)
{
    return key.endsWith(suffix, Qt::CaseInsensitive);
}

[[noreturn]] void InspectorFail(const QString &message)
{
    throw platform::RuntimeException(0, message);
}

// The index must lie inside the list, as QList::at() does not return on a bad one in a checked
// build. An entry that is no JSON object throws, so callers may dereference the result without a
// test of their own.
InspectorItem InspectorItemAt(const QVariantList &items, int64_t index)
{
    InspectorItem item = core::Json::Dictionary(items.at(qsizetype(index)));
    if (!item)
        InspectorFail(QStringLiteral("Property %1 of the selection is not a JSON object.").arg(index));
    return item;
}

// An entry that must hold a string when it is there.
QString InspectorStringEntry(const InspectorItem &item, const QString &key, const QString &fallback = {})
{
    // A missing entry is normal and gives the fallback, but one of another type throws. A number
    // under "name" therefore stops the whole build, unlike a wrong "value", which RowValue() notes
    // and passes over.
    if (!item->contains(key))
        return fallback;
    const QVariant value = item->value(key);
    if (value.typeId() != QMetaType::QString)
        InspectorFail(QStringLiteral("The property's \"%1\" is not text.").arg(key));
    return value.toString();
}

// An entry read as text: a JSON number and a numeric string alike.
QString InspectorTextEntry(const InspectorItem &item, const QString &key, const QString &fallback = {})
{
    if (!item->contains(key))
        return fallback;
    return Helpers::TextValue(item->value(key));
}

// The leading decimal number of text ("12.5abc" is 12.5); 0 when it has none.
double InspectorLeadingNumber(const QString &text)
{
    // Scans by hand how far the number reaches and converts just that part: spaces, one sign,
    // digits, one point, digits. "  -3.7px" gives -3.7, ".5" gives 0.5, and "1e5" gives 1 because
    // exponents are not read. Empty text, "-" and "." hold no digit and give 0.
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == QLatin1Char('-') || text.at(at) == QLatin1Char('+')))
        ++at;
    bool digits = false;
    // QChar::isDigit() also accepts the digits of other scripts; the test against 128 keeps the
    // scan to 0 through 9.
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
        ++at;
        digits = true;
    }
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        ++at;
        while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
            ++at;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    QString number = text.mid(start, at - start);
    // "5." is what a user has typed halfway to "5.2"; without its point it reads as 5.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

// A required entry of a row's dictionary, as text.
QString InspectorRequiredEntry(const DictionaryInterface::Dictionary &dictionary, const QString &key)
{
    // Runs when a row is edited, not when it is built. The joined lines of AddInspectorItem() are
    // recognised by key alone, so an entry there without a "type" is shown normally and throws
    // here at its first edit.
    if (!dictionary || !dictionary->contains(key))
        InspectorFail(QStringLiteral("The edited property has no \"%1\".").arg(key));
    return Helpers::TextValue(dictionary->value(key));
}

// A file bigger than this would make one message of tens of megabytes for one picture.
constexpr qint64 kInspectorMaxPictureBytes = 16 * 1024 * 1024;

// "data:" + the file's type + ";base64," + its bytes in lines of 76 characters.
QString InspectorDataURI(const QString &path, const QByteArray &bytes)
{
    // The type comes from the file name alone, not from the bytes: "photo.JPG" becomes image/jpeg,
    // and an extension not listed here stays application/octet-stream.
    const QString extension = QFileInfo(path).suffix().toLower();
    QString mime = QStringLiteral("application/octet-stream");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        mime = QStringLiteral("image/jpeg");
    else if (extension == QLatin1String("png"))
        mime = QStringLiteral("image/png");
    else if (extension == QLatin1String("svg"))
        mime = QStringLiteral("image/svg+xml");
    const QByteArray base64 = bytes.toBase64();
    QByteArray lines;
    // Room for the text plus two bytes per line break, so that appending does not reallocate. 200
    // characters reserve 200 + 2 * 2 + 2 = 206 and use 204: lines of 76, 76 and 48 with two
    // breaks.
    lines.reserve(base64.size() + base64.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        // The break goes in front of a line other than the first, so the URI does not end with
        // one.
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, 76);
    }
    return QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(lines);
}

// Gives the registry's own image, not a new drawing. Copies of a QImage share its cacheKey(), by
// which FontStyleButtonTemplate_Action() tells on from off.
const QImage &InspectorPicture(const char *name)
{
    return platform::Pictures::Named(QString::fromLatin1(name));
}

} // namespace

// The two tooltips of the font row's warning icon. CheckFontStatus() picks this one for a row
// below the installed fonts' separator, and the next one for the row marked " (?)".
const QString LayoutInspector::kInstalledOnlyWarning =
    QStringLiteral("This font is installed on this computer, but is not available on Tessel panels nor "
                   "guaranteed to be available on other devices.");
const QString LayoutInspector::kUnknownFontWarning =
    QStringLiteral("This font is not installed on this computer, nor is it available on Tessel panels.");

// The order here is the order at the head of the font menu. AddFontRow() searches this list before
// the installed fonts, so a font found in both is selected in this part and shows no warning.
const QStringList &LayoutInspector::PanelFonts()
{
    static const QStringList fonts = {
        QStringLiteral("Akrobat"), QStringLiteral("Blogger Sans"), QStringLiteral("DejaVu Sans"),
        QStringLiteral("Dekar"),   QStringLiteral("Flux"),         QStringLiteral("Hero"),
        QStringLiteral("Nexa"),    QStringLiteral("Open Sans"),    QStringLiteral("Roboto"),
        QStringLiteral("Satisfy"), QStringLiteral("Vision"),
    };
    return fonts;
}

LayoutInspector::LayoutInspector(QWidget *parent) : QWidget(parent)
{
    // Must come before CreateControls(), whose link button template already asks the registry for
    // "Link_Sprite".
    InspectorPictures::Register();
    setObjectName(QStringLiteral("LayoutInspector"));
    // Must come before CreateControls(), which places the scroll bar and the separators by width()
    // and height(). Qt holds back the resize event of a hidden widget until it is about to be
    // shown, so resizeEvent() does not run while mScrollBarV is still unset.
    resize(kInspectorDesignSize, kInspectorDesignSize);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Kept as a replaceable function and called anew for each font row. When it is empty, the menu
    // lists the panel fonts alone.
    InstalledFonts = [] { return QFontDatabase::families(); };
    CreateControls();
}

LayoutInspector::~LayoutInspector() = default;

// Most edit handlers ask this before they read "key" and "type", so with no listener a dictionary
// that lacks them does not throw. CheckboxTemplate_UserChanged() reads both for its log line
// first.
bool LayoutInspector::ValueChangedIsConnected() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LayoutInspector::ValueChanged));
}

// Returns the row's value only if its type suits the control. A missing value and a wrong one both
// come back empty, but the wrong one is also noted in mWrongValues: the text "true" on a boolean
// row shows an unchecked box and puts the row's name on that list. Callers that must tell the two
// cases apart test contains() themselves.
std::optional<QVariant> LayoutInspector::RowValue(const Item &item, ValueKind kind)
{
    if (!item->contains(QStringLiteral("value")))
        return std::nullopt;
    const QVariant value = item->value(QStringLiteral("value"));
    const int type = value.typeId();
    const bool text = type == QMetaType::QString;
    const bool number = type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Int ||
                        type == QMetaType::Double;
    // Text rows take strings and boolean rows take bools; the last branch serves TextOrNumber,
    // where a numeric string and a number are equally good.
    const bool fits = kind == ValueKind::Text      ? text
                      : kind == ValueKind::Boolean ? type == QMetaType::Bool
                                                   : text || number;
    if (fits)
        return value;
    NoteWrongValue(item);
    return std::nullopt;
}

// Notes the row by its name, or by its key when the name is empty or not text. Two rows with the
// same name leave one entry. BuildInspector() empties the list at the start of a build.
void LayoutInspector::NoteWrongValue(const Item &item)
{
    const QVariant name = item->value(QStringLiteral("name"));
    const QVariant key = item->value(QStringLiteral("key"));
    QString shown = name.typeId() == QMetaType::QString ? name.toString() : QString();
    if (shown.isEmpty() && key.typeId() == QMetaType::QString)
        shown = key.toString();
    if (!mWrongValues.contains(shown))
        mWrongValues << shown;
}

// Appends after the highest index in use. The template holds index 0, so the first row made after
// RemoveControls() gets index 1.
template <typename Control> Control *LayoutInspector::NewMember(platform::ControlSet<Control> &set)
{
    return set.Make(set.UBound() + 1);
}

// Sets a maker for each control set before any Make() call, then makes the templates. What a maker
// sets is what a new row starts from; the row builders change position, content and dictionary
// afterwards, and several of them rely on the width or height given here.
void LayoutInspector::CreateControls()
{
    mScrollBarV = new QScrollBar(Qt::Vertical, this);
    mScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
    mScrollBarV->setGeometry(width() - kInspectorScrollBarWidth, 0, kInspectorScrollBarWidth, height());
    // A placeholder range; UpdateScrollBars() replaces it once a content height is known or the
    // widget is resized.
    mScrollBarV->setRange(0, 100);
    mScrollBarV->setValue(0);
    mScrollBarV->setSingleStep(1);
    mScrollBarV->setPageStep(20);
    mScrollBarV->setTracking(true);
    mScrollBarV->setFocusPolicy(Qt::StrongFocus);
    connect(mScrollBarV, &QScrollBar::valueChanged, this, [this] { ScrollBarV_ValueChanged(); });

    // Each set makes its members alike, template included: the template's settings and bindings.
    TextFieldTemplate.SetMaker([this](int, ::LayoutInspector::TextFieldTemplate *) {
        // The leading :: reaches the control type in the namespace; inside this class the plain
        // name is the control set.
        auto *field = new ::LayoutInspector::TextFieldTemplate(this);
        field->setGeometry(10, 34, 100, 20);
        field->setFont(InspectorSmallFont(this));
        field->setAlignment(Qt::AlignLeft);
        field->SetBackgroundColor(Qt::white);
        field->SetTextColor(Qt::black);
        field->pinMin = -2147483648LL;
        field->pinMax = 2147483647LL;
        field->hide();
        connect(field, &platform::TextField::TextChange, this, [this, field] { TextFieldTemplate_TextChange(field); });
        field->KeyDown = [this, field](const QString &key) { return TextFieldTemplate_KeyDown(field, key); };
        return field;
    });
    LabelTemplate.SetMaker([this](int, ::LayoutInspector::LabelTemplate *) {
        auto *label = new ::LayoutInspector::LabelTemplate(QStringLiteral("Label"), this);
        label->setGeometry(10, 10, 100, 20);
        label->setFont(InspectorSmallFont(this));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->hide();
        return label;
    });
    SeparatorTemplate.SetMaker([this](int, ::LayoutInspector::SeparatorTemplate *) {
        auto *separator = new ::LayoutInspector::SeparatorTemplate(this);
        separator->setGeometry(0, 238, width() - 24, 4);
        separator->hide();
        return separator;
    });
    PopupMenuTemplate.SetMaker([this](int, ::LayoutInspector::PopupMenuTemplate *) {
        auto *menu = new ::LayoutInspector::PopupMenuTemplate(this);
        menu->setGeometry(10, 58, 100, 20);
        menu->setFont(InspectorSmallFont(this));
        menu->specialSeparatorID = -1;
        menu->hide();
        // Its open handler would fill it from itemList at the first show, wiping the rows a row builds.
        menu->OpenControl();
        connect(menu, &SuperPopupMenu::UserChanged, this, [this, menu] { PopupMenuTemplate_UserChanged(menu); });
        return menu;
    });
    ColorButtonTemplate.SetMaker([this](int, ::LayoutInspector::ColorButtonTemplate *) {
        auto *button = new ::LayoutInspector::ColorButtonTemplate(this);
        button->setGeometry(10, 82, 40, 20);
        button->value = QColor(0, 0, 0);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &ColorButton::ValueChanged, this, [this, button] { ColorButtonTemplate_ValueChanged(button); });
        return button;
    });
    ThumbnailTemplate.SetMaker([this](int, ::LayoutInspector::ThumbnailTemplate *) {
        auto *row = new ::LayoutInspector::ThumbnailTemplate(this);
        row->setGeometry(10, 106, 40, 20);
        row->hide();
        row->Pressed = [this](::LayoutInspector::ThumbnailTemplate *pressed, int x, int y) {
            return ThumbnailTemplate_MouseDown(pressed, x, y);
        };
        return row;
    });
    CheckboxTemplate.SetMaker([this](int, ::LayoutInspector::CheckboxTemplate *) {
        auto *box = new ::LayoutInspector::CheckboxTemplate(QString(), this);
        box->setGeometry(10, 130, 100, 20);
        box->setFont(InspectorSmallFont(this));
        box->hide();
        connect(box, &SuperCheckbox::UserChanged, this, [this, box] { CheckboxTemplate_UserChanged(box); });
        return box;
    });
    LinkButtonTemplate.SetMaker([this](int, ::LayoutInspector::LinkButtonTemplate *) {
        auto *button = new ::LayoutInspector::LinkButtonTemplate(this);
        button->setGeometry(10, 155, 16, 16);
        button->sprite = InspectorPicture("Link_Sprite");
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &SuperSpriteButton::Action, this, [this, button] { LinkButtonTemplate_Action(button); });
        return button;
    });
    WarningIconTemplate.SetMaker([this](int, ::LayoutInspector::WarningIconTemplate *) {
        auto *icon = new ::LayoutInspector::WarningIconTemplate(this);
        icon->setGeometry(10, 179, 16, 16);
        // This picture is not among the names InspectorPictures::Register() adds, so the registry
        // must get it from elsewhere.
        icon->SetBackdrop(InspectorPicture("Bullet_Warning"));
        icon->setFocusPolicy(Qt::NoFocus);
        icon->hide();
        return icon;
    });
    FontStyleButtonTemplate.SetMaker([this](int index, ::LayoutInspector::FontStyleButtonTemplate *) {
        auto *button = new ::LayoutInspector::FontStyleButtonTemplate(this);
        button->setGeometry(10, 202, 35, 19);
        button->setFocusPolicy(Qt::NoFocus);
        // The rows come up shown; the template itself, with no picture and no property, stays out of sight.
        button->setVisible(index != 0);
        connect(button, &SuperSpriteButton::Action, this, [this, button] { FontStyleButtonTemplate_Action(button); });
        return button;
    });

    // The templates are made once, here. RemoveControls() closes members from 1 up, so they
    // outlive the rows of every build.
    TextFieldTemplate.Make(0);
    LabelTemplate.Make(0);
    SeparatorTemplate.Make(0);
    PopupMenuTemplate.Make(0);
    ColorButtonTemplate.Make(0);
    ThumbnailTemplate.Make(0);
    CheckboxTemplate.Make(0);
    LinkButtonTemplate.Make(0);
    WarningIconTemplate.Make(0);
    FontStyleButtonTemplate.Make(0);
}

// --- Building ---

void LayoutInspector::BuildInspector(const QVariantList &items)
{
    // The old rows go before the first new one is made, so NewMember() numbers the rows from 1
    // again. An exception from a bad entry leaves the method at once: the rows made so far stay,
    // and the content height is still the former one.
    RemoveControls();
    mWrongValues.clear();
    // Rows are placed as if already scrolled, so a rebuild keeps the user's place. With the bar at
    // 40 and three 26-pixel rows, top runs from -40 to 38, and the height is 38 + 40 + 24 = 102
    // whatever the scroll position; the 24 is free space under the last row.
    const int64_t start = -int64_t(mScrollBarV->value());
    int64_t top = start;
    int64_t index = 0;
    // Ends because AddInspectorItem() moves index on by at least 1, even for an entry that draws
    // nothing.
    while (index <= int64_t(items.size()) - 1)
        AddInspectorItem(index, items, top);
    contentHeight(top - start + 24);
    // New child widgets are stacked above older ones; without this the rows would lie over the
    // scroll bar.
    mScrollBarV->raise();
}

// Forgets the font menu and its icon before closing the sets that own them, so CheckFontStatus()
// finds null rather than a closed control. An index of -1 means that no font row, or no unknown
// font, is listed.
void LayoutInspector::RemoveControls()
{
    mFontMenu = nullptr;
    mFontWarningIcon = nullptr;
    mFontUnsafeIndex = -1;
    mFontUnknownIndex = -1;
    CheckboxTemplate.CloseFrom(1);
    ColorButtonTemplate.CloseFrom(1);
    FontStyleButtonTemplate.CloseFrom(1);
    LabelTemplate.CloseFrom(1);
    LinkButtonTemplate.CloseFrom(1);
    PopupMenuTemplate.CloseFrom(1);
    SeparatorTemplate.CloseFrom(1);
    TextFieldTemplate.CloseFrom(1);
    ThumbnailTemplate.CloseFrom(1);
    WarningIconTemplate.CloseFrom(1);
}

// Right alignment puts the name close to the field beside it. The height stays the 20 pixels from
// the maker. A missing name leaves an empty label, while one that is not text throws.
QLabel *LayoutInspector::AddNameLabel(const Item &item, int64_t left, int64_t top, int64_t width)
{
    QLabel *label = NewMember(LabelTemplate);
    label->setGeometry(int(left), int(top), int(width), label->height());
    label->setText(InspectorStringEntry(item, QStringLiteral("name")));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->show();
    return label;
}

::LayoutInspector::TextFieldTemplate *LayoutInspector::AddField(const Item &item, int64_t left, int64_t top,
                                                                int64_t width, bool numeric, const QString &fallback)
{
    auto *field = NewMember(TextFieldTemplate);
    // A width of 0 keeps the 100 pixels from the maker.
    field->setGeometry(int(left), int(top), width > 0 ? int(width) : field->width(), field->height());
    // allowNumbersOnly also decides what an edit sends: TextFieldTemplate_TextChange() emits a
    // double when it is set and the plain text otherwise.
    if (numeric) {
        field->allowNumbersOnly = true;
        field->allowDecimals = true;
        field->allowNegatives = true;
    }
    const std::optional<QVariant> value = RowValue(item, ValueKind::TextOrNumber);
    // Filled without raising TextChange, since the field has no dictionary yet and the handler
    // would throw while looking up its key. A missing or unsuitable value shows the fallback.
    field->SetTextQuietly(value ? Helpers::TextValue(*value) : fallback);
    field->dictionary(item);
    field->show();
    return field;
}

// A missing value, or one that is not text, shows as black. The button keeps the maker's 40 by 20
// size, so just its position is set here.
ColorButton *LayoutInspector::AddColorButton(const Item &item, int64_t left, int64_t top)
{
    auto *button = NewMember(ColorButtonTemplate);
    button->move(int(left), int(top));
    const std::optional<QVariant> value = RowValue(item, ValueKind::Text);
    button->value =
        platform::ColorFromValue(StringConversions::HTMLToColor(value ? value->toString() : QStringLiteral("#000")));
    button->dictionary(item);
    button->show();
    return button;
}

// Two numeric properties side by side: names at 8 to 88 and 150 to 190, fields at 100 to 140 and
// 200 to 240. Both fields show 0 when their value is missing.
void LayoutInspector::AddTwoColumnLine(const Item &left, const Item &right, int64_t top)
{
    AddNameLabel(left, 8, top, 80);
    AddField(left, 100, top, 40, true, QStringLiteral("0"));
    AddNameLabel(right, 150, top, 40);
    AddField(right, 200, top, 40, true, QStringLiteral("0"));
}

// The entries at index + 1 and index + 2 must exist. AddInspectorItem() calls this after matching
// their keys to "bold" and "italic", and a key past the end of the list is empty and matches
// neither.
void LayoutInspector::AddFontSizeLine(const QVariantList &items, int64_t index, int64_t top)
{
    const Item size = InspectorItemAt(items, index);
    const Item bold = InspectorItemAt(items, index + 1);
    const Item italic = InspectorItemAt(items, index + 2);
    AddNameLabel(size, 8, top, 80);
    AddField(size, 100, top, 40, true, QStringLiteral("0"));

    auto *boldButton = NewMember(FontStyleButtonTemplate);
    boldButton->move(152, int(top));
    const bool boldOn = RowValue(bold, ValueKind::Boolean).value_or(false).toBool();
    // The registry's picture is itself the button's state; a separately drawn copy would look the
    // same and still be read as off at the next press.
    boldButton->sprite = boldOn ? InspectorPicture("Font_Bold_Selected_Sprite") : InspectorPicture("Font_Bold_Sprite");
    // No show() is needed here or for the italic button: the maker makes members other than the
    // template visible.
    boldButton->dictionary(bold);

    auto *italicButton = NewMember(FontStyleButtonTemplate);
    // The italic button starts where the bold picture ends: 152 + 17 = 169 with the sprite that
    // InspectorPictures draws.
    italicButton->move(152 + InspectorPicture("Font_Bold_Sprite").width(), int(top));
    const bool italicOn = RowValue(italic, ValueKind::Boolean).value_or(false).toBool();
    italicButton->sprite =
        italicOn ? InspectorPicture("Font_Italic_Selected_Sprite") : InspectorPicture("Font_Italic_Sprite");
    italicButton->dictionary(italic);
}

// Adds the controls for the entry at index and moves index and top past whatever it used. It looks
// up to three keys ahead; keys past the end stay empty and match no word, so a match proves that
// the entry exists. The longer patterns are tried first: were x and y tested before x, y, width,
// height, width and height would fall to single rows. An entry ahead that is no JSON object throws
// as soon as it is looked at.
void LayoutInspector::AddInspectorItem(int64_t &index, const QVariantList &items, int64_t &top)
{
    const Item item = InspectorItemAt(items, index);
    const int64_t count = items.size();
    const QString k0 = InspectorStringEntry(item, QStringLiteral("key"));
    QString following[3];
    for (int i = 0; i < 3; ++i)
        if (index + 1 + i < count)
            following[i] = InspectorTextEntry(InspectorItemAt(items, index + 1 + i), QStringLiteral("key"));
    const QString &k1 = following[0];
    const QString &k2 = following[1];
    const QString &k3 = following[2];
    const auto is = [](const QString &key, const char *word) { return InspectorSameWord(key, QLatin1String(word)); };

    if ((is(k0, "x") && is(k1, "y") && is(k2, "width") && is(k3, "height")) || (is(k2, "x2") && is(k3, "y2"))) {
        // x and y share the first line, width and height the second: two lines of 26 pixels, hence
        // 52.
        AddTwoColumnLine(item, InspectorItemAt(items, index + 1), top);
        AddTwoColumnLine(InspectorItemAt(items, index + 2), InspectorItemAt(items, index + 3), top + 26);
        index += 4;
        top += 52;
        return;
    }
    if (is(k0, "x") && is(k1, "y")) {
        AddTwoColumnLine(item, InspectorItemAt(items, index + 1), top);
        index += 2;
        top += 26;
        return;
    }
    if (InspectorEndsWith(k0, QStringLiteral("color")) && InspectorEndsWith(k1, QStringLiteral("borderColor")) &&
        InspectorEndsWith(k2, QStringLiteral("borderWidth"))) {
        const Item second = InspectorItemAt(items, index + 1);
        const Item width = InspectorItemAt(items, index + 2);
        AddNameLabel(item, 8, top, 80);
        AddColorButton(item, 100, top);
        AddNameLabel(second, 150, top, 40);
        AddColorButton(second, 200, top);
        // With a radius or size entry following, that fourth entry takes the left half of the
        // second line and the border width the right half, so four entries are used up. Without it
        // the left half stays empty and three are used; the height is 52 in both cases.
        const bool rounded = InspectorEndsWith(k3, QStringLiteral("radius")) || InspectorEndsWith(k3, QStringLiteral("size"));
        if (rounded) {
            const Item fourth = InspectorItemAt(items, index + 3);
            AddNameLabel(fourth, 8, top + 26, 80);
            AddField(fourth, 100, top + 26, 40, true, QStringLiteral("0"));
        }
        AddNameLabel(width, 150, top + 26, 40);
        AddField(width, 200, top + 26, 40, true, QStringLiteral("0"));
        index += rounded ? 4 : 3;
        top += 52;
        return;
    }
    if (is(k0, "fontSize") && is(k1, "bold") && is(k2, "italic")) {
        AddFontSizeLine(items, index, top);
        index += 3;
        top += 26;
        return;
    }
    // A type that AddSingleRow() does not know draws nothing and leaves top alone, yet the entry
    // is still stepped over.
    AddSingleRow(item, index, top);
    index += 1;
}

// Adds one entry on its own line and moves top down by the row's height plus a gap: 26 for the
// 20-pixel controls, 72 for the 64-pixel ones. Types are compared without regard to case. A
// missing type reads as empty and matches no branch; one that is not text throws.
void LayoutInspector::AddSingleRow(const Item &item, int64_t index, int64_t &top)
{
    const QString type = InspectorStringEntry(item, QStringLiteral("type"));
    const auto is = [&type](const char *word) { return InspectorSameWord(type, QLatin1String(word)); };
    if (is("section")) {
        int64_t headingTop = top;
        // The first entry of the list needs no line above it. A later section gets a 4-pixel
        // separator with the heading below it, which makes its row 4 + 26 = 30 high.
        if (index != 0) {
            auto *separator = NewMember(SeparatorTemplate);
            separator->move(0, int(top));
            separator->show();
            headingTop = top + 4;
        }
        QLabel *heading = NewMember(LabelTemplate);
        heading->setGeometry(8, int(headingTop), 80, heading->height());
        heading->setText(InspectorStringEntry(item, QStringLiteral("name")));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->show();
        top += index == 0 ? 26 : 30;
        return;
    }
    if (is("number")) {
        AddNameLabel(item, 8, top, 80);
        SuperTextField *field = AddField(item, 100, top, 0, true, QString());
        if (InspectorSameWord(InspectorTextEntry(item, QStringLiteral("key")), QStringLiteral("buttonID"))) {
            auto *link = NewMember(LinkButtonTemplate);
            // With the maker's sizes the 16-pixel button stands at 100 + 100 + 8 = 208, and (20 -
            // 16) / 2 = 2 pixels below the field's top.
            const int left = field->x() + field->width() + 8;
            const int linkTop = field->y() + int(std::trunc((field->height() - link->height()) / 2.0));
            link->move(left, linkTop);
            link->show();
            // A dictionary of the button's own, so the pointer to the field does not get into the
            // property's data. The field and the button are closed by the same RemoveControls(),
            // so the pointer is not kept beyond the rows it belongs to.
            auto linkDictionary = std::make_shared<core::JsonDictionary>();
            linkDictionary->insert(QStringLiteral("BUTTON_LINK_FIELD"), QVariant::fromValue<QObject *>(field));
            link->dictionary(linkDictionary);
        }
        top += 26;
        return;
    }
    if (is("text")) {
        AddNameLabel(item, 8, top, 80);
        AddField(item, 100, top, 0, false, QString());
        top += 26;
        return;
    }
    if (is("multiline")) {
        // Has no name label and so starts further left, at 52; its right edge at 240 lines up with
        // the second column of the joined lines.
        SuperTextField *field = AddField(item, 52, top, 188, false, QString());
        field->resize(188, 64);
        // The field refers to this same dictionary, so the entry reaches it although it is added
        // afterwards. TextFieldTemplate_KeyDown() looks for it before it lets Enter insert a line
        // break.
        item->insert(QStringLiteral("ALLOW_CR"), true);
        top += 72;
        return;
    }
    if (is("boolean")) {
        AddNameLabel(item, 8, top, 80);
        auto *box = NewMember(CheckboxTemplate);
        box->move(100, int(top));
        box->selected(RowValue(item, ValueKind::Boolean).value_or(false).toBool());
        box->dictionary(item);
        box->show();
        top += 26;
        return;
    }
    if (is("color")) {
        AddNameLabel(item, 8, top, 80);
        AddColorButton(item, 100, top);
        top += 26;
        return;
    }
    if (is("image")) {
        AddNameLabel(item, 8, top, 80);
        auto *row = NewMember(ThumbnailTemplate);
        // As high as the multiline field; the 72 added to top below leaves 8 pixels free beneath
        // it.
        row->setGeometry(100, int(top), 150, 64);
        const std::optional<QVariant> picture = RowValue(item, ValueKind::Text);
        row->SetPicture(picture ? picture->toString() : QString());
        row->show();
        row->dictionary(item);
        top += 72;
        return;
    }
    if (is("menu")) {
        AddNameLabel(item, 8, top, 80);
        AddMenuRow(item, top);
        top += 26;
        return;
    }
    if (is("fonts")) {
        AddNameLabel(item, 8, top, 80);
        AddFontRow(item, top);
        top += 26;
        return;
    }
}

// Builds the popup from the entry's "menu_values" and selects the id in "value", which may be a
// number or text. The rows must be in the menu before an id is selected, so BuildMenu() comes
// first.
void LayoutInspector::AddMenuRow(const Item &item, int64_t top)
{
    auto *menu = NewMember(PopupMenuTemplate);
    menu->setGeometry(100, int(top), 150, menu->height());
    // A menu the page editor described badly is shown as far as it goes, unbound, rather than
    // stopping the rows after it.
    try {
        if (!item->contains(QStringLiteral("menu_values")))
            InspectorFail(QStringLiteral("The menu has no rows."));
        const QVariant values = item->value(QStringLiteral("menu_values"));
        if (values.typeId() != QMetaType::QVariantList)
            InspectorFail(QStringLiteral("The menu's rows are not a list."));
        // BuildMenu() takes the rows as one text divided by carriage returns: "Off" and "On"
        // become "Off\rOn".
        QString text;
        for (const QVariant &entry : values.toList()) {
            if (entry.typeId() != QMetaType::QString)
                InspectorFail(QStringLiteral("A menu row is not text."));
            if (!text.isEmpty())
                text += QLatin1Char('\r');
            text += entry.toString();
        }
        menu->BuildMenu(text);
        menu->dictionary(item);
        // A missing value is the first id; one of the wrong kind selects nothing.
        const bool present = item->contains(QStringLiteral("value"));
        const std::optional<QVariant> value = RowValue(item, ValueKind::TextOrNumber);
        std::optional<int64_t> id;
        if (!present) {
            id = 0;
        } else if (value && value->typeId() == QMetaType::QString) {
            // Cut down to a whole number: "2" and "2.9" both select id 2, and text without a
            // leading number selects 0.
            id = int64_t(std::trunc(InspectorLeadingNumber(value->toString())));
        } else if (value && value->typeId() == QMetaType::Double) {
            const double number = value->toDouble();
            // Converting NaN, an infinity or a double beyond the range of int64_t is undefined in
            // C++. The limit 9.2e18 lies just under 2 to the power of 63, about 9.223e18; anything
            // outside is noted as a wrong value.
            if (std::isfinite(number) && std::fabs(number) <= 9.2e18)
                id = int64_t(std::trunc(number));
            else
                NoteWrongValue(item);
        } else if (value && value->typeId() == QMetaType::ULongLong && value->toULongLong() > uint64_t(std::numeric_limits<int64_t>::max())) {
            // Above the int64_t maximum the conversion below would turn the number negative.
            NoteWrongValue(item);
        } else if (value) {
            id = value->toLongLong();
        }
        // Still empty when the value was of the wrong kind or out of range; the menu then shows no
        // choice instead of a false one.
        if (id)
            menu->itemIndex(*id);
        else
            menu->ClearSelection();
    } catch (const std::exception &) {
    }
    menu->show();
}

// Lists the panel fonts, a separator, then the installed fonts, and records the separator's row so
// that CheckFontStatus() can judge a choice by its position. With the 11 panel fonts at rows 0 to
// 10 the separator is row 11. A font found in neither part is put on top as "Name (?)" with a
// separator of its own, which moves the other separator to row 13.
void LayoutInspector::AddFontRow(const Item &item, int64_t top)
{
    const bool present = item->contains(QStringLiteral("value"));
    const std::optional<QVariant> value = RowValue(item, ValueKind::Text);
    // A font of the wrong kind is shown as none chosen; a missing one as an unknown font without a name.
    const bool chosen = value || !present;
    const QString current = value ? value->toString() : QString();
    auto *menu = NewMember(PopupMenuTemplate);
    menu->setGeometry(100, int(top), 150, menu->height());

    QString text;
    int64_t row = 0;
    int64_t selected = -1;
    for (const QString &name : PanelFonts()) {
        if (!text.isEmpty())
            text += QLatin1Char('\r');
        text += name;
        if (InspectorSameWord(name, current))
            selected = row;
        ++row;
    }
    text += QStringLiteral("\r-");
    int64_t separator = row;
    ++row;
    const QStringList installed = InstalledFonts ? InstalledFonts() : QStringList();
    for (const QString &name : installed) {
        text += QLatin1Char('\r');
        text += name;
        // Testing for -1 keeps a match already found among the panel fonts, so a font in both
        // lists does not get the installed-only warning.
        if (selected == -1 && InspectorSameWord(name, current))
            selected = row;
        ++row;
    }
    // The two rows put in front would shift a selection already made, but this branch runs only
    // when there is none. A value of the wrong kind is kept out by chosen and ends in
    // ClearSelection().
    if (selected == -1 && chosen) {
        text = current + QStringLiteral(" (?)\r-\r") + text;
        selected = 0;
        mFontUnknownIndex = 0;
        separator += 2;
    }
    mFontUnsafeIndex = separator;
    menu->BuildMenu(text);
    if (selected >= 0)
        menu->itemIndex(selected);
    else
        menu->ClearSelection();
    menu->dictionary(item);
    // Tells PopupMenuTemplate_UserChanged() to send the row's text, the font's name, instead of
    // its id.
    item->insert(QStringLiteral("useItem"), true);
    menu->show();

    auto *icon = NewMember(WarningIconTemplate);
    // Stands 8 pixels right of the menu, which spans 100 to 250. It is not shown here, since
    // CheckFontStatus() decides on that.
    icon->move(258, int(top) + 1);
    mFontMenu = menu;
    mFontWarningIcon = icon;
    // Needs the selection, both row indexes and both pointers in place, so it comes last.
    CheckFontStatus();
}

// Shows or hides the warning for the row now selected, with the tooltip that fits. With the
// separator at 11, row 5 is a panel font and hides the icon, while row 12 is installed only and
// shows it.
void LayoutInspector::CheckFontStatus()
{
    if (!mFontMenu || !mFontWarningIcon)
        return;
    const int64_t id = mFontMenu->itemIndex();
    // Tested first, so that an empty selection is not compared with mFontUnknownIndex, which is -1
    // when no unknown font is listed.
    if (mFontMenu->ListIndex() < 0) {
        mFontWarningIcon->hide();
    } else if (id > mFontUnsafeIndex) {
        mFontWarningIcon->setToolTip(kInstalledOnlyWarning);
        mFontWarningIcon->show();
    } else if (id == mFontUnknownIndex) {
        mFontWarningIcon->setToolTip(kUnknownFontWarning);
        mFontWarningIcon->show();
    } else {
        mFontWarningIcon->hide();
    }
}

// --- Scrolling ---

void LayoutInspector::contentHeight(int64_t value)
{
    mContentHeight = value;
    UpdateScrollBars();
    update();
}

// Moves the rows themselves; a positive delta moves them down. Any other child widget added to the
// inspector would scroll along. The hidden templates move too, which affects no row, as makers set
// their own geometry and the row builders then place the new control.
void LayoutInspector::ScrollControls(int64_t delta)
{
    if (delta == 0)
        return;
    for (QObject *child : children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control == mScrollBarV)
            continue;
        control->move(control->x(), control->y() + int(delta));
    }
}

// Fits the bar to the part of the content that does not fit the view. For content of 400 in a
// height of 250 the maximum is 150, the page step 225 and the single step 22.5 rounded up to 23.
// Content shorter than the view gives 0, so nothing scrolls.
void LayoutInspector::UpdateScrollBars()
{
    const int64_t h = height();
    const int64_t maximum = std::max<int64_t>(0, mContentHeight - h);
    // When the maximum drops below the current value, QScrollBar lowers the value and emits
    // valueChanged. The rows then slide back into view through ScrollBarV_ValueChanged().
    mScrollBarV->setMaximum(int(std::min<int64_t>(maximum, std::numeric_limits<int>::max())));
    mScrollBarV->setMinimum(0);
    const int pageStep = int(std::ceil(double(h) * 0.9));
    mScrollBarV->setPageStep(pageStep);
    mScrollBarV->setSingleStep(int(std::ceil(double(pageStep) * 0.1)));
}

// Moves the rows by the difference between the offset they already have and the new one: from 40
// to 70 gives -30, so they go up by 30. Storing the new value right after keeps the next
// difference correct.
void LayoutInspector::ScrollBarV_ValueChanged()
{
    const int64_t v = std::max(0, mScrollBarV->value());
    ScrollControls(mCurrentScrollValue - v);
    mCurrentScrollValue = v;
}

bool LayoutInspector::Event_MouseWheel(int, int, int, int deltaY)
{
    mScrollBarV->setValue(mScrollBarV->value() + deltaY);
    // Read back because setValue() clamps to the range. If the value changed, the connected slot
    // has already moved the rows and stored the offset, so the difference below is 0 and they are
    // not moved twice.
    const int64_t v = mScrollBarV->value();
    ScrollControls(mCurrentScrollValue - v);
    mCurrentScrollValue = v;
    return true;
}

// Qt reports a notch turned toward the user as an angle of -120. Negated and divided by 4 it
// becomes +30, which raises the scroll value and moves the rows up.
void LayoutInspector::wheelEvent(QWheelEvent *event)
{
    // Pixels down the page: a touchpad's own pixels, else a wheel notch as 30 pixels.
    const int deltaY = !event->pixelDelta().isNull() ? -event->pixelDelta().y() : -event->angleDelta().y() / 4;
    const int deltaX = !event->pixelDelta().isNull() ? -event->pixelDelta().x() : -event->angleDelta().x() / 4;
    const QPoint at = event->position().toPoint();
    if (Event_MouseWheel(at.x(), at.y(), deltaX, deltaY))
        event->accept();
}

void LayoutInspector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mScrollBarV->setGeometry(width() - kInspectorScrollBarWidth, mScrollBarV->y(), kInspectorScrollBarWidth,
                             height());
    // The first resize event carries an invalid old size, and the separators already have their
    // width from the maker. Later on they grow by the difference, from 276 to 316 when the
    // inspector goes from 300 to 340, which equals the width() - 24 that a newly made one gets.
    if (event->oldSize().isValid()) {
        const int widthChange = event->size().width() - event->oldSize().width();
        for (int index : SeparatorTemplate.Indexes())
            if (QWidget *separator = SeparatorTemplate(index))
                separator->resize(separator->width() + widthChange, separator->height());
    }
    // The range and the steps both depend on the height of the view.
    UpdateScrollBars();
}

// --- Edits ---

void LayoutInspector::TextFieldTemplate_TextChange(SuperTextField *field)
{
    if (!ValueChangedIsConnected())
        return;
    const QString key = InspectorRequiredEntry(field->dictionary(), QStringLiteral("key"));
    const QString type = InspectorRequiredEntry(field->dictionary(), QStringLiteral("type"));
    // Numeric fields send a double even while the text is unfinished: "12." sends 12 and an empty
    // field 0. Other fields send their text unchanged.
    const QVariant value =
        field->allowNumbersOnly ? QVariant(InspectorLeadingNumber(field->Text())) : QVariant(field->Text());
    emit ValueChanged(key, type, value);
}

// Returns true when the key has been dealt with here. That happens for Enter in a field whose
// dictionary has ALLOW_CR, which AddSingleRow() sets on multiline rows; in the other cases the key
// is left to the field.
bool LayoutInspector::TextFieldTemplate_KeyDown(SuperTextField *field, const QString &key)
{
    if (key != QString(QChar(13)))
        return false;
    const auto dictionary = field->dictionary();
    if (!dictionary || !dictionary->value(QStringLiteral("ALLOW_CR"), false).toBool())
        return false;
    const QString text = field->Text();
    const int start = field->SelStart();
    const int length = field->SelLength();
    // The break replaces the selection. In "abcdef" with 3 characters selected from position 2 the
    // result is "ab", a break and "f", with the caret at 3.
    const QString replaced = text.left(start) + QLatin1Char('\n') + text.mid(start + length);
    field->SetText(replaced);
    // The caret goes just after the new line break, wherever setting the text left it.
    field->SetSelStart(start + 1);
    field->SetSelLength(0);
    return true;
}

// Serves both kinds of popup. Font rows carry useItem and send the font's name; plain menus send
// the id as decimal text, such as "2", which AddMenuRow() reads back as readily as a number.
void LayoutInspector::PopupMenuTemplate_UserChanged(SuperPopupMenu *menu)
{
    const auto dictionary = menu->dictionary();
    const bool useItem = dictionary && dictionary->value(QStringLiteral("useItem"), false).toBool();
    if (useItem) {
        QString label = menu->ListIndex() >= 0 ? menu->RowText(menu->ListIndex()) : QString();
        // Done before the " (?)" mark is taken off, because the row in the menu still carries it.
        // The listener then gets "Name" for the row "Name (?)".
        menu->SelectItemByName(label);
        const qsizetype mark = label.indexOf(QStringLiteral(" (?)"));
        if (mark >= 0)
            label.remove(mark, 4);
        if (ValueChangedIsConnected()) {
            const QString key = InspectorRequiredEntry(dictionary, QStringLiteral("key"));
            const QString type = InspectorRequiredEntry(dictionary, QStringLiteral("type"));
            emit ValueChanged(key, type, label);
        }
        // Runs with or without a listener, so the warning icon follows the choice either way.
        CheckFontStatus();
        return;
    }
    if (!ValueChangedIsConnected())
        return;
    const QString key = InspectorRequiredEntry(dictionary, QStringLiteral("key"));
    const QString type = InspectorRequiredEntry(dictionary, QStringLiteral("type"));
    emit ValueChanged(key, type, QString::number(menu->itemIndex()));
}

void LayoutInspector::ColorButtonTemplate_ValueChanged(ColorButton *button)
{
    if (!ValueChangedIsConnected())
        return;
    const QString key = InspectorRequiredEntry(button->dictionary(), QStringLiteral("key"));
    const QString type = InspectorRequiredEntry(button->dictionary(), QStringLiteral("type"));
    const QColor colour = button->value;
    // Two hex digits per channel, padded with 0, in capitals: red 255, green 5, blue 0 becomes
    // "#FF0500". Transparency is not sent.
    const QString value = QStringLiteral("#%1%2%3")
                              .arg(colour.red(), 2, 16, QLatin1Char('0'))
                              .arg(colour.green(), 2, 16, QLatin1Char('0'))
                              .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                              .toUpper();
    emit ValueChanged(key, type, value);
}

// A press with Alt held, or in the top right 16 by 16 pixels, clears the picture by sending empty
// text; in a row 150 wide that corner is x above 134 and y below 16. Any other press asks for a
// file and sends it as a data URI. The handler does not change the row's picture itself, and it
// returns false on each path.
bool LayoutInspector::ThumbnailTemplate_MouseDown(Thumbnail *row, int64_t x, int64_t y)
{
    const bool clear = (platform::Ui::Current().AsyncModifiers() & Qt::AltModifier) || (x > row->width() - 16 && y < 16);
    if (clear) {
        if (ValueChangedIsConnected()) {
            const QString key = InspectorRequiredEntry(row->dictionary(), QStringLiteral("key"));
            const QString type = InspectorRequiredEntry(row->dictionary(), QStringLiteral("type"));
            emit ValueChanged(key, type, QString());
        }
        return false;
    }
    const QString path = platform::Ui::Current().ChooseOpenFile(
        this, QStringLiteral("Choose an Image"), QStringLiteral("Images (*.jpg *.jpeg *.png *.svg)"), QString());
    // An empty path means that the user cancelled the dialog, so nothing is sent.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::Ui::Current().Message(this, QStringLiteral("The picture could not be read."),
                                        QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
        return false;
    }
    // Checked before readAll(), so an oversized file is not loaded into memory. Exactly 16 MB
    // still passes, and base64 makes the text about a third longer than the file.
    if (file.size() > kInspectorMaxPictureBytes) {
        platform::Ui::Current().Message(this, QStringLiteral("The picture is too large."),
                                        QStringLiteral("%1 is larger than %2 MB; a touch panel page cannot carry it.")
                                            .arg(QFileInfo(path).fileName())
                                            .arg(kInspectorMaxPictureBytes / (1024 * 1024)));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QString uri = InspectorDataURI(path, bytes);
    if (ValueChangedIsConnected()) {
        const QString key = InspectorRequiredEntry(row->dictionary(), QStringLiteral("key"));
        const QString type = InspectorRequiredEntry(row->dictionary(), QStringLiteral("type"));
        emit ValueChanged(key, type, uri);
    }
    return false;
}

void LayoutInspector::CheckboxTemplate_UserChanged(SuperCheckbox *box)
{
    // Written before the check for a listener, so a missing key or type throws here even when
    // nobody is connected.
    DebugExtensions::Log(QStringLiteral("key = %1, type = %2, value = %3")
                                 .arg(InspectorRequiredEntry(box->dictionary(), QStringLiteral("key")),
                                      InspectorRequiredEntry(box->dictionary(), QStringLiteral("type")),
                                      box->selected() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!ValueChangedIsConnected())
        return;
    const QString key = InspectorRequiredEntry(box->dictionary(), QStringLiteral("key"));
    const QString type = InspectorRequiredEntry(box->dictionary(), QStringLiteral("type"));
    emit ValueChanged(key, type, box->selected());
}

void LayoutInspector::LinkButtonTemplate_Action(SuperSpriteButton *button)
{
    const auto dictionary = button->dictionary();
    if (!dictionary)
        return;
    // The cast gives null when the entry is missing or holds something else. The number is read
    // from the field at the moment of the press, so it includes edits made since the row was
    // built.
    auto *field = qobject_cast<SuperTextField *>(dictionary->value(QStringLiteral("BUTTON_LINK_FIELD")).value<QObject *>());
    if (!field)
        return;
    emit LinkToButton(field->numericValue());
}

// Flips a bold or italic button and sends the new state as a bool. The key picks the pair of
// pictures, and a key other than these two is ignored. The picture changes even when no listener
// is connected.
void LayoutInspector::FontStyleButtonTemplate_Action(SuperSpriteButton *button)
{
    const auto dictionary = button->dictionary();
    if (!dictionary)
        return;
    const QString key = InspectorTextEntry(dictionary, QStringLiteral("key"));
    const char *selectedName = nullptr;
    const char *plainName = nullptr;
    if (InspectorSameWord(key, QStringLiteral("bold"))) {
        selectedName = "Font_Bold_Selected_Sprite";
        plainName = "Font_Bold_Sprite";
    } else if (InspectorSameWord(key, QStringLiteral("italic"))) {
        selectedName = "Font_Italic_Selected_Sprite";
        plainName = "Font_Italic_Sprite";
    } else {
        return;
    }
    // The picture is the state: the shared selected picture means on.
    const bool on = button->sprite.cacheKey() != InspectorPicture(selectedName).cacheKey();
    // on is the state after the press: a button that showed the selected picture goes to the plain
    // one and sends false.
    button->sprite = on ? InspectorPicture(selectedName) : InspectorPicture(plainName);
    button->update();
    if (!ValueChangedIsConnected())
        return;
    const QString type = InspectorRequiredEntry(dictionary, QStringLiteral("type"));
    emit ValueChanged(key, type, on);
}

} // namespace LayoutInspector
