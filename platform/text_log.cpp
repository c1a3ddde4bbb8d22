#include "platform/text_log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace text_log {

namespace {

struct Entry {
    char kind; // 'F', 'P' or 'T'
    long seq;
    Box box;
    std::string text;
    bool shown = true; // false once a later box hides it wholly
};

// A box hides an entry wholly only if the entry's top-left corner lies in
// it, so the entries are filed by that corner in cells of 16 x 16 pixels: a
// new box looks only at the entries of the cells it overlaps, and each entry
// is dropped once. A region shaded pixel by pixel (tens of thousands of
// one-pixel fills) then costs as many steps, not their square. Corners off
// the grid (beyond any screen) are kept apart and always looked at.
constexpr int cell_bits = 4;
constexpr int grid = 64; // cells a side: pixels 0..1023

struct Log {
    bool recording = false;
    long seq = 0;
    std::vector<Entry> entries; // in drawing order, hidden ones among them
    size_t hidden = 0;
    std::array<std::vector<uint32_t>, grid * grid> cells;
    std::vector<uint32_t> off_grid;

    static bool inside(const Box& a, const Box& b)
    {
        return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
    }
    static bool on_grid(int v) { return v >= 0 && v < (grid << cell_bits); }

    void file(uint32_t i)
    {
        const Box& b = entries[i].box;
        if (on_grid(b.x0) && on_grid(b.y0))
            cells[static_cast<size_t>((b.y0 >> cell_bits) * grid + (b.x0 >> cell_bits))].push_back(
                i);
        else
            off_grid.push_back(i);
    }

    // Drops from `list` the entries that `box` hides.
    void hide_in(std::vector<uint32_t>& list, const Box& box)
    {
        for (size_t k = 0; k < list.size();) {
            Entry& e = entries[list[k]];
            if (inside(e.box, box)) {
                e.shown = false;
                ++hidden;
                list[k] = list.back();
                list.pop_back();
            } else {
                ++k;
            }
        }
    }

    void cover(const Box& box)
    {
        hide_in(off_grid, box);
        const int last = (grid << cell_bits) - 1;
        const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
        const int x1 = std::min(box.x1, last), y1 = std::min(box.y1, last);
        for (int cy = y0 >> cell_bits; y0 <= y1 && cy <= (y1 >> cell_bits); ++cy)
            for (int cx = x0 >> cell_bits; x0 <= x1 && cx <= (x1 >> cell_bits); ++cx)
                hide_in(cells[static_cast<size_t>(cy * grid + cx)], box);
    }

    // Once most entries are hidden, only the shown ones are kept.
    void compact()
    {
        if (hidden < 4096 || hidden < entries.size() / 2)
            return;
        std::erase_if(entries, [](const Entry& e) { return !e.shown; });
        hidden = 0;
        for (auto& c : cells)
            c.clear();
        off_grid.clear();
        for (uint32_t i = 0; i < entries.size(); ++i)
            file(i);
    }

    void add(char kind, const Box& box, std::string text = {})
    {
        cover(box);
        compact();
        entries.push_back({ kind, ++seq, box, std::move(text) });
        file(static_cast<uint32_t>(entries.size() - 1));
    }
};

Log g_log;

} // namespace

void start()
{
    g_log.recording = true;
}

bool recording()
{
    return g_log.recording;
}

void note_text(const std::string& text, Box box)
{
    if (!g_log.recording || box.x0 > box.x1 || box.y0 > box.y1
        || text.find_first_not_of(' ') == std::string::npos)
        return;
    // The text's cells hide a string wholly under them.
    g_log.add('T', box, text);
}

void note_fill(Box box)
{
    if (!g_log.recording || box.x0 > box.x1 || box.y0 > box.y1)
        return;
    g_log.add('F', box);
}

void note_picture(Box box)
{
    if (!g_log.recording || box.x0 > box.x1 || box.y0 > box.y1)
        return;
    g_log.add('P', box);
}

void note_image(int left, int top, const void* bitmap)
{
    if (!g_log.recording || !bitmap)
        return;
    const auto* in = static_cast<const unsigned char*>(bitmap);
    const int w = (in[0] | in[1] << 8) + 1;
    const int h = (in[2] | in[3] << 8) + 1;
    note_picture({ left, top, left + w - 1, top + h - 1 });
}

std::string report()
{
    std::string out;
    for (const Entry& e : g_log.entries) {
        if (!e.shown)
            continue;
        out += e.kind;
        for (long v : { e.seq, long(e.box.x0), long(e.box.y0), long(e.box.x1), long(e.box.y1) })
            out += ' ' + std::to_string(v);
        if (e.kind == 'T')
            out += ' ' + e.text;
        out += '\n';
    }
    return out;
}

std::string reader_report(const std::function<char(const Box&)>& role_of,
    const std::function<std::string(const std::string&)>& text_of)
{
    std::string out;
    for (const Entry& e : g_log.entries) {
        if (!e.shown)
            continue;
        out += e.kind;
        for (int v : { e.box.x0, e.box.y0, e.box.x1, e.box.y1 })
            out += ' ' + std::to_string(v);
        if (e.kind == 'F') {
            out += '\n';
            continue;
        }
        out += ' ';
        out += role_of(e.box);
        if (e.kind == 'T')
            out += ' ' + (text_of ? text_of(e.text) : e.text);
        out += '\n';
    }
    return out;
}

Kept keep()
{
    Kept kept;
    for (const Entry& e : g_log.entries)
        if (e.shown)
            kept.shown.push_back({ e.kind, e.box, e.text });
    return kept;
}

void put_back(const Kept& kept)
{
    if (!g_log.recording)
        return;
    constexpr int far = 1 << 20;
    g_log.cover({ -far, -far, far, far });
    for (const Kept::Shown& e : kept.shown)
        g_log.add(e.kind, e.box, e.text);
}

long changes()
{
    return g_log.seq;
}

void reset()
{
    g_log.recording = false;
    g_log.seq = 0;
    g_log.entries.clear();
    g_log.hidden = 0;
    for (auto& c : g_log.cells)
        c.clear();
    g_log.off_grid.clear();
}

} // namespace text_log
