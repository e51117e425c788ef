// Reading a document one child of its root at a time must accept, refuse and give exactly what
// a whole-document parse does: the same element children, with the same content, and a failure
// for the same documents; at every place where a piece of the stream ends.
#include "engine/Compression.h"
#include "engine/XmlChildReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The result of one way of reading: whether it failed, and the element children as printed text.
struct TOutcome {
    bool Failed = false;
    std::vector<std::string> Children; // each child printed without formatting

    bool operator==(const TOutcome&) const = default;
};

// gtest calls this to print an outcome in a failed comparison; each child is cut to 120 characters
// to keep the output short.
void PrintTo(const TOutcome& AOutcome, std::ostream* AOut) {
    *AOut << (AOutcome.Failed ? "failed" : "read") << ", " << AOutcome.Children.size()
          << " children";
    for (const std::string& child : AOutcome.Children)
        *AOut << "\n  " << child.substr(0, 120);
}

// format_raw prints without indentation or line breaks, so children from both readings compare as
// equal text.
std::string Printed(const pugi::xml_node& ANode) {
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}

// The reference reading. AText is taken by value because the in-place load writes into its buffer,
// and encoding_auto lets pugixml detect the encoding.
TOutcome WholeDocument(std::string AText) {
    TOutcome outcome;
    pugi::xml_document document;
    if (!document.load_buffer_inplace(AText.data(), AText.size(), pugi::parse_default,
                                      pugi::encoding_auto)) {
        outcome.Failed = true;
        return outcome;
    }
    // Only element children count; text, comments and instructions between them are left out.
    for (const pugi::xml_node child : document.document_element().children())
        if (child.type() == pugi::node_element)
            outcome.Children.push_back(Printed(child));
    return outcome;
}

// The stream holds either the bytes as they are or their zlib compression, so each document is
// read both ways.
std::unique_ptr<TResourceStream> StreamOf(const std::string& AText, bool ACompressed) {
    std::vector<std::uint8_t> bytes(AText.begin(), AText.end());
    if (!ACompressed)
        return TResourceStream::Uncompressed(std::move(bytes));
    return std::make_unique<TResourceStream>(DeflateZlib(bytes));
}

// Reads through TXmlChildReader until Next gives an empty node. A failure arrives as
// std::runtime_error, and children read before it are dropped so that it compares equal to a
// failed whole parse, which has none.
TOutcome ChildByChild(const TResourceStream* AStream) {
    TOutcome outcome;
    try {
        TXmlChildReader reader(AStream);
        while (const pugi::xml_node child = reader.Next())
            outcome.Children.push_back(Printed(child));
    } catch (const std::runtime_error&) {
        outcome.Failed = true;
        outcome.Children.clear();
    }
    return outcome;
}

