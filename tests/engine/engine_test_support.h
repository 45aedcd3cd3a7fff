// Helpers for the engine's tests: running a vector and capturing what the engine prints.
#pragma once

#include "engine/engine_messages.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

// Captures the engine's standard error and output text while it lives.
class CapturedMessages {
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const std::string& errors() const { return errors_; }
    const std::string& output() const { return output_; }
    void clear();

private:
    std::string errors_;
    std::string output_;
    engine::MessageSink previous_;
};

// An argument vector with the program name first and a null entry after the last.
class ArgVector {
public:
    ArgVector(std::initializer_list<std::string> args);
    explicit ArgVector(std::vector<std::string> args);
    int argc() const { return static_cast<int>(storage_.size()); }
    char** argv() { return pointers_.data(); }

private:
    void build();
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

// engine_run over `args` (the program name is added).
int run_engine(std::initializer_list<std::string> args);
int run_engine(std::vector<std::string> args);

// engine::testing::parse_only over `args`.
int parse_engine(std::initializer_list<std::string> args);
int parse_engine(std::vector<std::string> args);

// A generated clip of the media fixture.
std::string clip(const char* name);
// A path in this test process's private folder.
std::string output(const std::string& name);

struct Yuv {
    int y = -1, u = -1, v = -1;
};
// The colour at (x, y) of the first picture of the first video stream in `path`.
Yuv first_picture_pixel(const std::string& path, int x, int y);

} // namespace enginetest
