// The platform layer's own texts pass the checks of every table of texts,
// and the language is named and found as the command line and the data
// directory take it.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "platform/cp866.h"
#include "platform/texts.h"
#include "tests/support/text_tables.h"

namespace {

TEST(Texts, EveryKeyHasATextInEachLanguageAndTheEnglishHaveNoCyrillic)
{
    testing_support::expect_texts_in_both_languages<PlatformText>();
}

TEST(Texts, TheCurrentLanguageChoosesTheTable)
{
    testing_support::expect_current_language_chooses_the_table<PlatformText>();
}

TEST(Texts, LanguagesAreNamedRuAndEnAndEnglishIsAFolderOfTheData)
{
    const struct {
        const char* name;
        bool known;
        Language l;
        const char* folder;
    } cases[] = {
        { "ru", true, Language::ru, "" },
        { "en", true, Language::en, "en" },
        { "EN", false, Language::ru, "" },
        { "de", false, Language::ru, "" },
        { "", false, Language::ru, "" },
    };
    for (const auto& c : cases) {
        Language l = Language::ru;
        EXPECT_EQ(language_named(c.name, l), c.known) << c.name;
        EXPECT_EQ(l, c.l) << c.name;
        EXPECT_STREQ(language_folder(l), c.folder) << c.name;
    }
}

// The environment a test gives language_of_environment.
std::map<std::string, std::string> g_environment;

const char* fake_getenv(const char* name)
{
    const auto v = g_environment.find(name);
    return v == g_environment.end() ? nullptr : v->second.c_str();
}

TEST(Texts, TheLocaleNamesTheLanguage)
{
    const struct {
        std::map<std::string, std::string> env;
        Language want;
    } cases[] = {
        { {}, Language::ru },
        { { { "LANG", "C" } }, Language::ru },
        { { { "LANG", "C.UTF-8" } }, Language::ru },
        { { { "LANG", "POSIX" } }, Language::ru },
        { { { "LANG", "en_GB.UTF-8" } }, Language::en },
        { { { "LANG", "de_DE.UTF-8" } }, Language::en },
        { { { "LANG", "ru_RU.UTF-8" } }, Language::ru },
        { { { "LANG", "ru" } }, Language::ru },
        // The first set and not empty counts: LC_ALL, LC_MESSAGES, LANG,
        // LANGUAGE.
        { { { "LC_ALL", "en_US.UTF-8" }, { "LANG", "ru_RU.UTF-8" } }, Language::en },
        { { { "LC_ALL", "" }, { "LC_MESSAGES", "ru_UA.UTF-8" }, { "LANG", "en_US" } },
            Language::ru },
        { { { "LC_ALL", "C" }, { "LANG", "en_US.UTF-8" } }, Language::ru },
        { { { "LANGUAGE", "en_GB:ru" } }, Language::en },
        { { { "LANGUAGE", "ru:en" } }, Language::ru },
        // "russian" is not the code ru.
        { { { "LANG", "rus" } }, Language::en },
    };
    for (const auto& c : cases) {
        g_environment = c.env;
        std::string trace;
        for (const auto& [k, v] : c.env)
            trace += k + "=" + v + " ";
        EXPECT_EQ(language_of_environment(fake_getenv), c.want) << trace;
    }
    g_environment.clear();
}

// The system's errors a file is read or written with have Russian words of
// their own, each different; the English edition keeps strerror's, and an
// error without Russian words is strerror's in both.
TEST(Texts, SystemErrorsInTheWordsOfTheEdition)
{
    const int russian[] = { ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENOSPC, EROFS, ELOOP, EEXIST,
        ENAMETOOLONG, EFBIG, EIO, EDQUOT, ETXTBSY, EBUSY };
    std::set<std::string> seen;
    for (int e : russian) {
        SCOPED_TRACE(std::strerror(e));
        set_language(Language::en);
        const std::string system = std::strerror(e);
        EXPECT_EQ(system_reason(e), system);
        set_language(Language::ru);
        const std::string words = system_reason(e);
        EXPECT_TRUE(seen.insert(words).second) << words << " twice";
        // Cyrillic in UTF-8, no Latin letter.
        EXPECT_NE(words.find('\xD0'), std::string::npos) << words;
        for (char c : words)
            EXPECT_FALSE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << words;
    }
    for (Language l : { Language::ru, Language::en }) {
        set_language(l);
        // strerror's text is copied first: an unknown number's text lives in a
        // buffer that the next call frees.
        for (int e : { EXDEV, 12345 }) {
            const std::string system = std::strerror(e);
            EXPECT_EQ(system_reason(e), system);
        }
    }
}

} // namespace

TEST(Texts, TheWindowTitleNamesTheLabBeforeTheProgramInUtf8)
{
    struct Case {
        std::string subject; // code page 866
        const char* title;
    };
    const Case cases[] = {
        { "", "odelab" },
        { "Stiff labs", "Stiff labs - odelab" },
        { "Маятник № 3"_cp866, "Маятник № 3 - odelab" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_title(c.subject), c.title) << c.title;
}
