/*
 * Checks how the style of an element comes about: loadCSS stores rules by selector in the shared
 * map DrawSVG::mClasses, and buildStyleItem merges the rules that fit an element with its own
 * attributes into one StyleItem. The map outlives a single call, so rules have to be loaded before
 * the element is built, and the fixture empties the map around each test. The first tests call
 * these functions directly; others draw on a canvas, to see when style elements are read and which
 * elements are painted at all.
 */
#include "SvgTestSupport.h"

using DrawSVG::StyleItem;

namespace {

class DrawSVGStyle : public testing::Test {
protected:
    // Cleared before the test as well as after it, since drawing anywhere else in the same program
    // may have left rules in the map.
    void SetUp() override { DrawSVG::mClasses.clear(); }
    void TearDown() override { DrawSVG::mClasses.clear(); }

    StyleItem Build(const QString &element)
    {
        // The document is kept in a local while the item is built from its element. Text that does
        // not parse gives an empty item.
        auto document = svgtest::Parse(element);
        return document ? DrawSVG::buildStyleItem(svgtest::Element(document)) : StyleItem();
    }

    QString Rule(const QString &key, const QString &name)
    {
        // The two markers keep apart a selector with no rule, or with a null one, and a rule that
        // lacks the property. value() adds no entry to the map, so asking does not change what
        // later checks see.
        auto rule = DrawSVG::mClasses.value(key);
        return rule ? rule->value(name, QStringLiteral("<absent>")) : QStringLiteral("<no rule>");
    }
};

} // namespace

TEST_F(DrawSVGStyle, OwnStylePrecedence)
{
    DrawSVG::loadCSS(QStringLiteral(".a { fill: green } .b { fill: navy }"));
    // Attributes are applied in the order they are written, and style and class take effect at
    // their own place in that order: class after fill gives green, class before fill gives red.
    // The class text is trimmed and matched ignoring case, but taken as one name, so "a b" finds
    // neither rule. Attribute names ignore case while values keep theirs, as "Red" shows.
    struct Case {
        const char *element;
        const char *fill;
    } cases[] = {
        {"<rect fill='red' style='fill:blue'/>", "blue"},
        {"<rect style='fill:blue' fill='red'/>", "red"},
        {"<rect fill='red' class='a'/>", "green"},
        {"<rect class='a' fill='red'/>", "red"},
        {"<rect fill='red' style='fill:blue;fill:green'/>", "green"},
        {"<rect class='  A '/>", "green"},
        {"<rect class='a b'/>", ""},
        {"<rect class=''/>", ""},
        {"<rect FILL='Red'/>", "Red"},
    };
    // A missing fill reads as a null QString, which compares equal to the empty text in the table.
    for (const Case &c : cases)
        EXPECT_EQ(Build(QString::fromLatin1(c.element)).value(QStringLiteral("fill")), QLatin1String(c.fill)) << c.element;
}

TEST_F(DrawSVGStyle, ElementRulesComeFirst)
{
    // A rule for the element name is the bottom layer: it fills in what the element leaves open,
    // and a plain attribute replaces it. The name is matched ignoring case, and a circle gets
    // nothing from a rule for rect.
    DrawSVG::loadCSS(QStringLiteral("rect { fill: green; stroke: red }"));
    EXPECT_EQ(Build(QStringLiteral("<rect/>")).value(QStringLiteral("fill")), QStringLiteral("green"));
    EXPECT_EQ(Build(QStringLiteral("<RECT/>")).value(QStringLiteral("stroke")), QStringLiteral("red"));
    EXPECT_EQ(Build(QStringLiteral("<rect fill='red'/>")).value(QStringLiteral("fill")), QStringLiteral("red"));
    EXPECT_TRUE(Build(QStringLiteral("<circle/>")).isEmpty());
}

