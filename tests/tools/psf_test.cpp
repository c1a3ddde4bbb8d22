#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/test_support.h"
#include "tools/lib/psf.h"

using testing_support::TempDir;

namespace {

// A tiny font: glyph j of height 4 reads 0x00, 0xF0 | j >> 4, 0xF0 | j & 15,
// 0x3C, so every glyph is unique and none holds a byte 13 or 26. The glyph
// of code c sits at index (37 c + 11) mod 256, so that a converter taking
// glyphs by code instead of by character is caught.
constexpr int fixture_height = 4;

int index_of(int code)
{
    return (37 * code + 11) % 256;
}

std::vector<uint8_t> fixture_glyph(int j)
{
    return { 0x00, static_cast<uint8_t>(0xF0 | (j >> 4)), static_cast<uint8_t>(0xF0 | (j & 15)),
        0x3C };
}

struct Fixture {
    int height = fixture_height;
    int width = 8;
    std::vector<std::vector<uint8_t>> glyphs;
    // Per glyph: its single code points, then (after a -1) one sequence.
    std::vector<std::vector<int>> unicode;
};

Fixture complete_fixture()
{
    Fixture f;
    f.glyphs.resize(256);
    f.unicode.resize(256);
    for (int code = 0; code < 256; ++code) {
        const int j = index_of(code);
        f.glyphs[j] = fixture_glyph(j);
        f.unicode[j].push_back(static_cast<int>(psf::cp866_glyph_char(code)));
    }
    // A sequence on glyph 0 naming "А" must not give "А" that glyph.
    f.unicode[0].push_back(-1);
    f.unicode[0].push_back(0x0410);
    f.unicode[0].push_back(0x0301);
    return f;
}

void put16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void put_utf8(std::vector<uint8_t>& b, unsigned u)
{
    if (u < 0x80) {
        b.push_back(static_cast<uint8_t>(u));
    } else if (u < 0x800) {
        b.push_back(static_cast<uint8_t>(0xC0 | (u >> 6)));
        b.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
    } else {
        b.push_back(static_cast<uint8_t>(0xE0 | (u >> 12)));
        b.push_back(static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F)));
        b.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
    }
}

std::vector<uint8_t> psf1_bytes(const Fixture& f)
{
    std::vector<uint8_t> b = { 0x36, 0x04, static_cast<uint8_t>(f.glyphs.size() == 512 ? 3 : 2),
        static_cast<uint8_t>(f.height) };
    for (const auto& g : f.glyphs)
        b.insert(b.end(), g.begin(), g.end());
    for (const auto& entry : f.unicode) {
        for (int u : entry)
            put16(b, u < 0 ? 0xFFFE : static_cast<unsigned>(u));
        put16(b, 0xFFFF);
    }
    return b;
}

std::vector<uint8_t> psf2_bytes(const Fixture& f)
{
    const unsigned row = static_cast<unsigned>((f.width + 7) / 8);
    std::vector<uint8_t> b = { 0x72, 0xB5, 0x4A, 0x86 };
    put32(b, 0); // version
    put32(b, 32); // header size
    put32(b, 1); // flags: Unicode table
    put32(b, static_cast<unsigned>(f.glyphs.size()));
    put32(b, row * static_cast<unsigned>(f.height));
    put32(b, static_cast<unsigned>(f.height));
    put32(b, static_cast<unsigned>(f.width));
    for (const auto& g : f.glyphs)
        b.insert(b.end(), g.begin(), g.end());
    for (const auto& entry : f.unicode) {
        for (int u : entry) {
            if (u < 0)
                b.push_back(0xFE);
            else
                put_utf8(b, static_cast<unsigned>(u));
        }
        b.push_back(0xFF);
    }
    return b;
}

void write_gzip(const std::string& path, const std::vector<uint8_t>& bytes)
{
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())),
        static_cast<int>(bytes.size()));
    gzclose(f);
}

