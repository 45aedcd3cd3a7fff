/*
 * Points HOME, the XDG folders and the Qt and SDL backends of the test process at a private
 * temporary folder, kept in g_home for testHome and homeFile and deleted by removeTestEnvironment.
 */
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::string g_home;

void makeFolderVariable(const char* name, const std::string& path) {
    std::filesystem::create_directories(path);
    setenv(name, path.c_str(), 1);
}

} // namespace

void isolateTestEnvironment() {
    // mkdtemp rewrites the trailing X's in place, so it needs this writable, NUL-terminated copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "dravik-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a private test folder");
    g_home = buffer.data();

    makeFolderVariable("HOME", g_home);
    makeFolderVariable("XDG_CONFIG_HOME", g_home + "/.config");
    makeFolderVariable("XDG_CACHE_HOME", g_home + "/.cache");
    makeFolderVariable("XDG_DATA_HOME", g_home + "/.local/share");
    makeFolderVariable("XDG_STATE_HOME", g_home + "/.local/state");
    makeFolderVariable("XDG_RUNTIME_DIR", g_home + "/run");
    // Replaces whatever mode create_directories gave with owner-only access, as a runtime folder
    // must be private to its user.
    std::filesystem::permissions(g_home + "/run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void removeTestEnvironment() {
    if (g_home.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_home, ignored);
    // Cleared so a second call returns at once.
    g_home.clear();
}

const std::string& testHome() {
    return g_home;
}

std::string mediaFile(const std::string& name) {
    return std::string(DRAVIK_TEST_MEDIA_DIR) + "/" + name;
}

std::string homeFile(const std::string& name) {
    // Before isolateTestEnvironment g_home is empty, so this gives "/" followed by name.
    return g_home + "/" + name;
}

} // namespace testsupport
