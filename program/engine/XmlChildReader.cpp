#include "engine/XmlChildReader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {
// How much text one refill adds: small beside the largest child, large enough that refills are
// few.
constexpr std::size_t PieceSize = 256 * 1024;

[[noreturn]] void Malformed(const std::string& AWhy) {
    throw std::runtime_error("XML is not well-formed: " + AWhy);
}

bool IsSpace(char AChar) {
    return AChar == ' ' || AChar == '\t' || AChar == '\n' || AChar == '\r';
}

bool StartsWith(const char* AText, std::size_t APos, std::size_t AEnd, const char* APrefix) {
    const std::size_t length = std::strlen(APrefix);
    return AEnd - APos >= length && std::memcmp(AText + APos, APrefix, length) == 0;
}

// Offset of the first occurrence of ANeedle in [AFrom, AEnd), or AEnd.
std::size_t Find(const char* AText, std::size_t AFrom, std::size_t AEnd, const char* ANeedle) {
    const std::size_t length = std::strlen(ANeedle);
    if (AEnd - AFrom < length)
        return AEnd;
    const char* found = std::search(AText + AFrom, AText + AEnd, ANeedle, ANeedle + length);
    return static_cast<std::size_t>(found - AText);
}

enum class TToken { Incomplete, StartTag, EmptyTag, EndTag, Other };

// The markup that begins at APos (a '<'): its kind and, through ANext, the offset after it.
// Incomplete when the text ends before the markup does. Comments, processing instructions,
// CDATA sections and declarations are Other; their content is never taken for tags.
TToken ScanMarkup(const char* AText, std::size_t APos, std::size_t AEnd, std::size_t& ANext) {
    const auto after = [&](std::size_t AAt, std::size_t ALength, TToken AToken) {
        if (AAt >= AEnd)
            return TToken::Incomplete;
        ANext = AAt + ALength;
        return AToken;
    };
    if (AEnd - APos < 2)
        return TToken::Incomplete;
    const char kind = AText[APos + 1];
    if (kind == '/')
        return after(Find(AText, APos + 2, AEnd, ">"), 1, TToken::EndTag);
    if (kind == '?')
        return after(Find(AText, APos + 2, AEnd, "?>"), 2, TToken::Other);
    if (kind == '!') {
        if (AEnd - APos < 4)
            return TToken::Incomplete;
        if (StartsWith(AText, APos, AEnd, "<!--"))
            return after(Find(AText, APos + 4, AEnd, "-->"), 3, TToken::Other);
        if (AEnd - APos < 9)
            return TToken::Incomplete;
        if (StartsWith(AText, APos, AEnd, "<![CDATA["))
            return after(Find(AText, APos + 9, AEnd, "]]>"), 3, TToken::Other);
        // A document type declaration: its internal subset may hold '>' in brackets and quotes.
        int brackets = 0;
        char quote = 0;
        for (std::size_t at = APos + 2; at < AEnd; ++at) {
            const char c = AText[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ANext = at + 1;
                return TToken::Other;
            }
        }
        return TToken::Incomplete;
    }
    // A start tag: attribute values may hold '>'.
    char quote = 0;
    for (std::size_t at = APos + 1; at < AEnd; ++at) {
        const char c = AText[at];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            ANext = at + 1;
            return AText[at - 1] == '/' ? TToken::EmptyTag : TToken::StartTag;
        }
    }
    return TToken::Incomplete;
}

// The element name of the tag at APos ("<name" or "</name").
std::string TagName(const char* AText, std::size_t APos, std::size_t AEnd) {
    std::size_t at = APos + 1;
    if (at < AEnd && AText[at] == '/')
        ++at;
    const std::size_t begin = at;
    while (at < AEnd && !IsSpace(AText[at]) && AText[at] != '>' && AText[at] != '/')
        ++at;
    return std::string(AText + begin, at - begin);
}

