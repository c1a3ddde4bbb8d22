/*
 * Converts voices to and from their names through one table, writes tones as log lines, and hands
 * a sequence to the active back end.
 */
#include "platform/audio.h"

#include <cstdio>

#include "platform/backend.h"

namespace audio {

namespace {

// Indexed by the value of Voice, so the order must follow the enum; the assertion below catches
// only a wrong count.
constexpr const char* kNames[] = { "euler", "heun", "controlled", "rk4", "exact", "noise" };
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(Voice::count));

} // namespace

const char* voice_name(Voice v)
{
    const auto i = static_cast<size_t>(v);
    return i < static_cast<size_t>(Voice::count) ? kNames[i] : "noise";
}

bool voice_named(const std::string& name, Voice& v)
{
    // On an unknown name v keeps its old value.
    for (size_t i = 0; i < static_cast<size_t>(Voice::count); ++i)
        if (name == kNames[i]) {
            v = static_cast<Voice>(i);
            return true;
        }
    return false;
}

std::string log_line(const Tone& t)
{
    char line[128];
    std::snprintf(line, sizeof line, "%.4f %.2f %.3f %s %.4f", t.time, t.frequency, t.pan,
        voice_name(t.voice), t.length);
    return line;
}

std::string log_text(const std::vector<Tone>& tones)
{
    std::string text;
    for (const Tone& t : tones)
        text += log_line(t) + "\n";
    return text;
}

void play(const std::vector<Tone>& tones)
{
    // Without a back end the sequence is dropped silently.
    if (Backend* b = backend())
        b->play_tones(tones);
}

} // namespace audio
