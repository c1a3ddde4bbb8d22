#include "platform/text_log.h"

#include <vector>

namespace text_log {

namespace {

struct Entry {
    char kind; // 'F', 'P' or 'T'
    long seq;
    Box box;
    std::string text;
};

bool g_recording = false;
long g_seq = 0;
std::vector<Entry> g_entries;

bool inside(const Box& a, const Box& b)
{
    return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

// Drops what `box` hides wholly.
void cover(const Box& box)
{
    std::erase_if(g_entries, [&box](const Entry& e) { return inside(e.box, box); });
}

void add(char kind, const Box& box, std::string text = {})
{
    g_entries.push_back({ kind, ++g_seq, box, std::move(text) });
}

} // namespace

void start()
{
    g_recording = true;
}

bool recording()
{
    return g_recording;
}

void note_text(const std::string& text, Box box)
{
    if (!g_recording || box.x0 > box.x1 || box.y0 > box.y1
        || text.find_first_not_of(' ') == std::string::npos)
        return;
    // The text's cells hide a string wholly under them.
    cover(box);
    add('T', box, text);
}

void note_fill(Box box)
{
    if (!g_recording || box.x0 > box.x1 || box.y0 > box.y1)
        return;
    cover(box);
    add('F', box);
}

void note_picture(Box box)
{
    if (!g_recording || box.x0 > box.x1 || box.y0 > box.y1)
        return;
    cover(box);
    add('P', box);
}

void note_image(int left, int top, const void* bitmap)
{
    if (!g_recording || !bitmap)
        return;
    const auto* in = static_cast<const unsigned char*>(bitmap);
    const int w = (in[0] | in[1] << 8) + 1;
    const int h = (in[2] | in[3] << 8) + 1;
    note_picture({ left, top, left + w - 1, top + h - 1 });
}

std::string report()
{
    std::string out;
    for (const Entry& e : g_entries) {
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
    for (const Entry& e : g_entries) {
        if (e.kind == 'F')
            continue;
        out += e.kind;
        for (int v : { e.box.x0, e.box.y0, e.box.x1, e.box.y1 })
            out += ' ' + std::to_string(v);
        out += ' ';
        out += role_of(e.box);
        if (e.kind == 'T')
            out += ' ' + (text_of ? text_of(e.text) : e.text);
        out += '\n';
    }
    return out;
}

long changes()
{
    return g_seq;
}

void reset()
{
    g_recording = false;
    g_seq = 0;
    g_entries.clear();
}

} // namespace text_log
