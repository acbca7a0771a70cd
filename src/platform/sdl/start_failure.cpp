/*
 * Formats the message once, cut at 2047 characters, then prints it, shows it and exits.
 */
#include "platform/sdl/start_failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

void endStartUp(const char* format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    fputs(line, stdout);
    // Flushed first, so the output is complete before showStartFailure runs.
    fflush(stdout);
    std::string message = line;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    showStartFailure(message.c_str());
    exit(1);
}
