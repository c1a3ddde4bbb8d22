// The window's modifier mapping: every SDL modifier bit, the left and the
// right key of each pair alike, as the shift state the key tables take, and
// what it makes of Ctrl+Right and Shift+a.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/key_tables.h"
#include "platform/sdl/module/key_mods.h"

namespace {

TEST(SdlKeyMods, EitherKeyOfAPairSetsItsState)
{
    const struct {
        const char* name;
        uint16_t mod;
        bool shift, ctrl, alt, caps, num;
    } cases[] = {
        { "none", KMOD_NONE, false, false, false, false, false },
        { "left shift", KMOD_LSHIFT, true, false, false, false, false },
        { "right shift", KMOD_RSHIFT, true, false, false, false, false },
        { "left ctrl", KMOD_LCTRL, false, true, false, false, false },
        { "right ctrl", KMOD_RCTRL, false, true, false, false, false },
        { "left alt", KMOD_LALT, false, false, true, false, false },
        { "right alt", KMOD_RALT, false, false, true, false, false },
        { "caps lock", KMOD_CAPS, false, false, false, true, false },
        { "num lock", KMOD_NUM, false, false, false, false, true },
        { "all", KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_CAPS | KMOD_NUM, true, true, true,
            true, true },
        // The keys the PC had not: the Windows keys, AltGr's mode, Scroll Lock.
        { "others", KMOD_LGUI | KMOD_RGUI | KMOD_MODE, false, false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const keys::Modifiers m = keys::sdl_modifiers(c.mod);
        EXPECT_EQ(m.shift, c.shift);
        EXPECT_EQ(m.ctrl, c.ctrl);
        EXPECT_EQ(m.alt, c.alt);
        EXPECT_EQ(m.caps_lock, c.caps);
        EXPECT_EQ(m.num_lock, c.num);
    }
}

TEST(SdlKeyMods, RightCtrlWithAnArrowIsTheCtrlArrow)
{
    const keys::PcKey right = keys::pc_key_from_sdl(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(keys::bios_word(right, keys::sdl_modifiers(KMOD_RCTRL)), keys::ctrl_right);
    EXPECT_EQ(keys::bios_word(right, keys::sdl_modifiers(KMOD_LCTRL)), keys::ctrl_right);
    EXPECT_EQ(keys::bios_word(right, keys::sdl_modifiers(KMOD_NONE)), keys::right);
    const keys::PcKey a = keys::pc_key_from_sdl(SDL_SCANCODE_A);
    EXPECT_EQ(keys::bios_word(a, keys::sdl_modifiers(KMOD_RSHIFT)) & 0xFF, 'A');
}

} // namespace
