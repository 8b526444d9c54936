/*
 * Feeds XML documents to the readers of XMLNode and checks that they agree. Compare does most of
 * the work: it parses the bytes through three entry points and returns the stream reader's result,
 * whether the fast reader took the document, and a description of the first disagreement. The
 * tests call it with a table of named cases, nesting around the depth limit, a sample icon, a set
 * of icon files and randomly damaged documents. Only the node limit test calls ParseDocument
 * directly, because of the size of its input. Several tests also check which reader did the work,
 * so a fast reader that hands too much over fails even when the trees match.
 */
#include "IconSample.h"
#include "controls/svg/XMLNode.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>

// Documents are read by a fast reader of plain UTF-8 XML with the stream reader behind it. Every
// document must come out exactly as the stream reader alone reads it: the same tree or the same
// refusal. The fast reader must also really read the documents it is there for.

namespace {

using DrawSVG::XMLNode;
using Result = XMLNode::ParseResult;

// Lets the tests compare and print results as words instead of enumerator numbers. The final
// return is reached only by a value outside the three enumerators.
const char *ResultName(Result result)
{
    switch (result) {
    case Result::Ok:
        return "Ok";
    case Result::Malformed:
        return "Malformed";
    case Result::TooComplex:
        return "TooComplex";
    }
    return "?";
}

// The path to the first difference between two trees, or empty when they are the same.
std::string TreeDifference(const XMLNode &a, const XMLNode &b, const std::string &path = std::string())
{
    // The path grows by name and zero-based child index, so a difference in the title that is the
    // second child of svg is reported under "/svg[1]/title".
    const std::string here = path + "/" + a.Name.toStdString();
    if (a.Name != b.Name)
        return here + ": name '" + b.Name.toStdString() + "'";
    if (a.Value != b.Value)
        return here + ": value '" + a.Value.toStdString() + "' against '" + b.Value.toStdString() + "'";
    // The counts must be compared before the loop, which uses the same index on both trees.
    // Attributes are matched by position, so the same attributes in another order count as a
    // difference.
    if (a.AttributeCount() != b.AttributeCount())
        return here + ": " + std::to_string(a.AttributeCount()) + " attributes against " +
               std::to_string(b.AttributeCount());
    for (int k = 0; k < a.AttributeCount(); ++k) {
        if (a.AttributeName(k) != b.AttributeName(k) || a.AttributeValue(k) != b.AttributeValue(k))
            return here + ": attribute " + a.AttributeName(k).toStdString() + "='" + a.AttributeValue(k).toStdString() +
                   "' against " + b.AttributeName(k).toStdString() + "='" + b.AttributeValue(k).toStdString() + "'";
    }
    if (a.ChildCount() != b.ChildCount())
        return here + ": " + std::to_string(a.ChildCount()) + " children against " + std::to_string(b.ChildCount());
    for (int k = 0; k < a.ChildCount(); ++k) {
        // Depth first, stopping at the first difference found, so a message names one place even
        // when much of the tree differs.
        std::string difference = TreeDifference(a.Child(k), b.Child(k), here + "[" + std::to_string(k) + "]");
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

// The stream reader's result is the measure here; the other two readings show up only through
// fastAccepted and fault.
struct Comparison {
    Result streamResult = Result::Malformed;
    bool fastAccepted = false;
    std::string fault; // empty when the readers agree
};

// Reads a document with the stream reader alone, the fast reader alone and the combined entry.
Comparison Compare(const QByteArray &bytes)
{
    Comparison c;
    std::unique_ptr<XMLNode> stream = XMLNode::ParseWithStreamReader(bytes, &c.streamResult);
    std::unique_ptr<XMLNode> fast = XMLNode::ParseFastOnly(bytes);
    Result combinedResult = Result::Ok;
    std::unique_ptr<XMLNode> combined = XMLNode::ParseDocument(bytes, &combinedResult);
    // A null tree from the fast reader is no fault in itself: it means the document is left to the
    // stream reader. Whether that was right for a given document is for the calling test to
    // decide.
    c.fastAccepted = fast != nullptr;
    // The order of these branches matters. Once the results are known to match, the later ones
    // look for a tree where there should be none, and by the time TreeDifference is called both
    // pointers are known to be non-null.
    if (combinedResult != c.streamResult) {
        c.fault = std::string("read as ") + ResultName(combinedResult) + ", the stream reader says " +
                  ResultName(c.streamResult);
    } else if (fast && c.streamResult != Result::Ok) {
        c.fault = std::string("the fast reader accepts what the stream reader calls ") + ResultName(c.streamResult);
    } else if ((stream == nullptr) != (combined == nullptr)) {
        c.fault = "a tree from one reader only";
    } else if (fast && !stream) {
        c.fault = "the fast reader gives a tree the stream reader does not";
    } else if (fast) {
        c.fault = TreeDifference(*stream, *fast);
    }
    // The combined entry's tree is compared as well, since it is a separate parse and may come
    // from either reader. A refused document has no trees and skips this, and a fault found above
    // is kept rather than overwritten.
    if (c.fault.empty() && combined && stream)
        c.fault = TreeDifference(*stream, *combined);
    return c;
}

struct Case {
    // Also the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only, as GoogleTest requires.
    const char *name;
    QByteArray bytes;
    // Checked against the stream reader alone; an empty fault already means that the combined
    // entry gave the same result.
    Result expected;
    bool fast; // whether the fast reader reads it itself
};

// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << c.name;
}

class XMLReaderCases : public ::testing::TestWithParam<Case> {};

// All three checks are EXPECTs, so one run shows every way in which a case is off. The last works
// in both directions: a document the fast reader unexpectedly takes fails just like one it
// unexpectedly leaves.
TEST_P(XMLReaderCases, AgreeWithTheStreamReader)
{
    const Case &c = GetParam();
    const Comparison comparison = Compare(c.bytes);
    EXPECT_EQ(comparison.fault, "") << c.bytes.toStdString();
    EXPECT_STREQ(ResultName(comparison.streamResult), ResultName(c.expected));
    EXPECT_EQ(comparison.fastAccepted, c.fast) << (c.fast ? "left to the stream reader" : "read by the fast reader");
}

// Measures the text up to its first NUL, so a case with a NUL inside has to build its QByteArray
// with an explicit length. NulInText does so with 12: five bytes of start tag, the NUL and six
// bytes of end tag.
QByteArray B(const char *text)
{
    return QByteArray(text);
}

// A case gives the expected result and reader but no expected tree; the stream reader's tree
// serves as that. A malformed case must have false as its last value, since Compare reports a
// fault when the fast reader accepts what the stream reader refuses. When adding bytes as hex
// escapes, mind the next character: an escape runs on through any hex digits, so a digit or a
// letter from a to f right after it would become part of it.
const Case kCases[] = {
    // What icons are made of.
    {"Declaration", B("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg/>\n"), Result::Ok, true},
    {"DeclarationSpacesQuotesAndCase", B("<?xml  version = '1.0'\n encoding = 'utf-8' ?><svg/>"), Result::Ok, true},
    {"DeclarationStandaloneOnly", B("<?xml version=\"1.0\" standalone=\"yes\"?><svg/>"), Result::Ok, true},
    {"ByteOrderMark", B("\xef\xbb\xbf<?xml version=\"1.0\"?><svg/>"), Result::Ok, true},
    {"ByteOrderMarkInTextAndValues", B("<svg a=\"\xef\xbb\xbfx\">\xef\xbb\xbf\xef\xbb\xbfy</svg>"), Result::Ok, true},
    {"PrefixesAndNameCharacters",
     B("<svg xmlns=\"u\" xmlns:sodipodi=\"v\" sodipodi:docname=\"a\" xml:space=\"preserve\">"
       "<sodipodi:namedview a.b-c_d1=\"1\" _e=\"2\"/><x:y x:b=\"1\" y:b=\"2\"/></svg>"),
     Result::Ok, true},
    {"AttributesInOrderWithBlanksAndQuotes", B("<svg\n z = '1'\ta=\"'>\" m='\"'\n/>"), Result::Ok, true},
    {"AttributeWhitespaceBecomesSpaces", B("<svg a=\"1\t2\n3\r\n4\r5\r\r\n\"/>"), Result::Ok, true},
    {"AttributeReferencesKeepTheirCharacters", B("<svg a=\"&#13;&#9;&#10;&#x20;&lt;&gt;&amp;&quot;&apos;\"/>"),
     Result::Ok, true},
    {"TextReferences", B("<svg> t&amp;u&lt;v&gt;&quot;&apos; &#x1F600;&#65;&#x0041;&#0000066;&#xfffd;</svg>"),
     Result::Ok, true},
    {"TextLineBreaks", B("<svg>x\r\ny\rz\r<g/>\r\n</svg>"), Result::Ok, true},
    {"TextOnlyInsideTheRoot", B(" \n<svg> <g> x </g>\n</svg>\n "), Result::Ok, true},
    {"MarkupSplitsText", B("<svg>a<!--c-->b<![CDATA[c]]>d<?p x?>e<g/>f&amp;g</svg>"), Result::Ok, true},
    {"CommentsAndCData",
     B("<!-- before --><svg><!----><!-- - --><![CDATA[]]><![CDATA[ <&]]]]><!--x\r\ny\rz--></svg><!--after-->"),
     Result::Ok, true},
    {"CDataLineBreaks", B("<svg><![CDATA[x\r\ny\rz]]></svg>"), Result::Ok, true},
    {"ProcessingInstructions", B("<?p?><svg><?q a?b ?><?r\tx?></svg><?s?>"), Result::Ok, true},
    {"NonAsciiContent", B("<svg a=\"\xc3\xa9\xe2\x82\xac\">\xf0\x9f\x98\x80 \xef\xb7\x90 \xc2\x80\x7f</svg>"),
     Result::Ok, true},
    {"ClosingBracketsInText", B("<svg>]] ] ]>x</svg>"), Result::Ok, true},
    {"EndTagWithBlanks", B("<svg ><g></g\n></svg >"), Result::Ok, true},

    // Read, but by the stream reader.
    {"Doctype", B("<!DOCTYPE svg><svg/>"), Result::Ok, false},
    {"OtherEncoding", B("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg>\xe9</svg>"), Result::Ok, false},
    {"NonAsciiName", B("<svg><g \xc3\xa9=\"1\"/></svg>"), Result::Ok, false},
    {"StylesheetInstruction", B("<?xml-stylesheet href=\"a.css\"?><svg/>"), Result::Ok, false},
    {"PrefixedNameStartingWithDigit", B("<svg a:1=\"x\"/>"), Result::Ok, false},

    // Malformed, whoever reads them.
    {"Empty", B(""), Result::Malformed, false},
    {"OnlyBlanks", B(" \n "), Result::Malformed, false},
    {"OnlyAComment", B("<!--c-->"), Result::Malformed, false},
    {"OnlyADeclaration", B("<?xml version=\"1.0\"?>"), Result::Malformed, false},
    {"Unclosed", B("<svg><g>"), Result::Malformed, false},
    {"Mismatched", B("<svg><g></svg></g>"), Result::Malformed, false},
    {"EndTagOutsideTheRoot", B("<svg/></svg>"), Result::Malformed, false},
    {"TwoRoots", B("<svg/><svg/>"), Result::Malformed, false},
    {"TextBeforeTheRoot", B("x<svg/>"), Result::Malformed, false},
    {"TextAfterTheRoot", B("<svg/>x"), Result::Malformed, false},
    {"CDataOutsideTheRoot", B("<![CDATA[x]]><svg/>"), Result::Malformed, false},
    {"DuplicateAttribute", B("<svg a=\"1\" b=\"2\" a=\"3\"/>"), Result::Malformed, false},
    {"UnquotedValue", B("<svg a=1/>"), Result::Malformed, false},
    {"AttributeWithoutValue", B("<svg a/>"), Result::Malformed, false},
    {"AttributesWithoutBlankBetween", B("<svg a=\"1\"b=\"2\"/>"), Result::Malformed, false},
    {"LessThanInValue", B("<svg a=\"<\"/>"), Result::Malformed, false},
    {"BareAmpersandInValue", B("<svg a=\"&\"/>"), Result::Malformed, false},
    {"BareAmpersandInText", B("<svg>a & b</svg>"), Result::Malformed, false},
    {"UnknownEntity", B("<svg>&nbsp;</svg>"), Result::Malformed, false},
    {"EntityNameCase", B("<svg>&LT;</svg>"), Result::Malformed, false},
    {"UnterminatedReference", B("<svg>&amp</svg>"), Result::Malformed, false},
    {"ReferenceToNul", B("<svg>&#0;</svg>"), Result::Malformed, false},
    {"ReferenceToControl", B("<svg a=\"&#1;\"/>"), Result::Malformed, false},
    {"ReferenceToSurrogate", B("<svg>&#xD800;</svg>"), Result::Malformed, false},
    {"ReferenceToNonCharacter", B("<svg>&#xFFFE;</svg>"), Result::Malformed, false},
    {"ReferenceBeyondUnicode", B("<svg>&#x110000;</svg>"), Result::Malformed, false},
    {"ReferenceOverflowing", B("<svg>&#99999999999999999999;</svg>"), Result::Malformed, false},
    {"ReferenceUpperCaseX", B("<svg>&#X41;</svg>"), Result::Malformed, false},
    {"ReferenceWithoutDigits", B("<svg>&#;</svg>"), Result::Malformed, false},
    {"DoubleHyphenInComment", B("<svg><!-- a -- b --></svg>"), Result::Malformed, false},
    {"HyphenEndingComment", B("<svg><!-- a ---></svg>"), Result::Malformed, false},
    {"UnterminatedComment", B("<svg><!-- a </svg>"), Result::Malformed, false},
    {"UnterminatedCData", B("<svg><![CDATA[ a </svg>"), Result::Malformed, false},
    {"CDataCloseInText", B("<svg>a]]>b</svg>"), Result::Malformed, false},
    {"ControlCharacterInText", B("<svg>\x01</svg>"), Result::Malformed, false},
    {"ControlCharacterInValue", B("<svg a=\"\x0b\"/>"), Result::Malformed, false},
    {"NulInText", QByteArray("<svg>\0</svg>", 12), Result::Malformed, false},
    {"TruncatedUtf8", B("<svg>\xc3</svg>"), Result::Malformed, false},
    {"OverlongUtf8", B("<svg>\xc0\x80</svg>"), Result::Malformed, false},
    {"EncodedSurrogate", B("<svg>\xed\xa0\x80</svg>"), Result::Malformed, false},
    {"Utf8BeyondUnicode", B("<svg>\xf4\x90\x80\x80</svg>"), Result::Malformed, false},
    {"EncodedNonCharacter", B("<svg>\xef\xbf\xbf</svg>"), Result::Malformed, false},
    {"DeclarationNotFirst", B(" <?xml version=\"1.0\"?><svg/>"), Result::Malformed, false},
    {"DeclarationAfterRoot", B("<svg/><?xml version=\"1.0\"?>"), Result::Malformed, false},
    {"DeclarationUpperCase", B("<?XML version=\"1.0\"?><svg/>"), Result::Malformed, false},
    {"DeclarationVersion", B("<?xml version=\"1.1\"?><svg/>"), Result::Malformed, false},
    {"DeclarationOrder", B("<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><svg/>"), Result::Malformed,
     false},
    {"DeclarationStandaloneValue", B("<?xml version=\"1.0\" standalone=\"maybe\"?><svg/>"), Result::Malformed, false},
    {"DeclarationWithoutVersion", B("<?xml encoding=\"UTF-8\"?><svg/>"), Result::Malformed, false},
    {"InstructionTargetWithColon", B("<svg><?a:b?></svg>"), Result::Malformed, false},
    {"TwoColonsInName", B("<a:b:c/>"), Result::Malformed, false},
    {"NameStartingWithColon", B("<:a/>"), Result::Malformed, false},
    {"NameEndingWithColon", B("<svg a:=\"1\"/>"), Result::Malformed, false},
    {"NameStartingWithDigit", B("<svg><1a/></svg>"), Result::Malformed, false},
    {"BlankAfterLessThan", B("< svg/>"), Result::Malformed, false},
    {"BlankInsideEmptyTagEnd", B("<svg/ >"), Result::Malformed, false},
};

// The lambda replaces the default numbering, so a failing case reads as
// Cases/XMLReaderCases.AgreeWithTheStreamReader/Doctype rather than ending in an index.
INSTANTIATE_TEST_SUITE_P(Cases, XMLReaderCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Each element is the only child of the one before: Nested(2) is "<g><g></g></g>". One name
// throughout keeps the end tags matching without any bookkeeping.
QByteArray Nested(int depth)
{
    return QByteArray("<g>").repeated(depth) + QByteArray("</g>").repeated(depth);
}

TEST(XMLReaders, DepthLimit)
{
    // The last depth allowed and the first one refused, so a limit that is off by one in either
    // reader shows. At the limit the fast reader must still read the document itself; one level
    // deeper it must give no tree, and the result must be TooComplex rather than Malformed.
    for (int depth : {XMLNode::kMaxDepth, XMLNode::kMaxDepth + 1}) {
        const Comparison c = Compare(Nested(depth));
        EXPECT_EQ(c.fault, "") << depth;
        EXPECT_STREQ(ResultName(c.streamResult), depth > XMLNode::kMaxDepth ? "TooComplex" : "Ok") << depth;
        EXPECT_EQ(c.fastAccepted, depth <= XMLNode::kMaxDepth) << depth;
    }
}

TEST(XMLReaders, NodeLimit)
{
    // Exactly as many nodes as allowed: the root, 499 groups of a group and 999 comments, 998 more
    // comments in the root and one after it. Then one node more.
    static_assert(XMLNode::kMaxNodes == 1 + 499 * 1000 + 998 + 1);
    // Each group is one element and 999 comments, 1000 nodes in all, so 499 groups make 499000.
    // The 998 comments added next, the root and the comment after it bring the total to 500000.
    // The assertion above stops the build if the limit changes without these numbers following.
    const QByteArray groups = ("<g>" + QByteArray("<!---->").repeated(999) + "</g>").repeated(499);
    const QByteArray inside = groups + QByteArray("<!---->").repeated(998);
    // Large documents, so each is read once: the first by the fast reader, the second by both.
    Result result = Result::Malformed;
    // The comment after the root counts towards the limit, but the document node that is returned
    // does not: it is where the two children checked below hang.
    std::unique_ptr<XMLNode> document = XMLNode::ParseDocument("<svg>" + inside + "</svg><!---->", &result);
    EXPECT_STREQ(ResultName(result), "Ok");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ChildCount(), 2);
    EXPECT_EQ(document->Child(0).ChildCount(), 499 + 998);
    // Frees the first tree before the next parse, so that two trees of this size are not in memory
    // together.
    document.reset();
    // One more comment inside the root makes 500001 nodes. The result variable still holds Ok from
    // the first call, so the check after this one also shows that it was overwritten.
    EXPECT_EQ(XMLNode::ParseDocument("<svg>" + inside + "<!----></svg><!---->", &result), nullptr);
    EXPECT_STREQ(ResultName(result), "TooComplex");
}

// An icon as drawing programs save them.
const char kIcon[] = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Created with a drawing program -->
<svg
   xmlns:dc="http://purl.org/dc/elements/1.1/"
   xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
   xmlns:svg="http://www.w3.org/2000/svg"
   xmlns="http://www.w3.org/2000/svg"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   width="16" height="16" viewBox="0 0 16 16" version="1.1" id="svg8" sodipodi:docname="icon.svg">
  <title id="title2">Drop &amp; drag</title>
  <metadata id="metadata5"><rdf:RDF><dc:format>image/svg+xml</dc:format></rdf:RDF></metadata>
  <defs id="defs3"><style type="text/css"><![CDATA[ .a { fill: #2e3436 } ]]></style></defs>
  <sodipodi:namedview id="base" pagecolor="#ffffff" bordercolor="#666666" showgrid="false" />
  <g id="layer1" transform="translate(-371 -301)" style="display:inline">
    <path class="a" d="m 372,302 h 14 v 14 h -14 z" style="opacity:1;fill:#2e3436;fill-opacity:1" />
    <circle cx="8" cy="8" r="3" fill="none" stroke="#fff"/>
  </g>
</svg>
)svg";

TEST(XMLReaders, FastReaderReadsAnOrdinaryIcon)
{
    std::unique_ptr<XMLNode> fast = XMLNode::ParseFastOnly(QByteArray(kIcon));
    // Has to be an ASSERT: the lines below dereference the tree, and Compare parses the bytes
    // again without handing its own trees back.
    ASSERT_NE(fast, nullptr);
    const Comparison c = Compare(QByteArray(kIcon));
    EXPECT_EQ(c.fault, "");
    // The comment, then the root.
    ASSERT_EQ(fast->ChildCount(), 2);
    // The declaration and the line breaks around the root make no nodes, which is why the root
    // comes straight after the comment.
    const XMLNode &svg = fast->Child(1);
    EXPECT_EQ(svg.Name, "svg");
    // A prefix is an ordinary part of the name, so the attribute is looked up with it.
    EXPECT_EQ(svg.GetAttribute(QStringLiteral("sodipodi:docname")), "icon.svg");
    // Index 1, because the line break and indent after the start tag are kept as a text node at
    // index 0. The title's own text is a child node too, with its reference already resolved.
    EXPECT_EQ(svg.Child(1).Name, "title");
    EXPECT_EQ(svg.Child(1).Child(0).Value, "Drop & drag");
}

TEST(XMLReaders, ThemeIconsReadAlike)
{
    constexpr int kSampleSize = IconSample::kCount;
    const QStringList sample = IconSample::Files();
    // Stops here when icons are missing and prints the folder that was searched; with an empty
    // sample the loop below would compare nothing.
    ASSERT_EQ(sample.size(), kSampleSize) << IconSample::Folder().toStdString();
    // Counts the icons the fast reader took itself. The check at the end needs strictly more than
    // three quarters, in whole numbers: a sample of 100 would need at least 76.
    int fast = 0;
    for (const QString &path : sample) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const Comparison c = Compare(file.readAll());
        fast += c.fastAccepted ? 1 : 0;
        EXPECT_EQ(c.fault, "") << path.toStdString();
    }
    std::cout << fast << " of " << sample.size() << " icons read by the fast reader\n";
    // Theme icons are the plain documents the fast reader is there for.
    EXPECT_GT(fast, kSampleSize * 3 / 4);
}

// Small documents broken in random places, the way damaged files come: whatever the damage, both
// readers must still agree.
TEST(XMLReaders, DamagedDocumentsReadAlike)
{
    // The first seed is a realistic icon. The second packs a declaration, both kinds of quotes,
    // references, a comment, CDATA, an instruction and a line break into a few bytes, so that a
    // random edit is likely to hit markup.
    const QByteArray seeds[] = {
        QByteArray(kIcon),
        "<?xml version='1.0'?><a x='1' y=\"&#10;&lt;\">t<!--c--><![CDATA[d]]><?p q?>&amp;&#65;<b/>\r\n</a>",
    };
    // Whole and partial markup, references, line breaks and single bytes of longer UTF-8
    // sequences. Some can leave a document well formed and others break it, so both outcomes are
    // exercised.
    const char *pieces[] = {"<", ">", "&", "&amp;", "&#", ";", "\"", "'", "]]>", "]", "--", "-", "<!--", "-->",
                            "<![CDATA[", "<?", "?>", "\r", "\r\n", "\n", "\t", "\x01", "\x7f", "\xc3", "\xa9",
                            "\xc3\xa9", "\xef\xbb\xbf", "\xef\xbf\xbe", "\xed\xa0\x80", "\xf0\x9f\x98\x80", "/", "=",
                            ":", " ", "a", "xml", "&#x41;", "&#1;", "&lt;", "&foo;", "<b/>", "</b>", "x:", "1"};
    // A fixed seed gives the same documents on every run, so a failing round can be repeated.
    // Adding a seed document or a piece, or another call to random, changes the documents of the
    // rounds that follow.
    std::mt19937 random(12);
    int fast = 0;
    int wellFormed = 0;
    for (int round = 0; round < 3000; ++round) {
        // A copy, so edits do not carry over from one round to the next.
        QByteArray bytes = seeds[random() % std::size(seeds)];
        for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
            // The position may equal the size: for 10 bytes it runs from 0 to 10. At 10 an
            // insertion appends and a removal does nothing. Adding one also keeps the divisor
            // above zero.
            const qsizetype at = qsizetype(random() % size_t(bytes.size() + 1));
            switch (random() % 3) {
            case 0:
                bytes.insert(at, pieces[random() % std::size(pieces)]);
                break;
            case 1:
                bytes.remove(at, qsizetype(1 + random() % 4));
                break;
            default:
                // The one edit that writes through the index, so it has to leave out the position
                // just past the end.
                if (at < bytes.size())
                    bytes[at] = char(random() % 256);
                break;
            }
        }
        const Comparison c = Compare(bytes);
        fast += c.fastAccepted ? 1 : 0;
        wellFormed += c.streamResult == Result::Ok ? 1 : 0;
        // Stops at the first disagreement and prints the round and the damaged bytes. A document
        // that both readers refuse passes, as long as the results are the same.
        ASSERT_EQ(c.fault, "") << "round " << round << ": " << bytes.toStdString();
    }
    // Damage that leaves a document well formed mostly leaves it plain enough for the fast reader.
    std::cout << fast << " of " << wellFormed << " well-formed damaged documents read by the fast reader\n";
    // The fast count cannot exceed the well-formed one, because accepting a document the stream
    // reader refuses would already have failed above. With 1000 well-formed documents, at least
    // 751 must have been read by the fast reader.
    EXPECT_GT(fast, wellFormed * 3 / 4);
}

} // namespace
