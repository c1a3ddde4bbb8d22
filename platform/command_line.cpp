// One reading of the command line for the program and its sub-commands.
#include "platform/command_line.h"

#include <algorithm>

namespace {

bool starts_with(const std::string& text, const char* prefix)
{
    // The search may only start at index 0, so this tests the beginning without scanning the rest;
    // a prefix longer than the text gives false.
    return text.rfind(prefix, 0) == 0;
}

// The pointer returned leads into `options`, so that table must outlive it. With `global_only`, a
// program option not marked global is passed over and ends up reported as unknown after a
// sub-command.
const CommandOption* find_option(
    const std::vector<CommandOption>& options, const std::string& name, bool global_only)
{
    for (const CommandOption& o : options)
        if (o.name == name && (o.global || !global_only))
            return &o;
    return nullptr;
}

// The options a command takes: its own, then for a sub-command the
// program's global ones.
std::vector<const CommandOption*> options_of(const CommandLine& line, const Command* command)
{
    std::vector<const CommandOption*> all;
    const Command& c = command ? *command : line.main;
    for (const CommandOption& o : c.options)
        all.push_back(&o);
    // For the program itself its global options are already in the list, so they are added only
    // for a sub-command.
    if (command)
        for (const CommandOption& o : line.main.options)
            if (o.global)
                all.push_back(&o);
    return all;
}

// Takes the options read first wherever they stand; a bad value is left
// for the reading in turn to report.
void take_first(const CommandLine& line, int argc, char** argv)
{
    // The main loop of parse_command_line meets these options again, so the `take` of a `first`
    // option runs twice with the same value and must bear that. Nothing is recorded in `given`
    // here. The pass does not stop at --help, so a language named after it still counts.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        for (const CommandOption& o : line.main.options) {
            if (!o.first)
                continue;
            std::string ignored;
            if (arg == o.name && i + 1 < argc && !starts_with(argv[i + 1], "--"))
                o.take(argv[i + 1], ignored);
            else if (starts_with(arg, (o.name + "=").c_str()))
                o.take(arg.substr(o.name.size() + 1), ignored);
        }
    }
}

// Only required options are spelled out, as in "odelab table --equation N [options]"; an option
// that may stand in for one of them is not shown here.
std::string usage_of(const CommandLine& line, const Command& command)
{
    std::string usage = line.program + (command.name.empty() ? "" : " " + command.name);
    for (const CommandOption& o : command.options)
        if (o.required)
            usage += " " + o.name + " " + o.value;
    if (!command.options.empty())
        usage += say(" [ключи]", " [options]");
    return usage;
}

// "  NAME   help", the help's further lines under its first.
void add_entry(std::string& text, const std::string& name, const std::string& help, size_t column)
{
    text += "  " + name;
    // `column` must be at least the name's size plus 2, or the unsigned subtraction wraps. Callers
    // pass the longest name's width plus 5, which leaves three spaces or more: for a longest name
    // of 10 the column is 15 and the padding 15 - 2 - 10 = 3.
    text.append(column - 2 - name.size(), ' ');
    for (const char c : help) {
        text += c;
        if (c == '\n')
            text.append(column, ' ');
    }
    text += '\n';
}

} // namespace

bool ParsedCommand::was_given(const std::string& name) const
{
    return std::find(given.begin(), given.end(), name) != given.end();
}