// Meant for ASCII only: each character gets a zero high byte after the little-endian mark.
std::string Utf16Le(const std::string& AAscii) {
    std::string out = "\xFF\xFE";
    for (const char c : AAscii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Has a declaration, an entity, a character reference and two children, version and chapter.
const std::string kPlain = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
                           "  <version>2023</version>\n"
                           "  <chapter><name>1</name><desc>A &amp; B &#233;</desc></chapter>\n"
                           "</root>\n";

TEST(XmlChildReader, GivesWhatAWholeDocumentParseGives) {
    const struct {
        const char* Name;
        std::string Text;
        bool Fails;
    } cases[] = {
        {"declaration, children and entities", kPlain, false},
        {"UTF-8 byte-order mark, no declaration", "\xEF\xBB\xBF<root><a>\xC3\xA9</a></root>",
         false},
        {"declaration naming utf-8 in capitals",
         "<?xml version='1.0' encoding='UTF-8'?><root><a/></root>", false},
        {"document type with '>' in its internal subset",
         "<!DOCTYPE root [ <!ELEMENT root ANY> <!ATTLIST a b CDATA \"x>y\"> ]><root><a/></root>",
         false},
        {"comments and instructions around and between the children",
         "<!-- c > --><?pi x?><root><!-- <b> --><a/>text<?p <c>?><b>x</b></root><!-- tail -->",
         false},
        {"CDATA holding tags", "<root><a><![CDATA[</a><b>]]></a><c/></root>", false},
        {"attribute values holding '>' and '/>'",
         "<root><a t=\"x>y\" u='/>'>1</a><b t=\"/\"/></root>", false},
        {"an attribute value holding '/>' first", "<root><a u='/>'>1</a></root>", false},
        {"empty-element root", "<root/>", false},
        {"root without children", "<root>only text</root>", false},
        {"root with attributes", "<root xmlns=\"u\" v='1'><a/></root>", false},
        {"spaces in the end tags", "<root ><a >1</a ></root >", false},
        {"nested elements named as the root", "<root><root><root/></root></root>", false},
        {"text and an element after the root", "<root><a/></root>junk<other/>", false},
        {"Latin-1 declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><a>caf\xE9</a></root>", false},
        {"UTF-16 with a byte-order mark", Utf16Le("<root><a>x</a><b/></root>"), false},
        {"root end tag of another name", "<root><a/></rot>", true},
        {"root never ended", "<root><a/>", true},
        {"document ends inside a child", "<root><a><b>", true},
        {"mismatched tags inside a child", "<root><a><b></a></b></root>", true},
        {"malformed root start tag", "<root a=1><a/></root>", true},
        {"end tag before any element", "</root><root/>", true},
        {"stray end tag after the root", "<root/></x>", true},
        {"unterminated comment in a child", "<root><a><!-- </a></root>", true},
        {"unterminated comment between children", "<root><a/><!-- </root>", true},
        {"only a comment", "<!-- only -->", true},
        {"document type with an unclosed internal subset",
         "<!DOCTYPE r [ <!ENTITY e \"v\"> ><r><x/></r>", false},
        {"unknown declaration between children", "<root><a/><!oops[<b>]]><b/></root>", true},
        {"document type between children", "<root><a/><!DOCTYPE x><b/></root>", true},
        {"XML declaration between children", "<root><a/><?xml version=\"1.0\"?></root>", false},
        {"instruction without a name between children", "<root><a/><? x?></root>", true},
        {"root end tag with something after its name", "<root><a/></root x>", true},
        {"only text", "hello", true},
        {"nothing", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TOutcome expected = WholeDocument(c.Text);
        // Checks each case against pugixml itself, so a case marked to fail is one the whole parse
        // really refuses.
        ASSERT_EQ(expected.Failed, c.Fails) << "the fixture does not show what it is meant to";
        for (const bool compressed : {false, true}) {
            SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
            const auto stream = StreamOf(c.Text, compressed);
            EXPECT_EQ(ChildByChild(stream.get()), expected);
        }
    }
}

// A document of many pieces: children and markup cut at every kind of place by the ends of the
// pieces the stream is read in, and one child larger than a piece.
TEST(XmlChildReader, ChildrenAcrossPieceEndsAreWhole) {
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n";
    // Each of the 6000 items holds an attribute with '>', a comment, an entity and a CDATA
    // section, so piece ends fall inside every kind of markup.
    for (int i = 0; i < 6000; ++i) {
        text += "  <item n=\"" + std::to_string(i) + "\" t='a>b'><!-- note " + std::to_string(i) +
                " --><name>Item " + std::to_string(i) +
                " &amp; more</name><![CDATA[<x>]]></item>\r\n";
        // Text and an instruction follow items 7, 1007 and so on, six times in all.
        if (i % 1000 == 7)
            text += "  text between children <?pi " + std::to_string(i) + "?>\n";
    }
    text += "  <large>";
    // The large child holds 40000 small elements, making it larger than a piece.
    for (int i = 0; i < 40000; ++i)
        text += "<p>" + std::to_string(i) + "</p>";
    text += "</large>\n</root>\n";
    // Guards that the document stays longer than 768 KiB.
    ASSERT_GT(text.size(), 3u * 256 * 1024);
    const TOutcome expected = WholeDocument(text);
    ASSERT_FALSE(expected.Failed);
    // 6000 items plus the large child.
    ASSERT_EQ(expected.Children.size(), 6001u);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        const auto stream = StreamOf(text, compressed);
        EXPECT_EQ(ChildByChild(stream.get()), expected);
    }
}

// NUL is no character of XML; pugixml reads one as the end of the text, and a part parsed alone
// would end elsewhere than the whole. A UTF-8 document holding one is refused wherever it is.
TEST(XmlChildReader, DocumentsHoldingANulAreRefused) {
    // Lengths are given because a literal would end at its NUL, and the check below makes sure
    // each length still reaches it; the first is 21 bytes of declaration, the NUL and 17 bytes of
    // root, 39 in all.
    const std::string cases[] = {
        std::string("<?xml version=\"1.0\"?>\0<root><a/></root>", 39),
        std::string("<root a='/\0'><a/></root>", 25),
        std::string("<root><a/>\0<b/></root>", 23),
        std::string("<root><a>\0</a><b/></root>", 26),
        std::string("<root><a></a\0x/a></root>", 25),
        std::string("<root><a/><!--\0--></root>", 25),
        std::string("<root><a/></root\0 x>", 21),
        std::string("<root><a/></root>\0x", 19),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_NE(text.find('\0'), std::string::npos);
        for (const bool compressed : {false, true}) {
            const auto stream = StreamOf(text, compressed);
            EXPECT_TRUE(ChildByChild(stream.get()).Failed);
        }
    }
}

TEST(XmlChildReader, DamagedStreamsFail) {
    std::vector<std::uint8_t> sound =
        DeflateZlib(std::span(reinterpret_cast<const std::uint8_t*>(kPlain.data()), kPlain.size()));
    // Drops the last six bytes, cutting off the end of the compressed data.
    std::vector<std::uint8_t> truncated(sound.begin(), sound.end() - 6);
    std::vector<std::uint8_t> trailing = sound;
    trailing.push_back(0);
    std::vector<std::uint8_t> checksum = sound;
    // The last byte belongs to the zlib trailer's Adler-32 checksum, so flipping its lowest bit
    // leaves the data in place but breaks the check.
    checksum.back() ^= 0x01;
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    } cases[] = {{"truncated", truncated},
                 {"a byte after the end", trailing},
                 {"wrong checksum", checksum},
                 {"not zlib", {'<', 'r', '/', '>'}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TResourceStream stream(c.Bytes);
        EXPECT_TRUE(ChildByChild(&stream).Failed);
    }
    // A null stream fails too, through the same exception.
    EXPECT_TRUE(ChildByChild(nullptr).Failed);
}

TEST(XmlChildReader, AfterTheLastChildStaysEnded) {
    const auto stream = StreamOf(kPlain, true);
    TXmlChildReader reader(stream.get());
    EXPECT_STREQ(reader.Next().name(), "version");
    EXPECT_STREQ(reader.Next().name(), "chapter");
    // Next keeps giving an empty node once the last child has been read.
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Next());
}

} // namespace
