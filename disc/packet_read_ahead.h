// Runs a packet producer on a thread of its own, ahead of the reader: the packets wait in a
// bounded queue of reused packet records. The bound counts pictures, since a decoded picture
// is what takes memory; the sound packets between them travel along.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct AVPacket;

class CPacketReadAhead {
public:
    // Fills the packet and returns 0, or returns AVERROR_EOF or another negative code at the
    // end; called on the read-ahead thread only.
    using Producer = std::function<int(AVPacket*)>;

    CPacketReadAhead(int maxPictures, int pictureStream);
    ~CPacketReadAhead();
    CPacketReadAhead(const CPacketReadAhead&) = delete;
    CPacketReadAhead& operator=(const CPacketReadAhead&) = delete;

    // Starts the thread over `produce`. The producer's state belongs to that thread until
    // Stop returns.
    bool Start(Producer produce);

    // The next packet, waiting for it when the thread has none ready yet; 0, or the code
    // with which the producer ended once every packet before it was taken.
    int Next(AVPacket* packet);

    // Ends the thread once the packet it is making is done (a picture at most) and drops the
    // packets not taken. Harmless when not running.
    void Stop();

    bool Running() const { return m_thread.joinable(); }

private:
    void run();
    bool isPicture(const AVPacket* packet) const;
    bool hasRoom() const;

    const int m_maxPictures;
    const int m_pictureStream;
    Producer m_produce;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_taken;  // the reader took a packet, or Stop was called
    std::condition_variable m_queued; // a packet is ready, or the producer ended
    std::deque<AVPacket*> m_ready;
    std::vector<AVPacket*> m_spare;
    int m_pictures = 0; // in m_ready
    int m_end = 0;      // the producer's final code, 0 while it runs
    bool m_stopping = false;
};