bool parse_command_line(
    const CommandLine& line, int argc, char** argv, ParsedCommand& parsed, std::string& error)
{
    // Clears what an earlier reading left, so was_given answers for this line alone.
    parsed = ParsedCommand {};
    take_first(line, argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returning here skips the required options and the command's check, so help works on an
        // incomplete line. Options further left have already been taken. In "odelab --help table"
        // the command is not yet read, so the program's own help is asked for.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return true;
        }
        // A lone "-" is treated as a word, not as an option.
        if (!starts_with(arg, "-") || arg == "-") {
            const auto named = std::find_if(line.commands.begin(), line.commands.end(),
                [&arg](const Command& c) { return c.name == arg; });
            // Only one sub-command is accepted: a second word is an error even when it names a
            // command.
            if (parsed.command || named == line.commands.end()) {
                error = say("лишний аргумент \"{1}\" (см. {2} --help)",
                    "unexpected argument \"{1}\" (try {2} --help)",
                    { arg, command_title(line, parsed.command) });
                return false;
            }
            // Points into line.commands, so `line` must outlive `parsed`.
            parsed.command = &*named;
            continue;
        }
        // Only the first "=" splits, so "--data=a=b" gives the name "--data" and the value "a=b".
        // Without one `eq` is npos, and substr(0, npos) keeps the whole argument as the name.
        const size_t eq = starts_with(arg, "--") ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, eq);
        const CommandOption* option = parsed.command
            ? find_option(parsed.command->options, name, false)
            : find_option(line.main.options, name, false);
        // The sub-command's own table is searched first, so its option wins over a global one of
        // the same name.
        if (!option && parsed.command)
            option = find_option(line.main.options, name, true);
        if (!option) {
            error = say("неизвестный ключ \"{1}\" (см. {2} --help)",
                "unknown option \"{1}\" (try {2} --help)",
                { arg, command_title(line, parsed.command) });
            return false;
        }
        std::string value;
        if (eq != std::string::npos) {
            if (option->value.empty()) {
                error = say("{1} не принимает значения", "{1} takes no value", { name });
                return false;
            }
            // "--data=" hands over an empty value; whether that is acceptable is left to the
            // option's `take`.
            value = arg.substr(eq + 1);
        } else if (!option->value.empty()) {
            // Only a leading "--" is refused, so a negative number such as -5 can be a value.
            if (i + 1 >= argc || starts_with(argv[i + 1], "--")) {
                error = say("после {1} нужно значение", "{1} needs a value", { name });
                return false;
            }
            // Steps past the value, or the next turn of the loop would read it as a command or an
            // option.
            value = argv[++i];
        }
        if (!option->take(value, error))
            return false;
        // Recorded only after `take` succeeds, and without any "=value" part, so was_given can
        // compare plain names. An option given twice is taken twice and listed twice.
        parsed.given.push_back(name);
    }
    // Only the active command's table is checked: after a sub-command, the program's own required
    // options are not demanded.
    const Command& command = parsed.command ? *parsed.command : line.main;
    for (const CommandOption& o : command.options) {
        bool stood_in = false;
        // An option may appear in several pairs; any one of its substitutes is enough.
        for (const auto& [needed, instead] : command.instead)
            stood_in = stood_in || (needed == o.name && parsed.was_given(instead));
        if (o.required && !parsed.was_given(o.name) && !stood_in) {
            error = say("нужен ключ {1} {2}", "{1} {2} is needed", { o.name, o.value });
            return false;
        }
    }
    // Runs last, when every option has been taken. The test comes first because calling an empty
    // std::function throws.
    return !command.check || command.check(parsed, error);
}

std::string command_title(const CommandLine& line, const Command* command)
{
    return command ? line.program + " " + command->name : line.program;
}

std::string command_help(const CommandLine& line, const Command* command)
{
    const Command& c = command ? *command : line.main;
    // Both words of "usage" are seven characters wide, as the indent under them.
    std::string text = say("вызов: ", "usage: ") + usage_of(line, c) + "\n";
    if (!command)
        for (const Command& sub : line.commands)
            text += "       " + usage_of(line, sub) + "\n";
    // Nothing is put between the usage lines and this text, so a blank line there has to be part
    // of the text.
    text += c.about.text();

    if (!command && !line.commands.empty()) {
        text += say(
            "\nКоманды (у каждой свой --help):\n", "\nCommands (each has its own --help):\n");
        size_t width = 0;
        for (const Command& sub : line.commands)
            width = std::max(width, sub.name.size());
        for (const Command& sub : line.commands)
            add_entry(text, sub.name, sub.summary.text(), width + 5);
    }

    const std::vector<const CommandOption*> options = options_of(line, command);
    const std::string help_name = "-h, --help";
    // The help row is in no table, so its width is the starting value. "--data DIR" counts as 6 +
    // 1 + 3 = 10, the same as "-h, --help".
    size_t width = help_name.size();
    for (const CommandOption* o : options)
        width = std::max(width, o->name.size() + 1 + o->value.size());
    text += say("\nКлючи:\n", "\nOptions:\n");
    const CommandOption* with_value = nullptr;
    for (const CommandOption* o : options) {
        add_entry(
            text, o->value.empty() ? o->name : o->name + " " + o->value, o->help.text(), width + 5);
        // The first option that takes a value becomes the example for the note on the two
        // spellings; with switches alone the note is left out.
        if (!with_value && !o->value.empty())
            with_value = o;
    }
    add_entry(text, help_name, say("этот текст", "this text"), width + 5);
    if (with_value) {
        const std::string given = with_value->name + " " + with_value->value;
        const std::string joined = with_value->name + "=" + with_value->value;
        text += "\n"
            + say("{1} и {2} - одно и то же.\n", "{1} and {2} are the same.\n", { given, joined });
    }
    if (!command) {
        std::string globals;
        for (const CommandOption* o : options)
            if (o->global)
                globals += (globals.empty() ? "" : ", ") + o->name;
        if (!globals.empty() && !line.commands.empty())
            text += say("{1} можно писать и после имени команды.\n",
                "{1} may also follow a command's name.\n", { globals });
    }
    if (!c.notes.text().empty())
        text += "\n" + c.notes.text();
    return text;
}
