// The language of the program and the mechanism of its own texts (the rest
// are in the data files of each language): each layer keeps the texts it
// shows in one table per language, each found by the same key, an
// enumeration of the layer's own that ends with `count`. The tables hold
// code page 866 bytes. The platform layer's own texts are here too.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

enum class Language { ru, en };

// The language of the texts, of the data directory and of the pictures;
// Russian until it is set.
Language language();
void set_language(Language l);

// The language the environment names, as a locale names it: the first of
// LC_ALL, LC_MESSAGES, LANG and LANGUAGE (its first entry) that is set and
// not empty; Russian for a Russian locale (ru, ru_RU.UTF-8, ...), English for
// any other named language, Russian for C, POSIX or none at all. `get` reads
// a variable (null when it is not set).
Language language_of_environment(const char* (*get)(const char* name));
// Sets the language from this process's environment, before the command
// line's --lang has its say.
void take_language_from_environment();

// A text of the console in both languages, UTF-8: the command line's help
// and messages, each written beside the option or check it belongs to.
struct Bilingual {
    std::string ru, en;
    // The one of the current language.
    const std::string& text() const { return language() == Language::en ? en : ru; }
};

// The current language's one of `ru` and `en` (UTF-8), each "{1}", "{2}", ...
// in it replaced by that one of `args`.
std::string say(const char* ru, const char* en, std::initializer_list<std::string> args = {});

// The system's words for the error `errno_value` (an errno) in the current
// language, UTF-8: strerror's in English, Russian ones for the errors a file
// is read or written with (strerror's for any other).
std::string system_reason(int errno_value);

// "ru" or "en". False for any other name.
bool language_named(const std::string& name, Language& l);

// The folder inside the data directory that holds the language's data
// files: "" for Russian (the data directory itself), "en" for English.
const char* language_folder(Language l);

// One row of a language's table.
template <class Key> struct TextEntry {
    Key key;
    const char* text;
};

// A table holds every key once, in the order of the enumeration.
template <class Key, size_t N> constexpr bool complete_table(const TextEntry<Key> (&table)[N])
{
    if (N != static_cast<size_t>(Key::count))
        return false;
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(table[i].key) != i)
            return false;
    return true;
}

// The text of `key` in language `l`, from a layer's Russian and English tables.
template <class Key>
const char* table_text(const TextEntry<Key>* ru, const TextEntry<Key>* en, Key key, Language l)
{
    return (l == Language::en ? en : ru)[static_cast<size_t>(key)].text;
}

// The two tables of a layer's keys: each layer that shows texts declares
// its key type's specialisation beside its tables, and text() finds them.
template <class Key> struct TextTables;

// The text of `key` in language `l`.
template <class Key> const char* text(Key key, Language l)
{
    return table_text(TextTables<Key>::ru, TextTables<Key>::en, key, l);
}

// The text of `key` in the current language.
template <class Key> const char* text(Key key)
{
    return text(key, language());
}

// The texts the platform layer shows itself.
enum class PlatformText {
    // The window's title bar.
    window_title,
    count
};

// The title of the window or the page: the program's, after `subject`
// (code page 866) when there is one; in UTF-8.
std::string window_title(const std::string& subject);

// The tables (texts_ru.cpp, texts_en.cpp).
extern const TextEntry<PlatformText> kTextsRu[static_cast<size_t>(PlatformText::count)];
extern const TextEntry<PlatformText> kTextsEn[static_cast<size_t>(PlatformText::count)];

// The tables of PlatformText, for text().
template <> struct TextTables<PlatformText> {
    static constexpr const TextEntry<PlatformText>* ru = kTextsRu;
    static constexpr const TextEntry<PlatformText>* en = kTextsEn;
};
