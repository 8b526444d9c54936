#include "controls/svg/DrawSVGElement.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <QVarLengthArray>

namespace DrawSVG {

thread_local StyleSheet mClasses;

void ApplyValues(StyleItem &target, const StyleItem &source)
{
    if (&target == &source)
        return;
    for (auto it = source.constBegin(); it != source.constEnd(); ++it)
        target.insert(it.key(), it.value());
}

QString GetCIAttribute(const XMLNode &node, const QString &name)
{
    for (int i = 0; i < node.AttributeCount(); ++i) {
        if (platform::SameText(node.AttributeName(i), name))
            return node.AttributeValue(i);
    }
    return QString();
}

namespace {

void ApplyRule(StyleItem &item, const QString &key)
{
    auto rule = mClasses.constFind(key);
    // A selector stored without a rule contributes nothing.
    if (rule != mClasses.constEnd() && *rule)
        ApplyValues(item, **rule);
}

} // namespace

namespace {

// Text without the blanks around it, as trimmed() has it, without a copy.
QStringView Trimmed(QStringView text)
{
    return text.trimmed();
}

} // namespace

namespace {
StyleItem ReadStyleItem(const XMLNode &node);
}

StyleItem buildStyleItem(const XMLNode &node)
{
    // Without style sheets the item depends on the attributes alone, which the element keeps;
    // a drawing being recorded is made once and keeps nothing.
    if (!mClasses.isEmpty() || Recording())
        return ReadStyleItem(node);
    XMLNode::RenderCache &cache = node.Cache();
    if (!cache.ownStyleRead) {
        cache.ownStyle = ReadStyleItem(node);
        cache.ownMatrix = buildTransformationMatrix(LookupString(cache.ownStyle, QStringLiteral("transform"), QString()));
        cache.ownStyleRead = true;
    }
    return cache.ownStyle;
}

namespace {
StyleItem ReadStyleItem(const XMLNode &node)
{
    StyleItem item;
    if (!mClasses.isEmpty())
        ApplyRule(item, node.Name.toLower());
    const int count = node.AttributeCount();
    // Lower-case names: an attribute takes the value of the first one of the same name, ignoring case.
    QVarLengthArray<QString, 16> lowered;
    for (int i = 0; i < count; ++i) {
        const QString name = node.AttributeName(i);
        QString lower = name.toLower();
        QString value = node.AttributeValue(i);
        for (int j = 0; j < i; ++j) {
            if (lowered[j] == lower) {
                value = node.AttributeValue(j);
                break;
            }
        }
        lowered.append(lower);
        if (lower == QLatin1String("class")) {
            if (!mClasses.isEmpty())
                ApplyRule(item, QLatin1Char('.') + value.toLower().trimmed());
        } else if (lower == QLatin1String("style")) {
            // Declarations "name: value" separated by ";"; one with no ":" or more than one is skipped.
            QStringView rest(value);
            while (!rest.isEmpty()) {
                qsizetype end = rest.indexOf(QLatin1Char(';'));
                if (end < 0)
                    end = rest.size();
                const QStringView declaration = rest.left(end);
                rest = end < rest.size() ? rest.mid(end + 1) : QStringView();
                const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
                if (colon < 0 || declaration.indexOf(QLatin1Char(':'), colon + 1) >= 0)
                    continue;
                item.insert(Trimmed(declaration.left(colon)).toString().toLower(),
                            Trimmed(declaration.mid(colon + 1)).toString());
            }
        } else if (!name.contains(QLatin1Char(':'))) {
            item.insert(lower, value);
        }
    }
    return item;
}
} // namespace

double LookupDouble(const StyleItem &style, const QString &key, double defaultValue)
{
    auto it = style.constFind(key);
    return it == style.constEnd() ? defaultValue : platform::LeadingNumber(*it);
}

QString LookupString(const StyleItem &style, const QString &key, const QString &defaultValue)
{
    auto it = style.constFind(key);
    return it == style.constEnd() ? defaultValue : *it;
}

void loadCSS(const QString &text)
{
    enum State { BeforeSelector, InSelector, InName, InValue };
    State state = BeforeSelector;
    QString selector, name, value;
    // Rules are shared with the table: a declaration met after a "}" still lands in the rule before it.
    std::shared_ptr<StyleItem> rule;
    for (QChar c : text) {
        if (c.unicode() <= 32)
            continue;
        if (c == QLatin1Char('{')) {
            rule = std::make_shared<StyleItem>();
            name.clear();
            state = InName;
        } else if (c == QLatin1Char('}')) {
            // A declaration outside any rule has nowhere to go and is dropped.
            if (!name.isEmpty() && rule)
                rule->insert(name.toLower(), value);
            // Each selector of a group gets the rule.
            const QStringList selectors = selector.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &one : selectors)
                mClasses.insert(one.toLower(), rule);
            if (selectors.isEmpty())
                mClasses.insert(selector.toLower(), rule);
            state = BeforeSelector;
        } else if (c == QLatin1Char(';')) {
            if (rule)
                rule->insert(name.toLower(), value);
            name.clear();
            value.clear();
            state = InName;
        } else if (c == QLatin1Char(':')) {
            value.clear();
            state = InValue;
        } else {
            switch (state) {
            case BeforeSelector:
                selector = c;
                state = InSelector;
                break;
            case InSelector:
                selector.append(c);
                break;
            case InName:
                name.append(c);
                break;
            case InValue:
                value.append(c);
                break;
            }
        }
    }
}

