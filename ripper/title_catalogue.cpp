/*
 * Opens a disc named by a path or picked in a chooser, checks that it holds DVD-Video the library
 * can read, and lists its titles, each followed by its chapters, as rows. OpenDiscPath first runs
 * findDisc, which checks the path and builds the disc's identity. It then opens the library and
 * walks every title set, with the loading window shown around the listing. Refusals go to the
 * message box. Afterwards the catalogue tracks the selected row, its range on the slider, ticks
 * and audio and subtitle picks. While a conversion runs, opening, selecting, ranging and picking
 * are refused.
 */
#include "ripper/title_catalogue.h"

#include "platform/disc_path.h"
#include "platform/format_text.h"
#include "platform/translate.h"
#include "platform/volumes.h"
#include "ripper/disc_library.h"
#include "ripper/ripper_ui.h"

#include <algorithm>

namespace {

// A title lists at most 32 audio names; subtitles get one fewer, so with the Exclude entry in
// front their list also stops at 32.
constexpr size_t kMaxNames = 32;
// Longer track names are cut to their first 31 characters.
constexpr size_t kMaxNameLength = 31;
constexpr const char* kExcludeSubtitle = TRANSLATE_NOOP("CTitleCatalogue", "Exclude Subtitle");

std::string shortName(std::string name) {
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    return name;
}

constexpr const char* kScrambledText = TRANSLATE_NOOP(
    "CTitleCatalogue", "This DVD is encrypted (CSS) and needs the CSS library.\n"
                       "Install libdvdcss2: on Debian, install the package libdvd-pkg\n"
                       "and run \"sudo dpkg-reconfigure libdvd-pkg\".");

std::string notDvdText(const std::string& path) {
    return FormatText(
        Translate("CTitleCatalogue", "%s is not a DVD-Video disc (no VIDEO_TS)").c_str(),
        path.c_str());
}

// Why the path cannot be opened as a disc, or nothing when it can be tried.
std::optional<std::string> refusalText(const DiscPathCheck& check, const std::string& path) {
    // Folder, image and device paths may be tried; NotDvd, and any kind not listed, falls through
    // to the not-DVD text.
    switch (check.kind) {
    case DiscPathKind::Folder:
    case DiscPathKind::Image:
    case DiscPathKind::Device:
        return std::nullopt;
    case DiscPathKind::Missing:
        return FormatText(Translate("CTitleCatalogue", "%s does not exist").c_str(), path.c_str());
    case DiscPathKind::Unreadable:
        return FormatText(Translate("CTitleCatalogue", "%s cannot be read: %s").c_str(),
                          path.c_str(), check.reason.c_str());
    case DiscPathKind::NoMedium:
        return Translate("CTitleCatalogue", "Please close the DVD-Rom.");
    case DiscPathKind::NotDvd:
        break;
    }
    return notDvdText(path);
}

} // namespace

CTitleCatalogue::CTitleCatalogue(IDiscLibrary& library, IMessageBox& messages,
                                 IRipperDialogs& dialogs)
    : m_library(library), m_messages(messages), m_dialogs(dialogs) {}

CTitleCatalogue::~CTitleCatalogue() = default;

// Refused before the chooser opens while converting; a cancelled chooser returns NotOpened without
// any message.
DiscOpenResult CTitleCatalogue::OpenDisc() {
    if (m_converting)
        return DiscOpenResult::Busy;
    std::optional<std::string> folder = m_dialogs.BrowseForDisc(
        Translate("CTitleCatalogue", "Open DVD Movie from DVD ROM or hard disk"));
    return folder ? OpenDiscPath(*folder) : DiscOpenResult::NotOpened;
}

