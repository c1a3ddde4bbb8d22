// The checks every table of the program's own texts passes, whichever layer
// holds it: every key has a text in both languages, the English texts are
// free of Cyrillic letters, and the current language chooses the table.
// `Key` is the layer's enumeration; its `text` functions are found by the
// key's type.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "platform/texts.h"

namespace testing_support {

// Code page 866's Cyrillic letters: А..п, р..я and Ё..ў.
inline bool cp866_cyrillic(unsigned char c)
{
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

template <class Key> void expect_texts_in_both_languages()
{
    for (int k = 0; k < static_cast<int>(Key::count); ++k) {
        const Key key = static_cast<Key>(k);
        ASSERT_NE(text(key, Language::ru), nullptr) << "key " << k;
        ASSERT_NE(text(key, Language::en), nullptr) << "key " << k;
        const std::string ru = text(key, Language::ru);
        const std::string en = text(key, Language::en);
        EXPECT_FALSE(ru.empty()) << "key " << k;
        EXPECT_FALSE(en.empty()) << "key " << k;
        for (unsigned char c : en)
            EXPECT_FALSE(cp866_cyrillic(c)) << "key " << k << ": " << en;
    }
}

// Every key's text in the current language is the very text of that
// language's table. The language is Russian again afterwards.
template <class Key> void expect_current_language_chooses_the_table()
{
    for (Language l : { Language::en, Language::ru }) {
        set_language(l);
        ASSERT_EQ(language(), l);
        for (int k = 0; k < static_cast<int>(Key::count); ++k)
            EXPECT_EQ(text(static_cast<Key>(k)), text(static_cast<Key>(k), l)) << "key " << k;
    }
    set_language(Language::ru);
}

} // namespace testing_support