TEST_F(DrawSVGStyle, StyleAttributeDeclarations)
{
    // One attribute with many odd declarations: a name with capitals and blanks around it, an
    // empty value, one without a name, one with a second colon, an empty one between two
    // semicolons and one without any colon. Reading goes on past each of them, so d at the end
    // still arrives.
    StyleItem item = Build(QStringLiteral("<rect style=' Stroke-Width : 2 ;fill:;:x;a:b:c;;noColon;d: url(x) ' fill='red'/>"));
    // Blanks around a value are no part of it: " none" is none.
    EXPECT_EQ(item.value(QStringLiteral("stroke-width")), QStringLiteral("2"));
    // The later plain attribute wins over the empty declaration.
    EXPECT_EQ(item.value(QStringLiteral("fill")), QStringLiteral("red"));
    EXPECT_EQ(item.value(QStringLiteral("")), QStringLiteral("x"));
    EXPECT_FALSE(item.contains(QStringLiteral("a")));
    EXPECT_FALSE(item.contains(QStringLiteral("noColon")));
    EXPECT_EQ(item.value(QStringLiteral("d")), QStringLiteral("url(x)"));
    EXPECT_FALSE(item.contains(QStringLiteral("style")));
    // The reverse order of the case above: here the empty declaration comes last and replaces red.
    EXPECT_EQ(Build(QStringLiteral("<rect fill='red' style='fill:'/>")).value(QStringLiteral("fill")), QString());
}

TEST_F(DrawSVGStyle, PrefixedAttributesAndCaseTwins)
{
    StyleItem item = Build(QStringLiteral("<image xlink:href='data:,x' x='1' X='2'/>"));
    EXPECT_FALSE(item.contains(QStringLiteral("xlink:href")));
    // Both spellings read the first attribute of that name.
    EXPECT_EQ(item.value(QStringLiteral("x")), QStringLiteral("1"));
    // A single entry shows both things at once: X made no second key, and the link is not there
    // under a shortened name either.
    EXPECT_EQ(item.size(), 1);
    EXPECT_TRUE(Build(QStringLiteral("<g/>")).isEmpty());
}

TEST_F(DrawSVGStyle, ApplyValuesLaysSourceOverTarget)
{
    // The key r is missing from the source and has to survive; fill is in both and takes the value
    // of the source.
    StyleItem target{{QStringLiteral("fill"), QStringLiteral("red")}, {QStringLiteral("r"), QStringLiteral("4")}};
    DrawSVG::ApplyValues(target, StyleItem{{QStringLiteral("fill"), QStringLiteral("blue")}});
    EXPECT_EQ(target.value(QStringLiteral("fill")), QStringLiteral("blue"));
    EXPECT_EQ(target.value(QStringLiteral("r")), QStringLiteral("4"));
    DrawSVG::ApplyValues(target, StyleItem());
    // Source and target are the same object here, so ApplyValues has to cope with reading the map
    // it writes to.
    DrawSVG::ApplyValues(target, target);
    EXPECT_EQ(target.size(), 2);
}

TEST_F(DrawSVGStyle, CaseInsensitiveAttributeReading)
{
    auto document = svgtest::Parse(QStringLiteral("<svg viewBox='0 0 1 1' WIDTH='3' height=''/>"));
    // The reference points into document, which must stay alive until the last read below.
    const DrawSVG::XMLNode &svg = svgtest::Element(document);
    EXPECT_EQ(DrawSVG::GetCIAttribute(svg, QStringLiteral("viewbox")), QStringLiteral("0 0 1 1"));
    EXPECT_EQ(DrawSVG::GetCIAttribute(svg, QStringLiteral("width")), QStringLiteral("3"));
    // An attribute that is present but empty and one that is missing compare equal here, so a
    // caller cannot tell them apart by comparing with QString().
    EXPECT_EQ(DrawSVG::GetCIAttribute(svg, QStringLiteral("height")), QString());
    EXPECT_EQ(DrawSVG::GetCIAttribute(svg, QStringLiteral("x")), QString());
}