// A path ending in '/' takes the label of the volume it lies on; any other path must check as an
// image or device and reads its own descriptor label. `labelRead` must point somewhere: it is
// written on every path. The result is empty when no label was read or the library gives no disc
// ID. Otherwise it is DiscLabelText of the label, a newline, then the ID.
std::string CTitleCatalogue::DiscIdentity(const std::string& disc, bool* labelRead) {
    std::string label;
    if (!disc.empty() && disc.back() == '/') {
        std::optional<VolumeInfo> volume = VolumeOfPath(disc);
        *labelRead = volume.has_value();
        if (volume)
            label = volume->label;
    } else {
        // An image or a drive read directly: its label is in its own volume descriptors. A
        // drive whose disc was taken out reads as none.
        DiscPathKind kind = CheckDiscPath(disc).kind;
        *labelRead = kind == DiscPathKind::Image || kind == DiscPathKind::Device;
        if (*labelRead)
            label = DescriptorLabel(disc);
    }
    if (!*labelRead)
        return "";
    std::string id = m_library.DiscId(disc);
    if (id.empty())
        return "";
    // Every disc folder on one partition shares the label, so the disc ID tells them apart.
    return DiscLabelText(label) + "\n" + id;
}

// A vanished path gets its own wording; a path that now passes the check still reads as the
// closed-drive text.
std::string CTitleCatalogue::LostDiscText() const {
    const DiscPathCheck check = CheckDiscPath(m_discPath);
    if (check.kind == DiscPathKind::Missing)
        return FormatText(Translate("CTitleCatalogue", "%s no longer exists").c_str(),
                          m_discPath.c_str());
    return refusalText(check, m_discPath)
        .value_or(Translate("CTitleCatalogue", "Please close the DVD-Rom."));
}

// Why `path` holds no disc that can be listed, or nothing, with `check` and `identity` set,
// when it holds one.
std::optional<std::string> CTitleCatalogue::findDisc(const std::string& path, DiscPathCheck& check,
                                                     std::string& identity) {
    // An empty path would name the root folder: the disc library never sees it.
    if (path.empty() || !IsLocalAbsolutePath(path))
        return Translate("CTitleCatalogue", "Invalid path or movie");
    // From here the disc is check.disc as CheckDiscPath reports it; OpenDiscPath opens and stores
    // that, not `path`.
    check = CheckDiscPath(path);
    if (std::optional<std::string> refusal = refusalText(check, path))
        return refusal;
    bool labelRead = false;
    identity = DiscIdentity(check.disc, &labelRead);
    // No label read, as for a drive whose disc was taken out, is reported as a drive to close.
    if (!labelRead)
        return Translate("CTitleCatalogue", "Please close the DVD-Rom.");
    // A folder with VIDEO_TS whose navigation files cannot be read is damaged; anything else
    // without them holds no DVD-Video.
    if (identity.empty())
        return check.videoTs ? Translate("CTitleCatalogue", "Invalid path or movie")
                             : notDvdText(path);
    return std::nullopt;
}

// The steps run in this order: refuse while converting, check the path, stop on the same disc,
// stop the preview, open, refuse scrambled discs, and only then replace the rows.
DiscOpenResult CTitleCatalogue::OpenDiscPath(const std::string& path) {
    if (m_converting)
        return DiscOpenResult::Busy;
    DiscPathCheck check;
    std::string identity;
    if (std::optional<std::string> refusal = findDisc(path, check, identity)) {
        m_messages.Show(*refusal, "Information", MessageKind::Information);
        return DiscOpenResult::NotOpened;
    }
    const std::string& disc = check.disc;
    // identity is never empty here, so with nothing listed (m_discLabel empty) this cannot match.
    // Reopening the listed disc keeps its rows, selection and ticks.
    if (identity == m_discLabel)
        return DiscOpenResult::SameDisc;
    // The preview stops before the library opens another disc.
    if (m_stopPreview)
        m_stopPreview();
    if (!m_library.Open(disc)) {
        m_messages.Show(Translate("CTitleCatalogue", "Invalid path or movie"), "Information",
                        MessageKind::Information);
        return keepListedDisc();
    }
    if (m_library.IsScrambled()) {
        m_messages.Show(Translate("CTitleCatalogue", kScrambledText), "Information",
                        MessageKind::Information);
        return keepListedDisc();
    }
    // The old rows go only after the new disc opened and passed the scramble check, so a refusal
    // leaves the listing as it was. FreeRows clears m_discLabel, which is set again just below.
    FreeRows();
    m_dialogs.ShowLoading();
    m_discPath = disc;
    m_discLabel = identity;
    // Longest-title tracking restarts for each disc, so the first listed title takes the tick.
    m_longestLength = 0;
    m_longestRow = 0;
    int setCount = m_library.TitleSetCount();
    // ConnectTitleSet counts sets from 0; loadTitleSet gets the number from 1, as the row names
    // show it.
    for (int set = 0; set < setCount; ++set) {
        m_library.ConnectTitleSet(set);
        loadTitleSet(set + 1);
    }
    m_dialogs.HideLoading();
    return DiscOpenResult::Opened;
}

