#include "controls/svg/XMLNode.h"
#include "controls/svg/XMLScanner.h"

#include <QXmlStreamReader>
#include <atomic>

namespace DrawSVG {

namespace {
// Documents are only read while being made, so this moves only when a drawn document is edited.
std::atomic<uint64_t> sEdition{1};
} // namespace

uint64_t XMLNode::Edition()
{
    return sEdition.load(std::memory_order_relaxed);
}

XMLNode &XMLNode::AppendChild(std::unique_ptr<XMLNode> child)
{
    sEdition.fetch_add(1, std::memory_order_relaxed);
    mChildren.push_back(std::move(child));
    return *mChildren.back();
}

QString XMLNode::GetAttribute(const QString &name) const
{
    for (const auto &attribute : mAttributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return QString();
}

void XMLNode::SetAttribute(const QString &name, const QString &value)
{
    mCache.reset();
    sEdition.fetch_add(1, std::memory_order_relaxed);
    for (auto &attribute : mAttributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    mAttributes.append({name, value});
}

std::unique_ptr<XMLNode> XMLNode::ParseDocument(const QByteArray &bytes, ParseResult *result)
{
    // Icons are nearly always plain UTF-8 the scanner reads several times faster; whatever it
    // leaves, errors included, the stream reader reads from the start.
    if (std::unique_ptr<XMLNode> document = XMLScanner::Read(bytes)) {
        if (result)
            *result = ParseResult::Ok;
        return document;
    }
    return ParseWithStreamReader(bytes, result);
}

std::unique_ptr<XMLNode> XMLNode::ParseFastOnly(const QByteArray &bytes)
{
    return XMLScanner::Read(bytes);
}

std::unique_ptr<XMLNode> XMLNode::ParseWithStreamReader(const QByteArray &bytes, ParseResult *result)
{
    auto document = std::make_unique<XMLNode>(QStringLiteral("#document"));
    std::vector<XMLNode *> open{document.get()};
    int nodes = 0;
    // Prefixes are kept as part of the names, declared or not, so namespace processing stays off.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(kMaxEntityExpansion);

    auto add = [&](std::unique_ptr<XMLNode> node) -> XMLNode * {
        ++nodes;
        // A document being read has not been drawn: no change to count.
        open.back()->mChildren.push_back(std::move(node));
        return open.back()->mChildren.back().get();
    };
    auto fail = [&](ParseResult why) {
        if (result)
            *result = why;
        return std::unique_ptr<XMLNode>();
    };

    bool lastWasText = false;
    while (!reader.atEnd()) {
        QXmlStreamReader::TokenType token = reader.readNext();
        if (nodes > kMaxNodes)
            return fail(ParseResult::TooComplex);
        bool text = false;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) > kMaxDepth)
                return fail(ParseResult::TooComplex);
            auto element = std::make_unique<XMLNode>(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element->mAttributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            open.push_back(add(std::move(element)));
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.size() > 1)
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                add(std::make_unique<XMLNode>(QStringLiteral("#cdata-section"), reader.text().toString()));
            } else if (lastWasText) {
                // The reader may hand one run of text over in pieces; a document keeps it as one node.
                XMLNode &previous = *open.back()->mChildren.back();
                previous.Value += reader.text();
                text = true;
            } else if (open.size() > 1) {
                add(std::make_unique<XMLNode>(QStringLiteral("#text"), reader.text().toString()));
                text = true;
            }
            break;
        case QXmlStreamReader::Comment:
            add(std::make_unique<XMLNode>(QStringLiteral("#comment"), reader.text().toString()));
            break;
        default:
            break;
        }
        lastWasText = text;
    }
    if (reader.hasError())
        return fail(ParseResult::Malformed);
    if (result)
        *result = ParseResult::Ok;
    return document;
}

} // namespace DrawSVG
