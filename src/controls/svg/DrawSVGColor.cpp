/*
 * Turns the paint properties of an element's style into colours ready for drawing. ReadPaint takes
 * fill and stroke through ResolvePaint, which replaces gradient references and currentColor by
 * plain colour texts, and determineColor then makes colours of those. Gradients are found by id
 * through an index kept per thread: IndexElementIds must name the document first, and the index is
 * filled only when an id is first asked for. The finished paint is kept in the node's render cache
 * for as long as the same shared style comes back.
 */
#include "controls/svg/DrawSVGElement.h"

#include "base/Numbers.h"
#include "base/Text.h"

namespace DrawSVG {

namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

// The SVG colour keywords, both spellings of every gray.
constexpr NamedColor kColorKeywords[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"grey", 0x808080},
    {"green", 0x008000}, {"greenyellow", 0xadff2f}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb}, {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"red", 0xff0000}, {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee}, {"sienna", 0xa0522d}, {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd}, {"slategray", 0x708090}, {"slategrey", 0x708090},
    {"snow", 0xfffafa}, {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4}, {"tan", 0xd2b48c},
    {"teal", 0x008080}, {"thistle", 0xd8bfd8}, {"tomato", 0xff6347}, {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee}, {"wheat", 0xf5deb3}, {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

// Built on the first call and only read afterwards, so threads can share it; the language makes
// the initialisation of a local static thread-safe.
const QHash<QString, QColor> &ColorTable()
{
    static const QHash<QString, QColor> table = [] {
        QHash<QString, QColor> t;
        // The table's values carry no alpha byte; QColor::fromRgb ignores alpha, so each colour
        // comes out opaque.
        for (const NamedColor &c : kColorKeywords)
            t.insert(QString::fromLatin1(c.name), QColor::fromRgb(c.rgb));
        return t;
    }();
    return table;
}

// One part of an rgb() text as 0 to 255, with fractions cut off: "300" gives 255, "-5" gives 0 and
// "12.9" gives 12.
int Component(const QString &piece)
{
    // Out-of-range components are held to the range rather than making an invalid colour.
    return int(std::clamp<int64_t>(TruncateToInteger(platform::LeadingNumber(piece)), 0, 255));
}

} // namespace

// Reads a colour text in the order "#rrggbb", keyword, rgb(), bare or short hexadecimal. It has no
// failure result: what cannot be read is black, so callers must sort out "none" beforehand.
QColor determineColor(const QString &text)
{
    // The common form, "#rrggbb" as written, read without copying the text.
    if (text.size() == 7 && text.front() == QLatin1Char('#')) {
        uint rgb = 0;
        bool hex = true;
        for (qsizetype i = 1; i < 7 && hex; ++i) {
            const int digit = platform::HexDigit(text[i].unicode());
            hex = digit >= 0;
            // Each digit moves the earlier ones up four bits, so "#ff8000" ends as 0xff8000. A bad
            // digit spoils rgb, but hex is then false and the value is dropped.
            rgb = rgb << 4 | uint(digit);
        }
        if (hex)
            return QColor::fromRgb(QRgb(rgb));
    }
    const QHash<QString, QColor> &table = ColorTable();
    // Keywords are stored in lower case, so the text is brought to that form; this also makes
    // "RGB(" match below.
    const QString value = text.trimmed().toLower();
    auto named = table.constFind(value);
    if (named != table.constEnd())
        return *named;
    if (value.startsWith(QLatin1String("rgb"))) {
        qsizetype open = value.indexOf(QLatin1Char('('));
        if (open < 0)
            return Qt::black;
        qsizetype close = value.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0)
            return Qt::black;
        QStringList pieces = value.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        // Exactly three parts are accepted; any other count is black.
        if (pieces.size() != 3)
            return Qt::black;
        return QColor(Component(pieces[0]), Component(pieces[1]), Component(pieces[2]));
    }
    return colorFromHex(value);
}

// Reads three or six hexadecimal digits, with or without the "#". Three digits are doubled one by
// one, so "#f80" becomes "ff8800".
QColor colorFromHex(const QString &text)
{
    QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (digits.size() == 3) {
        QString doubled;
        for (QChar c : digits)
            doubled.append(c).append(c);
        digits = doubled;
    }
    // Six hexadecimal digits are a colour; anything else is black.
    if (digits.size() != 6)
        return Qt::black;
    for (QChar c : digits) {
        // toUInt alone would accept more than digits, such as the prefix in "0x12ab". Characters
        // beyond ASCII are passed as 0, which is no digit, because isxdigit is only defined for
        // the unsigned char range and EOF.
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 0))
            return Qt::black;
    }
    bool ok = false;
    uint rgb = digits.toUInt(&ok, 16);
    if (!ok)
        return Qt::black;
    return QColor::fromRgb(QRgb(rgb));
}