TEST_F(DrawSVGStyle, StyleSheetReader)
{
    // The keys are stored in lower case, so RECT is found as "rect". A last declaration needs no
    // semicolon before the brace. Blanks within a value are removed as well, which turns the font
    // name into "TimesNewRoman".
    DrawSVG::loadCSS(QStringLiteral(".a { fill: #f00 ; stroke : blue } RECT{stroke-width:2}\n"
                                    "text { font-family: Times New Roman }"));
    EXPECT_EQ(Rule(QStringLiteral(".a"), QStringLiteral("fill")), QStringLiteral("#f00"));
    EXPECT_EQ(Rule(QStringLiteral(".a"), QStringLiteral("stroke")), QStringLiteral("blue"));
    EXPECT_EQ(Rule(QStringLiteral("rect"), QStringLiteral("stroke-width")), QStringLiteral("2"));
    EXPECT_EQ(Rule(QStringLiteral("text"), QStringLiteral("font-family")), QStringLiteral("TimesNewRoman"));

    // A second rule of a selector replaces the first whole.
    DrawSVG::loadCSS(QStringLiteral(".a { stroke: red }"));
    EXPECT_EQ(Rule(QStringLiteral(".a"), QStringLiteral("fill")), QStringLiteral("<absent>"));
    EXPECT_EQ(Rule(QStringLiteral(".a"), QStringLiteral("stroke")), QStringLiteral("red"));
}

TEST_F(DrawSVGStyle, SelectorKeys)
{
    // Blanks are dropped from selectors before they become keys: "g rect" is stored as "grect",
    // and a comment in front sticks to the name after it. Of "a:hover" only the part before the
    // colon remains.
    DrawSVG::loadCSS(QStringLiteral("rect, circle {fill:red} g rect {fill:red} rect.a {fill:red} #id {fill:red}"
                                    "/* note */ path {fill:red} a:hover {fill:red}"));
    // Each selector of a group has the rule; a compound selector stays one key.
    for (const char *key : {"rect", "circle", "grect", "rect.a", "#id", "/*note*/path", "a"})
        EXPECT_EQ(Rule(QLatin1String(key), QStringLiteral("fill")), QStringLiteral("red")) << key;
}

TEST_F(DrawSVGStyle, StrayDeclarationsOutsideRulesAreDropped)
{
    // The ";" leaves the reader in a declaration name, so "a" is read as one and the rule keeps the
    // first selector; what matters is that reading goes on.
    EXPECT_NO_THROW(DrawSVG::loadCSS(QStringLiteral("@charset 'x'; a{fill:red}")));
    EXPECT_EQ(Rule(QStringLiteral("@charset'x'"), QStringLiteral("fill")), QStringLiteral("red"));
    DrawSVG::loadCSS(QStringLiteral("b}"));
    // The key exists but its rule is null, which is why contains() is true while Rule reports no
    // rule.
    EXPECT_TRUE(DrawSVG::mClasses.contains(QStringLiteral("b")));
    EXPECT_EQ(Rule(QStringLiteral("b"), QStringLiteral("fill")), QStringLiteral("<no rule>"));
    // Building a matching element meets that null rule and has to return an empty item without
    // reading through it.
    EXPECT_TRUE(Build(QStringLiteral("<b/>")).isEmpty());
}

TEST_F(DrawSVGStyle, StyleElementsOfCssWhereverTheyStand)
{
    struct Case {
        const char *element;
        bool read;
    } cases[] = {
        {"<style type='text/css'>r1{fill:red}</style>", true},
        {"<style TYPE='TEXT/CSS'><![CDATA[r1{fill:red}]]></style>", true},
        {"<style>r1{fill:red}</style>", true},
        {"<style type='text/css '>r1{fill:red}</style>", true},
        {"<style type='text/css'><!-- c --><![CDATA[r1{fill:red}]]></style>", true},
        {"<style type='text/css'>  <![CDATA[r1{fill:red}]]></style>", true},
        {"<defs><style>r1{fill:red}</style></defs>", true},
        {"<defs><g><style>r1{fill:red}</style></g></defs>", true},
        {"<style type='text/css'/>", false},
        {"<style type='text/x-other'>r1{fill:red}</style>", false},
    };
    for (const Case &c : cases) {
        // Without this the rule of an earlier row would still be there, and the rows that expect
        // nothing to be read would fail.
        DrawSVG::mClasses.clear();
        svgtest::Canvas canvas;
        // Drawing is what loads the style elements, so the sheet has to pass through a canvas
        // here. The rows with defs show that sheets inside it are read even at a deeper level.
        canvas.Draw(QString::fromLatin1(c.element));
        EXPECT_EQ(DrawSVG::mClasses.contains(QStringLiteral("r1")), c.read) << c.element;
    }
}