std::string as_string(const std::vector<uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

// A glyph as cells[i][j]: i runs along the direction of an arrow, j across.
using Cells = std::vector<std::vector<bool>>;

Cells cells_of(const uint8_t* rows, int height, bool along_rows)
{
    Cells c(along_rows ? height : 8, std::vector<bool>(along_rows ? 8 : height));
    for (int r = 0; r < height; ++r)
        for (int col = 0; col < 8; ++col) {
            const bool ink = (rows[r] >> (7 - col)) & 1;
            if (along_rows)
                c[r][col] = ink;
            else
                c[col][r] = ink;
        }
    return c;
}

// Empty when `c` is a double arrow along i: one unbroken run of at least 7
// lines, mirror-symmetric along and across, a head at each end wider than
// the thin shaft in the middle. A dot or a square fails.
std::string double_arrow_fault(const Cells& c)
{
    int first = -1, last = -1, lo = 99, hi = -1;
    for (int i = 0; i < static_cast<int>(c.size()); ++i)
        for (int j = 0; j < static_cast<int>(c[i].size()); ++j)
            if (c[i][j]) {
                first = first < 0 ? i : first;
                last = i;
                lo = std::min(lo, j);
                hi = std::max(hi, j);
            }
    if (first < 0 || last - first + 1 < 7)
        return "shorter than 7 lines";
    auto width
        = [&](int i) { return static_cast<int>(std::count(c[i].begin(), c[i].end(), true)); };
    int widest = first;
    for (int i = first; i <= last; ++i) {
        if (width(i) == 0)
            return "broken at line " + std::to_string(i);
        if (width(i) > width(widest))
            widest = i;
        for (int j = lo; j <= hi; ++j) {
            if (c[i][j] != c[first + last - i][j])
                return "not symmetric along at line " + std::to_string(i);
            if (c[i][j] != c[i][lo + hi - j])
                return "not symmetric across at line " + std::to_string(i);
        }
    }
    if (widest - first > 3)
        return "no head at the ends";
    const int middle = (first + last) / 2;
    if (width(middle) > 2 || width(middle) >= width(widest))
        return "no thin shaft";
    return "";
}

} // namespace

// Both PSF versions, plain and compressed, give the same .fnt: each code the
// glyph of its character, codes 0 and 0x20 blank whatever the font holds.
TEST(PsfConvert, EveryVersionAndCompressionMapsByCharacter)
{
    const Fixture f = complete_fixture();
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool gzip;
    };
    const Case cases[] = {
        { "v1.psf", psf1_bytes(f), false },
        { "v1.psf.gz", psf1_bytes(f), true },
        { "v2.psf", psf2_bytes(f), false },
        { "v2.psf.gz", psf2_bytes(f), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gzip)
            write_gzip(dir.file(c.name), c.bytes);
        else
            dir.write(c.name, as_string(c.bytes));

        psf::Font font;
        std::string error;
        ASSERT_TRUE(psf::load(dir.file(c.name), font, error)) << error;
        EXPECT_EQ(font.width, 8);
        EXPECT_EQ(font.height, fixture_height);

        psf::FntFont fnt;
        ASSERT_TRUE(psf::make_fnt(font, fnt, error)) << error;
        ASSERT_EQ(fnt.bytes.size(), 2u + 256u * fixture_height);
        EXPECT_EQ(fnt.bytes[0], fixture_height);
        EXPECT_EQ(fnt.bytes[1], 8);
        EXPECT_TRUE(fnt.fixes.empty());
        for (int code = 0; code < 256; ++code) {
            const std::vector<uint8_t> got(fnt.bytes.begin() + 2 + code * fixture_height,
                fnt.bytes.begin() + 2 + (code + 1) * fixture_height);
            const std::vector<uint8_t> want = code == 0 || code == 0x20
                ? std::vector<uint8_t>(fixture_height, 0)
                : fixture_glyph(index_of(code));
            EXPECT_EQ(got, want) << "code " << code;
        }
    }
}

TEST(PsfConvert, CharactersOfTheSymbolCodes)
{
    struct Case {
        int code;
        char32_t u;
    };
    const Case cases[] = { { 0x01, 0x263A }, { 0x0F, 0x263C }, { 0x10, 0x25B6 }, { 0x11, 0x25C0 },
        { 0x1A, 0x2192 }, { 0x1F, 0x25BC }, { 0x41, U'A' }, { 0x7F, 0x2302 }, { 0x80, 0x0410 },
        { 0xC5, 0x253C }, { 0xF9, 0x2219 }, { 0xFE, 0x25A0 }, { 0xFF, 0x00A0 } };
    for (const Case& c : cases)
        EXPECT_EQ(psf::cp866_glyph_char(c.code), c.u) << "code " << c.code;
}

