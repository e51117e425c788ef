// Fuzzes the child-by-child reading of the loaders' documents against a whole-document parse of
// the same bytes: both accept or both refuse, and when they accept, the element children of the
// root are the same, in the same order, with the same content (documents without NUL bytes). The
// first byte chooses whether the rest is read as a zlib stream (odd) or as an uncompressed document
// (even).
#include "FuzzSupport.h"

#include "engine/Compression.h"
#include "engine/XmlChildReader.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string Printed(const pugi::xml_node& ANode) {
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    if (ASize == 0)
        return 0;
    const bool compressed = AData[0] & 1;
    std::vector<std::uint8_t> document(AData + 1, AData + ASize);

    std::vector<std::string> whole;
    bool wholeFailed = false;
    {
        std::vector<char> text(document.begin(), document.end());
        pugi::xml_document parsed;
        if (parsed.load_buffer_inplace(text.data(), text.size(), pugi::parse_default,
                                       pugi::encoding_auto)) {
            for (const pugi::xml_node child : parsed.document_element().children())
                if (child.type() == pugi::node_element)
                    whole.push_back(Printed(child));
        } else {
            wholeFailed = true;
        }
    }

    const std::unique_ptr<TResourceStream> stream =
        compressed ? std::make_unique<TResourceStream>(DeflateZlib(document))
                   : TResourceStream::Uncompressed(document);
    std::vector<std::string> pieces;
    bool piecesFailed = false;
    try {
        TXmlChildReader reader(stream.get());
        while (const pugi::xml_node child = reader.Next())
            pieces.push_back(Printed(child));
    } catch (const std::runtime_error&) {
        piecesFailed = true;
    }
    // A NUL byte: refused by the child-by-child reading wherever it stands in a UTF-8 document,
    // while pugixml reads it as the end of the text; UTF-16 documents hold NUL bytes as a rule.
    // Such inputs must only not crash.
    if (std::find(document.begin(), document.end(), 0) != document.end())
        return 0;
    FUZZ_CHECK(piecesFailed == wholeFailed,
               QStringLiteral("accepted by one reading, refused by the other"));
    if (!wholeFailed)
        FUZZ_CHECK(pieces == whole, QStringLiteral("children differ between the two readings"));
    return 0;
}
