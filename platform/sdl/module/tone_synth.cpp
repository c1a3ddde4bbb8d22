#include "platform/sdl/module/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// Each voice's loudness: the square and the saw are bright, the noise soft.
float loudness(audio::Voice v)
{
    switch (v) {
    case audio::Voice::euler:
        return 0.06f;
    case audio::Voice::controlled:
        return 0.07f;
    case audio::Voice::exact:
        return 0.12f;
    case audio::Voice::noise:
        return 0.08f;
    default:
        return 0.2f;
    }
}

// A rise of 10 ms and a fall of 20 ms (at most a quarter of the tone each),
// so that the tones join without clicks.
float envelope(double since, double length)
{
    const double rise = std::min(0.01, length / 4), fall = std::min(0.02, length / 4);
    if (since < rise)
        return static_cast<float>(since / rise);
    if (since > length - fall)
        return static_cast<float>(std::max(0.0, (length - since) / fall));
    return 1;
}

} // namespace

void ToneSynth::start(const std::vector<audio::Tone>& tones)
{
    m_tones.assign(tones.begin(), tones.end());
    std::stable_sort(m_tones.begin(), m_tones.end(),
        [](const audio::Tone& a, const audio::Tone& b) { return a.time < b.time; });
    m_first = 0;
    m_frame = 0;
}

float ToneSynth::wave(audio::Voice v, double p)
{
    const double f = p - std::floor(p);
    switch (v) {
    case audio::Voice::euler:
        return f < 0.5 ? 1.0f : -1.0f;
    case audio::Voice::heun:
        return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case audio::Voice::controlled:
        return static_cast<float>(2 * f - 1);
    case audio::Voice::noise: {
        // White noise through a one-pole low pass: a soft hiss.
        m_noise = m_noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(m_noise >> 8) / 8388608.0f - 1.0f;
        m_noise_low += 0.2f * (white - m_noise_low);
        return m_noise_low;
    }
    default:
        return static_cast<float>(std::sin(2 * pi * f));
    }
}

void ToneSynth::render(float* out, size_t frames)
{
    for (size_t i = 0; i < frames; ++i, ++m_frame) {
        const double t = static_cast<double>(m_frame) / m_rate;
        while (m_first < m_tones.size() && m_tones[m_first].time + m_tones[m_first].length <= t)
            ++m_first;
        float left = 0, right = 0;
        for (size_t k = m_first; k < m_tones.size() && m_tones[k].time <= t; ++k) {
            const audio::Tone& tone = m_tones[k];
            const double since = t - tone.time;
            if (since >= tone.length)
                continue;
            const float s = wave(tone.voice, since * tone.frequency) * loudness(tone.voice)
                * envelope(since, tone.length);
            // Constant power: the angle from 0 (left) to pi/2 (right).
            const double angle = (std::clamp(tone.pan, -1.0, 1.0) + 1) * pi / 4;
            left += s * static_cast<float>(std::cos(angle));
            right += s * static_cast<float>(std::sin(angle));
        }
        out[2 * i] = std::clamp(left, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(right, -1.0f, 1.0f);
    }
}
