// Which encoders get a thread of their own for a number of cores: never more threads than
// cores, sound before pictures, and none for encoders that cannot use one.
#include "engine/encoder_feed.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Output streams encoding with `ids`, each encoder asked for `threads` threads.
class Streams {
public:
    Streams(std::initializer_list<AVCodecID> ids, int threads) {
        for (AVCodecID id : ids) {
            auto ost = std::make_unique<engine::OutputStream>();
            ost->encoding_needed = 1;
            ost->encoder = avcodec_alloc_context3(avcodec_find_encoder(id));
            ost->encoder->thread_count = threads;
            streams.push_back(std::move(ost));
        }
    }
    ~Streams() {
        for (auto& ost : streams)
            avcodec_free_context(&ost->encoder);
    }
    std::vector<std::unique_ptr<engine::OutputStream>> streams;
};

TEST(EncoderThreadPlan, GivesThreadsOnlyWhereCoresAreFree) {
    struct Case {
        std::initializer_list<AVCodecID> ids;
        int threads;
        std::vector<bool> plan;
    };
    const Case cases[] = {
        {{AV_CODEC_ID_MPEG4, AV_CODEC_ID_AAC}, 1, {false, false}},
        // Two cores: the loop and the sound encoder each keep one busy.
        {{AV_CODEC_ID_MPEG4, AV_CODEC_ID_AAC}, 2, {false, true}},
        {{AV_CODEC_ID_MPEG4, AV_CODEC_ID_AAC}, 3, {true, true}},
        {{AV_CODEC_ID_MPEG4}, 2, {true}},
        // Samples in any number: that encoder never gets a thread, so it holds no core.
        {{AV_CODEC_ID_MPEG4, AV_CODEC_ID_PCM_S16LE}, 2, {true, false}},
    };
    for (const Case& c : cases) {
        Streams s(c.ids, c.threads);
        EXPECT_EQ(engine::plan_encoder_threads(s.streams, c.threads), c.plan)
            << "threads " << c.threads << ", first codec " << *c.ids.begin();
    }
}

} // namespace
