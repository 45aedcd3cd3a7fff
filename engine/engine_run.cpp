#include "engine/engine.h"

int engine_run(int, char**) { return ENGINE_RESULT_NO_FILES; }
void engine_set_progress_callback(EngineProgressCallback, void*) {}
void engine_request_stop(void) {}
