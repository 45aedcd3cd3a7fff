/*
 * Walks argv in order, applying each option as it appears and creating an output file for every
 * non-option argument. Options therefore only affect files named after them. Values are stored
 * into Settings through the member pointer in the option's row, or passed to its handler.
 */
#include "engine/option_parser.h"

#include "engine/call_state.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/option_table.h"
#include "engine/output_create.h"

namespace engine {

namespace {

// Flags are tested in the order string, bool, int, float, so the first matching kind decides which
// variant member is read; a row with none of them calls its handler. A bool option stores 1 and
// ignores its argument.
void apply_option(const OptionDef& option, const char* arg) {
    Settings& s = settings();
    if (option.flags & kString) {
        s.*std::get<std::string Settings::*>(option.target) = arg;
    } else if (option.flags & kBool) {
        s.*std::get<int Settings::*>(option.target) = 1;
    } else if (option.flags & kInt) {
        s.*std::get<int Settings::*>(option.target) = leading_int(arg);
    } else if (option.flags & kFloat) {
        s.*std::get<float Settings::*>(option.target) = leading_float(arg);
    } else {
        std::get<OptionHandler>(option.target)(arg);
    }
}

} // namespace

void parse_arguments(int argc, char** argv) {
    const char* program = call_state().program_name.c_str();
    int index = 1;
    while (index < argc) {
        const char* arg = argv[index++];
        if (!arg)
            return;
        // A bare "-" counts as a file name, which create_output_file turns into "pipe:".
        if (arg[0] != '-' || arg[1] == '\0') {
            create_output_file(arg);
            continue;
        }
        // The table holds names without the leading dash, so "-vcodec" is looked up as "vcodec".
        const OptionDef* option = find_option(arg + 1);
        if (!option) {
            message("A>%s: unrecognized option '%s'\n", program, arg);
            return;
        }
        const char* value = nullptr;
        if (option->flags & kHasArg) {
            if (index >= argc || !argv[index]) {
                message("A>%s: missing argument for option '%s'\n", program, arg);
                return;
            }
            // The value is consumed here, so it is never seen as a file name even when it has no
            // leading dash.
            value = argv[index++];
        }
        apply_option(*option, value);
    }
}

} // namespace engine
