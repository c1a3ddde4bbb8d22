// The language chosen.
#include "platform/texts.h"

namespace {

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
