/*
 * Keeps one Settings object for the process, built on first use.
 */
#include "engine/settings.h"

namespace engine {

Settings& settings() {
    static Settings current;
    return current;
}

} // namespace engine
