// Tones for the ear: a sequence of short notes, each with its start, length,
// pitch, place between the two speakers and voice, which the back end plays
// (the window through SDL's audio, the page through Web Audio) and the
// scripted display writes to its audio log, one line per tone. The back end
// opens its sound only when a sequence is played, so that a program that
// plays none never touches the sound hardware; a back end without sound
// plays nothing.
#pragma once

#include <string>
#include <vector>

namespace audio {

// The timbre of a tone: one for each method of the experiment, one for the
// exact solution, and a soft noise.
enum class Voice { euler, heun, controlled, rk4, exact, noise, count };

struct Tone {
    double time = 0; // seconds from the sequence's start
    double length = 0; // seconds
    double frequency = 0; // Hz
    double pan = 0; // -1 left, 0 centre, 1 right
    Voice voice = Voice::noise;
};

// The voice's name in the audio log and on the page ("euler", "noise").
const char* voice_name(Voice v);
// The voice of a name, false for none.
bool voice_named(const std::string& name, Voice& v);

// One line of the audio log, without its newline:
//     time frequency pan voice length
// as "%.4f %.2f %.3f %s %.4f". A tone read back from its line and written
// again gives the same line.
std::string log_line(const Tone& t);
// The sequence as the log's lines, each with its newline.
std::string log_text(const std::vector<Tone>& tones);

// Plays the sequence through the active back end, replacing any sequence
// still playing; an empty one silences it. Returns at once.
void play(const std::vector<Tone>& tones);

} // namespace audio
