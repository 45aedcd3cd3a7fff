// Two measures of ripping title 1 of a disc.
//
//   rip_bench DISC
// Ripping against converting the same frames from a plain MPEG-2 program stream with the
// engine: prints both processor times and their ratio (goal 1.25). The
// plain file is the title's cells copied out of the disc, so both runs decode the same
// pictures and sound.
//
//   rip_bench --quality DISC
// The ripper's threaded rip of title 1 against the title itself: luma SSIM and PSNR of every
// 10th picture against the title's pictures scaled with a high-quality filter to the movie's
// active picture, and the signal-to-noise ratio of the sound.
//
//   rip_bench --once DISC
// One threaded rip of title 1 and nothing else, for timing two builds against each other from
// outside.
//
//   rip_bench --threads DISC
// The ripper's rip (one thread per core) against the same rip on one thread, each in a
// process of its own, in turns, seven times each: prints the fastest wall time, processor time
// and peak memory of both, and the medians of the ratios taken in each round, against their
// goals. Each round also runs two one-thread rips at once: when that costs more processor
// time than one alone, the host slows a core while the other works, and the processor time
// goal grows by as much. The wall time only means something on a machine whose cores are
// otherwise idle. The quality figures of --quality follow.
#include "bench/bench_goals.h"
#include "bench/disc/rip_quality.h"
#include "bench/process_measure.h"
#include "disc/dvd_disc.h"
#include "disc/dvd_source.h"
#include "engine/engine.h"
#include "engine/engine_messages.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/arg_vector.h"
#include "ripper/engine_job.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dvdread/dvd_reader.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies the cells of title 1 of set 1 into `path`; false when the disc cannot be read.
bool copyTitle(const CDvdDisc& disc, const std::string& path) {
    const DvdTitle* title = disc.Title(0, 0);
    if (!title)
        return false;
    dvd_file_t* file = DVDOpenFile(disc.Reader(), title->titleSet, DVD_READ_TITLE_VOBS);
    if (!file)
        return false;
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned char> sector(DVD_VIDEO_LB_LEN);
    bool ok = true;
    for (const DvdCell& cell : title->cells) {
        for (uint32_t s = cell.firstSector; s <= cell.lastSector && ok; ++s) {
            ok = DVDReadBlocks(file, static_cast<int>(s), 1, sector.data()) == 1;
            out.write(reinterpret_cast<const char*>(sector.data()), DVD_VIDEO_LB_LEN);
        }
    }
    DVDCloseFile(file);
    return ok && out.good();
}

