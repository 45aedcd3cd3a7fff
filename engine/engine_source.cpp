/*
 * Keeps a process-wide map from input path to registered EngineSource, so input opening can look
 * up a source by its exact filename. A source that does not override seek reports ENOSYS.
 */
#include "engine/engine_source.h"

#include <map>

extern "C" {
#include <libavutil/error.h>
}

namespace engine {

namespace {
std::map<std::string, EngineSource*>& registry() {
    static std::map<std::string, EngineSource*> sources;
    return sources;
}
} // namespace

int EngineSource::seek(int64_t) {
    return AVERROR(ENOSYS);
}

void register_source(const std::string& path, EngineSource* source) {
    if (source)
        registry()[path] = source;
    else
        registry().erase(path);
}

EngineSource* find_source(const std::string& path) {
    auto found = registry().find(path);
    return found == registry().end() ? nullptr : found->second;
}

} // namespace engine
