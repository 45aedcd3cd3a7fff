/*
 * Parses the terminal arguments and runs the same conversion queue the window uses, with a
 * CommandLineHost in place of the dialog. RunConvertCommand parses the options, loads the device's
 * profiles through a ProfileChooser and applies --profile. It then either lists the profile
 * titles, or builds a session with an absolute output folder and the sources and starts the queue.
 * The host's stop function is the queue's Stop, so an interrupt ends the running items. The exit
 * status is 0 when every item was done, 2 for usage or profile errors, 130 after an interrupt, and
 * 1 otherwise.
 */
#include "converter/convert_command.h"

#include "converter/command_line_host.h"
#include "converter/conversion_queue.h"
#include "converter/media_duration.h"
#include "converter/profile_chooser.h"
#include "converter/real_media_first_pass.h"
#include "converter/source_items.h"
#include "profiles/command_template.h"
#include "profiles/device_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr int kFailedStatus = 1;
constexpr int kUsageError = 2;
constexpr int kInterruptedStatus = 130;

const char* const kUsage =
    "usage: pellox [FILE...]        opens the window, with the files added\n"
    "       pellox --convert FILE... --device D [--type T] [--profile N] --out FOLDER\n"
    "       pellox --list-profiles --device D [--type T]\n"
    "  D: 0-5 or ipod, psp, 3gp, xbox, ppc, pmp; T (3gp): 0 AMR, 1 AAC, 2 3GP2 AAC;\n"
    "  N: the profile's position in the list, from 1\n";

struct Options {
    bool list = false;
    std::vector<std::string> files;
    int device = -1;
    int type3gp = 0;
    // -1 marks an unreadable or zero value, and validation rejects it. 0 keeps the chooser's own
    // selection.
    int profile = 0; // 0: the file's default
    std::string outputDir;
};

std::optional<int> Number(const std::string& text) {
    char* end = nullptr;
    // errno is cleared first so that a stale ERANGE is not read. Empty text, trailing characters
    // as in "3x", and values outside int all give nullopt.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

int DeviceFromText(const std::string& text) {
    for (int device = 0; device < kDeviceCount; ++device)
        if (text == DeviceName(device))
            return device;
    std::optional<int> number = Number(text);
    // Names are tried first, then a number from 0 to kDeviceCount - 1. Anything else gives -1,
    // which fails validation.
    return number && *number >= 0 && *number < kDeviceCount ? *number : -1;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option given as the last argument, with no value after it, falls through to the
        // unexpected-argument error.
        bool hasValue = i + 1 < args.size();
        if (arg == "--convert") {
            // Takes every following argument up to the next one starting with "--", so "--convert
            // a.mp4 b.avi --device psp" adds two files.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                options.files.push_back(args[++i]);
        } else if (arg == "--list-profiles") {
            options.list = true;
        } else if (arg == "--device" && hasValue) {
            options.device = DeviceFromText(args[++i]);
        } else if (arg == "--type" && hasValue) {
            // An unreadable type becomes -1, which is below kType3gpAmr, so validation rejects it.
            options.type3gp = Number(args[++i]).value_or(-1);
        } else if (arg == "--profile" && hasValue) {
            options.profile = Number(args[++i]).value_or(-1);
            if (options.profile == 0)
                options.profile = -1; // positions count from 1
        } else if (arg == "--out" && hasValue) {
            options.outputDir = args[++i];
        } else {
            err << "pellox: unexpected argument '" << arg << "'\n" << kUsage;
            return std::nullopt;
        }
    }
    // Listing needs only a device. Converting also needs at least one file and an output folder.
    // --type is range-checked for every device, though ChooseProfile applies it only for 3GP.
    bool valid = options.device >= 0 && options.type3gp >= kType3gpAmr &&
                 options.type3gp <= kType3gp2Aac && options.profile >= 0 &&
                 (options.list || (!options.files.empty() && !options.outputDir.empty()));
    if (!valid) {
        err << kUsage;
        return std::nullopt;
    }
    return options;
}

void ListProfiles(const std::vector<std::string>& titles, int selected, std::ostream& out) {
    // Positions print from 1, the numbers --profile takes. The current selection is marked "* ",
    // and no line is marked when the selection is below 0.
    for (std::size_t i = 0; i < titles.size(); ++i)
        out << (static_cast<int>(i) == selected ? "* " : "  ") << i + 1 << ": " << titles[i]
            << "\n";
}

std::string FolderPath(const std::string& folder) {
    // For example, "out" run from /home/u gives "/home/u/out/". The trailing slash lets the queue
    // build output paths as outputDir + outputName.
    std::string path = fs::absolute(folder).lexically_normal().string();
    return path.ends_with('/') ? path : path + "/";
}

