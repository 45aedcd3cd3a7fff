// Decodes the thumbnails of the movie lists on a thread of its own, so that a list shows its
// rows at once and each picture as soon as it is ready, and no picture can hold the window.
#pragma once

#include "pspmanager/picture.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ThumbnailJob {
    int list = 0;            // the list that asked, by the caller's number
    unsigned generation = 0; // the caller's count of that list's fills
    int row = 0;
    std::string path;
};

class ThumbnailLoader {
public:
    // Hears every job's picture, on the loader's thread; nothing when it could not be decoded.
    using Delivery = std::function<void(const ThumbnailJob& job, std::optional<Picture> picture)>;

    explicit ThumbnailLoader(Delivery deliver);
    // Gives up the picture it is decoding and waits for its thread.
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // The jobs of `list` still waiting, and the one being decoded, are dropped; `jobs` follow.
    void Replace(int list, std::vector<ThumbnailJob> jobs);

private:
    void Run();

    Delivery m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<ThumbnailJob> m_jobs;
    int m_decodingList = -1;
    bool m_quit = false;
    std::atomic<bool> m_abandon{false}; // the picture being decoded is no longer wanted
    std::thread m_thread;               // last: it starts once everything above exists
};
