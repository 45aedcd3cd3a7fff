/*
 * Seeds the per-user tool folder from the shipped folder and keeps a record there of the hash each
 * seeded file had. PrepareToolFolder reads the record, calls SeedFile on every shipped regular
 * file with that file's recorded hash, and rewrites the record only if an entry changed. SeedFile
 * compares the hashes of the shipped file, the user's copy and the record to choose between
 * copying, replacing and leaving the file.
 */
#include "converter/tool_folder.h"

#include "platform/user_folders.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What each copied file held when it was copied: "HASH NAME" lines.
constexpr const char* kSeedRecord = ".seeded";

std::string FileHash(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    char buffer[8192];
    // The loop also runs for the last partial block: read fails there, but gcount still holds the
    // bytes that came in.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    std::ostringstream text;
    text << std::hex << hash;
    return text.str();
}

std::map<std::string, std::string> ReadSeedRecord(const fs::path& folder) {
    std::map<std::string, std::string> record;
    std::ifstream file(folder / kSeedRecord);
    std::string hash, name;
    // Each line is a hash followed by the rest of the line as the name, so names with spaces
    // survive; a missing record file gives an empty map.
    while (file >> hash && std::getline(file >> std::ws, name))
        record[name] = hash;
    return record;
}

void WriteSeedRecord(const fs::path& folder, const std::map<std::string, std::string>& record) {
    // Written to a side file and renamed over the record, so a failed write leaves the old record
    // in place; on a stream error nothing is renamed.
    fs::path temporary = folder / (std::string(kSeedRecord) + ".new");
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& [name, hash] : record)
            file << hash << ' ' << name << '\n';
        if (!file)
            return;
    }
    std::error_code error;
    fs::rename(temporary, folder / kSeedRecord, error);
}

// Copies a shipped file in when the user has none, or when the user's copy is still what was
// copied before and the shipped file has changed since.
void SeedFile(const fs::path& shipped, const fs::path& target, std::string& recorded) {
    std::error_code error;
    std::string shippedHash = FileHash(shipped);
    if (!fs::exists(target, error)) {
        if (fs::copy_file(shipped, target, error))
            recorded = shippedHash;
        return;
    }
    if (!fs::is_regular_file(target, error))
        return; // not ours to read or replace; the profile reader refuses it
    std::string userHash = FileHash(target);
    if (userHash == shippedHash) {
        recorded = shippedHash;
        return;
    }
    if (recorded.empty() || userHash != recorded)
        return; // the user's own version
    fs::path temporary = target;
    temporary += ".new";
    if (fs::copy_file(shipped, temporary, fs::copy_options::overwrite_existing, error)) {
        fs::rename(temporary, target, error);
        if (!error)
            recorded = shippedHash;
    }
}

} // namespace

std::string ProgramFolder() {
    return ProgramDataFolder("pellox");
}

std::string PrepareToolFolder(const std::string& shippedFolder) {
    fs::path toolFolder = fs::path(UserDataFolder()) / "pellox" / "app";
    std::error_code error;
    fs::create_directories(toolFolder, error);
    std::map<std::string, std::string> record = ReadSeedRecord(toolFolder);
    std::map<std::string, std::string> before = record;
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        std::string name = entry.path().filename().string();
        SeedFile(entry.path(), toolFolder / name, record[name]);
        // record[name] inserted an empty entry for a new name; erasing it keeps files that were
        // not copied out of the record.
        if (record[name].empty())
            record.erase(name);
    }
    if (record != before)
        WriteSeedRecord(toolFolder, record);
    return toolFolder.string() + "/";
}
