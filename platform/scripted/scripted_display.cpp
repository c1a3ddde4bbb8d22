/*
 * Parses a key script into key words with hold counts, then feeds them to the keyboard buffer as
 * the program reads keys. A blocking read pushes the next key at once. For a kbhit ask, on_kbhit
 * settles whether that key is still held and poll_key acts on the answer, so they must run in that
 * order. Once the keys are gone, a blocking read ends the run with status 0, and reaching the idle
 * limit of kbhit asks ends it with status 3. The picture and the logs are written by finish.
 */
#include "platform/scripted/scripted_display.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/audio.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/text_log.h"
#include "platform/texts.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "poll:N" with N a decimal count; false for anything else.
bool parse_poll(std::string_view token, uint64_t& count, bool& is_poll)
{
    constexpr std::string_view prefix = "poll:";
    is_poll = token.substr(0, prefix.size()) == prefix;
    if (!is_poll)
        return false;
    const std::string_view digits = token.substr(prefix.size());
    // Eighteen digits stay below 10^18, which fits 64 bits, so the loop below cannot overflow.
    if (digits.empty() || digits.size() > 18)
        return false;
    count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// A single UTF-8 character beyond ASCII that code page 866 has: its code
// with scan code 0, as a Russian keyboard driver delivered such letters.
uint16_t cp866_word(std::string_view token)
{
    size_t i = 0;
    const char32_t cp = cp866::decode_utf8(token.data(), token.size(), i);
    // ASCII is left to token_word, and i must have reached the end, so a token of two letters is
    // refused.
    if (cp == 0xFFFFFFFF || cp < 0x80 || i != token.size())
        return 0;
    const int b = cp866::from_unicode(cp);
    return b < 0 ? 0 : static_cast<uint16_t>(b);
}

} // namespace

bool parse_script(std::string_view text, std::vector<ScriptKey>& keys, std::string& error)
{
    keys.clear();
    uint64_t hold = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && !is_blank(text[j]))
            ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        uint64_t count = 0;
        bool is_poll = false;
        if (parse_poll(token, count, is_poll)) {
            // Capped here, so that no count can hold a key a run waits for
            // without end.
            hold = std::min(max_script_hold, hold + std::min(count, max_script_hold));
            continue;
        }
        uint16_t word = is_poll ? 0 : keys::token_word(token);
        if (word == 0 && !is_poll)
            word = cp866_word(token);
        // Zero marks failure here: a poll token arrives with it only when its count did not parse.
        if (word == 0) {
            error = is_poll ? say("неверная клавиша сценария \"{1}\": после poll нужно число, "
                                  "как в poll:100",
                        "bad key script token \"{1}\": poll needs a count, as in poll:100",
                        { std::string(token) })
                            : say("неизвестная клавиша сценария \"{1}\"",
                                "unknown key script token \"{1}\"", { std::string(token) });
            keys.clear();
            return false;
        }
        // "poll:3 poll:4 a" stores one key with hold 7; a hold with no key after it is dropped.
        keys.push_back({ word, hold });
        hold = 0;
    }
    return true;
}

ScriptedDisplay::ScriptedDisplay(std::vector<ScriptKey> keys, std::string out_path,
    std::function<void(int)> end, uint64_t idle_limit)
    : m_keys(std::move(keys))
    , m_out(std::move(out_path))
    , m_end(std::move(end))
    , m_idle_limit(idle_limit)
{
    if (!m_keys.empty())
        m_hold_left = m_keys[0].hold;
}

void ScriptedDisplay::push_next()
{
    kbd::push_key(m_keys[m_next].word);
    ++m_next;
    // The hold belongs to the key that is now next, so it is reloaded after m_next moves; past the
    // last key there is none to read.
    m_hold_left = used_up() ? 0 : m_keys[m_next].hold;
}

void ScriptedDisplay::end(int status)
{
    if (m_end)
        m_end(status);
    else
        platform_exit(status);
}

void ScriptedDisplay::wait_key()
{
    if (used_up()) {
        end(0);
        return;
    }
    // A blocking read does not wait for a held key.
    push_next();
}

void ScriptedDisplay::on_kbhit()
{
    if (used_up()) {
        if (++m_idle_polls >= m_idle_limit)
            end(3);
        m_held = false;
        return;
    }
    // With a hold of 2, the first two asks set m_held and count down to 0; the third clears it,
    // and poll_key can push the key.
    m_held = m_hold_left > 0;
    if (m_held)
        --m_hold_left;
}

bool ScriptedDisplay::poll_key()
{
    if (used_up() || m_held)
        return false;
    push_next();
    return true;
}

void ScriptedDisplay::finish()
{
    if (m_finished)
        return;
    // Set before the writing, so a second call leaves the files alone.
    m_finished = true;
    std::string error;
    bool monochrome = false;
    const Framebuffer& last = final_screen(monochrome);
    if (!write_png_file(m_out, last, monochrome, error)) {
        std::fprintf(stderr, "odelab: %s\n", error.c_str());
        platform_set_failed();
    }
    if (!m_text_log.empty() && !write_log(m_text_log, text_log::report()))
        platform_set_failed();
    // The flag decides, not the text, so a run without tones still writes an empty log.
    if (m_audio_logging && !write_log(m_audio_log, m_tones))
        platform_set_failed();
}

void ScriptedDisplay::play_tones(const std::vector<audio::Tone>& tones)
{
    if (m_audio_logging)
        m_tones += audio::log_text(tones);
}

bool ScriptedDisplay::write_log(const std::string& path, const std::string& text)
{
    std::string error;
    OutputFile log;
    // The commit runs only once every byte was accepted; a short write sets no message itself,
    // hence the fallback below.
    if (log.open(path, error)
        && std::fwrite(text.data(), 1, text.size(), log.stream()) == text.size()
        && log.commit(error))
        return true;
    std::fprintf(stderr, "odelab: %s\n", (error.empty() ? cannot_write(path) : error).c_str());
    return false;
}