// The value of the encoding pseudo-attribute of an XML declaration, or empty.
std::string DeclaredEncoding(const std::string& ADeclaration) {
    const std::size_t name = ADeclaration.find("encoding");
    if (name == std::string::npos)
        return std::string();
    std::size_t at = ADeclaration.find_first_of("\"'", name);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = ADeclaration.find(ADeclaration[at], at + 1);
    if (end == std::string::npos)
        return std::string();
    std::string value = ADeclaration.substr(at + 1, end - at - 1);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

void Parse(pugi::xml_document& ADocument, char* AText, std::size_t ASize,
           pugi::xml_encoding AEncoding) {
    const pugi::xml_parse_result parsed =
        ADocument.load_buffer_inplace(AText, ASize, pugi::parse_default, AEncoding);
    if (!parsed)
        Malformed(parsed.description());
}
} // namespace

TXmlChildReader::TXmlChildReader(const TResourceStream* AStream) {
    if (!AStream)
        throw std::runtime_error("data set stream is missing");
    FSource = std::make_unique<TDataSetReader>(*AStream);
}

TXmlChildReader::~TXmlChildReader() = default;

bool TXmlChildReader::Refill() {
    if (FCapacity - FFilled < PieceSize) {
        const std::size_t capacity = std::max(FCapacity * 2, FFilled + PieceSize);
        auto grown = std::make_unique<char[]>(capacity);
        if (FFilled > 0)
            std::memcpy(grown.get(), FText.get(), FFilled);
        FText = std::move(grown);
        FCapacity = capacity;
    }
    const std::size_t count = FSource->Read(FText.get() + FFilled, FCapacity - FFilled);
    FFilled += count;
    return count > 0;
}

void TXmlChildReader::Compact() {
    if (FScan == 0)
        return;
    std::memmove(FText.get(), FText.get() + FScan, FFilled - FScan);
    FFilled -= FScan;
    FScan = 0;
}

