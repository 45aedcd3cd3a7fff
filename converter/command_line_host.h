#pragma once

#include "runner/conversion_host.h"
#include "runner/conversion_session.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The conversion's window when pellox runs from a terminal: each item's progress text is
// printed when it changes, and its result when it ends; messages are printed, and Ctrl-C (SIGINT,
// SIGTERM) acts as the Stop button.
class CommandLineHost : public ConversionHost {
public:
    CommandLineHost(std::ostream& out, ConversionChoices choices);

    void Attach(ConversionSession& session, std::function<void()> stop);

    void PumpMessages() override;
    void RedrawItem(int index) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    ConversionChoices Choices() const override { return m_choices; }
    void SetConverting(bool) override {}
    bool ShutdownTicked() const override { return false; }
    void ShutdownComputer() override {}
    void ItemEnded(const ItemResult& result) override;

    bool Interrupted() const;

private:
    void Print(int index, const std::string& text);
    std::string OutputName(const SourceItem& item) const;
    std::ostream& m_out;
    ConversionChoices m_choices;
    ConversionSession* m_session = nullptr;
    std::function<void()> m_stop;
    bool m_stopped = false;
    std::vector<std::string> m_shown; // last text printed per item
};
