// The scripted display: no window; keys come from a script and the screen is
// written to a PNG file when the program ends or asks for a key the script
// no longer has.
//
// A script is a list of tokens separated by blanks: a key name (see
// keys::named_keys), any other single character (a printable ASCII character
// gives its US-layout key; a character of code page 866 beyond ASCII, written
// in UTF-8, gives its code page 866 code with scan code 0), or "poll:N",
// which holds the next key back from kbhit until kbhit has been asked N more
// times (the (N+1)-th ask sees it; a blocking read takes it at once).
// Successive poll tokens add up, to at most max_script_hold asks: a held key
// comes at last also to a program that only polls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/text_log.h"

// The longest hold of one key, in kbhit asks: as many as end a program that
// only polls after the last key.
constexpr uint64_t max_script_hold = 50'000'000;

struct ScriptKey {
    uint16_t word = 0;
    uint64_t hold = 0; // kbhit asks that do not see this key yet
};

// Parses a script. False with a message naming the first bad token.
bool parse_script(std::string_view text, std::vector<ScriptKey>& keys, std::string& error);

class ScriptedDisplay final : public Backend {
public:
    // kbhit asks after the script is used up that end the program (status 3).
    static constexpr uint64_t default_idle_limit = max_script_hold;

    // `end` ends the program with a status and must not return (tests pass
    // one that throws); by default platform_exit.
    ScriptedDisplay(std::vector<ScriptKey> keys, std::string out_path,
        std::function<void(int)> end = {}, uint64_t idle_limit = default_idle_limit);

    void wait_key() override;
    bool poll_key() override;
    void on_kbhit() override;
    void delay(unsigned) override { }
    // Writes every tone played to the audio log, when there is one.
    void play_tones(const std::vector<audio::Tone>& tones) override;
    // Writes what the user is left with (final_screen) to the output file.
    void finish() override;

    // True when every key of the script has gone into the key buffer.
    bool used_up() const { return m_next >= m_keys.size(); }
    const std::string& out_path() const { return m_out; }
    // Records the strings drawn from now on (platform/text_log.h) and writes
    // them to `path` with the picture.
    void write_text_log(std::string path)
    {
        m_text_log = std::move(path);
        text_log::start();
    }

    // Writes the tones played from now on to `path` (platform/audio.h's
    // log lines: each sequence played after the one before, its times from
    // its own start) with the picture.
    void write_audio_log(std::string path)
    {
        m_audio_log = std::move(path);
        m_audio_logging = true;
    }

private:
    void push_next();
    // Writes `text` to the file `path`; false with the message printed.
    static bool write_log(const std::string& path, const std::string& text);
    void end(int status);

    std::vector<ScriptKey> m_keys;
    std::string m_out;
    std::string m_text_log;
    std::string m_audio_log;
    bool m_audio_logging = false;
    std::string m_tones; // the audio log's lines so far
    std::function<void(int)> m_end;
    uint64_t m_idle_limit;
    size_t m_next = 0;
    uint64_t m_hold_left = 0; // of m_keys[m_next]
    bool m_held = false; // the current kbhit must not see the next key
    uint64_t m_idle_polls = 0;
    bool m_finished = false;
};
