#include "tests/engine/engine_test_support.h"

#include "engine/engine.h"
#include "engine/engine_test_hook.h"

namespace enginetest {

CapturedMessages::CapturedMessages() {
    previous_ =
        engine::set_message_sink([this](engine::MessageStream stream, std::string_view text) {
            (stream == engine::MessageStream::Error ? errors_ : output_).append(text);
        });
}

CapturedMessages::~CapturedMessages() {
    engine::set_message_sink(std::move(previous_));
}

void CapturedMessages::clear() {
    errors_.clear();
    output_.clear();
}

ArgVector::ArgVector(std::initializer_list<std::string> args) : storage_(args) {
    build();
}

ArgVector::ArgVector(std::vector<std::string> args) : storage_(std::move(args)) {
    build();
}

void ArgVector::build() {
    storage_.insert(storage_.begin(), "dravik-engine");
    for (std::string& arg : storage_)
        pointers_.push_back(arg.data());
    pointers_.push_back(nullptr);
}

int run_engine(std::initializer_list<std::string> args) {
    ArgVector vector(args);
    return engine_run(vector.argc(), vector.argv());
}

int run_engine(std::vector<std::string> args) {
    ArgVector vector(std::move(args));
    return engine_run(vector.argc(), vector.argv());
}

int parse_engine(std::initializer_list<std::string> args) {
    ArgVector vector(args);
    return engine::testing::parse_only(vector.argc(), vector.argv());
}

} // namespace enginetest
