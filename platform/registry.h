// The per-user registry: keys named by backslash-separated paths ("Software\\doru\\Param"),
// each with a default (unnamed) text value. Stored as one folder per key under the user's
// configuration folder; every value is its own file, written atomically.
#pragma once

#include <optional>
#include <string>

class CRegistry {
public:
    // A store rooted at `folder`.
    explicit CRegistry(std::string folder);

    // The current user's store, under $XDG_CONFIG_HOME.
    static CRegistry CurrentUser();

    // Creates the key (and its parents) if needed and sets its default value.
    bool SetDefaultValue(const std::string& keyPath, const std::string& value) const;

    // The key's default value; nothing when the key or its value does not exist.
    std::optional<std::string> DefaultValue(const std::string& keyPath) const;

    const std::string& Folder() const { return m_folder; }

private:
    std::optional<std::string> valueFile(const std::string& keyPath) const;

    std::string m_folder;
};
