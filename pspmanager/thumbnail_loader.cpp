/*
 * A single worker thread takes thumbnail jobs from a queue guarded by m_mutex, decodes each with
 * LoadFittedThumbnail and passes the result to the delivery callback on that thread. Replace drops
 * a list's waiting jobs and sets m_abandon when that list's job is being decoded; the decoder
 * polls m_abandon as its stop flag, so a refilled list does not get pictures for its old rows.
 */
#include "pspmanager/thumbnail_loader.h"

#include "pspmanager/movie_listing.h"
#include "pspmanager/thumbnail_decoder.h"

#include <algorithm>

ThumbnailLoader::ThumbnailLoader(Delivery deliver)
    : m_deliver(std::move(deliver)), m_thread([this] { Run(); }) {}

ThumbnailLoader::~ThumbnailLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_jobs.clear();
    }
    // This is set outside the lock so that a decode in progress stops at the decoder's next
    // progress check, and the join need not wait for the whole picture.
    m_abandon = true;
    m_wake.notify_one();
    m_thread.join();
}

void ThumbnailLoader::Replace(int list, std::vector<ThumbnailJob> jobs) {
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_jobs, [list](const ThumbnailJob& job) { return job.list == list; });
        if (m_decodingList == list)
            m_abandon = true;
        m_jobs.insert(m_jobs.end(), std::make_move_iterator(jobs.begin()),
                      std::make_move_iterator(jobs.end()));
    }
    m_wake.notify_one();
}

void ThumbnailLoader::Run() {
    for (;;) {
        ThumbnailJob job;
        {
            std::unique_lock lock(m_mutex);
            m_decodingList = -1;
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_decodingList = job.list;
            // This is cleared under the lock together with m_decodingList, so an abandon that
            // Replace meant for the previous job cannot cancel this one.
            m_abandon = false;
        }
        ThumbnailLimits limits;
        limits.stop = &m_abandon;
        std::optional<Picture> picture =
            LoadFittedThumbnail(kThumbnailWidth, kThumbnailHeight, job.path, limits);
        // An abandoned decode usually returns nothing, so its empty result is skipped rather than
        // delivered as a failure.
        if (!m_abandon)
            m_deliver(job, std::move(picture));
    }
}
