/*
 * Turns a command template into the argument list of one conversion. ExpandCommand and
 * FillCustomCommand work out the start, length and output-name values for an item. CommonVariables
 * gathers those with the input file, title and timestamp. Fill splits the template into words and
 * passes each to FillWord, which writes literal text and variable values into an ArgumentBuilder.
 * Splitting values are broken at blanks into separate arguments, all others are appended whole to
 * the current one, and Fill then drops a time option whose value word came out empty.
 */
#include "profiles/command_template.h"

#include "platform/format_text.h"
#include "platform/time_text.h"
#include "profiles/device_table.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace {

// One template variable; name includes the leading '$' and is matched literally in the template
// word.
struct Variable {
    std::string_view name;
    std::string value;
    // A value the program makes itself: its blanks separate arguments.
    bool splits;
};

// tm_year counts from 1900 and tm_mon from 0, so both are shifted to give the calendar year and a
// month 01..12, zero-padded like the other fields.
std::string Timestamp(const std::tm& t) {
    return FormatText("%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
}

// Only needsIntermediate exactly 1 reads the intermediate file; every other value reads the source
// path.
std::string InputFile(const SourceItem& item) {
    return item.needsIntermediate == 1 ? item.intermediatePath : item.sourcePath;
}

// Collects the arguments of the filled words.
class ArgumentBuilder {
public:
    // Opens the argument even for empty text, so an empty word still becomes an empty argument
    // when closed.
    void Text(std::string_view text) {
        m_current += text;
        m_open = true;
    }
    // Blanks and tabs end the open argument, so a value " -ss T" yields "-ss" and leaves "T" open
    // for the rest of the word; runs of blanks, or a value of only blanks, add nothing.
    void Splitting(std::string_view text) {
        for (char c : text) {
            if (c == ' ' || c == '\t')
                Close();
            else
                Text(std::string_view(&c, 1));
        }
    }
    // Pushes only when something opened the argument; clearing after the move leaves m_current
    // empty whatever the move left in it.
    void Close() {
        if (m_open)
            m_args.push_back(std::move(m_current));
        m_current.clear();
        m_open = false;
    }
    std::size_t Count() const { return m_args.size(); }
    void DropLast() { m_args.pop_back(); }
    CommandArgs Take() { return std::move(m_args); }

private:
    CommandArgs m_args;
    std::string m_current;
    bool m_open = false;
};

// The first variable in list order whose name starts at position at wins, so common variables are
// tried before the setting ones.
const Variable* VariableAt(std::string_view word, std::size_t at,
                           const std::vector<Variable>& variables) {
    for (const Variable& variable : variables)
        if (word.substr(at).starts_with(variable.name))
            return &variable;
    return nullptr;
}

// Fills one word's variables into the builder.
void FillWord(std::string_view word, const std::vector<Variable>& variables,
              ArgumentBuilder& builder) {
    // literalStart marks where template text not yet written begins; a '$' that starts no known
    // name stays part of that text.
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i < word.size();) {
        const Variable* variable = word[i] == '$' ? VariableAt(word, i, variables) : nullptr;
        if (!variable) {
            ++i;
            continue;
        }
        if (i > literalStart)
            builder.Text(word.substr(literalStart, i - literalStart));
        if (variable->splits)
            builder.Splitting(variable->value);
        else
            builder.Text(variable->value);
        // Skipping the name in the template, never the inserted value, is why filled text is not
        // searched for other variables.
        i += variable->name.size();
        literalStart = i;
    }
    // The word.empty() case turns a quoted empty word into one empty argument, while a word made
    // only of a blank value adds none.
    if (literalStart < word.size() || word.empty())
        builder.Text(word.substr(literalStart));
    builder.Close();
}

// The options that take the value of $START or $LENGTH.
bool IsTimeOption(std::string_view word) {
    return word == "-ss" || word == "-t";
}

bool IsTimeVariable(std::string_view word) {
    return word == "$START" || word == "$LENGTH";
}

CommandArgs Fill(const std::string& commandTemplate, const std::vector<Variable>& variables) {
    ArgumentBuilder builder;
    bool previousTakesTime = false;
    for (const std::string& word : SplitCommandLine(commandTemplate)) {
        std::size_t before = builder.Count();
        FillWord(word, variables, builder);
        // Blank means the word added no argument, e.g. "$START" filled with " ".
        bool blank = builder.Count() == before;
        // For "-ss $START" with start " ": "-ss" adds one argument and sets previousTakesTime,
        // "$START" adds none, so DropLast removes that "-ss". Only the exact words "$START" or
        // "$LENGTH" trigger this.
        if (blank && IsTimeVariable(word) && previousTakesTime)
            builder.DropLast(); // "-ss $START" without a start
        previousTakesTime = IsTimeOption(word) && builder.Count() == before + 1;
    }
    return builder.Take();
}

