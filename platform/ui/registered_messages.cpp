#include "platform/ui/message.h"

#include <map>
#include <mutex>

UINT RegisterWindowMessage(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, UINT> numbers;
    std::lock_guard guard(lock);
    // Size is read before the insert, so the first new name gets 0xC000 and the second 0xC001. A
    // known name keeps its number.
    auto [it, added] = numbers.try_emplace(name, 0xC000 + static_cast<UINT>(numbers.size()));
    return it->second;
}
