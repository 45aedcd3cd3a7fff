#pragma once

#include "profiles/custom_settings.h"
#include "runner/item_outcome.h"

#include <string>

// What the conversion reads from the choosers of the window, at the moment it asks.
struct ConversionChoices {
    int device = 1;        // device bar
    int type3gp = 0;       // "Select 3GP Type:"
    int listPosition = -1; // selected entry of the profile list, -1 for none
    CustomSettings custom = CustomSettings::Defaults();
};

// The window's side of a conversion. The runner and the queue call it; the window framework
// implements it over its controls, the command line over the terminal, tests with fakes.
class ConversionHost {
public:
    virtual ~ConversionHost() = default;

    // Dispatches every pending event of the window and returns at once.
    virtual void PumpMessages() = 0;
    // Redraws a row of the source list after its item changed.
    virtual void RedrawItem(int index) = 0;
    // The message box.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    virtual ConversionChoices Choices() const = 0;
    // Start hidden and Stop shown, the choosers disabled, while converting.
    virtual void SetConverting(bool converting) = 0;
    // The box "Automatically Shut Down the computer when converting finished".
    virtual bool ShutdownTicked() const = 0;
    virtual void ShutdownComputer() = 0;
    // Stops a preview playing in the video control before a conversion starts.
    virtual void StopPreview() {}
    // The item at `index` starts, the `number`-th of `count` ticked (items before it may
    // still be converting); index -1 when the queue has ended.
    virtual void ShowQueuePosition(int /*index*/, int /*number*/, int /*count*/) {}
    // A ticked item has ended, failed before it could start, or was kept from starting by a
    // Stop. Called after its last redraw.
    virtual void ItemEnded(const ItemResult& /*result*/) {}
    // The queue has ended: how many items were converted and failed, and where the outputs
    // are. Called before the closing message.
    virtual void QueueEnded(int /*converted*/, int /*failed*/, bool /*cancelled*/,
                            const std::string& /*outputDir*/) {}
};
