#pragma once

#include "platform/ui/control_table.h"

#include <vector>

class CWnd;
class DeviceChoices;

// The device side of pellox's main window: the device bar, "Select 3GP Type:", the profile list
// with "Select Profile:" and the description, and the iPod's "Profile setting" and nine setting
// boxes with their labels. It fills and shows them from DeviceChoices and hands the user's
// choices to it; the window creates the controls from Controls() and forwards their
// notifications.
class CDevicePanel {
public:
    CDevicePanel(CWnd& window, DeviceChoices& choices);

    // The device side's lines of the window's control table.
    static std::vector<ControlEntry> Controls();
    // The controls whose selection changes reach OnSelectionChange.
    static std::vector<int> ChooserIds();

    // Fills the boxes and shows the start-up state: the PSP with its default profile.
    void Prepare();

    // A click on a tab of the device bar.
    void OnDeviceBar(int device);
    // A selection change of the 3GP type, the profile list, "Profile setting" or a setting box.
    void OnSelectionChange(int id);
    // While converting the choosers are disabled and no choice changes.
    void SetConverting(bool converting);

private:
    void FillSettingBoxes();
    void FillProfileList();
    void FillCustomProfiles();
    // Shows the controls of the current device and its description.
    void ShowDevice();

    CWnd& m_window;
    DeviceChoices& m_choices;
};