TEST_F(DrawSVGStyle, Lookups)
{
    const StyleItem style{{QStringLiteral("a"), QStringLiteral("abc")}, {QStringLiteral("b"), QStringLiteral("2.5px")}};
    // The default is only for a missing key: "abc" is present but no number, and gives 0 instead
    // of 7. In "2.5px" the leading number is read and the unit ignored.
    EXPECT_EQ(DrawSVG::LookupDouble(style, QStringLiteral("a"), 7), 0);
    EXPECT_EQ(DrawSVG::LookupDouble(style, QStringLiteral("b"), 7), 2.5);
    EXPECT_EQ(DrawSVG::LookupDouble(style, QStringLiteral("c"), 7), 7);
    EXPECT_EQ(DrawSVG::LookupString(style, QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("abc"));
    EXPECT_EQ(DrawSVG::LookupString(style, QStringLiteral("c"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(DrawSVGStyle, ElementNamesDispatchIgnoringCase)
{
    struct Case {
        const char *element;
        // Whether (20, 20) is painted, the centre of the circle and of the rectangle. The rows
        // that expect false hold an ordinary circle inside a container whose children are not
        // drawn, so the container alone makes the difference.
        bool drawn;
    } cases[] = {
        {"<CIRCLE cx='20' cy='20' r='10' fill='red'/>", true},
        {"<Rect x='10' y='10' width='20' height='20' fill='red'/>", true},
        {"<clipPath><circle cx='20' cy='20' r='10' fill='red'/></clipPath>", false},
        {"<defs><g><circle cx='20' cy='20' r='10' fill='red'/></g></defs>", false},
        {"<use><circle cx='20' cy='20' r='10' fill='red'/></use>", false},
        {"<linearGradient><circle cx='20' cy='20' r='10' fill='red'/></linearGradient>", false},
        {"<a><circle cx='20' cy='20' r='10' fill='red'/></a>", false},
        {"<sodipodi:namedview><circle cx='20' cy='20' r='10' fill='red'/></sodipodi:namedview>", false},
        {"<SODIPODI:x><circle cx='20' cy='20' r='10' fill='red'/></SODIPODI:x>", false},
        {"<G><circle cx='20' cy='20' r='10' fill='red'/></G>", true},
    };
    for (const Case &c : cases) {
        svgtest::Canvas canvas;
        canvas.Draw(QString::fromLatin1(c.element));
        EXPECT_EQ(!svgtest::IsClear(canvas.Pixel(20, 20)), c.drawn) << c.element;
    }
}

TEST_F(DrawSVGStyle, StyleSheetsReachOnlyLaterElements)
{
    svgtest::Canvas canvas;
    // The sheet is read when drawing reaches it, not ahead of time. The first rectangle is already
    // painted in the default black by then; the second follows the sheet and turns blue, although
    // it sits one group deeper than the style element.
    canvas.Draw(QStringLiteral("<g><rect x='0' y='0' width='10' height='10'/>"
                               "<style type='text/css'>rect{fill:blue}</style>"
                               "<g><rect x='20' y='0' width='10' height='10'/></g></g>"));
    EXPECT_COLOR(canvas.Pixel(4, 4), 0, 0, 0);
    EXPECT_COLOR(canvas.Pixel(24, 4), 0, 0, 255);
}
