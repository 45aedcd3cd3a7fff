/*
 * Keeps a producer thread filling a queue of packets while the reader takes them with Next. Both
 * sides share the queue, the spare records and the counts under one mutex: the producer waits on
 * m_taken for room, and the reader waits on m_queued for a packet or an end. Packet records
 * circulate between m_spare and m_ready, and Stop turns untaken ones back into spares.
 */
#include "disc/packet_read_ahead.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/error.h>
}

// The sound packets between two pictures are few; this only guards against a producer that
// makes nothing but sound.
constexpr int kPacketsPerPicture = 8;

CPacketReadAhead::CPacketReadAhead(int maxPictures, int pictureStream)
    : m_maxPictures(maxPictures), m_pictureStream(pictureStream) {}

CPacketReadAhead::~CPacketReadAhead() {
    Stop();
    for (AVPacket*& packet : m_spare)
        av_packet_free(&packet);
}

// Stop first joins any earlier thread, so m_end and m_stopping are reset with no thread to see
// them.
bool CPacketReadAhead::Start(Producer produce) {
    Stop();
    m_produce = std::move(produce);
    m_end = 0;
    m_stopping = false;
    try {
        m_thread = std::thread(&CPacketReadAhead::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CPacketReadAhead::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_taken.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // After the join only this thread touches the queue, so untaken packets are emptied and kept
    // for reuse.
    for (AVPacket* packet : m_ready) {
        av_packet_unref(packet);
        m_spare.push_back(packet);
    }
    m_ready.clear();
    m_pictures = 0;
    m_produce = nullptr;
}

bool CPacketReadAhead::isPicture(const AVPacket* packet) const {
    return packet->stream_index == m_pictureStream;
}

// With m_maxPictures 4, at most 4 pictures and 32 packets in all wait.
bool CPacketReadAhead::hasRoom() const {
    return m_pictures < m_maxPictures &&
           m_ready.size() < static_cast<size_t>(m_maxPictures * kPacketsPerPicture);
}

void CPacketReadAhead::run() {
    for (;;) {
        AVPacket* packet = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_taken.wait(lock, [this] { return m_stopping || hasRoom(); });
            if (m_stopping)
                return;
            if (!m_spare.empty()) {
                packet = m_spare.back();
                m_spare.pop_back();
            }
        }
        if (!packet)
            packet = av_packet_alloc();
        // The producer runs outside the lock, so Next can take packets meanwhile; a failed
        // allocation ends the thread like a producer error.
        int result = packet ? m_produce(packet) : AVERROR(ENOMEM);
        {
            std::lock_guard lock(m_mutex);
            if (result < 0) {
                if (packet)
                    m_spare.push_back(packet);
                m_end = result;
            } else {
                m_pictures += isPicture(packet);
                m_ready.push_back(packet);
            }
        }
        m_queued.notify_one();
        if (result < 0)
            return;
    }
}

int CPacketReadAhead::Next(AVPacket* packet) {
    std::unique_lock lock(m_mutex);
    // Without a running thread nothing more can come, so the wait ends at once, giving m_end or
    // AVERROR_EOF.
    m_queued.wait(lock, [this] { return !m_ready.empty() || m_end != 0 || !m_thread.joinable(); });
    if (m_ready.empty())
        return m_end != 0 ? m_end : AVERROR_EOF;
    AVPacket* next = m_ready.front();
    m_ready.pop_front();
    m_pictures -= isPicture(next);
    av_packet_move_ref(packet, next);
    m_spare.push_back(next);
    // A full queue is refilled in a burst once half of it is taken, rather than a packet at a
    // time with a switch of threads for each.
    bool wake = m_pictures <= m_maxPictures / 2;
    lock.unlock();
    // With m_maxPictures 8, a producer that stopped at 8 pictures is woken once 4 remain.
    if (wake)
        m_taken.notify_one();
    return 0;
}
