// Ripping a title from a disc against converting the same frames from a plain MPEG-2 program
// stream with the engine: prints both processor times and their ratio. The plain file is the
// title's cells copied out of the disc, so both runs decode the same pictures and sound.
//
//   rip_bench DISC [--max-ratio R]   (exit status 1 when the ratio is above R)
#include "disc/dvd_disc.h"
#include "disc/dvd_source.h"
#include "engine/engine.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/arg_vector.h"
#include "ripper/engine_job.h"

#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rip_bench DISC [--max-ratio R]\n");
        return 2;
    }
    std::string discPath = std::string(argv[1]) + "/";
    double maxRatio = argc >= 4 && std::string(argv[2]) == "--max-ratio" ? std::atof(argv[3]) : 0;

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
    RegisterDvdSource();
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    CEngineJob job(engine, registry, PlaceholderPath());
    job.SetDiscPath(discPath);
    job.SetStart(0);
    job.SetEnd(length);
    job.SetFrameRateIndex(3);
    std::string placeholder = job.WriteSourceSelection();

    CArgVector fromFile = movieVector(plain, length, work + "/file.mp4");
    CArgVector fromDisc = movieVector(placeholder, length, work + "/disc.mp4");
    // Best of three runs each, taken in turns, so that neither side pays for a cold cache.
    double fileSeconds = 1e9, discSeconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        fileSeconds = std::min(fileSeconds, secondsOf(fromFile));
        discSeconds = std::min(discSeconds, secondsOf(fromDisc));
    }
    double ratio = discSeconds / fileSeconds;
    std::printf("plain MPEG-2 file: %.3f s\nDVD title:         %.3f s\nratio:             %.3f\n",
                fileSeconds, discSeconds, ratio);
    return maxRatio > 0 && ratio > maxRatio ? 1 : 0;
}
