// A profile file in the Windows format: "[Section]" lines followed by "Key=Value" lines.
// Section and key names match without regard to case; blanks around names and values are
// ignored. Saving keeps the order in which sections and keys were first met or added.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CProfileFile {
public:
    // Reads `path`; a missing or unreadable file, or one that is no regular file of at most
    // 1 MB, gives an empty profile.
    void Load(const std::string& path);

    // Writes the whole profile to `path` atomically; false when that fails.
    bool Save(const std::string& path) const;

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* findSection(const std::string& name) const;
    Section& sectionFor(const std::string& name);

    std::vector<Section> m_sections;
};