// The library has let the listed disc go for the one that was refused: it opens it again.
DiscOpenResult CTitleCatalogue::keepListedDisc() {
    if (!m_discLabel.empty())
        m_library.Open(m_discPath);
    return DiscOpenResult::NotOpened;
}

TitleTable CTitleCatalogue::buildTitleTable() {
    TitleTable table;
    // A negative title or chapter count from the library reads as none.
    int titleCount = std::max(m_library.TitleCount(), 0);
    for (int t = 0; t < titleCount; ++t) {
        TitleInfo info;
        int chapters = std::max(m_library.ChapterCount(t), 0);
        for (int c = 0; c < chapters; ++c) {
            ChapterRange range;
            m_library.ChapterRange(t, c, &range.start, &range.end);
            info.chapters.push_back(range);
        }
        info.length = m_library.Length(t);
        int audioCount = std::min<int>(m_library.AudioCount(t), kMaxNames);
        for (int a = 0; a < audioCount; ++a)
            info.audioNames.push_back(shortName(m_library.AudioName(t, a)));
        // The Exclude entry is added only when the title has subtitles, and then sits at index 0
        // of the list; a title with none keeps an empty list.
        int subtitleCount = std::min<int>(m_library.SubtitleCount(t), kMaxNames - 1);
        if (subtitleCount > 0)
            info.subtitleNames.push_back(Translate("CTitleCatalogue", kExcludeSubtitle));
        for (int s = 0; s < subtitleCount; ++s)
            info.subtitleNames.push_back(shortName(m_library.SubtitleName(t, s)));
        table.titles.push_back(std::move(info));
    }
    return table;
}

void CTitleCatalogue::loadTitleSet(int setNumber) {
    TitleTable table = buildTitleTable();
    for (size_t t = 0; t < table.titles.size(); ++t) {
        // Titles shorter than 1 get no rows, but t still counts them, so names and titleIndex keep
        // the library's numbering. In set 1, lengths 0 then 120 give a single row "Title01.02"
        // with titleIndex 1.
        if (table.titles[t].length >= 1)
            addTitleRows(table.titles[t], static_cast<int>(t), setNumber);
    }
}

