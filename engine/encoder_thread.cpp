#include "engine/encoder_thread.h"

#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace engine {

namespace {

// Packets come out about one per frame; a few more cover an encoder's delayed ones.
constexpr size_t kExtraPackets = 4;

} // namespace

EncoderThread::EncoderThread(AVCodecContext* encoder, int depth, bool keep_buffers)
    : encoder_(encoder), depth_(depth > 1 ? static_cast<size_t>(depth) : 2),
      batch_(depth_ / 8 > 1 ? depth_ / 8 : 1), keep_buffers_(keep_buffers), free_frames_(depth_),
      queued_(depth_), spare_packets_(depth_ + kExtraPackets), ready_(depth_ + kExtraPackets) {}

EncoderThread::~EncoderThread() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        thread_.join();
    }
    release();
}

void EncoderThread::release() {
    for (AVFrame*& frame : frames_)
        av_frame_free(&frame);
    for (AVPacket*& packet : packets_)
        av_packet_free(&packet);
    av_packet_free(&received_);
    frames_.clear();
    packets_.clear();
}

bool EncoderThread::Start(const AVFrame* frame_shape) {
    received_ = av_packet_alloc();
    if (!received_)
        return false;
    for (size_t i = 0; i < depth_; i++) {
        AVFrame* frame = av_frame_alloc();
        if (!frame)
            return false;
        frames_.push_back(frame);
        if (keep_buffers_) {
            frame->format = frame_shape->format;
            frame->sample_rate = frame_shape->sample_rate;
            frame->nb_samples = frame_shape->nb_samples;
            if (av_channel_layout_copy(&frame->ch_layout, &frame_shape->ch_layout) < 0 ||
                av_frame_get_buffer(frame, 0) < 0)
                return false;
        }
        free_frames_.Push(frame);
    }
    for (size_t i = 0; i < depth_ + kExtraPackets; i++) {
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            return false;
        packets_.push_back(packet);
        spare_packets_.Push(packet);
    }
    try {
        thread_ = std::thread(&EncoderThread::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void EncoderThread::Send(AVFrame* frame) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (frame)
            queued_.Push(frame);
        else
            ending_ = true;
        wake = ending_ || queued_.Size() >= batch_;
    }
    if (wake)
        work_.notify_one();
}

void EncoderThread::Unused(AVFrame* frame) {
    if (!keep_buffers_)
        av_frame_unref(frame);
    std::lock_guard lock(mutex_);
    free_frames_.Push(frame);
}

EncoderThread::Wake EncoderThread::waitFor(bool until_ended) {
    std::unique_lock lock(mutex_);
    if (until_ended || free_frames_.Empty()) {
        loop_waiting_ = true;
        done_.wait(lock, [&] { return loopMayGoOn(until_ended); });
        loop_waiting_ = false;
    }
    Wake wake;
    if (!ready_.Empty())
        wake.packet = ready_.Pop();
    else if (!until_ended && !free_frames_.Empty())
        wake.frame = free_frames_.Pop();
    wake.ended = ended_;
    return wake;
}

// A waiting loop is woken once per batch of freed frames, not for every frame the thread
// encodes, or when the thread needs room for its packets, or at the end.
bool EncoderThread::loopMayGoOn(bool until_ended) const {
    return ended_ || (thread_waiting_for_packets_ && !ready_.Empty()) ||
           (!until_ended && free_frames_.Size() >= batch_);
}

AVPacket* EncoderThread::readyPacket() {
    std::lock_guard lock(mutex_);
    return ready_.Empty() ? nullptr : ready_.Pop();
}

void EncoderThread::recycle(AVPacket* packet) {
    av_packet_unref(packet);
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        spare_packets_.Push(packet);
        wake = thread_waiting_for_packets_;
    }
    if (wake)
        work_.notify_one();
}

void EncoderThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queued_.Empty()) {
            if (ending_) {
                // The encoder's delayed packets, then the end.
                lock.unlock();
                encode(nullptr);
                lock.lock();
                break;
            }
            // Once woken, the thread works through every queued frame: it sleeps and wakes
            // once per batch, not once per frame.
            work_.wait(lock, [&] { return stopping_ || ending_ || queued_.Size() >= batch_; });
            continue;
        }
        AVFrame* frame = queued_.Pop();
        lock.unlock();
        bool going_on = encode(frame);
        lock.lock();
        free_frames_.Push(frame);
        if (loop_waiting_ && loopMayGoOn(false))
            done_.notify_one();
        if (!going_on)
            break;
    }
    ended_ = true;
    done_.notify_one();
}

// Sends the frame (null: the end) and hands every packet out of it to the loop; false when
// stopping.
bool EncoderThread::encode(AVFrame* frame) {
    int sent = avcodec_send_frame(encoder_, frame);
    if (frame && !keep_buffers_)
        av_frame_unref(frame);
    if (sent < 0)
        return true; // the frame is lost, as it would be on the loop's own thread
    while (avcodec_receive_packet(encoder_, received_) == 0) {
        if (!handOver(received_))
            return false;
    }
    return true;
}

bool EncoderThread::handOver(AVPacket* received) {
    std::unique_lock lock(mutex_);
    thread_waiting_for_packets_ = true;
    if (spare_packets_.Empty() && loop_waiting_)
        done_.notify_one();
    work_.wait(lock, [&] { return stopping_ || !spare_packets_.Empty(); });
    thread_waiting_for_packets_ = false;
    if (stopping_) {
        av_packet_unref(received);
        return false;
    }
    AVPacket* packet = spare_packets_.Pop();
    av_packet_move_ref(packet, received);
    ready_.Push(packet);
    return true;
}

} // namespace engine
