/*
 * Keeps one shared state: which keys are taken, a help line and the handler that turns a point
 * into key words. Changes to the keys or the help line raise a generation number, so a caller can
 * compare numbers to notice them; changing the handler does not.
 */
#include "platform/screen_input.h"

#include <algorithm>
#include <utility>

namespace {

struct State {
    bool every_key = true;
    std::vector<int> codes;
    std::string help;
    unsigned generation = 0;
    screen_input::PointHandler handler;
};

State g_state;

} // namespace

namespace screen_input {

void set_keys_taken(const int* codes, int count)
{
    std::vector<int> list(codes, codes + std::max(count, 0));
    // The order of codes counts as a difference. The `every_key` test lets an empty list take
    // effect at the start, when `codes` is empty too.
    if (!g_state.every_key && list == g_state.codes)
        return;
    g_state.every_key = false;
    g_state.codes = std::move(list);
    ++g_state.generation;
}

void take_every_key()
{
    if (g_state.every_key)
        return;
    g_state.every_key = true;
    g_state.codes.clear();
    ++g_state.generation;
}

bool key_taken(uint16_t word)
{
    if (g_state.every_key)
        return true;
    // The low byte is the character: 0x1C0D looks up 13. With 0x4800 it is zero, so either 0 or
    // the scan code 72 in the list will do.
    const int character = word & 0xFF;
    const int scan = word >> 8;
    const auto listed = [](int code) {
        return std::find(g_state.codes.begin(), g_state.codes.end(), code) != g_state.codes.end();
    };
    if (character != 0)
        return listed(character);
    return listed(0) || listed(scan);
}

void set_help_line(const char* cp866_text)
{
    const std::string text = cp866_text ? cp866_text : "";
    if (text == g_state.help)
        return;
    g_state.help = text;
    ++g_state.generation;
}

const std::string& help_line()
{
    return g_state.help;
}

unsigned generation()
{
    return g_state.generation;
}

// Scopes nest, so they must end in reverse order to restore the right handler.
PointScope::PointScope(PointHandler handler)
    : m_previous(std::exchange(g_state.handler, std::move(handler)))
{ }

PointScope::~PointScope()
{
    g_state.handler = std::move(m_previous);
}

std::vector<uint16_t> keys_for_point(int x, int y)
{
    if (!g_state.handler)
        return {};
    return g_state.handler(x, y);
}

void reset()
{
    g_state = State {};
}

} // namespace screen_input
