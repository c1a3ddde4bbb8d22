// Every shape is placed on the pixels the screen lights: pixel (x, y) is
// the unit square from (x, y), so that lines run through pixel centres and
// filled rectangles cover their inclusive corners.
#include "records/svg.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/cp866.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

namespace {

// Appends one code point as one to three bytes, enough for what svg_text passes: ASCII and the
// upper half of code page 866. U+0416 becomes D0 96 by the two-byte branch, U+2500 becomes E2 94
// 80 by the three-byte one.
void put_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each group of three bytes is packed into 24 bits, high byte first, and cut into four 6-bit
// digits. A last group of one or two bytes is filled up with zero bits and "=": the single byte 4D
// gives "TQ==".
std::string base64(const std::string& bytes)
{
    static constexpr char digits[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0);
        // n bytes need n + 1 digits to hold their bits; the places after those are the padding.
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The pixels of an image shape as a palette PNG, in memory.
bool image_png(const Shape& s, bool monochrome, std::string& png, std::string& error)
{
    // The shape's corners are inclusive, hence the + 1. s.pixels is read row by row at exactly
    // this width, so it must hold width times height entries.
    Framebuffer fb(s.x1 - s.x0 + 1, s.y1 - s.y0 + 1);
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            fb.set(x, y, s.pixels[static_cast<size_t>(y) * fb.width() + x]);
    char* data = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&data, &size);
    if (!memory) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = write_indexed_png(memory, fb, monochrome, &error);
    // The stream sets `data` and `size` when it is flushed or closed, so the close has to come
    // before the bytes are copied.
    std::fclose(memory);
    if (ok)
        png.assign(data, size);
    // The memory stream's buffer belongs to the caller and is freed whether or not the PNG was
    // written.
    std::free(data);
    return ok;
}

// Writes one document and keeps the patterns already defined in it. Single prints are not checked
// as they go: stdio keeps its error flag set, and write() looks at it once at the end. The stream
// is borrowed and stays open.
class SvgWriter {
public:
    SvgWriter(std::FILE* out, bool monochrome)
        : m_out(out)
        , m_monochrome(monochrome)
        , m_palette(screen_palette(monochrome))
    { }

    bool write(const Figure& f, int width, int height, std::string& error);

private:
    // The mask keeps the index within the sixteen palette entries. "#rrggbb" is seven characters,
    // which with the terminating zero fill the buffer exactly.
    std::string colour(int c) const
    {
        const PngRgb& p = m_palette[static_cast<size_t>(c & 15)];
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", p.r, p.g, p.b);
        return buf;
    }
    void dotted_line(int x0, int y0, int x1, int y1, int c);
    void line(const Shape& s);
    void text(const Shape& s);
    std::string pattern_of(const Shape& s);