const std::vector<std::string>& Titles(const ProfileChooser& chooser, int device) {
    return device == kDeviceIpod ? chooser.CustomTitles() : chooser.ListTitles();
}

int Selection(const ProfileChooser& chooser, int device) {
    return device == kDeviceIpod ? chooser.CustomSelection() : chooser.ListSelection();
}

// Loads the device's profiles and applies --profile; false (with a message) when there is
// nothing to choose from or the choice is out of range.
bool ChooseProfile(ProfileChooser& chooser, const Options& options, const std::string& toolDir,
                   std::ostream& err) {
    // The type is set before SelectDevice loads the profiles, and the 3GP profile file depends on
    // it, as ProfileFileIndex below shows.
    if (options.device == kDevice3gp)
        chooser.Select3gpType(options.type3gp);
    chooser.SelectDevice(options.device);
    std::size_t count = Titles(chooser, options.device).size();
    // A load error is reported before the count is used, so an unreadable file is not reported as
    // an empty one.
    if (!chooser.LoadError().empty()) {
        err << "pellox: " << chooser.LoadError() << "\n";
        return false;
    }
    if (count == 0) {
        err << "pellox: no profiles in " << toolDir
            << ProfileFileName(ProfileFileIndex(options.device, options.type3gp)) << "\n";
        return false;
    }
    // With 4 profiles, --profile 5 fails here and --profile 4 selects index 3. A profile of 0
    // passes and keeps the file's default.
    if (options.profile > static_cast<int>(count)) {
        err << "pellox: there are " << count << " profiles\n";
        return false;
    }
    if (options.profile > 0 && options.device == kDeviceIpod)
        chooser.SetCustomSelection(options.profile - 1);
    else if (options.profile > 0)
        chooser.SetListSelection(options.profile - 1);
    return true;
}

ConversionChoices ChoicesOf(const ProfileChooser& chooser, const Options& options) {
    ConversionChoices choices;
    choices.device = options.device;
    choices.type3gp = options.type3gp;
    choices.listPosition = chooser.ListSelection();
    choices.custom.profile = chooser.CustomSelection();
    return choices;
}

void AddSources(ConversionSession& session, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::string path = fs::absolute(file).lexically_normal().string();
        // Each source is added with an absolute, normalised path, a duration read now, and the
        // current time.
        AppendSourceItem(session, path, MediaDuration(path), std::time(nullptr));
    }
}

} // namespace

const char* ConvertUsage() {
    return kUsage;
}

bool IsConvertCommand(const std::vector<std::string>& args) {
    // Either flag anywhere in the arguments selects the terminal mode, even after file names.
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--convert" || arg == "--list-profiles";
    });
}

int RunConvertCommand(const std::vector<std::string>& args, const std::string& toolDir,
                      const std::vector<std::string>& programFolders, std::ostream& out,
                      std::ostream& err) {
    std::optional<Options> options = ParseOptions(args, err);
    if (!options)
        return kUsageError;
    CIniReader reader;
    ProfileChooser chooser(reader, toolDir);
    if (!ChooseProfile(chooser, *options, toolDir, err))
        return kUsageError;
    // Listing comes before the default check, so a file that names no default profile can still be
    // listed.
    if (options->list) {
        ListProfiles(Titles(chooser, options->device), Selection(chooser, options->device), out);
        return 0;
    }
    // A selection below 0 here means neither the file nor --profile chose a profile.
    if (Selection(chooser, options->device) < 0) {
        err << "pellox: the profile file names no default profile; choose one with --profile\n";
        return kUsageError;
    }

    CommandLineHost host(out, ChoicesOf(chooser, *options));
    ConversionSession session(host, toolDir);
    session.outputDir = FolderPath(options->outputDir);
    session.programFolders = programFolders;
    AddSources(session, options->files);

    ConversionQueue queue(session);
    RealMediaFirstPass firstPass(session);
    queue.SetFirstPass([&firstPass](int index) { firstPass.Run(index); });
    // Attach comes after AddSources so that every item gets a slot for its last shown text. It
    // also comes before ConvertQueue, which redraws items from its start.
    host.Attach(session, [&queue] { queue.StopConversion(); });
    QueueOutcome outcome = queue.ConvertQueue();
    if (outcome.AllDone())
        return 0;
    // SIGTERM also counts as an interrupt here, because both signals set the same flag.
    return host.Interrupted() ? kInterruptedStatus : kFailedStatus;
}