// Processor time of one engine run. The engine and its codecs work on this one thread, so
// this is the work done, whatever else the machine is busy with.
double secondsOf(CArgVector& arguments) {
    std::clock_t start = std::clock();
    engine_run(arguments.Count(), arguments.Argv());
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The ripper's movie vector for `input`, with the engine's messages kept quiet and without
// "-fixaspect": the plain file's pixel aspect is not known when the engine opens it, so
// with it the file would be squeezed into a smaller letterboxed picture than the disc's and
// the two runs would not do the same work.
CArgVector movieVector(const std::string& input, double length, const std::string& output) {
    CArgVector arguments;
    const std::pair<const char*, std::string> options[] = {
        {"-v", "-1"},        {"-i", input},
        {"-title", "bench"}, {"-f", "psp"},
        {"-r", "29.970030"}, {"-aspect", "4:3"},
        {"-s", "320X240"},   {"-vol", "100"},
        {"-b", "768"},       {"-ac", "2"},
        {"-ar", "48000"},    {"-ab", "64"},
        {"-muxvb", "768"},   {"-t", std::to_string(length)},
        {"-y", ""},          {output.c_str(), ""}};
    for (const auto& [option, value] : options)
        arguments.AddOption(option, value);
    return arguments;
}

// Title 1 of set 1 from its start, served by the DVD source.
RipJob wholeTitle(const std::string& discPath, double length) {
    RegisterDvdSource();
    RipJob job;
    job.discPath = discPath;
    job.end = length;
    return job;
}

constexpr double kWallRatioGoal = 0.62;
constexpr double kCpuRatioGoal = 1.10;
constexpr double kPeakMbGoal = 100;
constexpr int kThreadRuns = 7;

// The quality goals: the figures of the rip before its speed work, less what a change of
// filter or coder may cost without being seen.
constexpr double kSsimGoal = 0.883;
constexpr double kPsnrGoal = 28.8;
constexpr double kSoundSnrGoal = 34.3;

// The ripper's movie run of the whole of title 1 on `threads` threads, in this process, with
// the default preset's 16:9 frame; `messages` gets the engine's messages.
bool ripTitle(const std::string& discPath, double length, int threads, const std::string& output,
              std::string* messages = nullptr) {
    engine::set_message_sink([messages](engine::MessageStream, std::string_view text) {
        if (messages)
            messages->append(text);
    });
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    CEngineJob job(engine, registry, PlaceholderPath());
    RipSettings settings;
    settings.ChooseAspect(1);
    settings.width = 320;
    settings.height = 240;
    settings.videoBitrate = 768;
    settings.audioBitrate = 64;
    job.SetThreads(threads);
    return job.RunMovie(wholeTitle(discPath, length), settings, output) == ENGINE_RESULT_DONE;
}

// The picture between the pad bands of a `width` x `height` frame, from the size the engine
// reported when it fitted the picture into the frame.
bench::ActivePicture activePicture(const std::string& messages, int width, int height) {
    bench::ActivePicture active{0, 0, width, height};
    size_t at = messages.rfind("Frame width = ");
    if (at == std::string::npos)
        return active;
    int w = 0, h = 0;
    if (std::sscanf(messages.c_str() + at, "Frame width = %d , Frame height = %d", &w, &h) == 2) {
        active.height = h;
        active.top = (height - h) / 2 & ~1;
    } else if (std::sscanf(messages.c_str() + at, "Frame width = %d , height = %d", &w, &h) == 2) {
        active.width = w;
        active.left = (width - w) / 2 & ~1;
    }
    return active;
}

// Rips title 1 on every core and holds the movie's quality against its goals.
void measureQuality(const std::string& discPath, double length, const std::string& work,
                    bench::Goals& goals) {
    std::string source = work + "/title.mpg", movie = work + "/quality.mp4", messages;
    CDvdDisc disc;
    if (!disc.Open(discPath) || !copyTitle(disc, source) ||
        !ripTitle(discPath, length, CoreCount(), movie, &messages)) {
        goals.Failed("the quality rip failed");
        return;
    }
    bench::ActivePicture active = activePicture(messages, 320, 240);
    bench::RipQuality quality = bench::MeasureRipQuality(movie, source, active);
    if (!quality.ok) {
        goals.Failed("the movie or the title could not be measured");
        return;
    }
    std::printf("active picture %dx%d at %d,%d; %d pictures; sound lags %d samples; SSIM %.4f, "
                "PSNR %.3f dB, sound SNR %.3f dB\n",
                active.width, active.height, active.left, active.top, quality.pictures,
                quality.soundLag, quality.ssim, quality.psnr, quality.soundSnr);
    goals.AtLeast("rip-luma-ssim", quality.ssim, kSsimGoal, "");
    goals.AtLeast("rip-luma-psnr", quality.psnr, kPsnrGoal, "dB");
    goals.AtLeast("rip-sound-snr", quality.soundSnr, kSoundSnrGoal, "dB");
}

void print(const char* name, const bench::ProcessMeasure& m) {
    std::printf("%-14s wall=%7.2fs cpu=%7.2fs engine thread cpu=%7.2fs peak=%6.1fMB "
                "switches=%ld%s\n",
                name, m.wall, m.cpu, m.callingThreadCpu, m.peakMb, m.switches,
                m.ok ? "" : " (failed)");
}

int compareThreads(const std::string& discPath) {
    CDvdDisc disc;
    if (!disc.Open(discPath) || !disc.Title(0, 0)) {
        std::fprintf(stderr, "rip_bench: cannot read %s\n", discPath.c_str());
        return 2;
    }
    double length = disc.Title(0, 0)->length;
    disc.Close();
    std::string work = UserCacheFolder() + "/rip_bench";
    std::filesystem::create_directories(work);
    int threads = CoreCount();
    std::printf("title 1: %.1f s, %d threads against 1\n", length, threads);
    std::fflush(stdout);
    bench::MeasuredRounds rounds = bench::MeasureRoundsWithBothCoresBusy(
        [&] { return ripTitle(discPath, length, 1, work + "/single.mp4"); },
        [&] { return ripTitle(discPath, length, threads, work + "/threaded.mp4"); }, kThreadRuns);
    const auto& [single, threaded] = rounds.fastest;
    print("one thread", single);
    print("threaded", threaded);
    bench::Goals goals;
    if (!single.ok || !threaded.ok) {
        goals.Failed("a rip failed");
        return goals.ExitStatus();
    }
    std::printf("cpu time ratio of each round:");
    for (double ratio : rounds.cpuRatios)
        std::printf(" %.3f", ratio);
    std::printf("\n");
    // On an idle host both cores run at full speed and the goal is the plain one; on a host
    // that slows a core while the other works, the threaded rip is not blamed for that.
    double bothBusy = rounds.medianBothBusyCpuRatio;
    std::printf("two one-thread rips at once / one alone cpu time: %.3f (median of %d rounds)\n",
                bothBusy, kThreadRuns);
    std::printf("medians of %d rounds; the cpu time goal is %.2f x %.3f\n", kThreadRuns,
                kCpuRatioGoal, std::max(1.0, bothBusy));
    // What the wall ratio would be on two idle cores if the threads always kept up with the
    // engine's: measured in processor time, so other work on the machine does not move it.
    std::printf("threaded engine thread / one thread cpu time: %.3f\n",
                threaded.callingThreadCpu / single.cpu);
    goals.AtMost("threaded-rip-vs-one-thread-wall", rounds.medianWallRatio, kWallRatioGoal, "x");
    goals.AtMost("threaded-rip-vs-one-thread-cpu", rounds.medianCpuRatio,
                 kCpuRatioGoal * std::max(1.0, bothBusy), "x");
    goals.AtMost("threaded-rip-peak-memory", threaded.peakMb, kPeakMbGoal, "MB");
    measureQuality(discPath, length, work, goals);
    return goals.ExitStatus();
}

// The length of title 1 of set 1, 0 when the disc cannot be read.
double titleLength(const std::string& discPath) {
    CDvdDisc disc;
    if (!disc.Open(discPath) || !disc.Title(0, 0)) {
        std::fprintf(stderr, "rip_bench: cannot read %s\n", discPath.c_str());
        return 0;
    }
    return disc.Title(0, 0)->length;
}

std::string workFolder() {
    std::string work = UserCacheFolder() + "/rip_bench";
    std::filesystem::create_directories(work);
    return work;
}

int ripOnce(const std::string& discPath) {
    double length = titleLength(discPath);
    if (length <= 0)
        return 2;
    return ripTitle(discPath, length, CoreCount(), workFolder() + "/once.mp4") ? 0 : 1;
}

int compareQuality(const std::string& discPath) {
    double length = titleLength(discPath);
    if (length <= 0)
        return 2;
    std::string work = workFolder();
    bench::Goals goals;
    measureQuality(discPath, length, work, goals);
    return goals.ExitStatus();
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--threads")
        return compareThreads(std::string(argv[2]) + "/");
    if (argc >= 3 && std::string(argv[1]) == "--quality")
        return compareQuality(std::string(argv[2]) + "/");
    if (argc >= 3 && std::string(argv[1]) == "--once")
        return ripOnce(std::string(argv[2]) + "/");
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: rip_bench DISC | rip_bench --threads DISC | rip_bench --quality DISC\n");
        return 2;
    }
    std::string discPath = std::string(argv[1]) + "/";

    CDvdDisc disc;
    std::string work = UserCacheFolder() + "/rip_bench";
    std::filesystem::create_directories(work);
    std::string plain = work + "/title.mpg";
    if (!disc.Open(discPath) || !copyTitle(disc, plain)) {
        std::fprintf(stderr, "rip_bench: cannot read %s\n", discPath.c_str());
        return 2;
    }
    double length = disc.Title(0, 0)->length;

    // The selection the DVD source reads, as the ripper writes it.
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    CEngineJob job(engine, registry, PlaceholderPath());
    RegisterDvdSource();
    SourceSelection selection;
    selection.path = discPath;
    selection.end = length;
    std::string placeholder = job.WriteSourceSelection(selection);

    CArgVector fromFile = movieVector(plain, length, work + "/file.mp4");
    CArgVector fromDisc = movieVector(placeholder, length, work + "/disc.mp4");
    // Best of three runs each, taken in turns, so that neither side pays for a cold cache.
    double fileSeconds = 1e9, discSeconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        fileSeconds = std::min(fileSeconds, secondsOf(fromFile));
        discSeconds = std::min(discSeconds, secondsOf(fromDisc));
    }
    double ratio = discSeconds / fileSeconds;
    std::printf("plain MPEG-2 file: %.3f s\nDVD title:         %.3f s\n", fileSeconds, discSeconds);
    bench::Goals goals;
    goals.AtMost("rip-vs-plain-file-cpu", ratio, 1.25, "x");
    return goals.ExitStatus();
}