std::vector<Variable> CommonVariables(const SourceItem& item, const ExpansionContext& context,
                                      std::string start, std::string length,
                                      std::string outputFile) {
    // Only $START and $LENGTH split, since their values are made here; item and folder values stay
    // inside their word.
    std::vector<Variable> variables;
    variables.push_back({"$INPUT_FILE", InputFile(item), false});
    variables.push_back({"$START", std::move(start), true});
    variables.push_back({"$LENGTH", std::move(length), true});
    variables.push_back({"$TITLE", item.title, false});
    variables.push_back({"$TIMESTAMP", Timestamp(context.now), false});
    variables.push_back({"$OUTPUT_DIR", context.outputDir, false});
    variables.push_back({"$OUTPUT_FILE", std::move(outputFile), false});
    return variables;
}

} // namespace

CommandArgs ExpandCommand(const std::string& commandTemplate, const SourceItem& item,
                          const ExpansionContext& context) {
    // A two-pass item gets " " for both times, which splits into no argument; an item without a
    // known length gets the same blank length.
    bool twoPass = item.needsIntermediate == 1;
    std::string start = twoPass ? " " : TimeText(item.beginSeconds);
    std::string length =
        twoPass || !HasKnownLength(item) ? " " : LengthText(item, context.frameRate);
    // Only the PSP device names its output by number; other devices use the item's outputName.
    std::string outputFile = context.device == kDevicePsp
                                 ? PspMovieName(item.fileNumber, context.listPosition)
                                 : item.outputName;
    return Fill(commandTemplate,
                CommonVariables(item, context, std::move(start), std::move(length), outputFile));
}

CommandArgs FillCustomCommand(const std::string& commandTemplate, const SourceItem& item,
                              const ExpansionContext& context, const CustomSettings& settings) {
    bool twoPass = item.needsIntermediate == 1;
    // Here the values carry their options, so a lone "$START" word expands to "-ss" and the time
    // as two arguments.
    std::string start = twoPass ? " " : " -ss " + TimeText(item.beginSeconds);
    std::string length =
        twoPass || !HasKnownLength(item) ? " " : " -t " + LengthText(item, context.frameRate);
    std::vector<Variable> variables =
        CommonVariables(item, context, std::move(start), std::move(length), item.outputName);
    // Setting values are appended after the common variables and only for profile 0. A choice
    // outside its table leaves its variable unfilled, so its name stays in the command as literal
    // text. An empty value such as the "Same As Input File" entries splits into no argument.
    if (settings.profile == 0) {
        const auto& tables = CustomSettingTables();
        for (int i = 0; i < kSettingCount; ++i) {
            int choice = settings.choice[i];
            if (choice >= 0 && choice < static_cast<int>(tables[i].choices.size()))
                variables.push_back({tables[i].variable, tables[i].choices[choice].value, true});
        }
    }
    return Fill(commandTemplate, variables);
}

CommandArgs BuildCustomCommand(CIniReader& reader, const std::string& toolDir,
                               const SourceItem& item, const ExpansionContext& context,
                               const CustomSettings& settings) {
    // The template is read raw, so quotes around it stay for SplitCommandLine instead of being
    // stripped as GetString would strip them.
    reader.SetPath(toolDir + ProfileFileName(kCustomSettingsFile));
    std::string section = "profile" + std::to_string(settings.profile);
    return FillCustomCommand(reader.GetRawString(section, "Command0"), item, context, settings);
}

std::string LengthText(const SourceItem& item, double frameRate) {
    // Measured from the truncated start because $START is written in whole seconds. Example: begin
    // 10.4, end 25.0, rate 29.97: length 15, 15 × 29.97 = 449.55 rounds up to 450 pictures, 450 /
    // 29.97 = 15.015… s, cut to 15015 ms, giving TimeText(15) plus ".015". Without a rate: 15000
    // ms and no fraction.
    double length = item.endSeconds - std::trunc(item.beginSeconds);
    long long milliseconds = 0;
    if (frameRate > 0) {
        // Whole pictures; cut to the millisecond, so the converter, which counts pictures up
        // to the length, takes no picture more.
        length = std::ceil(length * frameRate - 1e-6) / frameRate;
        // The 1e-6 margins keep float error from adding a picture or a millisecond when the
        // product is already whole, e.g. 15 s × 25 = 375 pictures.
        milliseconds = static_cast<long long>(std::floor(length * 1000 + 1e-6));
    } else {
        milliseconds = static_cast<long long>(std::ceil(length * 1000 - 1e-6));
    }
    // Integer division gives the whole seconds; the remainder, zero-padded to three digits, is
    // added only when non-zero.
    std::string text = TimeText(static_cast<double>(milliseconds / 1000));
    if (milliseconds % 1000 != 0)
        text += FormatText(".%03lld", milliseconds % 1000);
    return text;
}

bool HasKnownLength(const SourceItem& item) {
    // An end at or before the start, including both being zero, counts as no known length.
    return item.endSeconds > item.beginSeconds;
}

std::string PspMovieName(int fileNumber, int listPosition) {
    // Example: fileNumber 7 gives "MAQ00007" at list position 16 or later, "M4V00007" before it.
    return FormatText(listPosition >= kFirstAvcPspProfile ? "MAQ%05d" : "M4V%05d", fileNumber);
}

std::tm LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than shared static storage; local starts
    // zeroed.
    localtime_r(&now, &local);
    return local;
}
