// The language chosen.
#include "platform/texts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp866.h"

namespace {

// Holds the one process-wide language choice and builds the program's messages from it. The choice
// starts as Russian and changes through set_language, which the environment lookup also uses. say,
// system_reason and window_title read it on each call, so a string built before a change keeps its
// old language.
Language current = Language::ru;

} // namespace

Language language()
{
    return current;
}

void set_language(Language l)
{
    current = l;
}

Language language_of_environment(const char* (*get)(const char* name))
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" }) {
        const char* value = get(name);
        // An empty variable counts as unset, so the next one is tried; the first non-empty one
        // decides alone.
        if (value == nullptr || *value == '\0')
            continue;
        std::string_view v(value);
        // LANGUAGE is a list, "en_GB:en", whose first entry counts.
        v = v.substr(0, v.find(':'));
        // Cuts territory, encoding and modifier: "ru_RU.UTF-8" gives "ru", and "C.UTF-8" gives
        // "C", hence Russian.
        const std::string_view code = v.substr(0, v.find_first_of("_.@"));
        if (code == "C" || code == "POSIX" || code.empty())
            return Language::ru;
        return code == "ru" ? Language::ru : Language::en;
    }
    return Language::ru;
}

void take_language_from_environment()
{
    set_language(
        language_of_environment([](const char* name) -> const char* { return std::getenv(name); }));
}

std::string say(const char* ru, const char* en, std::initializer_list<std::string> args)
{
    const std::string_view from = language() == Language::en ? en : ru;
    std::string text;
    for (size_t i = 0; i < from.size(); ++i) {
        // args.size() stands for "no placeholder here". "{1}" gives index 0; "{0}" wraps to a huge
        // size_t, fails the range test below and is copied literally.
        const size_t k = from[i] == '{' && i + 2 < from.size() && from[i + 2] == '}'
            ? static_cast<size_t>(from[i + 1] - '1')
            : args.size();
        if (k < args.size()) {
            text += args.begin()[k];
            // With the loop's own increment this skips all three characters; the inserted argument
            // is not scanned for placeholders.
            i += 2;
        } else {
            text += from[i];
        }
    }
    return text;
}

std::string system_reason(int errno_value)
{
    if (language() == Language::ru) {
        switch (errno_value) {
        case ENOENT:
            return "нет такого файла или каталога";
        case EACCES:
            return "нет прав доступа";
        case EPERM:
            return "операция не разрешена";
        case EISDIR:
            return "это каталог";
        case ENOTDIR:
            return "это не каталог";
        case ENOSPC:
            return "на устройстве нет места";
        case EROFS:
            return "файловая система только для чтения";
        case ELOOP:
            return "слишком много символических ссылок";
        case EEXIST:
            return "файл уже есть";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case EFBIG:
            return "файл слишком велик";
        case EIO:
            return "ошибка ввода-вывода";
#ifdef EDQUOT
        case EDQUOT:
            return "превышена дисковая квота";
#endif
        case ETXTBSY:
            return "файл занят: это выполняемая программа";
        case EBUSY:
            return "устройство или ресурс заняты";
        default:
            break;
        }
    }
    // Reached in English, and in Russian for codes without a case above; returning std::string
    // copies the text out of strerror's reusable buffer.
    return std::strerror(errno_value);
}

// The match is exact and case-sensitive; on false `l` keeps its value.
bool language_named(const std::string& name, Language& l)
{
    if (name == "ru")
        l = Language::ru;
    else if (name == "en")
        l = Language::en;
    else
        return false;
    return true;
}

const char* language_folder(Language l)
{
    return l == Language::en ? "en" : "";
}

std::string window_title(const std::string& subject)
{
    const std::string program = text(PlatformText::window_title);
    // A subject "X" gives "X - odelab".
    return subject.empty() ? program : cp866::to_utf8(subject) + " - " + program;
}
