#include "engine/conversion.h"

namespace engine {

int run_conversion() {
    return 0;
}

} // namespace engine
