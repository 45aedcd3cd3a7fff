#pragma once

#include "platform/list_keys.h"
#include "runner/conversion_session.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the media library says of a file about to be added.
struct SourceProbe {
    bool readable = false;
    double seconds = 0; // 0 when the file does not tell its length
    std::string error;  // why it cannot be read
};

// The rules of the source list without the window: adding, removing and selecting items, the
// tick box, the list keys and the range that the slider edits. Nothing changes while the
// session converts: the queue reads the items by index.
class SourceList {
public:
    using Probe = std::function<SourceProbe(const std::string&)>;
    using Clock = std::function<std::time_t()>;

    SourceList(
        ConversionSession& session, Probe probe, Clock clock = [] { return std::time(nullptr); });

    // Appends an item for `path` and selects it. Returns why the file was not added (it cannot
    // be read, or a conversion runs), or "" when it was.
    std::string Add(const std::string& path);
    // Removes the selected item and selects the one that moved into its place (or the new
    // last); false when nothing was removed.
    bool RemoveSelected();
    bool RemoveAll();
    // Makes item `index` the selected one; false when it is out of range or a conversion runs.
    bool Select(int index);
    // The keys that move the selection: Page Up and Page Down move by three rows.
    using Key = ListKey;
    // The row a key moves the selection to, kept within the list; nullopt for an empty list.
    std::optional<int> RowForKey(Key key) const;
    // Flips the item's tick box; false when nothing changed.
    bool ToggleChecked(int index);

    // The slider moved (`part`: 0 left end, 1 right end, 2 both) to `left` .. `right`: the
    // selected item takes the range. When a drag ended, returns where the preview goes: the
    // range's beginning, or its end when only the right end moved.
    std::optional<double> ChangeRange(int part, bool dragEnded, double left, double right);

    bool Locked() const { return m_session.converting; }
    int Count() const { return static_cast<int>(m_session.items.size()); }
    int Selected() const { return m_selected; }
    const SourceItem* SelectedItem() const;
    const SourceItem& At(int index) const { return m_session.items.at(index); }

private:
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    ConversionSession& m_session;
    Probe m_probe;
    Clock m_clock;
    int m_selected = -1;
};

// The message telling why a file was not added.
std::string NotAddedMessage(const std::string& path, const std::string& reason);

// The open-file dialog's filter: every format the program converts, names matched without case.
std::string SourceFileFilter();
