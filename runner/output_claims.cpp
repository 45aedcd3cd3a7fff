/*
 * A mutex-guarded multimap from owner id to claimed paths. Taken scans every claim, and Release
 * drops all of one owner's paths at once.
 */
#include "runner/output_claims.h"

#include <algorithm>

bool OutputClaims::Taken(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_paths.begin(), m_paths.end(),
                       [&](const auto& claim) { return claim.second == path; });
}

void OutputClaims::Claim(int owner, const std::vector<std::string>& paths) {
    std::lock_guard lock(m_mutex);
    for (const std::string& path : paths)
        m_paths.emplace(owner, path);
}

void OutputClaims::Release(int owner) {
    std::lock_guard lock(m_mutex);
    m_paths.erase(owner);
}
