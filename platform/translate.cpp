/*
 * Keeps one process-wide hook in an atomic; Translate loads it once, so the check and the call use
 * the same hook.
 */
#include "platform/translate.h"

#include <atomic>

namespace {

std::atomic<TranslateHook> g_hook{nullptr};

} // namespace

void SetTranslateHook(TranslateHook hook) {
    g_hook.store(hook);
}

std::string Translate(const char* context, const char* source) {
    const TranslateHook hook = g_hook.load();
    return hook ? hook(context, source) : std::string(source);
}