namespace {
// The index holds bare pointers into the document, so it must be cleared before the document goes
// or changes.
thread_local QHash<QString, const XMLNode *> tElementsById;
thread_local const XMLNode *tIndexedDocument = nullptr;
thread_local bool tIndexMade = false;
} // namespace

// Names the document whose ids may be looked up and drops the old index; null just forgets. The
// tree is not walked here, so a document without references costs nothing.
void IndexElementIds(const XMLNode *document)
{
    tElementsById.clear();
    tIndexedDocument = document;
    tIndexMade = false;
}

// Answers null for an unknown id, or when no document is set. The first call walks the whole tree,
// later ones only look up.
const XMLNode *ElementById(const QString &id)
{
    if (tIndexMade || !tIndexedDocument)
        return tElementsById.value(id);
    tIndexMade = true;
    // A list of its own instead of recursion, so a deeply nested document does not use up the call
    // stack.
    std::vector<const XMLNode *> pending{tIndexedDocument};
    while (!pending.empty()) {
        const XMLNode *node = pending.back();
        pending.pop_back();
        // Hides the parameter of the same name inside the loop; the final lookup uses the id asked
        // for.
        const QString id = node->GetAttribute(QStringLiteral("id"));
        // The first element of an id is the one referred to.
        if (!id.isEmpty() && !tElementsById.contains(id))
            tElementsById.insert(id, node);
        // Pushed last to first, so that they are taken off in document order; the rule that the
        // first element of an id wins depends on it.
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.push_back(&node->Child(i));
    }
    return tElementsById.value(id);
}

namespace {

// Compared without regard to case, so "None" in a document also switches a paint off.
const QString kNone = QStringLiteral("none");

// The colour of a gradient's first stop, following the gradients it takes its stops from.
QString FirstStopColor(const XMLNode *gradient)
{
    // The limit of 16 ends chains that refer back to themselves, which then give an empty text
    // like a gradient without stops.
    for (int depth = 0; gradient && depth < 16; ++depth) {
        // Matches linearGradient and radialGradient alike; a reference to any other kind of
        // element gives no colour.
        if (!gradient->Name.endsWith(QLatin1String("gradient"), Qt::CaseInsensitive))
            return QString();
        for (int i = 0; i < gradient->ChildCount(); ++i) {
            const XMLNode &stop = gradient->Child(i);
            if (platform::SameText(stop.Name, QStringLiteral("stop"))) {
                const StyleItem item = buildStyleItem(stop);
                const QString color = LookupString(item, QStringLiteral("stop-color"), QStringLiteral("black")).trimmed();
                // The stop's style is built from the stop alone, with no inherited "color" to
                // consult, so currentColor is black here.
                return platform::SameText(color, QStringLiteral("currentColor")) ? QStringLiteral("black") : color;
            }
        }
        // xlink:href comes first, and plain href counts only when that is empty. Only references
        // within the document, starting with "#", are followed.
        QString href = gradient->GetAttribute(QStringLiteral("xlink:href"));
        if (href.isEmpty())
            href = gradient->GetAttribute(QStringLiteral("href"));
        if (!href.startsWith(QLatin1Char('#')))
            return QString();
        gradient = ElementById(href.mid(1));
    }
    return QString();
}

// Paint as a colour text: a reference to a gradient is its first stop colour (else the fallback
// after it, else none), "currentColor" is the inherited "color".
QString ResolvePaint(const QString &value, const StyleItem &style)
{
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) {
        const qsizetype close = v.indexOf(QLatin1Char(')'));
        if (close < 0)
            return kNone;
        // In "url(#g1) red" the bracket closes at 7, so three characters from 4 give "#g1", and "
        // red" is left as the fallback. Quotes are taken off before the "#", since they enclose
        // it.
        QString id = v.mid(4, close - 4).trimmed();
        if (id.size() >= 2 && (id.front() == QLatin1Char('\'') || id.front() == QLatin1Char('"')))
            id = id.mid(1, id.size() - 2);
        if (id.startsWith(QLatin1Char('#')))
            id = id.mid(1);
        const QString color = FirstStopColor(ElementById(id));
        if (!color.isEmpty())
            return color;
        const QString fallback = v.mid(close + 1).trimmed();
        return fallback.isEmpty() ? kNone : fallback;
    }
    if (platform::SameText(v, QStringLiteral("currentColor"))) {
        const QString color = LookupString(style, QStringLiteral("color"), QString()).trimmed();
        // A "color" that is itself currentColor has nothing further to refer to and ends as black,
        // as does a missing one.
        return color.isEmpty() || platform::SameText(color, QStringLiteral("currentColor")) ? QStringLiteral("black")
                                                                                          : color;
    }
    return v;
}

} // namespace

