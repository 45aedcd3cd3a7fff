#include "disc/dvd_disc.h"

#include "disc/dvd_stream_names.h"
#include "disc/ifo_check.h"
#include "disc/title_set_tables.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>
#include <filesystem>

extern "C" {
#include <libavutil/md5.h>
#include <libavutil/mem.h>
}

namespace {

// The largest counts accepted from navigation files; anything above is damage.
constexpr int kMaxTitlesPerSet = 99;
constexpr int kMaxChapters = 999;

void quietLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger = {quietLog};

int bcd(uint8_t value) {
    return (value >> 4) * 10 + (value & 0x0f);
}

// A playback time in BCD: hours, minutes, seconds and frames, with the frame rate in the top
// two bits of the frame byte (1 = 25, 3 = 29.97). At 29.97 the fields count 30 frames a
// second, so the real time is the frame count at 30000/1001.
double seconds(const dvd_time_t& time) {
    int wholeSeconds = bcd(time.hour) * 3600 + bcd(time.minute) * 60 + bcd(time.second);
    int frames = bcd(time.frame_u & 0x3f);
    if ((time.frame_u >> 6) == 1)
        return wholeSeconds + frames / 25.0;
    return (wholeSeconds * 30.0 + frames) * 1001.0 / 30000.0;
}

// Only the first angle of an angle block is played.
bool isOtherAngle(const cell_playback_t& cell) {
    return cell.block_type == 1 && cell.block_mode != 1;
}

int audioStreamId(int format, int number) {
    switch (format) {
    case 2:
    case 3:
        return 0x1c0 + number;
    case 4:
        return 0xa0 + number;
    case 6:
        return 0x88 + number;
    default:
        return 0x80 + number;
    }
}

// The video object units of the title set that begin inside [first, last].
std::vector<uint32_t> vobusIn(const vobu_admap_t* map, uint32_t first, uint32_t last) {
    std::vector<uint32_t> sectors;
    if (!map || !map->vobu_start_sectors || map->last_byte < VOBU_ADMAP_SIZE)
        return sectors;
    size_t count = (map->last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
    const uint32_t* begin = map->vobu_start_sectors;
    for (const uint32_t* s = std::lower_bound(begin, begin + count, first);
         s != begin + count && *s <= last; ++s)
        sectors.push_back(*s);
    return sectors;
}

void readCells(const pgc_t& pgc, const vobu_admap_t* map, DvdTitle& title,
               std::vector<double>& cellStarts) {
    double start = 0;
    int cells = pgc.cell_playback ? pgc.nr_of_cells : 0;
    for (int c = 0; c < cells; ++c) {
        const cell_playback_t& cell = pgc.cell_playback[c];
        cellStarts.push_back(start);
        if (isOtherAngle(cell) || cell.last_sector < cell.first_sector)
            continue;
        double duration = seconds(cell.playback_time);
        title.cells.push_back({cell.first_sector, cell.last_sector, start, duration,
                               vobusIn(map, cell.first_sector, cell.last_sector)});
        start += duration;
    }
    cellStarts.push_back(start);
    title.length = start;
}

void readChapters(const ttu_t& ttu, const pgc_t& pgc, int pgcn,
                  const std::vector<double>& cellStarts, DvdTitle& title) {
    int chapters = ttu.ptt ? std::min<int>(ttu.nr_of_ptts, kMaxChapters) : 0;
    int cells = static_cast<int>(cellStarts.size()) - 1;
    for (int c = 0; c < chapters && pgc.program_map; ++c) {
        const ptt_info_t& ptt = ttu.ptt[c];
        if (ptt.pgcn != pgcn || ptt.pgn < 1 || ptt.pgn > pgc.nr_of_programs)
            continue;
        int firstCell = pgc.program_map[ptt.pgn - 1] - 1;
        if (firstCell < 0 || firstCell >= cells)
            continue;
        double start = cellStarts[static_cast<size_t>(firstCell)];
        if (!title.chapters.empty() && start < title.chapters.back().start)
            continue; // a program map out of order is damage
        if (!title.chapters.empty())
            title.chapters.back().end = start;
        title.chapters.push_back({start, title.length});
    }
}

void readStreams(const ifo_handle_t& vts, const pgc_t& pgc, DvdTitle& title) {
    const vtsi_mat_t& mat = *vts.vtsi_mat;
    title.wide = mat.vts_video_attr.display_aspect_ratio == 3;
    title.aspectKnown = title.wide || mat.vts_video_attr.display_aspect_ratio == 0;
    for (int a = 0; a < std::min<int>(mat.nr_of_vts_audio_streams, 8); ++a) {
        if (!(pgc.audio_control[a] & 0x8000))
            continue;
        const audio_attr_t& attr = mat.vts_audio_attr[a];
        int number = (pgc.audio_control[a] >> 8) & 7;
        title.audio.push_back(
            {audioStreamId(attr.audio_format, number),
             AudioTrackName(attr.lang_code, attr.audio_format, attr.channels + 1)});
    }
    for (int s = 0; s < std::min<int>(mat.nr_of_vts_subp_streams, 32); ++s) {
        uint32_t control = pgc.subp_control[s];
        if (!(control & 0x80000000u))
            continue;
        int number = static_cast<int>((title.wide ? control >> 8 : control >> 24) & 0x1f);
        title.subtitles.push_back(
            {0x20 + number, SubtitleName(mat.vts_subp_attr[s].lang_code, s + 1)});
    }
    for (int i = 0; i < 16; ++i)
        title.palette[i] = pgc.palette[i];
}

// The program chain that plays a title; null when the title points nowhere.
const pgc_t* titleChain(const ifo_handle_t& vts, const ttu_t& ttu) {
    int pgcn = ttu.nr_of_ptts > 0 && ttu.ptt ? ttu.ptt[0].pgcn : 0;
    const pgcit_t& chains = *vts.vts_pgcit;
    if (pgcn < 1 || pgcn > chains.nr_of_pgci_srp || !chains.pgci_srp)
        return nullptr;
    return chains.pgci_srp[pgcn - 1].pgc;
}

// Whether `folder` names something libdvdread may be asked to open.
bool folderExists(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::exists(folder, error);
}

// The MD5 sum of the first ten navigation files as they are, like libdvdread's disc ID, but
// without handing the files to its parser.
std::string discId(dvd_reader_s* reader) {
    AVMD5* md5 = av_md5_alloc();
    if (!md5)
        return "";
    av_md5_init(md5);
    bool any = false;
    for (int titleSet = 0; titleSet < 10; ++titleSet) {
        std::optional<std::vector<uint8_t>> bytes =
            ReadNavigationFileBytes(reader, titleSet, false);
        if (!bytes)
            continue;
        av_md5_update(md5, bytes->data(), bytes->size());
        any = true;
    }
    uint8_t id[16];
    av_md5_final(md5, id);
    av_free(md5);
    if (!any)
        return "";
    std::string text;
    char digits[3];
    for (uint8_t byte : id) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

} // namespace

dvd_reader_s* OpenDvdReader(const std::string& path) {
    return DVDOpen2(nullptr, &kQuietLogger, path.c_str());
}

CDvdDisc::CDvdDisc() = default;

CDvdDisc::~CDvdDisc() {
    Close();
}

void CDvdDisc::Close() {
    if (m_reader)
        DVDClose(m_reader);
    m_reader = nullptr;
    m_titleSets.clear();
    m_folder.clear();
}

bool CDvdDisc::Open(const std::string& folder) {
    Close();
    if (!folderExists(folder))
        return false;
    m_reader = OpenDvdReader(folder);
    if (!m_reader)
        return false;
    // Of the video manager only the title set count is used: it is read from the checked
    // bytes, so the library never parses a damaged manager file.
    std::optional<NavigationFile> vmg = ReadSoundNavigationFile(m_reader, 0);
    if (!vmg) {
        Close();
        return false;
    }
    int setCount = VmgTitleSetCount(vmg->bytes);
    m_folder = folder;
    for (int set = 1; set <= setCount; ++set)
        m_titleSets.push_back(readTitleSet(set));
    return true;
}

// The titles of a set in their order; a title whose tables are damaged stays in the list
// without cells, so that it is left out and the others keep their numbers.
std::vector<DvdTitle> CDvdDisc::readTitleSet(int titleSet) const {
    std::vector<DvdTitle> titles;
    CTitleSetTables tables(m_reader, titleSet);
    const ifo_handle_t* vts = tables.Get();
    if (!vts || !vts->vts_ptt_srpt || !vts->vts_ptt_srpt->title || !vts->vts_pgcit ||
        !vts->vtsi_mat)
        return titles;
    int count = std::min<int>(vts->vts_ptt_srpt->nr_of_srpts, kMaxTitlesPerSet);
    for (int t = 0; t < count; ++t) {
        const ttu_t& ttu = vts->vts_ptt_srpt->title[t];
        DvdTitle title;
        title.titleSet = titleSet;
        if (const pgc_t* pgc = titleChain(*vts, ttu)) {
            std::vector<double> cellStarts;
            readCells(*pgc, vts->vts_vobu_admap, title, cellStarts);
            readChapters(ttu, *pgc, ttu.ptt[0].pgcn, cellStarts, title);
            readStreams(*vts, *pgc, title);
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

const std::vector<DvdTitle>& CDvdDisc::Titles(int index) const {
    static const std::vector<DvdTitle> kNone;
    if (index < 0 || index >= TitleSetCount())
        return kNone;
    return m_titleSets[static_cast<size_t>(index)];
}

const DvdTitle* CDvdDisc::Title(int titleSetIndex, int titleIndex) const {
    const std::vector<DvdTitle>& titles = Titles(titleSetIndex);
    if (titleIndex < 0 || titleIndex >= static_cast<int>(titles.size()))
        return nullptr;
    return &titles[static_cast<size_t>(titleIndex)];
}

// Open's checks of the manager file without the title sets: the catalogue asks for the ID of
// every disc it lists, before it opens one.
std::string CDvdDisc::ReadDiscId(const std::string& folder) {
    dvd_reader_s* reader = folderExists(folder) ? OpenDvdReader(folder) : nullptr;
    if (!reader)
        return "";
    std::string id = ReadSoundNavigationFile(reader, 0) ? discId(reader) : "";
    DVDClose(reader);
    return id;
}

bool CDvdDisc::IsScrambled() const {
    for (const std::vector<DvdTitle>& titles : m_titleSets) {
        for (const DvdTitle& title : titles) {
            if (title.cells.empty())
                continue;
            dvd_file_t* file = DVDOpenFile(m_reader, title.titleSet, DVD_READ_TITLE_VOBS);
            if (!file)
                return false;
            // The sector after the cell's navigation pack carries the first video packet;
            // its PES scrambling bits are set when it was not descrambled.
            unsigned char sector[DVD_VIDEO_LB_LEN];
            bool scrambled = DVDReadBlocks(file, static_cast<int>(title.cells[0].firstSector + 1),
                                           1, sector) == 1 &&
                             sector[14] == 0 && sector[15] == 0 && sector[16] == 1 &&
                             (sector[20] & 0x30) != 0;
            DVDCloseFile(file);
            return scrambled;
        }
    }
    return false;
}
