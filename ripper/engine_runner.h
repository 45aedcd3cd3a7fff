// The transcoding engine as the ripper sees it; tests put a recorder in its place.
#pragma once

#include "engine/engine.h"

class IEngineRunner {
public:
    virtual ~IEngineRunner() = default;
    virtual int Run(int argc, char** argv) = 0;
    virtual void SetProgressCallback(EngineProgressCallback callback, void* context) = 0;
    virtual void RequestStop() = 0;
    // Forgets a stop request (or a caught signal) before a run that must go to its end.
    virtual void ClearStop() {}
};

// The engine linked into the program.
class CLinkedEngine : public IEngineRunner {
public:
    int Run(int argc, char** argv) override { return engine_run(argc, argv); }
    void SetProgressCallback(EngineProgressCallback callback, void* context) override {
        engine_set_progress_callback(callback, context);
    }
    void RequestStop() override { engine_request_stop(); }
    void ClearStop() override { engine_clear_stop(); }
};