// The fill as a colour text or "none"; without a fill property it is black, SVG's initial value.
QString EffectiveFill(const StyleItem &style)
{
    QString fill = ResolvePaint(LookupString(style, QStringLiteral("fill"), QStringLiteral("#000000")), style);
    if (!platform::SameText(fill, kNone)) {
        auto opacity = style.constFind(QStringLiteral("fill-opacity"));
        // Of the opacities only a fill-opacity of 0 has an effect: it removes the fill.
        if (opacity != style.constEnd() && platform::LeadingNumber(*opacity) == 0)
            fill = kNone;
    }
    return fill;
}

// Works the paint out from the style alone. fillColor and strokeColor are set only when their
// paint is on, so check FillOn and StrokeOn before using them.
ElementPaint ReadPaint(const ElementSetup &element)
{
    ElementPaint paint;
    paint.fill = EffectiveFill(element.style);
    paint.stroke = ResolvePaint(LookupString(element.style, QStringLiteral("stroke"), QString()), element.style);
    // Read before StrokeOn is asked, which also depends on the width.
    paint.strokeWidth = LookupDouble(element.style, QStringLiteral("stroke-width"), 1);
    if (paint.FillOn())
        paint.fillColor = determineColor(paint.fill);
    if (paint.StrokeOn())
        paint.strokeColor = determineColor(paint.stroke);
    paint.fillRule = platform::SameText(LookupString(element.style, QStringLiteral("fill-rule"), QString()).trimmed(),
                                        QStringLiteral("evenodd"))
                         ? Qt::OddEvenFill
                         : Qt::WindingFill;
    return paint;
}

// The same paint by way of the node's cache, which is written although the node is const. While a
// plan is being recorded the cache is neither read nor filled.
ElementPaint ReadPaint(const XMLNode &node, const ElementSetup &element)
{
    if (Recording())
        return ReadPaint(element);
    XMLNode::RenderCache &cache = node.Cache();
    // Sharing is tested instead of comparing contents: it is quick, and an equal style built
    // separately merely causes a new reading. An empty style is read afresh each time.
    if (cache.paintRead && !element.style.isEmpty() && cache.paintStyle.isSharedWith(element.style)) {
        ElementPaint paint;
        paint.fill = cache.fill;
        paint.stroke = cache.stroke;
        paint.strokeWidth = cache.strokeWidth;
        paint.fillColor = cache.fillColor;
        paint.strokeColor = cache.strokeColor;
        paint.fillRule = cache.evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
        return paint;
    }
    const ElementPaint paint = ReadPaint(element);
    // A gradient referred to may have changed since.
    const bool refers = LookupString(element.style, QStringLiteral("fill"), QString()).contains(QLatin1String("url("), Qt::CaseInsensitive)
                        || LookupString(element.style, QStringLiteral("stroke"), QString()).contains(QLatin1String("url("), Qt::CaseInsensitive);
    // Paint with a url() in fill or stroke is never kept, so its gradient is looked up at each
    // drawing.
    cache.paintRead = !refers;
    if (!refers) {
        // Holding a copy keeps the shared data alive, so its address cannot pass to another style,
        // and a later change to the caller's style detaches it and ends the match.
        cache.paintStyle = element.style;
        cache.fill = paint.fill;
        cache.stroke = paint.stroke;
        cache.strokeWidth = paint.strokeWidth;
        cache.fillColor = paint.fillColor;
        cache.strokeColor = paint.strokeColor;
        cache.evenOdd = paint.fillRule == Qt::OddEvenFill;
    }
    return paint;
}

// Only "none" switches a fill off; an empty text counts as on and is read as black.
bool ElementPaint::FillOn() const
{
    return !platform::SameText(fill, kNone);
}

// Unlike a fill, an empty stroke is off, as it is the default when the property is missing. A
// width of zero, below zero or not-a-number also draws no stroke.
bool ElementPaint::StrokeOn() const
{
    return !platform::SameText(stroke, kNone) && !stroke.isEmpty() && strokeWidth > 0;
}

} // namespace DrawSVG