void TXmlChildReader::ReadProlog() {
    while (FFilled < 4 && Refill()) {
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(FText.get());
    if (FFilled >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        FScan = 3;
        Compact();
    }
    // Anything but UTF-8 text that begins with markup or spaces is left to the whole-document
    // parse, which detects and converts every encoding pugixml knows.
    const bool plain = FFilled >= 4 && (FText[0] == '<' || IsSpace(FText[0])) &&
                       std::all_of(bytes, bytes + 4, [](unsigned char c) { return c != 0; });
    if (!plain)
        return ReadWholeDocument();
    for (;;) {
        const char* found =
            static_cast<const char*>(std::memchr(FText.get() + FScan, '<', FFilled - FScan));
        if (!found) {
            FScan = FFilled;
            if (!Refill())
                Malformed("no document element found");
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(found - FText.get());
        // A document type declaration has a grammar of its own: such a document is read whole.
        if (FFilled - at >= 4 && FText[at + 1] == '!' &&
            !StartsWith(FText.get(), at, FFilled, "<!--"))
            return ReadWholeDocument();
        std::size_t next = 0;
        const TToken token = ScanMarkup(FText.get(), at, FFilled, next);
        if (token == TToken::Incomplete) {
            FScan = at;
            if (!Refill())
                Malformed("the document ends inside markup");
            continue;
        }
        if (at == 0 && token == TToken::Other && StartsWith(FText.get(), 0, FFilled, "<?xml")) {
            const std::string encoding = DeclaredEncoding(std::string(FText.get(), next));
            if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8") {
                FScan = 0;
                return ReadWholeDocument();
            }
        }
        if (token == TToken::EndTag)
            Malformed("end tag before the document element");
        if (token == TToken::Other) {
            FScan = next;
            continue;
        }
        // The document element: the prolog and its start tag are checked as one small document.
        RefuseNul(0, next);
        std::string head(FText.get(), token == TToken::StartTag ? next - 1 : next);
        if (token == TToken::StartTag)
            head += "/>";
        pugi::xml_document check;
        Parse(check, head.data(), head.size(), pugi::encoding_utf8);
        FRootName = TagName(FText.get(), at, FFilled);
        FScan = next;
        if (token == TToken::EmptyTag)
            return FinishAfterRoot(next);
        FDepth = 1;
        FPhase = TPhase::InRoot;
        Compact();
        return;
    }
}

void TXmlChildReader::ReadWholeDocument() {
    while (Refill()) {
    }
    Parse(FDocument, FText.get(), FFilled, pugi::encoding_auto);
    FPhase = TPhase::WholeDocument;
    FWholeChild = pugi::xml_node();
}

void TXmlChildReader::FinishAfterRoot(std::size_t AFrom) {
    FScan = AFrom;
    Compact();
    while (Refill()) {
    }
    RefuseNul(0, FFilled);
    // What follows the document element must be well-formed too; text there is ignored, as a
    // whole-document parse ignores it.
    if (!std::all_of(FText.get(), FText.get() + FFilled, IsSpace)) {
        pugi::xml_document rest;
        const pugi::xml_parse_result parsed = rest.load_buffer_inplace(
            FText.get(), FFilled, pugi::parse_default, pugi::encoding_utf8);
        if (!parsed && parsed.status != pugi::status_no_document_element)
            Malformed(parsed.description());
    }
    FPhase = TPhase::Done;
    FText.reset();
    FCapacity = FFilled = FScan = 0;
}

void TXmlChildReader::CheckInRoot(std::size_t ABegin, std::size_t AEnd) {
    // Markup between the root's children (a comment, an instruction, a CDATA section) or the
    // root's end tag: pugixml judges it where it stands, inside an element of the root's name.
    RefuseNul(ABegin, AEnd);
    std::string markup = "<" + FRootName + ">";
    markup.append(FText.get() + ABegin, AEnd - ABegin);
    const bool endTag = FText[ABegin + 1] == '/';
    if (!endTag)
        markup += "</" + FRootName + ">";
    pugi::xml_document check;
    Parse(check, markup.data(), markup.size(), pugi::encoding_utf8);
}

void TXmlChildReader::RefuseNul(std::size_t ABegin, std::size_t AEnd) const {
    // NUL is no character of XML. pugixml takes it for the end of the text and decides by the
    // text's last character what it closes, which a part parsed alone would decide otherwise.
    if (AEnd > ABegin && std::memchr(FText.get() + ABegin, '\0', AEnd - ABegin))
        Malformed("a NUL byte in the text");
}

pugi::xml_node TXmlChildReader::ParseChild(std::size_t ABegin, std::size_t AEnd) {
    RefuseNul(ABegin, AEnd);
    Parse(FDocument, FText.get() + ABegin, AEnd - ABegin, pugi::encoding_utf8);
    return FDocument.document_element();
}

pugi::xml_node TXmlChildReader::Next() {
    if (FPhase == TPhase::Prolog)
        ReadProlog();
    if (FPhase == TPhase::WholeDocument) {
        FWholeChild =
            FWholeChild ? FWholeChild.next_sibling() : FDocument.document_element().first_child();
        while (FWholeChild && FWholeChild.type() != pugi::node_element)
            FWholeChild = FWholeChild.next_sibling();
        return FWholeChild;
    }
    if (FPhase == TPhase::Done)
        return pugi::xml_node();
    // The previous child's tree points into the text about to be moved.
    FDocument.reset();
    Compact();
    for (;;) {
        const char* found =
            static_cast<const char*>(std::memchr(FText.get() + FScan, '<', FFilled - FScan));
        if (FDepth == 1)
            RefuseNul(FScan, found ? static_cast<std::size_t>(found - FText.get()) : FFilled);
        if (!found) {
            FScan = FFilled;
            if (FDepth == 1)
                Compact(); // text between the root's children is not kept
            if (!Refill())
                Malformed("the document ends before its root element does");
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(found - FText.get());
        std::size_t next = 0;
        const TToken token = ScanMarkup(FText.get(), at, FFilled, next);
        if (token == TToken::Incomplete) {
            FScan = at;
            if (FDepth == 1)
                Compact();
            if (!Refill())
                Malformed("the document ends inside markup");
            continue;
        }
        const std::size_t begin = at;
        FScan = next;
        switch (token) {
        case TToken::StartTag:
            if (FDepth == 1)
                FChild = begin;
            ++FDepth;
            break;
        case TToken::EmptyTag:
            if (FDepth == 1)
                return ParseChild(begin, next);
            break;
        case TToken::EndTag:
            if (FDepth == 1) {
                CheckInRoot(begin, next);
                FinishAfterRoot(next);
                return pugi::xml_node();
            }
            if (--FDepth == 1)
                return ParseChild(FChild, next);
            break;
        default:
            if (FDepth == 1)
                CheckInRoot(begin, next);
            break;
        }
    }
}
