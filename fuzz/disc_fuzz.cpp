// The disc library over a mutated VIDEO_TS folder: the input is a small archive of the
// folder's files, written out (in memory, see work_folder.h) and opened through every call the
// catalogue makes that reads what the navigation tables say: the opening with its checks, every
// title query, and the scrambling test, which reads where the first cell points.
//
// Left out, as they cost many times the rest and find nothing of their own here: the disc ID
// (a hash over the files, after the same check of the manager file that opening makes) and
// the preview's decoding of the VOBs, which the title decoder shares with the rip; the media
// mutation run rips DVD folders with mutated VOBs.
//
// Archive: entries one after another, each a tag byte then, unless the tag says it copies the
// entry before it, a 3-byte big-endian length and that many bytes (cut at the input's end).
// The tag's low three bits pick the file (kFiles); bit 3 makes the file a copy of the bytes
// of the entry before (a .BUP beside its .IFO). A later entry for a file replaces an earlier
// one.
#include "disc/vorbisfile.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kFiles[8] = {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_0.BUP",
                               "VTS_01_1.VOB", "VTS_02_0.IFO", "VTS_02_0.BUP", "VTS_02_1.VOB"};
constexpr uint8_t kCopyOfPrevious = 0x08;

// What each file of the folder holds now; nothing for a file that is not there.
std::optional<std::vector<uint8_t>> g_written[8];

// Brings one file of the folder to `wanted` (null: no file), touching the file only when it
// changes: most mutations change one file of the archive, the others need not be written.
void syncFile(int index, std::optional<std::span<const uint8_t>> wanted) {
    std::optional<std::vector<uint8_t>>& written = g_written[index];
    if (wanted.has_value() == written.has_value() &&
        (!wanted || std::ranges::equal(*wanted, *written)))
        return;
    std::string path = (fuzz_work_folder() / "VIDEO_TS" / kFiles[index]).string();
    if (!wanted) {
        unlink(path.c_str());
        written.reset();
        return;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, wanted->data(), wanted->size()) != ssize_t(wanted->size()))
        abort(); // the folder lives in memory: a failure here is the machine's, not ours
    close(fd);
    written.emplace(wanted->begin(), wanted->end());
}

void writeFolder(const uint8_t* data, size_t size) {
    std::optional<std::span<const uint8_t>> files[8];
    std::span<const uint8_t> previous;
    for (size_t at = 0; at < size;) {
        uint8_t tag = data[at++];
        std::span<const uint8_t> bytes = previous;
        if (!(tag & kCopyOfPrevious)) {
            if (size - at < 3)
                break;
            size_t length = size_t{data[at]} << 16 | size_t{data[at + 1]} << 8 | data[at + 2];
            at += 3;
            length = std::min(length, size - at);
            bytes = {data + at, length};
            at += length;
        }
        files[tag & 7] = bytes;
        previous = bytes;
    }
    for (int i = 0; i < 8; ++i)
        syncFile(i, files[i]);
}

void checkName(const char* name) {
    FUZZ_CHECK(name != nullptr);
    FUZZ_CHECK(std::strlen(name) < 256);
}

// Every title query of the catalogue, with what the catalogue relies on.
void listTitles(int titleSet) {
    v_vorbisfile_connect_pin_func(titleSet);
    int titles = v_vorbisfile_tell_instance_reference_func();
    FUZZ_CHECK(titles >= 0 && titles <= 99);
    for (int t = 0; t < titles; ++t) {
        double length = v_vorbisfile_tell_stream_len_func(t);
        FUZZ_CHECK(std::isfinite(length) && length >= 0);
        int chapters = v_vorbisfile_encode_setup_vbr_func(t);
        FUZZ_CHECK(chapters >= 0 && chapters <= 999);
        for (int c = 0; c < chapters; ++c) {
            double start = -1, end = -1;
            FUZZ_CHECK(v_vorbisfile_add_comment_func(t, c, &start, &end));
            FUZZ_CHECK(start >= 0 && start <= end && end <= length + 1e-6);
        }
        int audio = v_vorbisfile_bitrate_addblock_func(t);
        FUZZ_CHECK(audio >= 0 && audio <= 8);
        for (int a = 0; a <= audio; ++a)
            checkName(v_vorbisfile_query_func(t, a));
        int subtitles = v_vorbisfile_tell_stream_uid_func(t);
        FUZZ_CHECK(subtitles >= 0 && subtitles <= 32);
        for (int s = 0; s <= subtitles; ++s)
            checkName(v_vorbisfile_packet_blocksize_func(t, s));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(fuzz_work_folder("disc-fuzz") / "VIDEO_TS");
    // The copy of a .BUP that the library parses in place of a damaged .IFO goes to a
    // temporary folder: in memory too.
    setenv("TMPDIR", fuzz_work_folder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFolder(data, size);
    std::string path = fuzz_work_folder().string() + "/";
    if (!v_vorbisfile_open_func(path.c_str(), 0, 0)) {
        FUZZ_CHECK(v_vorbisfile_get_pin_func() == 0);
        return 0;
    }
    int titleSets = v_vorbisfile_get_pin_func();
    FUZZ_CHECK(titleSets >= 0 && titleSets <= 99);
    for (int set = 0; set < titleSets; ++set)
        listTitles(set);
    v_vorbisfile_scrambled_func();
    return 0;
}
