/*
 * Ends the program with status 1 on a blocking read, printing the stored message unless
 * platform_failed().
 */
#include "platform/keyless/keyless_display.h"

#include <cstdio>
#include <utility>

KeylessDisplay::KeylessDisplay(std::string message)
    : m_message(std::move(message))
{ }

void KeylessDisplay::wait_key()
{
    if (!platform_failed())
        std::fprintf(stderr, "%s\n", m_message.c_str());
    platform_exit(1);
}
