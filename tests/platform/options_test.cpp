/*
 * Runs argument lists through the command-line parser and checks the Options that come out or the
 * message that refuses them. The parsing tests share one helper, which clears the options, ties
 * them to the program's command description and parses, so no value is carried over from an
 * earlier call. Refusals are matched by a part of the message, and the help text by words it must
 * contain.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/options.h"
#include "tests/support/test_support.h"

namespace {

// The program's own command line, without the record commands.
bool parse(
    std::vector<std::string> args, Options& options, std::string& error, bool* help = nullptr)
{
    args.insert(args.begin(), "odelab");
    std::vector<char*> argv;
    // The pointers are taken only after the insert above, which may move the strings; args must
    // then stay unchanged until the parse is done.
    for (std::string& a : args)
        argv.push_back(a.data());
    // Cleared before program_command gets them, so an option that is not given shows its default,
    // such as a pace of 1000.
    options = Options {};
    // The messages these tests read are the English edition's.
    set_language(Language::en);
    const CommandLine line { "odelab", program_command(options), {} };
    ParsedCommand parsed;
    const bool ok
        = parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error);
    if (help)
        *help = parsed.help;
    return ok;
}

TEST(Options, AcceptedCommandLines)
{
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.pace, 1000);

    ASSERT_TRUE(parse(
        { "--headless", "--keys", "Enter poll:3 a", "--out", "s.png", "--data", "d" }, o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keys, "Enter poll:3 a");
    EXPECT_EQ(o.out, "s.png");
    EXPECT_EQ(o.data, "d");

    // The same options as above, with the value joined by an equals sign instead of given as the
    // next argument.
    ASSERT_TRUE(parse({ "--headless", "--keys=Esc", "--out=x.png" }, o, error)) << error;
    EXPECT_EQ(o.keys, "Esc");
    EXPECT_EQ(o.out, "x.png");

    ASSERT_TRUE(parse({ "--pace", "0", "--data", "/tmp" }, o, error)) << error;
    EXPECT_EQ(o.pace, 0);
    ASSERT_TRUE(parse({ "--pace=250" }, o, error)) << error;
    EXPECT_EQ(o.pace, 250);

    for (const char* help : { "--help", "-h" }) {
        bool asked = false;
        ASSERT_TRUE(parse({ help }, o, error, &asked)) << help;
        EXPECT_TRUE(asked) << help;
    }
    ASSERT_TRUE(parse({ "--version", "--headless" }, o, error)) << "--version needs no --out";
    EXPECT_TRUE(o.version);
}

TEST(Options, RefusedCommandLinesSayWhy)
{
    const struct {
        std::vector<std::string> args;
        // For a bad value this is the value itself; for a missing partner it is the option that is
        // needed, so a lone --headless must be answered with --out.
        const char* says;
    } cases[] = {
        { { "--bogus" }, "--bogus" },
        { { "-x" }, "-x" },
        { { "-help" }, "-help" },
        { { "extra" }, "extra" },
        { { "--keys" }, "--keys needs a value" },
        { { "--pace", "fast" }, "fast" },
        { { "--pace", "-5" }, "-5" },
        { { "--pace", "99999999999" }, "99999999999" },
        { { "--headless=1" }, "takes no value" },
        { { "--headless" }, "--out" },
        { { "--headless", "--keys", "Enter Foo", "--out", "s.png" }, "Foo" },
        { { "--headless", "--keys", "a", "--keys-file", "k", "--out", "s.png" }, "together" },
        { { "--keys", "Enter", "--out", "s.png" }, "--headless" },
        { { "--headless", "--keys-file", "/no/such/file", "--out", "s.png" }, "/no/such/file" },
        { { "--data", "" }, "--data" },
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << line;
        EXPECT_NE(error.find(c.says), std::string::npos) << line << ": " << error;
    }
}

TEST(Options, KeysFileIsReadAndChecked)
{
    testing_support::TempDir dir;
    // Line ends of both kinds separate tokens here, yet o.keys must keep the file's text byte for
    // byte, the carriage return included.
    dir.write("keys.txt", "Enter\r\npoll:10 F10\n");
    Options o;
    std::string error;
    ASSERT_TRUE(
        parse({ "--headless", "--keys-file", dir.file("keys.txt"), "--out", "s.png" }, o, error))
        << error;
    EXPECT_EQ(o.keys, "Enter\r\npoll:10 F10\n");
    // An unknown token in a file is refused during the parse, as one given with --keys is.
    dir.write("bad.txt", "Enter Bogus\n");
    EXPECT_FALSE(
        parse({ "--headless", "--keys-file", dir.file("bad.txt"), "--out", "s.png" }, o, error));
    EXPECT_NE(error.find("Bogus"), std::string::npos);
}

TEST(Options, HelpNamesEveryOptionAndToken)
{
    Options o;
    const std::string help = command_help({ "odelab", program_command(o), {} }, nullptr);
    for (const char* word : { "--headless", "--keys", "--keys-file", "--out", "--data", "--pace",
             "-h, --help", "--version", "poll:N", "Ctrl+PgDn", "Grey+" })
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

} // namespace
