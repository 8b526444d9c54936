#pragma once
#include "controls/svg/XMLNode.h"

#include <QByteArray>
#include <memory>

namespace DrawSVG {

// Reads the plain XML that icons are made of (UTF-8, the predefined entities, character references,
// comments, CDATA sections, simple processing instructions) straight from the bytes, into the same
// tree the stream reader builds. Anything else (a DOCTYPE, another encoding, a name beyond ASCII, a
// document at a limit) and every error is left to the stream reader, so that it alone decides what
// is malformed.
class XMLScanner {
public:
    // The document's tree, or null when the document is left to the stream reader.
    static std::unique_ptr<XMLNode> Read(const QByteArray &bytes);

private:
    class Reader;
};

} // namespace DrawSVG
