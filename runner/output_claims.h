#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The output folder's files that items converting at the same time have chosen to make: an
// item choosing its names treats these as taken, as it treats files already there. Safe to use
// from several threads.
class OutputClaims {
public:
    bool Taken(const std::string& path) const;
    void Claim(int owner, const std::vector<std::string>& paths);
    // The owner has ended: its files exist now or are gone.
    void Release(int owner);

private:
    mutable std::mutex m_mutex;
    std::multimap<int, std::string> m_paths;
};
