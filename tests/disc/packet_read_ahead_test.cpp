// The read-ahead thread between the DVD source's decoding and the engine: its bound, its end,
// and a stop while it waits.
#include "disc/packet_read_ahead.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

// Stream indices the producer assigns. The read-ahead is told which index is the picture stream,
// and its bound counts pictures.
constexpr int kPictureStream = 0;
constexpr int kSoundStream = 1;

// Makes numbered packets, a picture and then two sound blocks, and counts their buffers.
struct CountingProducer {
    // Atomic because the read-ahead thread calls the producer while the test thread reads these
    // counts.
    std::atomic<int> made{0};
    std::atomic<int> released{0};
    std::atomic<int> pictures{0};
    // At the default of -1, made never equals endAfter, so the producer never ends.
    int endAfter = -1; // packets, then `endCode`
    int endCode = AVERROR_EOF;

    // Buffer free callback: counts each release so a test can check that every made packet was
    // freed, then frees the data.
    static void release(void* opaque, uint8_t* data) {
        ++static_cast<CountingProducer*>(opaque)->released;
        av_free(data);
    }

    // The pts equals the packet's number, so delivery order can be checked. Numbers 0, 3, 6 and so
    // on are pictures, so each group of three starts with a picture.
    int operator()(AVPacket* packet) {
        if (made == endAfter)
            return endCode;
        auto* data = static_cast<uint8_t*>(av_malloc(16));
        packet->buf = av_buffer_create(data, 16, release, this, 0);
        packet->data = data;
        packet->size = 16;
        packet->pts = made;
        packet->stream_index = made % 3 == 0 ? kPictureStream : kSoundStream;
        pictures += packet->stream_index == kPictureStream;
        ++made;
        return 0;
    }
};

// Returns once no new packet has appeared for 50 ms, which the tests take as the read-ahead
// waiting at its bound.
void waitWhileProducing(const CountingProducer& producer) {
    int before = -1;
    while (producer.made != before) {
        before = producer.made;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

TEST(PacketReadAhead, StaysWithinItsPicturesAndDeliversInOrder) {
    CountingProducer producer;
    CPacketReadAhead readAhead(4, kPictureStream);
    ASSERT_TRUE(readAhead.Start(std::ref(producer)));
    waitWhileProducing(producer);
    EXPECT_EQ(producer.pictures, 4); // then it waits for the reader
    AVPacket* packet = av_packet_alloc();
    for (int expected = 0; expected < 30; ++expected) {
        ASSERT_EQ(readAhead.Next(packet), 0);
        EXPECT_EQ(packet->pts, expected);
        av_packet_unref(packet);
        // After taking packet n, n/3 + 1 pictures have been read, and at most four more may exist.
        // For n = 4: two read, up to six made.
        EXPECT_LE(producer.pictures - (expected / 3 + 1), 4);
    }
    av_packet_free(&packet);
    readAhead.Stop();
    EXPECT_FALSE(readAhead.Running());
    EXPECT_EQ(producer.released, producer.made); // the packets not taken are released
}

TEST(PacketReadAhead, EndsWithTheProducersCodeOnceItsPacketsAreTaken) {
    // Both a normal end and a read error must reach the reader unchanged.
    for (int code : {AVERROR_EOF, AVERROR(EIO)}) {
        CountingProducer producer;
        producer.endAfter = 5;
        producer.endCode = code;
        CPacketReadAhead readAhead(8, kPictureStream);
        ASSERT_TRUE(readAhead.Start(std::ref(producer)));
        AVPacket* packet = av_packet_alloc();
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(readAhead.Next(packet), 0);
            av_packet_unref(packet);
        }
        // The end code is returned again on every later call, not just once.
        EXPECT_EQ(readAhead.Next(packet), code);
        EXPECT_EQ(readAhead.Next(packet), code);
        av_packet_free(&packet);
    }
}

TEST(PacketReadAhead, StopEndsAThreadThatWaitsForTheReaderAndCanStartAgain) {
    CountingProducer producer;
    CPacketReadAhead readAhead(2, kPictureStream);
    ASSERT_TRUE(readAhead.Start(std::ref(producer)));
    waitWhileProducing(producer);
    // Stop must wake a thread blocked at its two-picture bound; otherwise this call would hang.
    readAhead.Stop();
    EXPECT_FALSE(readAhead.Running());
    EXPECT_EQ(producer.released, producer.made);

    CountingProducer second;
    // The same object restarts with a new producer and delivers from that producer's packet 0,
    // keeping nothing from the first run.
    ASSERT_TRUE(readAhead.Start(std::ref(second)));
    AVPacket* packet = av_packet_alloc();
    ASSERT_EQ(readAhead.Next(packet), 0);
    EXPECT_EQ(packet->pts, 0);
    av_packet_free(&packet);
    readAhead.Stop(); // before `second` goes
}
