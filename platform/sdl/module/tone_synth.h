// The window's tones as sound: renders a sequence of tones (platform/audio.h)
// into stereo samples, each voice its own waveform under a soft envelope,
// panned by the constant-power law. It knows no SDL: the window's audio
// callback asks it for the next samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

class ToneSynth {
public:
    explicit ToneSynth(int rate)
        : m_rate(rate)
    { }

    // Starts `tones` from their time 0, in place of what was playing.
    void start(const std::vector<audio::Tone>& tones);
    // Writes `frames` stereo frames (left, right) at `out` and moves on.
    void render(float* out, size_t frames);
    // Whether every tone has ended.
    bool done() const { return m_first >= m_tones.size(); }

private:
    // One voice's waveform at phase p (in turns).
    float wave(audio::Voice v, double p);

    int m_rate;
    std::vector<audio::Tone> m_tones; // by time
    size_t m_first = 0; // the first tone that has not ended
    uint64_t m_frame = 0;
    uint32_t m_noise = 0x12345678;
    float m_noise_low = 0;
};