void process_style(const XMLNode &node)
{
    // Without a type a style sheet is CSS.
    const QString type = GetCIAttribute(node, QStringLiteral("type")).trimmed();
    if (!type.isEmpty() && !platform::SameText(type, QStringLiteral("text/css")))
        return;
    // The sheet may come in several text and CDATA pieces; an empty style element has none.
    QString text;
    for (int i = 0; i < node.ChildCount(); ++i) {
        const XMLNode &piece = node.Child(i);
        if (piece.Name == QLatin1String("#text") || piece.Name == QLatin1String("#cdata-section"))
            text += piece.Value;
    }
    if (!text.isEmpty())
        loadCSS(text);
}

namespace {
// Definitions draw nothing, but the style sheets among them apply to the whole document.
void ReadStyleSheets(const XMLNode &node)
{
    for (int i = 0; i < node.ChildCount(); ++i) {
        const XMLNode &child = node.Child(i);
        if (platform::SameText(child.Name, QStringLiteral("style")))
            process_style(child);
        else
            ReadStyleSheets(child);
    }
}

void render_defs(const XMLNode &node, platform::Graphics &, const Matrix &, const StyleItem &)
{
    ReadStyleSheets(node);
}
} // namespace

void renderNode(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    spendWork(1);
    const QString &name = node.Name;
    if (name.startsWith(QLatin1String("sodipodi:"), Qt::CaseInsensitive))
        return;
    using Renderer = void (*)(const XMLNode &, platform::Graphics &, const Matrix &, const StyleItem &);
    static const struct {
        const char *name;
        Renderer render;
    } kElements[] = {
        {"#comment", nullptr}, {"circle", render_circle}, {"defs", render_defs}, {"desc", nullptr},
        {"ellipse", render_ellipse}, {"g", render_g}, {"image", render_image}, {"line", render_line},
        {"metadata", nullptr}, {"path", render_path}, {"polygon", render_polygon}, {"polyline", render_polyline},
        {"rect", render_rect}, {"svg", render_svg}, {"text", render_text},
    };
    // Text and comments are the most common nodes and draw nothing.
    if (name.startsWith(QLatin1Char('#')))
        return;
    if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
        process_style(node);
        return;
    }
    for (const auto &element : kElements) {
        if (name.compare(QLatin1String(element.name), Qt::CaseInsensitive) == 0) {
            if (element.render)
                element.render(node, g, matrix, style);
            return;
        }
    }
    // title, use, clippath and every other name: nothing, subtree included.
}

} // namespace DrawSVG