TEST(PsfConvert, FirstGlyphOfACharacterWins)
{
    Fixture f = complete_fixture();
    // A second, later glyph also claims "A".
    f.glyphs.resize(512, fixture_glyph(0x55));
    f.unicode.resize(512);
    f.unicode[300].push_back('A');
    psf::Font font;
    std::string error;
    ASSERT_TRUE(psf::parse(psf1_bytes(f), font, error)) << error;
    EXPECT_EQ(font.glyphs.size(), 512u);
    EXPECT_EQ(font.glyph_of.at(U'A'), index_of('A'));
}

TEST(PsfConvert, MissingCharactersAreNamed)
{
    Fixture f = complete_fixture();
    for (int code : { 0x41, 0xFE })
        f.unicode[index_of(code)].clear();
    psf::Font font;
    std::string error;
    ASSERT_TRUE(psf::parse(psf2_bytes(f), font, error)) << error;
    psf::FntFont fnt;
    EXPECT_FALSE(psf::make_fnt(font, fnt, error));
    EXPECT_NE(error.find("0x41"), std::string::npos) << error;
    EXPECT_NE(error.find("0xFE"), std::string::npos) << error;
    EXPECT_TRUE(fnt.bytes.empty());
}

// Rows 13 and 26 would be lost in a DOS text stream; each is changed by one
// pixel and listed.
TEST(PsfConvert, RowsUnsafeInTextStreamsAreMended)
{
    Fixture f = complete_fixture();
    f.glyphs[index_of('B')] = { 0x0C, 0x0D, 0x0C, 0x00 };
    f.glyphs[index_of('C')] = { 0x00, 0x1B, 0x1A, 0x1B };
    psf::Font font;
    std::string error;
    ASSERT_TRUE(psf::parse(psf1_bytes(f), font, error)) << error;
    psf::FntFont fnt;
    ASSERT_TRUE(psf::make_fnt(font, fnt, error)) << error;

    EXPECT_EQ(std::count(fnt.bytes.begin() + 2, fnt.bytes.end(), 13), 0);
    EXPECT_EQ(std::count(fnt.bytes.begin() + 2, fnt.bytes.end(), 26), 0);
    ASSERT_EQ(fnt.fixes.size(), 2u);
    EXPECT_EQ(fnt.fixes[0].code, 'B');
    EXPECT_EQ(fnt.fixes[0].row, 1);
    EXPECT_EQ(fnt.fixes[0].from, 0x0D);
    EXPECT_EQ(fnt.fixes[0].to, 0x0C);
    EXPECT_EQ(fnt.bytes[2 + 'B' * fixture_height + 1], 0x0C);
    EXPECT_EQ(fnt.fixes[1].code, 'C');
    EXPECT_EQ(fnt.fixes[1].to, 0x1B);
}

TEST(PsfConvert, SafeRowFlipsThePixelThatFitsItsNeighbours)
{
    struct Case {
        uint8_t row, above, below, want;
    };
    const Case cases[] = {
        { 0x0D, 0x0C, 0x0C, 0x0C }, // drop the lone right pixel
        { 0x1A, 0x1B, 0x1B, 0x1B }, // fill the gap the column shows
        { 0x0D, 0x8D, 0x8D, 0x8D }, // add the pixel of the left column
        { 0x1A, 0x00, 0x00, 0x18 }, // no neighbours: clear the rightmost ink
    };
    for (const Case& c : cases) {
        EXPECT_EQ(psf::safe_row(c.row, c.above, c.below), c.want)
            << std::hex << int(c.row) << " " << int(c.above) << " " << int(c.below);
        EXPECT_EQ(
            std::popcount(static_cast<unsigned>(c.row ^ psf::safe_row(c.row, c.above, c.below))),
            1);
    }
}

