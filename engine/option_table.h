// The option table: one row per command-line option, in the order of the help listing.
#pragma once

#include "engine/settings.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum OptionFlag {
    kHasArg = 0x1,
    kBool = 0x2,
    kExpert = 0x4,
    kString = 0x8,
    kVideo = 0x10,
    kAudio = 0x20,
    kGrab = 0x40,
    kInt = 0x80,
    kFloat = 0x100,
};

// A handler receives the argument text, or null when the option takes none.
using OptionHandler = void (*)(const char* arg);

using OptionTarget =
    std::variant<OptionHandler, int Settings::*, float Settings::*, std::string Settings::*>;

struct OptionDef {
    const char* name;
    int flags;
    OptionTarget target;
    const char* help;
    const char* arg_name; // null when the option takes no argument
};

std::span<const OptionDef> option_table();

// The first row whose name equals `name` exactly, or null.
const OptionDef* find_option(std::string_view name);

} // namespace engine
