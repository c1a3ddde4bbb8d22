// Without --lang the program starts the edition of the user's locale, the
// window, the scripted display and the record commands alike; --lang wins
// over the locale.
#include <gtest/gtest.h>
#include <string>

#include "tests/support/test_support.h"

namespace {

using testing_support::read_file;
using testing_support::run_command_apart;
using testing_support::shell_quote;

// The title page on the scripted display with the environment `env` and
// the arguments `args`, as PNG bytes.
std::string title_page(const testing_support::TempDir& dir, const std::string& env,
    const std::string& args, const std::string& name)
{
    const std::string out = dir.file(name + ".png");
    const testing_support::RunResult r
        = run_command_apart("env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + env + " "
            + shell_quote(ODELAB_BINARY) + " --headless --keys '' --out " + shell_quote(out)
            + " --data " + shell_quote(ODELAB_DATA_DIR) + " " + args);
    EXPECT_EQ(r.status, 0) << r.err;
    return read_file(out);
}

TEST(Locale, NamesTheEditionUnlessLangDoes)
{
    testing_support::TempDir dir;
    const std::string ru = title_page(dir, "", "--lang ru", "ru");
    const std::string en = title_page(dir, "", "--lang en", "en");
    ASSERT_NE(ru, en);
    const struct {
        const char* env;
        const char* args;
        bool english;
    } cases[] = {
        { "", "", false },
        { "LANG=C.UTF-8", "", false },
        { "LANG=en_GB.UTF-8", "", true },
        { "LANG=ru_RU.UTF-8", "", false },
        { "LC_ALL=en_US.UTF-8 LANG=ru_RU.UTF-8", "", true },
        { "LC_MESSAGES=de_DE.UTF-8", "", true },
        { "LANGUAGE=en", "", true },
        { "LANG=en_US.UTF-8", "--lang ru", false },
        { "LANG=ru_RU.UTF-8", "--lang en", true },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        EXPECT_EQ(
            title_page(dir, c.env, c.args, "case" + std::to_string(n++)), c.english ? en : ru);
    }
}

TEST(Locale, RecordCommandsTakeItForTheirCaptions)
{
    // The same picture as --lang en: the record's captions follow the locale.
    testing_support::TempDir dir;
    auto picture = [&](const std::string& env, const std::string& lang, const std::string& name) {
        const std::string out = dir.file(name + ".png");
        const testing_support::RunResult r
            = run_command_apart("env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + env + " "
                + shell_quote(ODELAB_BINARY) + " " + lang
                + " order --equation 13 --to 0.5 --halvings 2 --png " + shell_quote(out)
                + " --data " + shell_quote(ODELAB_DATA_DIR));
        EXPECT_EQ(r.status, 0) << r.err;
        return read_file(out);
    };
    const std::string en = picture("", "--lang en", "en");
    EXPECT_NE(en, picture("", "", "plain"));
    EXPECT_EQ(en, picture("LANG=en_US.UTF-8", "", "locale"));
}

} // namespace
