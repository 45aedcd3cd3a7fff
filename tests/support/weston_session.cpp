/*
 * Runs a private headless weston compositor for window tests. Start checks the needed programs and
 * Qt plugin, makes a runtime folder holding the config and log, launches weston, then waits for
 * its socket and for a first screenshot. StartProgram runs clients on that socket and Screen
 * captures the desktop through weston-screenshooter. The destructor stops the clients, then the
 * compositor, then deletes the runtime folder.
 */
#include "tests/support/weston_session.h"

#include "tests/support/session_processes.h"

#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace {

// Socket name inside the runtime folder, passed to weston and to each client through
// WAYLAND_DISPLAY.
constexpr char kSocket[] = "wayland-test";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A plain black desktop: no panel, no wallpaper, no fades that would catch a window half drawn.
constexpr char kConfig[] = "[core]\n"
                           "idle-time=0\n"
                           "[shell]\n"
                           "background-color=0xff000000\n"
                           "panel-position=none\n"
                           "locking=false\n"
                           "animation=none\n"
                           "close-animation=none\n"
                           "startup-animation=none\n"
                           "focus-animation=none\n";

bool QtWaylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    // True when Qt's platforms plugin folder holds any file matching libqwayland-*.so.
    return !platforms.entryList({"libqwayland-*.so"}, QDir::Files).isEmpty();
}

// The last line weston logged, to say why it stopped.
std::string LastLogLine(const std::string& log) {
    // Empty when the log is missing or holds only blank lines.
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

} // namespace

std::unique_ptr<WestonSession> WestonSession::Start(std::string* reason) {
    // reason must not be null; it is written on every failure path.
    for (const char* program : {"weston", "weston-screenshooter"}) {
        if (!testsupport::OnPath(program)) {
            *reason = std::string(program) + " is not installed (package weston)";
            return nullptr;
        }
    }
    if (!QtWaylandPluginInstalled()) {
        *reason = "Qt's Wayland platform plugin is not installed (package qt6-wayland)";
        return nullptr;
    }
    // mkdtemp makes the folder 0700, as a Wayland runtime folder must be.
    std::string folder = (std::filesystem::temp_directory_path() / "dravik-weston-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        *reason = "no runtime folder for weston";
        return nullptr;
    }
    // From here, each nullptr return destroys the session, whose destructor stops weston and
    // removes the folder.
    std::unique_ptr<WestonSession> session(new WestonSession);
    session->m_runtimeDir = folder;
    const std::string config = folder + "/weston.ini";
    // The temporary stream writes and closes the config before weston starts.
    std::ofstream(config) << kConfig;
    const std::string log = folder + "/weston.log";
    session->m_compositor = testsupport::SpawnQuiet(
        {"weston", "--backend=headless-backend.so", "--use-pixman",
         std::string("--socket=") + kSocket, "--width=" + std::to_string(kWidth),
         "--height=" + std::to_string(kHeight), "--debug", "--config=" + config, "--log=" + log},
        {{"XDG_RUNTIME_DIR", folder}});
    // Waits up to 20 s; a weston that exits sooner ends the wait, and its log's last line gives
    // the reason.
    if (!session->WaitForSocket(20000)) {
        *reason = "weston did not start: " + LastLogLine(log);
        return nullptr;
    }
    // The desktop is up once a screenshot can be taken.
    for (int tries = 0; tries < 100; ++tries) {
        int width = 0, height = 0;
        if (!session->Screen(&width, &height).empty())
            return session;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    *reason = "weston took no screenshot: " + LastLogLine(log);
    return nullptr;
}

bool WestonSession::WaitForSocket(int timeoutMs) {
    const std::filesystem::path socket = std::filesystem::path(m_runtimeDir) / kSocket;
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        std::error_code error;
        if (std::filesystem::is_socket(socket, error))
            return true;
        int status = 0;
        // Reaped here, so m_compositor becomes -1 and the destructor does not signal a pid that is
        // gone.
        if (waitpid(m_compositor, &status, WNOHANG) == m_compositor) {
            m_compositor = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void WestonSession::StartProgram(const std::vector<std::string>& args) {
    // Each client gets this session's runtime folder and socket and Qt's Wayland platform; its pid
    // is kept for the destructor.
    m_programs.push_back(testsupport::SpawnQuiet(args, {{"XDG_RUNTIME_DIR", m_runtimeDir},
                                                        {"WAYLAND_DISPLAY", kSocket},
                                                        {"QT_QPA_PLATFORM", "wayland"}}));
}

std::vector<uint32_t> WestonSession::Screen(int* width, int* height) {
    // The screenshooter writes wayland-screenshot-DATE.png into its working folder.
    const std::filesystem::path shots = std::filesystem::path(m_runtimeDir) / "shots";
    std::error_code error;
    // Emptied first so only this run's screenshot is read.
    std::filesystem::remove_all(shots, error);
    std::filesystem::create_directory(shots, error);
    const pid_t shooter = testsupport::SpawnQuiet(
        {"weston-screenshooter"}, {{"XDG_RUNTIME_DIR", m_runtimeDir}, {"WAYLAND_DISPLAY", kSocket}},
        shots.string());
    int status = testsupport::WaitForExit(shooter, 20000);
    if (status == -1) {
        // StopProcess resets its argument, so it gets a copy of the const pid.
        pid_t stuck = shooter;
        testsupport::StopProcess(stuck);
        return {};
    }
    std::vector<uint32_t> pixels;
    for (const auto& entry : std::filesystem::directory_iterator(shots, error)) {
        const QImage image = QImage(QString::fromStdString(entry.path().string()))
                                 .convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            continue;
        *width = image.width();
        *height = image.height();
        pixels.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // Masks off alpha: 0xFF102030 becomes 0x00102030.
            for (int x = 0; x < image.width(); ++x)
                pixels.push_back(row[x] & 0xFFFFFF);
        }
    }
    // Empty when the shot failed or no file could be read as an image, which Start takes as not
    // ready yet.
    return pixels;
}

WestonSession::~WestonSession() {
    // Clients go first, before the compositor they draw on.
    for (pid_t& program : m_programs)
        testsupport::StopProcess(program);
    testsupport::StopProcess(m_compositor);
    std::error_code error;
    std::filesystem::remove_all(m_runtimeDir, error);
}
