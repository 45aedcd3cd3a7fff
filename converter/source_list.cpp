/*
 * Applies the source list's rules to the session's items without touching any window. Each change
 * first checks Locked(), so nothing moves while a conversion reads items by index. m_selected is
 * kept at -1 or at a valid index. New files are probed before anything changes, and only readable
 * ones become items. Two free functions build the text used around adding: the refusal message and
 * the open-file dialog's filter.
 */
#include "converter/source_list.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include "converter/source_items.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kPageRows = 3;

struct FilterGroup {
    const char* name;
    std::vector<const char*> extensions;
};

const FilterGroup kFilterGroups[] = {
    {TRANSLATE_NOOP("SourceList", "Support Video Files"),
     {"rm",  "rmvb", "avi", "mpg", "mpeg", "vob",  "wmv", "wma",  "asf", "mov", "qt", "flv",
      "3gp", "3g2",  "mp4", "m4v", "mkv",  "webm", "ts",  "m2ts", "mts", "ogv", "dv"}},
    {TRANSLATE_NOOP("SourceList", "RealMedia Files"), {"rm", "rmvb"}},
    {TRANSLATE_NOOP("SourceList", "AVI Files"), {"avi"}},
    {TRANSLATE_NOOP("SourceList", "Mpeg files"), {"mpg", "mpeg", "vob"}},
    {TRANSLATE_NOOP("SourceList", "Windows Media files"), {"wmv", "wma", "asf"}},
    {TRANSLATE_NOOP("SourceList", "Quick Time Files"), {"mov", "qt"}},
    {TRANSLATE_NOOP("SourceList", "Flash Video Files"), {"flv"}},
    {TRANSLATE_NOOP("SourceList", "3GP Files"), {"3gp"}},
    {TRANSLATE_NOOP("SourceList", "MP4 Files"), {"mp4", "m4v"}},
    {TRANSLATE_NOOP("SourceList", "Matroska and WebM Files"), {"mkv", "webm"}},
    {TRANSLATE_NOOP("SourceList", "MPEG Transport Streams"), {"ts", "m2ts", "mts"}},
};

// "*.[aA][vV][iI]": file dialogs that match patterns with case then still take "CLIP.AVI".
std::string AnyCasePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Characters without case, such as digits, go in as they are: "3gp" gives "*.3[gG][pP]".
        if (lower == upper)
            pattern += c;
        else
            pattern += std::string("[") + lower + upper + "]";
    }
    return pattern;
}

} // namespace

SourceList::SourceList(ConversionSession& session, Probe probe, Clock clock)
    : m_session(session), m_probe(std::move(probe)), m_clock(std::move(clock)) {}

std::string SourceList::Add(const std::string& path) {
    if (Locked())
        return Translate("SourceList", "a conversion is running");
    // The probe runs before anything changes, so a refused file leaves the items and the selection
    // as they were.
    SourceProbe probe = m_probe(path);
    if (!probe.readable)
        return probe.error.empty() ? Translate("SourceList", "the file cannot be read")
                                   : probe.error;
    // A negative length from the probe becomes 0, which gives the range 0 .. 0.
    AppendSourceItem(m_session, path, std::max(probe.seconds, 0.0), m_clock());
    // The new item is always last, so the last row becomes the selection.
    m_selected = Count() - 1;
    return {};
}

bool SourceList::RemoveSelected() {
    if (Locked() || !Valid(m_selected))
        return false;
    m_session.items.erase(m_session.items.begin() + m_selected);
    // The selection keeps its index unless it was the last row: removing row 4 of 5 selects the
    // new row 3, and removing the only row selects nothing (-1).
    m_selected = Count() == 0 ? -1 : std::min(m_selected, Count() - 1);
    return true;
}

bool SourceList::RemoveAll() {
    if (Locked())
        return false;
    m_session.items.clear();
    m_selected = -1;
    return true;
}

bool SourceList::Select(int index) {
    if (Locked() || !Valid(index))
        return false;
    m_selected = index;
    return true;
}

std::optional<int> SourceList::RowForKey(Key key) const {
    return RowForListKey(key, m_selected, Count(), kPageRows);
}

bool SourceList::ToggleChecked(int index) {
    if (Locked() || !Valid(index))
        return false;
    SourceItem& item = m_session.items[index];
    item.checked = !item.checked;
    return true;
}

std::optional<double> SourceList::ChangeRange(int part, bool dragEnded, double left, double right) {
    if (Locked() || !Valid(m_selected))
        return std::nullopt;
    SourceItem& item = m_session.items[m_selected];
    // The range is stored on every move, not only when a drag ends, so the item always holds what
    // the slider shows.
    item.beginSeconds = left;
    item.endSeconds = right;
    if (!dragEnded)
        return std::nullopt;
    // Parts 0 and 2 both preview from the left end.
    return part == 1 ? right : left;
}

const SourceItem* SourceList::SelectedItem() const {
    return Valid(m_selected) ? &m_session.items[m_selected] : nullptr;
}

std::string NotAddedMessage(const std::string& path, const std::string& reason) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return FormatText(Translate("SourceList", "\"%s\" was not added: %s").c_str(), name.c_str(),
                      reason.c_str());
}

std::string SourceFileFilter() {
    std::string filter;
    for (const FilterGroup& group : kFilterGroups) {
        std::string patterns;
        for (const char* extension : group.extensions)
            patterns += (patterns.empty() ? "" : " ") + AnyCasePattern(extension);
        // Groups are joined by ";;", and each lists its patterns in brackets, as in "AVI Files
        // (*.[aA][vV][iI])". The table only marks group names for translation; they are translated
        // here.
        filter += (filter.empty() ? "" : ";;") + Translate("SourceList", group.name) + " (" +
                  patterns + ")";
    }
    // Anything else the converter may still read.
    return filter + ";;" + Translate("SourceList", "All files (*)");
}
