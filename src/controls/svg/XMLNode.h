#pragma once
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace DrawSVG {

struct DrawingPlan;

// A node of a parsed SVG document, kept the way the renderer walks it: elements with their
// attributes in document order, text ("#text"), CDATA sections ("#cdata-section") and comments
// ("#comment") as nodes of their own. Names keep their namespace prefix ("sodipodi:namedview",
// "xlink:href"). The document itself is a node named "#document" whose children are the top-level nodes.
class XMLNode {
public:
    // Deeper documents are refused: the renderer walks the tree recursively.
    static constexpr int kMaxDepth = 200;
    // Documents with more nodes than this are refused.
    static constexpr int kMaxNodes = 500000;
    // Characters one entity reference may expand to; a document whose entities expand further is
    // refused as malformed. The program's own figure, so what a document reads as does not change
    // with the Qt version's default.
    static constexpr int kMaxEntityExpansion = 4096;

    enum class ParseResult { Ok, Malformed, TooComplex };

    // Parses bytes of XML; the result is null unless it is Ok.
    static std::unique_ptr<XMLNode> ParseDocument(const QByteArray &bytes, ParseResult *result);
    // The two readers behind ParseDocument, each alone, so that they can be compared: the stream
    // reader decides every document; the fast one returns null for any document it leaves to it.
    static std::unique_ptr<XMLNode> ParseWithStreamReader(const QByteArray &bytes, ParseResult *result);
    static std::unique_ptr<XMLNode> ParseFastOnly(const QByteArray &bytes);

    explicit XMLNode(QString name, QString value = QString()) : Name(std::move(name)), Value(std::move(value)) {}

    QString Name;
    QString Value;

    int ChildCount() const { return int(mChildren.size()); }
    const XMLNode &Child(int index) const { return *mChildren.at(size_t(index)); }
    const XMLNode *FirstChild() const { return mChildren.empty() ? nullptr : mChildren.front().get(); }
    // Counts as a change to the document, as SetAttribute does.
    XMLNode &AppendChild(std::unique_ptr<XMLNode> child);

    int AttributeCount() const { return int(mAttributes.size()); }
    QString AttributeName(int index) const { return mAttributes.at(index).first; }
    QString AttributeValue(int index) const { return mAttributes.at(index).second; }
    // The value of the attribute of exactly that name; empty when there is none.
    QString GetAttribute(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);

    // Counts the changes made to any document after it was drawn; what was drawn from a document
    // remembers the count it was made at.
    static uint64_t Edition();

    // What the renderer read from this element's attributes, so that drawing a document again does
    // not read them again: its own style and transform when there are no style sheets, that style
    // over the inherited one, and its path data with the text
    // it was read from. Dropped when an attribute changes; a document is drawn by one thread at a time.
    struct RenderCache {
        bool ownStyleRead = false;
        QHash<QString, QString> ownStyle;
        std::array<double, 9> ownMatrix{};
        // The inherited style last combined with the own one, and the result.
        bool combinedRead = false;
        QHash<QString, QString> inheritedStyle;
        QHash<QString, QString> combinedStyle;
        // The paint last read from a combined style, while the element is given that same style.
        bool paintRead = false;
        QHash<QString, QString> paintStyle;
        QString fill;
        QString stroke;
        double strokeWidth = 0;
        QColor fillColor;
        QColor strokeColor;
        bool evenOdd = false;
        bool pathRead = false;
        QString pathData;
        QPainterPath path;
        // An image element's decoded picture and the reference it came from.
        QString imageHref;
        QImage image;
        // For a root: its width and height (a number of pixels, a percentage of the target's side, or
        // the target's side when 0 and not a percentage) and its viewBox, as read.
        bool rootRead = false;
        std::array<double, 2> rootSize{};
        std::array<bool, 2> rootPercent{};
        bool rootHasViewBox = false;
        std::array<double, 4> rootViewBox{};
        // For a root: its whole drawing, recorded at the first drawing of this Edition and replayed
        // after; or, when refused, the document is walked every time.
        std::shared_ptr<DrawingPlan> plan;
        bool planRefused = false;
        uint64_t planEdition = 0;
    };
    RenderCache &Cache() const
    {
        if (!mCache)
            mCache = std::make_unique<RenderCache>();
        return *mCache;
    }

private:
    friend class XMLScanner;
    std::vector<std::unique_ptr<XMLNode>> mChildren;
    QList<QPair<QString, QString>> mAttributes;
    mutable std::unique_ptr<RenderCache> mCache;
};

} // namespace DrawSVG