    std::FILE* m_out;
    bool m_monochrome;
    std::array<PngRgb, 16> m_palette;
    // From a tile's 64 colours to the id of the pattern already written for it.
    std::map<std::vector<uint8_t>, std::string> m_patterns;
    std::string m_defs;
};

// Dashes of two pixels on, two off, counted from the end with the smaller x
// (smaller y for a steep line), as the graphics layer draws them.
void SvgWriter::dotted_line(int x0, int y0, int x1, int y1, int c)
{
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep ? y1 < y0 : x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Along the major axis one pixel a step: the dashes scale with it.
    const double major = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // `unit` is the length along the line for one pixel of the major axis, and (ux, uy) is half of
    // that as a vector, which lengthens the line to the outer edges of its end pixels. From (0, 0)
    // to (3, 4): length 5, major 4, unit 1.25, so dashes of 2.5 and a line from (0.125, 0) to
    // (3.875, 5), five pixels high. A single point falls back to a horizontal line one pixel long.
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double unit = major > 0 ? length / major : 1;
    const double ux = length > 0 ? (x1 - x0) / length * unit / 2 : 0.5;
    const double uy = length > 0 ? (y1 - y0) / length * unit / 2 : 0;
    std::fprintf(m_out,
        "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" stroke-dasharray=\"%g "
        "%g\"/>\n",
        x0 + 0.5 - ux, y0 + 0.5 - uy, x1 + 0.5 + ux, y1 + 0.5 + uy, colour(c).c_str(), 2 * unit,
        2 * unit);
}

void SvgWriter::line(const Shape& s)
{
    if (s.dotted) {
        dotted_line(s.x0, s.y0, s.x1, s.y1, s.colour);
        return;
    }
    // The square caps add half a pixel at both ends, so that the end pixels are covered whole.
    // dotted_line lengthens its line itself instead, as caps would sit on each dash and narrow the
    // gaps.
    std::fprintf(m_out,
        "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" "
        "stroke-linecap=\"square\"/>\n",
        s.x0 + 0.5, s.y0 + 0.5, s.x1 + 0.5, s.y1 + 0.5, colour(s.colour).c_str());
}

// The text fills its box: its advance stretched to the box's length, its
// size the box's height across the writing.
void SvgWriter::text(const Shape& s)
{
    // Empty or blank text would leave no mark, so no element is written.
    if (s.text.find_first_not_of(' ') == std::string::npos)
        return;
    const int length = s.vertical ? s.y1 - s.y0 + 1 : s.x1 - s.x0 + 1;
    const int across = s.vertical ? s.x1 - s.x0 + 1 : s.y1 - s.y0 + 1;
    // Turned a quarter left about the box's bottom left corner for text
    // that reads bottom to top.
    const int ox = s.x0, oy = s.vertical ? s.y1 + 1 : s.y0;
    // The baseline lies at 0.8 of the box's height; small boxes get a relatively larger font. A
    // box 16 across has its baseline at 12.8 and size 15.2, one 8 across 6.4 and 8.8. After the
    // quarter turn y runs to the right, so the same numbers measure from the box's left edge.
    // Spaces are preserved because textLength counts them in.
    std::fprintf(m_out,
        "<text xml:space=\"preserve\" transform=\"translate(%d %d)%s\" y=\"%g\" font-size=\"%g\" "
        "textLength=\"%d\" "
        "lengthAdjust=\"spacingAndGlyphs\" fill=\"%s\">%s</text>\n",
        ox, oy, s.vertical ? " rotate(-90)" : "", across * 0.8,
        across > 8 ? across * 0.95 : across * 1.1, length, colour(s.colour).c_str(),
        svg_text(s.text).c_str());
}

// The fill pattern's tile as an SVG pattern, once for each tile.
std::string SvgWriter::pattern_of(const Shape& s)
{
    auto found = m_patterns.find(s.tile);
    if (found != m_patterns.end())
        return found->second;
    // The number is the map's size before the insertion, so ids run fill0, fill1 and so on without
    // repeats in one document.
    const std::string id = "fill" + std::to_string(m_patterns.size());
    m_patterns.emplace(s.tile, id);
    std::string body;
    // One path for each colour found in the tile, made of a unit square for each pixel of that
    // colour. The tile must have 64 entries, row by row.
    for (int c = 0; c < 16; ++c) {
        std::string path;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (s.tile[static_cast<size_t>(y * 8 + x)] == c)
                    path += "M" + std::to_string(x) + " " + std::to_string(y) + "h1v1h-1z";
        if (!path.empty())
            body += "<path d=\"" + path + "\" fill=\"" + colour(c) + "\"/>";
    }
    // The pattern is laid out in user space, from the picture's origin and not from the shape's
    // corner, so that neighbouring bars with the same tile join without a seam.
    std::fprintf(m_out,
        "<defs><pattern id=\"%s\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">%s"
        "</pattern></defs>\n",
        id.c_str(), body.c_str());
    return id;
}

bool SvgWriter::write(const Figure& f, int width, int height, std::string& error)
{
    std::fprintf(m_out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
        "viewBox=\"0 0 %d %d\" preserveAspectRatio=\"none\" shape-rendering=\"crispEdges\" "
        "font-family=\"DejaVu Sans Mono, Liberation Mono, monospace\" "
        "stroke-width=\"1\">\n",
        width, height, f.width(), f.height());
    // Shapes are written in the figure's order, and SVG paints later elements over earlier ones.
    for (const Shape& s : f.shapes()) {
        if (s.gone)
            continue;
        switch (s.kind) {
        case ShapeKind::bar:
            if (s.tile.empty()) {
                std::fprintf(m_out,
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", s.x0,
                    s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1, colour(s.colour).c_str());
            } else {
                // This call may print the pattern's definition itself, so it must be finished
                // before the rectangle's element is begun.
                const std::string id = pattern_of(s);
                std::fprintf(m_out,
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"url(#%s)\"/>\n",
                    s.x0, s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1, id.c_str());
            }
            break;
        case ShapeKind::rectangle:
            if (s.dotted) {
                // As the graphics layer draws it: four lines.
                dotted_line(s.x0, s.y0, s.x1, s.y0, s.colour);
                dotted_line(s.x1, s.y0, s.x1, s.y1, s.colour);
                dotted_line(s.x1, s.y1, s.x0, s.y1, s.colour);
                dotted_line(s.x0, s.y1, s.x0, s.y0, s.colour);
            } else {
                // The outline runs through pixel centres, so its width is the difference of the
                // corners without + 1. Corners 2 and 5 give x 2.5 and width 3, and the stroke
                // covers 2 to 6.
                std::fprintf(m_out,
                    "<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%d\" fill=\"none\" "
                    "stroke=\"%s\"/>\n",
                    s.x0 + 0.5, s.y0 + 0.5, s.x1 - s.x0, s.y1 - s.y0, colour(s.colour).c_str());
            }
            break;
        case ShapeKind::line:
            line(s);
            break;
        case ShapeKind::pixel:
            std::fprintf(m_out, "<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"%s\"/>\n",
                s.x0, s.y0, colour(s.colour).c_str());
            break;
        case ShapeKind::text:
            text(s);
            break;
        case ShapeKind::image: {
            std::string png;
            // On failure the document is left cut short in the stream; the caller learns of it by
            // the false result.
            if (!image_png(s, m_monochrome, png, error))
                return false;
            std::fprintf(m_out,
                "<image x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\" "
                "style=\"image-rendering:pixelated\" href=\"data:image/png;base64,%s\"/>\n",
                s.x0, s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1, base64(png).c_str());
            break;
        }
        }
    }
    std::fputs("</svg>\n", m_out);
    // The flush brings out errors still hidden by buffering, and ferror those of earlier prints.
    // errno may be zero by then, so a general input/output error stands in for it.
    if (std::fflush(m_out) != 0 || std::ferror(m_out)) {
        error = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

} // namespace

std::string svg_text(const std::string& cp866_text)
{
    std::string out;
    for (const char ch : cp866_text) {
        // The byte is made unsigned first; a signed char above 7F would be negative and miss both
        // the range tests and the table.
        const auto b = static_cast<unsigned char>(ch);
        switch (b) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML 1.0 forbids most control characters even when escaped, so one of them would make
            // the whole document unreadable.
            if (b < 0x20 || b == 0x7F)
                out += '?';
            else
                put_utf8(out, b < 0x80 ? char32_t(b) : cp866::upper_half[b - 0x80]);
        }
    }
    return out;
}

bool write_svg(std::FILE* out, const Figure& figure, bool monochrome, int width, int height,
    std::string& error)
{
    // A fresh writer for each call, so that no pattern id from one document is used in another.
    return SvgWriter(out, monochrome).write(figure, width, height, error);
}
