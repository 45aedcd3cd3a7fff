#pragma once

#include "profiles/ini_reader.h"
#include "profiles/profile_list.h"

#include <string>
#include <vector>

struct ControlRect {
    int x, y, width, height;
    bool operator==(const ControlRect&) const = default;
};

// Which choosers a device shows, and where the description label goes.
struct DeviceControls {
    bool customSettings = false; // "Profile setting" and the nine setting combo boxes
    bool profileList = false;    // profile list, "Select Profile:" and the description
    bool type3gp = false;        // "Select 3GP Type:"
    ControlRect description{400, 78, 390, 60};
};

// The device, the 3GP type and the profile choosers' contents, without the window: what the
// device bar, the "Select 3GP Type:" combo box, the profile list and the "Profile setting"
// combo box hold.
class ProfileChooser {
public:
    ProfileChooser(CIniReader& reader, std::string toolDir);

    // Reads the profile file of a file index into the matching chooser; false (and nothing
    // changes) when the file has no "Info" section with keys.
    bool LoadDeviceProfiles(int fileIndex);
    // Makes a device current and loads its profiles; what it shows is DeviceControls().
    void SelectDevice(int device);
    // A new 3GP type: its file is loaded.
    void Select3gpType(int type);

    int Device() const { return m_device; }
    int Type3gp() const { return m_type3gp; }
    DeviceControls Controls() const;
    const std::string& Description() const { return m_description; }
    // Why the last profile file was refused (not a regular file, too large); "" when it was read
    // or is missing.
    const std::string& LoadError() const { return m_reader.Error(); }

    const std::vector<std::string>& ListTitles() const { return m_listTitles; }
    int ListSelection() const { return m_listSelection; }
    // A click on an entry; clicks outside the entries change nothing.
    void SetListSelection(int entry);

    const std::vector<std::string>& CustomTitles() const { return m_customTitles; }
    int CustomSelection() const { return m_customSelection; }
    void SetCustomSelection(int entry);

private:
    CIniReader& m_reader;
    std::string m_toolDir;
    int m_device = -1;
    int m_type3gp = 0;
    std::string m_description;
    std::vector<std::string> m_listTitles;
    int m_listSelection = -1;
    std::vector<std::string> m_customTitles;
    int m_customSelection = -1;
};