TEST(PsfConvert, MalformedFilesAreRefused)
{
    const Fixture f = complete_fixture();
    const std::vector<uint8_t> v1 = psf1_bytes(f);
    const std::vector<uint8_t> v2 = psf2_bytes(f);
    std::vector<uint8_t> no_table = v1;
    no_table[2] = 0; // mode without a Unicode table
    std::vector<uint8_t> bad_size = v2;
    bad_size[20] = 99; // glyph size disagrees with height and width
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "not a font", { 'h', 'e', 'l', 'l', 'o' } },
        { "v1 header only", { 0x36, 0x04, 0x02 } },
        { "v1 glyphs cut", std::vector<uint8_t>(v1.begin(), v1.begin() + 500) },
        { "v1 table cut", std::vector<uint8_t>(v1.begin(), v1.end() - 3) },
        { "v1 without table", no_table },
        { "v2 header cut", std::vector<uint8_t>(v2.begin(), v2.begin() + 20) },
        { "v2 table cut", std::vector<uint8_t>(v2.begin(), v2.end() - 1) },
        { "v2 inconsistent", bad_size },
    };
    for (const Case& c : cases) {
        psf::Font font;
        std::string error;
        EXPECT_FALSE(psf::parse(c.bytes, font, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PsfConvert, CellsThatDoNotFitTheProgramAreRefused)
{
    for (const auto& [width, height] : { std::pair { 9, 8 }, std::pair { 8, 15 } }) {
        Fixture f = complete_fixture();
        f.width = width;
        f.height = height;
        const int row = (width + 7) / 8;
        for (auto& g : f.glyphs)
            g.assign(static_cast<size_t>(row * height), 0x3C);
        psf::Font font;
        std::string error;
        ASSERT_TRUE(psf::parse(psf2_bytes(f), font, error)) << error;
        psf::FntFont fnt;
        EXPECT_FALSE(psf::make_fnt(font, fnt, error)) << width << "x" << height;
    }
}

TEST(PsfConvert, UnreadableFileIsAnError)
{
    TempDir dir;
    psf::Font font;
    std::string error;
    EXPECT_FALSE(psf::load(dir.file("absent.psf.gz"), font, error));
    EXPECT_NE(error.find("absent.psf.gz"), std::string::npos);
}

// The committed fonts are what the converter makes of the Debian console
// fonts, and they survive being read as DOS text streams.
TEST(PsfConvert, CommittedFontsAreReproducible)
{
    struct Case {
        const char* source;
        const char* committed;
        int height;
    };
    const Case cases[] = {
        { "/usr/share/consolefonts/Uni2-VGA8.psf.gz", "/data/bin/8x8.fnt", 8 },
        { "/usr/share/consolefonts/Uni2-VGA14.psf.gz", "/data/bin/8x14lab.fnt", 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        const std::string committed
            = testing_support::read_file(std::string(ODELAB_SOURCE_DIR) + c.committed);
        ASSERT_EQ(committed.size(), 2u + 256u * c.height);
        EXPECT_EQ(committed.find('\r'), std::string::npos);
        EXPECT_EQ(committed.find('\x1a'), std::string::npos);
        if (!std::filesystem::exists(c.source)) {
            std::printf("%s not installed; only the committed file is checked\n", c.source);
            continue;
        }
        psf::Font font;
        std::string error;
        ASSERT_TRUE(psf::load(c.source, font, error)) << error;
        psf::FntFont fnt;
        ASSERT_TRUE(psf::make_fnt(font, fnt, error)) << error;
        EXPECT_EQ(as_string(fnt.bytes), committed);
    }
}

// The text screen's built-in table is the console font's own glyphs, with
// neither the hand-drawn ones nor the rows changed for DOS text.
TEST(PsfConvert, CommittedTextScreenFontIsReproducible)
{
    const char* source = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
    const std::string table = testing_support::read_file(
        std::string(ODELAB_SOURCE_DIR) + "/platform/console_font8x14.inc");
    // Each glyph is a line "    {0x.., ...}, // 0xNN".
    std::string committed;
    size_t at = 0;
    while ((at = table.find("\n    {", at)) != std::string::npos) {
        const size_t end = table.find('}', at);
        ASSERT_NE(end, std::string::npos);
        for (size_t i = table.find("0x", at); i < end; i = table.find("0x", i + 4))
            committed.push_back(static_cast<char>(std::stoi(table.substr(i + 2, 2), nullptr, 16)));
        at = end;
    }
    ASSERT_EQ(committed.size(), 256u * 14u);
    if (!std::filesystem::exists(source)) {
        std::printf("%s not installed; only the committed table is checked\n", source);
        return;
    }
    psf::Font font;
    std::string error;
    ASSERT_TRUE(psf::load(source, font, error)) << error;
    psf::FntFont fnt;
    ASSERT_TRUE(psf::make_fnt(font, fnt, error, true)) << error;
    EXPECT_EQ(as_string(fnt.bytes).substr(2), committed);
}

// In a 14-row font the codes that name the cursor keys on the status lines
// are drawn as arrows: 0xF9 up-down, 0xFE left-right. Every other code, and
// these two in a font of another height, keep the font's glyph.
TEST(PsfConvert, KeyArrowsInAFourteenRowFont)
{
    for (int height : { 14, 8, 16 }) {
        SCOPED_TRACE(height);
        psf::Font font;
        font.width = 8;
        font.height = height;
        font.bytes_per_row = 1;
        for (int code = 1; code < 256; ++code) {
            // A unique glyph per code, without the bytes 13 and 26.
            std::vector<uint8_t> g(static_cast<size_t>(height), 0xC3);
            g[1] = static_cast<uint8_t>(code == 13 || code == 26 ? 0x80 : code);
            font.glyph_of[psf::cp866_glyph_char(code)] = static_cast<int>(font.glyphs.size());
            font.glyphs.push_back(g);
        }
        psf::FntFont fnt;
        std::string error;
        if (height > 14) {
            EXPECT_FALSE(psf::make_fnt(font, fnt, error));
            continue;
        }
        ASSERT_TRUE(psf::make_fnt(font, fnt, error)) << error;
        const bool arrows = height == 14;
        for (int code = 1; code < 256; ++code) {
            if (code == 0x20 || code == 0x83 || code == 0x8F || code == 0x94)
                continue;
            const uint8_t* got = fnt.bytes.data() + 2 + code * height;
            const std::vector<uint8_t>& stock
                = font.glyphs[static_cast<size_t>(font.glyph_of.at(psf::cp866_glyph_char(code)))];
            const bool replaced = arrows && (code == 0xF9 || code == 0xFE);
            EXPECT_EQ(std::equal(stock.begin(), stock.end(), got), !replaced) << "code " << code;
        }
        const bool listed_f9
            = std::find(fnt.replaced.begin(), fnt.replaced.end(), 0xF9) != fnt.replaced.end();
        const bool listed_fe
            = std::find(fnt.replaced.begin(), fnt.replaced.end(), 0xFE) != fnt.replaced.end();
        EXPECT_EQ(listed_f9, arrows);
        EXPECT_EQ(listed_fe, arrows);
        if (arrows) {
            EXPECT_EQ(double_arrow_fault(cells_of(fnt.bytes.data() + 2 + 0xF9 * 14, 14, true)), "");
            EXPECT_EQ(
                double_arrow_fault(cells_of(fnt.bytes.data() + 2 + 0xFE * 14, 14, false)), "");
        }
    }
}

// The shipped lab font draws the two key arrows; its stock neighbours, the
// middle dot 0xFA and the square's row mates, are no arrows.
TEST(PsfConvert, CommittedLabFontHasTheKeyArrows)
{
    const std::string lab
        = testing_support::read_file(std::string(ODELAB_SOURCE_DIR) + "/data/bin/8x14lab.fnt");
    ASSERT_EQ(lab.size(), 2u + 256u * 14);
    const auto* glyphs = reinterpret_cast<const uint8_t*>(lab.data()) + 2;
    struct Case {
        int code;
        bool along_rows;
        bool arrow;
    };
    const Case cases[] = {
        { 0xF9, true, true }, // up-down
        { 0xFE, false, true }, // left-right
        { 0xF9, false, false }, // not left-right
        { 0xFE, true, false }, // not up-down
        { 0xFA, true, false }, // the middle dot stays a dot
        { 0xDB, true, false }, // a full block
    };
    for (const Case& c : cases) {
        const std::string fault
            = double_arrow_fault(cells_of(glyphs + c.code * 14, 14, c.along_rows));
        EXPECT_EQ(fault.empty(), c.arrow) << "code " << c.code << ": " << fault;
    }
}
