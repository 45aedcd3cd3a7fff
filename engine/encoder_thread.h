// Runs one encoder on a thread of its own beside the conversion loop. The loop hands it
// frames through a small ring of reused frame records and writes the packets it gives back,
// in the encoder's order, whenever it hands over a frame or waits for room. Nothing else
// touches the encoder between Start and the end of Finish (or the destructor).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace engine {

class EncoderThread {
public:
    // `depth` frames may wait for the encoder. With `keep_buffers` the frames keep their
    // sample buffers from use to use (the loop fills them in place); otherwise each frame
    // takes references to a picture and lets them go once the encoder has it.
    EncoderThread(AVCodecContext* encoder, int depth, bool keep_buffers);
    ~EncoderThread();
    EncoderThread(const EncoderThread&) = delete;
    EncoderThread& operator=(const EncoderThread&) = delete;

    // Allocates the frames (copies of `frame_shape`'s sample format, layout and size, with
    // their own buffers, when keeping buffers) and starts the thread; false when it cannot,
    // and the encoder is then the caller's again.
    bool Start(const AVFrame* frame_shape);

    // A free frame for the next input, waiting for the encoder to take one when all are
    // queued; the packets that come out meanwhile go to `write`. Null when the thread ended.
    template <typename Write> AVFrame* TakeFrame(Write write);
    // Queues the frame TakeFrame returned.
    void Send(AVFrame* frame);
    // Gives back a frame TakeFrame returned without queueing it.
    void Unused(AVFrame* frame);
    // Writes the packets ready now, without waiting.
    template <typename Write> void WriteReady(Write write);
    // Ends the stream: the encoder gives up its delayed packets, which are written, and the
    // thread ends.
    template <typename Write> void Finish(Write write);

private:
    // A ring of fixed capacity; the thread and the loop pass records through it under the
    // lock, so nothing is allocated per frame.
    template <typename T> class Ring {
    public:
        explicit Ring(size_t capacity) : items_(capacity) {}
        bool Empty() const { return count_ == 0; }
        size_t Size() const { return count_; }
        void Push(T item) {
            items_[(head_ + count_) % items_.size()] = item;
            ++count_;
        }
        T Pop() {
            T item = items_[head_];
            head_ = (head_ + 1) % items_.size();
            --count_;
            return item;
        }

    private:
        std::vector<T> items_;
        size_t head_ = 0, count_ = 0;
    };

    // What the loop waits for: a ready packet (handed back with recycle), or else a free
    // frame (unless only the end will do), or else the end of the thread. It waits only when
    // no frame is free, or for the end.
    struct Wake {
        AVPacket* packet = nullptr;
        AVFrame* frame = nullptr;
        bool ended = false;
    };
    Wake waitFor(bool until_ended);
    bool loopMayGoOn(bool until_ended) const;
    AVPacket* readyPacket();
    void recycle(AVPacket* packet);
    void run();
    bool encode(AVFrame* frame);
    bool handOver(AVPacket* received);
    void release();

    AVCodecContext* const encoder_;
    const size_t depth_;
    const size_t batch_; // queued frames that wake the thread
    const bool keep_buffers_;
    std::vector<AVFrame*> frames_;
    std::vector<AVPacket*> packets_;
    Ring<AVFrame*> free_frames_;
    Ring<AVFrame*> queued_;
    Ring<AVPacket*> spare_packets_;
    Ring<AVPacket*> ready_;
    AVPacket* received_ = nullptr; // the thread's own

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable work_; // frames to encode, the end, room for packets, or a stop
    std::condition_variable done_; // a frame is free, a packet is ready, or the thread ended
    bool ending_ = false;          // no frame after the queued ones
    bool stopping_ = false;        // give up at once
    bool ended_ = false;
    bool loop_waiting_ = false;
    bool thread_waiting_for_packets_ = false;
};

template <typename Write> AVFrame* EncoderThread::TakeFrame(Write write) {
    for (;;) {
        WriteReady(write);
        Wake wake = waitFor(false);
        if (wake.packet) {
            write(wake.packet);
            recycle(wake.packet);
        } else if (wake.frame || wake.ended) {
            return wake.frame;
        }
    }
}

template <typename Write> void EncoderThread::WriteReady(Write write) {
    while (AVPacket* packet = readyPacket()) {
        write(packet);
        recycle(packet);
    }
}

template <typename Write> void EncoderThread::Finish(Write write) {
    if (!thread_.joinable())
        return;
    Send(nullptr);
    for (;;) {
        Wake wake = waitFor(true);
        if (!wake.packet)
            break;
        write(wake.packet);
        recycle(wake.packet);
    }
    thread_.join();
}

} // namespace engine