void CTitleCatalogue::addTitleRows(const TitleInfo& title, int titleIndex, int setNumber) {
    TitleRow row;
    // m_nextId keeps counting across discs; IndexOf only needs the ids to run on by one within the
    // listing.
    row.id = m_nextId++;
    row.name = FormatText(Translate("CTitleCatalogue", "Title%.2d.%.2d").c_str(), setNumber,
                          titleIndex + 1);
    row.titleIndex = titleIndex;
    row.titleSetIndex = setNumber - 1;
    row.titleLength = title.length;
    row.start = 0;
    row.end = title.length;
    row.audioNames = title.audioNames;
    row.subtitleNames = title.subtitleNames;

    // The title row's index, taken before the push; its chapter rows store it as their parent.
    const int titleRow = RowCount();
    m_rows.push_back(row);
    // Only a strictly longer title moves the tick from the previous longest and resets the slider
    // to the new title's whole length. With lengths 100, 300, 300, only the second title stays
    // ticked.
    if (title.length > m_longestLength) {
        if (m_longestLength > 0)
            m_rows[static_cast<size_t>(m_longestRow)].ticked = false;
        m_rows[static_cast<size_t>(titleRow)].ticked = true;
        m_longestLength = title.length;
        m_longestRow = titleRow;
        moveSlider({0, title.length, 0, title.length});
    }

    for (size_t c = 0; c < title.chapters.size(); ++c) {
        const ChapterRange& range = title.chapters[c];
        // Chapters shorter than 1 are skipped, but c still counts them, so names and chapterIndex
        // keep the disc's numbering.
        if (range.end - range.start < 1)
            continue;
        // A chapter row copies the title's ids, length and track names, so its slider spans the
        // whole title while start and end mark the chapter.
        TitleRow chapter = row;
        chapter.id = m_nextId++;
        chapter.name = FormatText(Translate("CTitleCatalogue", "Chapter %.2d").c_str(),
                                  static_cast<int>(c) + 1);
        chapter.parent = titleRow;
        chapter.chapterIndex = static_cast<int>(c);
        chapter.start = range.start;
        chapter.end = range.end;
        m_rows.push_back(chapter);
    }
}

// m_ignoreSlider stays up while the listener runs, so a range change the slider sends back as it
// moves is dropped by OnRangeChanged rather than written into the selected row.
void CTitleCatalogue::moveSlider(const SliderState& state) {
    m_slider = state;
    m_ignoreSlider = true;
    if (m_sliderListener)
        m_sliderListener(state);
    m_ignoreSlider = false;
}

void CTitleCatalogue::OnRowSelected(int row) {
    if (m_converting || row < 0 || row >= RowCount())
        return;
    m_selectedRow = row;
    const TitleRow& selected = m_rows[static_cast<size_t>(row)];
    // The slider spans 0 to the title's length, with its handles on the row's own range.
    moveSlider({0, selected.titleLength, selected.start, selected.end});
}

void CTitleCatalogue::OnRangeChanged(double low, double high) {
    if (m_converting || m_ignoreSlider || m_selectedRow < 0 || m_selectedRow >= RowCount())
        return;
    // A range under 1 is widened from low: low 40 with high 40.5 is stored as 40 to 41.
    if (high - low < 1)
        high = low + 1;
    TitleRow& row = m_rows[static_cast<size_t>(m_selectedRow)];
    row.start = low;
    row.end = high;
    m_slider.low = low;
    m_slider.high = high;
}

// A tick only chooses what the next start converts; a running queue has its own copies.
void CTitleCatalogue::OnRowTicked(int row, bool ticked) {
    if (row >= 0 && row < RowCount())
        m_rows[static_cast<size_t>(row)].ticked = ticked;
}

void CTitleCatalogue::OnChoicePicked(int row, int column, int entry) {
    if (m_converting || row < 0 || row >= RowCount() ||
        (column != kAudioColumn && column != kSubtitleColumn))
        return;
    TitleRow& picked = m_rows[static_cast<size_t>(row)];
    // The entry must index that row's audio or subtitle list; anything outside it is ignored.
    const int choices = static_cast<int>(picked.Choices(static_cast<RowColumn>(column)).size());
    if (entry < 0 || entry >= choices)
        return;
    (column == kAudioColumn ? picked.audio : picked.subtitle) = entry;
}

int CTitleCatalogue::IndexOf(int id) const {
    if (m_rows.empty())
        return -1;
    // Ids are handed out in list order, one a row, as a disc is listed.
    const int index = id - m_rows.front().id;
    // With rows holding ids 10 to 14, id 12 gives index 2, and id 9 or 15 gives -1.
    return index >= 0 && index < RowCount() ? index : -1;
}

void CTitleCatalogue::FreeRows() {
    // Clearing m_discLabel too means the next open of the same disc is listed afresh, not taken as
    // SameDisc.
    m_rows.clear();
    m_selectedRow = -1;
    m_discLabel.clear();
}
