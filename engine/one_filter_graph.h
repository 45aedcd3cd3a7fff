// One of the library's picture filters between a picture source and a sink, built for
// pictures of one size and format. The deinterlacer and the filter scaler each keep one.
#pragma once

#include <string>

struct AVFilterContext;
struct AVFilterGraph;
struct AVFrame;

namespace engine {

class OneFilterGraph {
public:
    OneFilterGraph() = default;
    OneFilterGraph(const OneFilterGraph&) = delete;
    OneFilterGraph& operator=(const OneFilterGraph&) = delete;
    ~OneFilterGraph();

    // Builds the graph for pictures of `picture`'s size and format through the filter
    // `name` with `args` (empty for its defaults); false when the library lacks or refuses it.
    bool Configure(const AVFrame& picture, const char* name, const std::string& args);

    // Runs `picture` (kept by the caller) through the filter into `result`; false when no
    // picture came out.
    bool Process(const AVFrame* picture, AVFrame* result);

private:
    void release();

    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
};

} // namespace engine
