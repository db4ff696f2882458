/*
 * Pins down how the zlib and XML helpers treat good, damaged and oversized input. The zlib tests
 * send bytes through zlibCompress and back through zlibDecompress under an output cap, while
 * deflateWith and zipBomb call zlib directly for streams the helper is not asked to make. The XML
 * tests parse text into a pugi document and compare what serializeXml and the two writers give for
 * it. A refusal shows as a result that tests false, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <zlib.h>
#include <algorithm>
#include "test_bytes.h"

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"

namespace platform {
namespace {

using testbytes::Bytes;
using testbytes::bytesOf;
using testbytes::randomBytes;

// The same data in another deflate wrapper: windowBits 31 is gzip, -15 raw.
Bytes deflateWith(const Bytes& data, int windowBits) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, since the bound depends on the wrapper and
    // settings. With that much room a single Z_FINISH call can end the stream, so no output loop
    // is needed.
    Bytes out(deflateBound(&zs, data.size()));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A zlib header and then `copies` independent deflate blocks, each 1 MiB of
// zeros in about 1 KiB: a few MiB that would inflate to gigabytes.
Bytes zipBomb(int copies) {
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, 9), Z_OK);
    Bytes zeros(1 << 20), buf(1 << 16), header, block;
    // Compresses the same 1 MiB of zeros on each call and appends the output. A full buf may mean
    // that more output is waiting, so the loop goes on until deflate leaves room in it.
    auto run = [&](Bytes& into) {
        zs.next_in = zeros.data();
        zs.avail_in = static_cast<uInt>(zeros.size());
        do {
            zs.next_out = buf.data();
            zs.avail_out = static_cast<uInt>(buf.size());
            deflate(&zs, Z_FULL_FLUSH);  // resets the window: the next block stands alone
            into.insert(into.end(), buf.data(), buf.data() + (buf.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    // The first run carries the two-byte zlib header along with its block, the second only a
    // block, so the order matters. The result inflates to copies + 1 MiB and has neither a final
    // block nor a checksum.
    run(header);
    run(block);
    deflateEnd(&zs);
    Bytes out = header;
    for (int i = 0; i < copies; ++i)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

TEST(Zlib, RoundTripsAnyInput) {
    const Bytes cases[] = {
        {},
        {0},
        bytesOf("<fort day=\"12\">Haldrune</fort>"),
        randomBytes(3 << 20, 1),  // incompressible and larger than one work chunk
        Bytes(5 << 20, 'z'),
    };
    for (const auto& data : cases) {
        Bytes packed = zlibCompress(data);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x78) << "zlib header, size " << data.size();
        // The first two bytes, read as one big-endian number, must divide by 31: 0x78 0x9C is
        // 30876, or 31 * 996.
        EXPECT_EQ((packed[0] * 256 + packed[1]) % 31, 0) << "zlib header check bits";
        // The cap is the exact size, so the empty case runs with a cap of 0.
        auto back = zlibDecompress(packed, data.size());
        ASSERT_TRUE(back) << "size " << data.size();
        EXPECT_EQ(*back, data);
        EXPECT_EQ(zlibCompress(data), packed) << "deterministic";
    }
}

TEST(Zlib, ReadsStreamsOfOtherZlibWriters) {
    Bytes data = bytesOf(std::string(1000, 'q') + "tail");
    // compress2 takes the buffer's capacity in size and puts the written length back there, hence
    // the resize afterwards. The cap of 5000 is well above the 1004 bytes of data: it is a limit,
    // not an expected length.
    uLongf size = compressBound(data.size());
    Bytes packed(size);
    ASSERT_EQ(compress2(packed.data(), &size, data.data(), data.size(), 1), Z_OK);
    packed.resize(size);
    EXPECT_EQ(zlibDecompress(packed, 5000), data);
}

TEST(Zlib, OutputCapIsInclusive) {
    Bytes data(1000, 7);
    Bytes packed = zlibCompress(data);
    EXPECT_TRUE(zlibDecompress(packed, 1000));
    EXPECT_FALSE(zlibDecompress(packed, 999));
    EXPECT_FALSE(zlibDecompress(packed, 0));
    // An empty result within the cap is a success and must stay distinct from a refusal.
    EXPECT_TRUE(zlibDecompress(zlibCompress({}), 0));
}

TEST(Zlib, StopsAtTheCapInsteadOfInflatingABomb) {
    // 4096 blocks: 4 GiB if inflated in full, which would not fit in a test.
    Bytes bomb = zipBomb(4096);
    ASSERT_LT(bomb.size(), 8u << 20);
    // The first block alone fills the cap of 1 MiB exactly, so the second already goes past it.
    EXPECT_FALSE(zlibDecompress(bomb, 1 << 20));
}

TEST(Zlib, RefusesAnythingButOneCompleteStream) {
    Bytes data = bytesOf("some saved game text, long enough to compress a little: aaaaaaaaaaaaaaaaaaaa");
    Bytes good = zlibCompress(data);
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    // Two header bytes and four of checksum make 6, so a longer stream has deflate data too and
    // each cut below removes something real.
    ASSERT_GT(good.size(), 6u);
    Bytes badSum = good;
    // The stream ends with its checksum, so this flip leaves the header and the compressed data
    // intact.
    badSum.at(badSum.size() - 1) ^= 1;
    Bytes badHeader = good;
    // Changing the lowest bit moves the header number by one, so it no longer divides by 31.
    badHeader.at(1) ^= 1;
    Bytes trailing(good.size() + 1, 0);
    std::copy(good.begin(), good.end(), trailing.begin());
    struct Case {
        const char* what;
        Bytes input;
    };
    const Case cases[] = {
        {"empty", {}},
        {"plain text", data},
        {"gzip", deflateWith(data, 31)},
        {"raw deflate", deflateWith(data, -15)},
        {"header only", cut(2)},
        {"cut in half", cut(good.size() / 2)},
        {"checksum cut", cut(good.size() - 1)},
        {"bad checksum", badSum},
        {"bad header", badHeader},
        {"trailing byte", trailing},
        {"two streams",
         [&] {
             Bytes two = good;
             two.insert(two.end(), good.begin(), good.end());
             return two;
         }()},
    };
    // The cap is far above the size of data, so none of these refusals can come from the output
    // limit.
    for (const auto& c : cases)
        EXPECT_FALSE(zlibDecompress(c.input, 1 << 20)) << c.what;
}

TEST(Xml, ParsesAndWritesDeterministically) {
    const std::string text =
        "<fort day=\"3\" name=\"Zo&#235; &amp; &quot;Kin&quot; &lt;east&gt;\">"
        "<quenlo id=\"1\">T&#246;kyo &amp; Ren&apos;s</quenlo><empty/></fort>";
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(parseXml(text, doc, &error)) << error;
    EXPECT_STREQ(doc.child("fort").attribute("name").value(), "Zo\u00eb & \"Kin\" <east>");
    EXPECT_STREQ(doc.child("fort").child_value("quenlo"), "T\u00f6kyo & Ren's");

    // Writing does not restore the input's spelling: character references become UTF-8 text,
    // &apos; a plain apostrophe, and > stays bare in an attribute. An empty indent also drops the
    // line breaks and the space in <empty/>.
    EXPECT_EQ(serializeXml(doc, ""),
              "<fort day=\"3\" name=\"Zo\u00eb &amp; &quot;Kin&quot; &lt;east>\">"
              "<quenlo id=\"1\">T\u00f6kyo &amp; Ren's</quenlo><empty/></fort>");
    EXPECT_EQ(serializeXml(doc, "  "),
              "<fort day=\"3\" name=\"Zo\u00eb &amp; &quot;Kin&quot; &lt;east>\">\n"
              "  <quenlo id=\"1\">T\u00f6kyo &amp; Ren's</quenlo>\n"
              "  <empty />\n"
              "</fort>\n");

    pugi::xml_document again;
    // Indentation must not come back as text nodes, or the two compact forms would differ.
    ASSERT_TRUE(parseXml(serializeXml(doc, "\t"), again));
    EXPECT_EQ(serializeXml(again, ""), serializeXml(doc, ""));
}

// The text writer gives what the tree gives written out, for every byte a
// text can hold, empty texts and elements, and nesting.
TEST(Xml, TextWriterWritesWhatTheTreeWrites) {
    std::string everyByte;
    // Zero is left out here because the "before\0after" text covers it; that one needs its
    // explicit length of 12 to reach past the zero.
    for (int c = 1; c < 256; ++c)
        everyByte += static_cast<char>(c);
    const std::string texts[] = {"",
                                 " ",
                                 "plain",
                                 "a & b < c > d \" e ' f",
                                 "&amp; already escaped",
                                 "tab\tline\nreturn\r",
                                 "Zo\u00eb T\u00f6kyo",
                                 std::string("before\0after", 12),
                                 everyByte};
    pugi::xml_document doc;
    XmlTreeWriter tree(doc);
    XmlTextWriter text;
    // The writers are unrelated types to this test, so a generic lambda replays the same calls on
    // each. Every begin needs its end: the last three close nested, list and data.
    auto both = [&](auto&& write) {
        write(tree);
        write(text);
    };
    both([&](auto& w) {
        w.begin("data");
        w.leaf("version", "3");
        w.begin("empty");
        w.end();
        w.begin("list");
        for (const auto& t : texts)
            w.leaf("item", t);
        w.begin("nested");
        w.begin("deeper");
        w.leaf("x", "1");
        w.end();
        w.begin("alsoEmpty");
        w.end();
        w.end();
        w.end();
        w.end();
    });
    const std::string written = text.take();
    EXPECT_EQ(written, serializeXml(doc, ""));
    pugi::xml_document again;
    ASSERT_TRUE(parseXml(written, again));
    // Three steps from the first item reach the fourth text. This counts on the empty and the
    // blank text each having an item of their own.
    pugi::xml_node item = again.child("data").child("list").child("item");
    for (int i = 0; i < 3; ++i)
        item = item.next_sibling("item");
    EXPECT_STREQ(item.child_value(), "a & b < c > d \" e ' f");
    // The first take handed the text over and left the writer empty.
    EXPECT_TRUE(text.take().empty());
}

TEST(Xml, BytesAndTextParseAlike) {
    Bytes bytes = bytesOf("<savelog><data>line one\nline two</data></savelog>");
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml(std::span<const uint8_t>(bytes), doc));
    EXPECT_STREQ(doc.child("savelog").child_value("data"), "line one\nline two");
}

TEST(Xml, RefusesWhatIsNotOneDocument) {
    const char* cases[] = {
        "",         "   ",      "just text",    "<a>",
        "<a></b>",  "<a x=1/>", "<a><!-- open", "<?xml version=\"1.0\"?>",
        "<a/><b/>",
    };
    for (const char* text : cases) {
        pugi::xml_document doc;
        // A leftover node shows that a failed parse clears the document instead of keeping its old
        // content.
        doc.append_child("stale");
        std::string error;
        EXPECT_FALSE(parseXml(text, doc, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_FALSE(doc.first_child()) << "left empty: " << text;
    }
}

TEST(Xml, DeclaredEntitiesAreNeverExpanded) {
    // An internal entity, a "billion laughs" chain, and an external one
    // pointing at a local file: all stay literal text.
    const std::string text =
        "<!DOCTYPE r [\n"
        "<!ENTITY word \"expanded\">\n"
        "<!ENTITY l1 \"&word;&word;&word;&word;&word;&word;&word;&word;&word;&word;\">\n"
        "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">\n"
        "<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
        "]>\n"
        "<r><a>&word;</a><b>&l2;</b><c>&ext;</c><d>&#72;&#x69;</d></r>";
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml(text, doc));
    pugi::xml_node r = doc.child("r");
    // Expanded in full, &l2; would be 100 words of 8 letters, 800 characters from 4.
    EXPECT_STREQ(r.child_value("a"), "&word;");
    EXPECT_STREQ(r.child_value("b"), "&l2;");
    EXPECT_STREQ(r.child_value("c"), "&ext;");
    EXPECT_STREQ(r.child_value("d"), "Hi");  // character references are not entities
    EXPECT_EQ(doc.first_child().type(), pugi::node_element) << "no doctype node is kept";
}

TEST(Xml, DeepNestingDoesNotExhaustTheStack) {
    std::string text;
    const int depth = 200000;
    // A parser, writer or destructor that called itself once per level would need 200000 stack
    // frames here.
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml(text, doc));
    // "<a><a>...<a/>...</a></a>"
    EXPECT_EQ(serializeXml(doc, "").size(), static_cast<size_t>(depth - 1) * 7 + 4);
}

}  // namespace
}  // namespace platform
