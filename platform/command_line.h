// The command line of the program and of its sub-commands: one table of
// options for each command, read by one set of rules, and --help made from
// the same tables.
//
// The rules: an option's value is the next argument (--data DIR) or follows
// "=" (--data=DIR); an argument that begins with "--" is never taken for a
// value. The program's global options (--data) go before or after the name
// of a sub-command. --help or -h ends the reading and asks for the help of
// the command named so far. An option read first (--lang) is taken before
// the rest wherever it stands, so that the help and every message of the
// line are in the language it names.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/texts.h"

// Takes an option's value (empty for a switch). False with the problem in
// `error`.
using TakeOption = std::function<bool(const std::string& value, std::string& error)>;

struct CommandOption {
    std::string name; // "--equation"
    std::string value; // the value's name in --help ("N"); empty: a switch
    Bilingual help; // for --help; "\n" begins another line
    TakeOption take;
    bool required = false; // the command needs it
    bool global = false; // a program option that every sub-command takes too
    bool first = false; // a global option taken before the rest of the line
};

struct ParsedCommand;

struct Command {
    std::string name; // "table"; empty for the program itself
    Bilingual summary; // its line among the program's commands
    Bilingual about; // the text of --help above the options
    std::vector<CommandOption> options;
    Bilingual notes; // the text of --help below the options
    // Pairs of a required option and one that may be given in its place.
    std::vector<std::pair<std::string, std::string>> instead;
    // Checks the command once all its options are taken (not after --help).
    std::function<bool(const ParsedCommand& parsed, std::string& error)> check;
    // Does a sub-command's work; returns the exit status.
    std::function<int()> run;
};

struct CommandLine {
    std::string program; // "odelab"
    Command main; // the program's own options
    std::vector<Command> commands; // the sub-commands
};

// What the reading found.
struct ParsedCommand {
    const Command* command = nullptr; // the sub-command; null: the program
    bool help = false;
    std::vector<std::string> given; // the names of the options taken, in order

    bool was_given(const std::string& name) const;
};

// Reads argv[1..argc-1], handing each option's value to its table entry.
// False with the problem in `error` (one line, without the command's name);
// `parsed.command` then says whose command line it was.
bool parse_command_line(
    const CommandLine& line, int argc, char** argv, ParsedCommand& parsed, std::string& error);

// "odelab" or "odelab table": the start of the command's error lines.
std::string command_title(const CommandLine& line, const Command* command);

// The text of --help for the program (null) or one of its sub-commands, in
// the current language.
std::string command_help(const CommandLine& line, const Command* command);
