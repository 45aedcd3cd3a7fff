#pragma once

#include <string>
#include <vector>

// How one ticked item of a run ended.
enum class ItemOutcome {
    Done,    // its device's files are made
    Stopped, // a Stop ended it, or came before it started; it left no file
    Failed,  // a step failed; `reason` says why and the files its steps made are gone
};

struct ItemResult {
    int index = -1; // in the session's items
    ItemOutcome outcome = ItemOutcome::Stopped;
    std::string reason; // with Failed
};

// How a press of Start ended: one result per ticked item, in the items' order.
struct QueueOutcome {
    bool ran = false; // false when Start was refused (nothing ticked, no output folder, ...)
    bool stopped = false;
    std::vector<ItemResult> items;

    int Count(ItemOutcome outcome) const {
        int count = 0;
        for (const ItemResult& item : items)
            count += item.outcome == outcome;
        return count;
    }
    bool AllDone() const {
        return ran && Count(ItemOutcome::Done) == static_cast<int>(items.size());
    }
};
