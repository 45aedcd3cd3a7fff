/*
 * Prints a conversion's progress to a stream for the terminal mode. RedrawItem prints an item's
 * trimmed progress text while it runs, and ItemEnded prints its final text, adding a failure
 * reason or using the canceled text. Print drops any line equal to the last one printed for that
 * item. SIGINT and SIGTERM only set a flag, and PumpMessages, called from the queue's loop, turns
 * it into one call of the stop function given to Attach. Attach must come before any redraw,
 * because it sizes the record of what each item last showed.
 */
#include "converter/command_line_host.h"

#include "converter/progress_text.h"

#include <csignal>

namespace {

// The handler only stores into this sig_atomic_t. Nothing resets it, so once set it stays set for
// the rest of the process.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For "  12% done  " this gives "12% done". Only spaces are trimmed, not tabs.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

CommandLineHost::CommandLineHost(std::ostream& out, ConversionChoices choices)
    : m_out(out), m_choices(choices) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

void CommandLineHost::Attach(ConversionSession& session, std::function<void()> stop) {
    m_session = &session;
    m_stop = std::move(stop);
    m_shown.assign(session.items.size(), std::string());
}

void CommandLineHost::PumpMessages() {
    // m_stopped makes the stop function run only once, even though the flag stays set and this is
    // called on every loop pass.
    if (g_interrupted && !m_stopped && m_stop) {
        m_stopped = true;
        m_stop();
    }
}

void CommandLineHost::RedrawItem(int index) {
    if (!m_session || index < 0 || index >= static_cast<int>(m_shown.size()))
        return;
    const SourceItem& item = m_session->items[index];
    if (item.finished == 1 || item.status == kStatusFailed || item.status == kStatusCanceled)
        return; // ItemEnded prints how it ended
    Print(index, Trimmed(ProgressText(item).text));
}

// Items converting at the same time end in any order: each one's result is printed as it ends.
void CommandLineHost::ItemEnded(const ItemResult& result) {
    if (!m_session || result.index < 0 || result.index >= static_cast<int>(m_shown.size()))
        return;
    const SourceItem& item = m_session->items[result.index];
    std::string text = Trimmed(ProgressText(item).text);
    if (result.outcome == ItemOutcome::Failed)
        text += ": " + result.reason;
    else if (result.outcome == ItemOutcome::Stopped && item.status != kStatusCanceled) {
        // An item stopped before it reached the canceled status is shown with the text a default
        // item with only that status gives.
        SourceItem canceled;
        canceled.status = kStatusCanceled;
        text = Trimmed(ProgressText(canceled).text);
    }
    Print(result.index, text);
}

void CommandLineHost::Print(int index, const std::string& text) {
    // Empty text, or the same text as last time, prints nothing, so redraws that change nothing
    // visible add no lines.
    if (text.empty() || text == m_shown[index])
        return;
    m_shown[index] = text;
    m_out << OutputName(m_session->items[index]) << ": " << text << std::endl;
}

std::string CommandLineHost::OutputName(const SourceItem& item) const {
    return OutputText(item, m_choices.device, m_choices.type3gp, m_choices.listPosition);
}

void CommandLineHost::ShowMessage(const std::string& text, const std::string&) {
    m_out << Trimmed(text) << std::endl;
}

bool CommandLineHost::Interrupted() const {
    return g_interrupted != 0;
}
