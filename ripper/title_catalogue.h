// The listed disc: one row per title of every title set, one child row per chapter, each
// with the range to convert and the chosen audio track and subtitle. The window shows the
// rows; this class holds them and applies the rules of opening, selecting and ranging.
#pragma once

#include "ripper/title_row.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class IDiscLibrary;
struct DiscPathCheck;
class IMessageBox;
class IRipperDialogs;

struct ChapterRange {
    double start = 0;
    double end = 0;
};

struct TitleInfo {
    std::vector<ChapterRange> chapters;
    double length = 0;
    std::vector<std::string> audioNames;    // at most 32
    std::vector<std::string> subtitleNames; // "Exclude Subtitle" first; at most 32 in all
};

// One title set's titles, as the disc library reports them.
struct TitleTable {
    std::vector<TitleInfo> titles;
};

struct SliderState {
    double limitLow = 0;
    double limitHigh = 0;
    double low = 0;
    double high = 0;
};

// What opening a disc came to.
enum class DiscOpenResult {
    Opened,    // the disc is listed now
    SameDisc,  // it was listed already: nothing changed
    NotOpened, // cancelled, or refused with a message: the listed disc stays
    Busy,      // a conversion runs: nothing was done
};

class CTitleCatalogue {
public:
    CTitleCatalogue(IDiscLibrary& library, IMessageBox& messages, IRipperDialogs& dialogs);
    ~CTitleCatalogue();

    // The "Open" button: asks for a disc and lists it.
    DiscOpenResult OpenDisc();
    // Lists the disc at `path` (what OpenDisc does after the chooser): a folder holding
    // VIDEO_TS, the VIDEO_TS folder itself, a drive's mount point, an image file or a drive's
    // device. The disc already listed is not opened again; when another disc cannot be
    // listed, the listed one stays, and stays open in the disc library. A path that is no
    // disc is refused with a message that says why.
    DiscOpenResult OpenDiscPath(const std::string& path);
    // Called before the disc library opens another disc, which ends any preview decoding.
    void SetPreviewStopper(std::function<void()> stopPreview) {
        m_stopPreview = std::move(stopPreview);
    }

    // The rules of selecting a row and of moving the range slider.
    void OnRowSelected(int row);
    void OnRangeChanged(double low, double high);
    // The user ticked or unticked `row`.
    void OnRowTicked(int row, bool ticked);
    // The user picked entry `entry` of the audio or subtitle list in the cell of `row`.
    void OnChoicePicked(int row, int column, int entry);

    // Removes every row and forgets the listed disc.
    void FreeRows();

    const std::vector<TitleRow>& Rows() const { return m_rows; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The index of the row with `id`; -1 when no listed row has it.
    int IndexOf(int id) const;
    int SelectedRow() const { return m_selectedRow; }
    void SetConverting(bool converting) { m_converting = converting; }

    // The listed disc as the disc library opened it: a folder ending in "/", or an image or
    // device path.
    const std::string& DiscPath() const { return m_discPath; }
    // The label and the disc ID that identify the listed disc; empty when none is listed.
    const std::string& DiscLabel() const { return m_discLabel; }
    const SliderState& Slider() const { return m_slider; }
    // Called whenever the rules move the range slider (the window moves its control).
    void SetSliderListener(std::function<void(const SliderState&)> listener) {
        m_sliderListener = std::move(listener);
    }
    // True while the program itself moves the slider: its change notifications are ignored.
    bool IgnoringSliderNotifications() const { return m_ignoreSlider; }

    // The identity of the disc at `disc` (a folder ending in "/", an image or a device) as
    // DiscLabel() holds it; empty when it cannot be read (`labelRead` says whether its label
    // could). A folder's label is its volume's, an image's or a device's its own.
    std::string DiscIdentity(const std::string& disc, bool* labelRead);
    // Why the listed disc cannot be read any more: its folder or image is gone, cannot be
    // read, or its drive holds no disc.
    std::string LostDiscText() const;

private:
    std::optional<std::string> findDisc(const std::string& path, DiscPathCheck& check,
                                        std::string& identity);
    TitleTable buildTitleTable();
    void loadTitleSet(int setNumber);
    void addTitleRows(const TitleInfo& title, int titleIndex, int setNumber);
    void moveSlider(const SliderState& state);
    DiscOpenResult keepListedDisc();

    IDiscLibrary& m_library;
    IMessageBox& m_messages;
    IRipperDialogs& m_dialogs;
    std::vector<TitleRow> m_rows;
    int m_nextId = 0; // ids go on from opening to opening
    std::string m_discPath;
    std::string m_discLabel;
    double m_longestLength = 0;
    int m_longestRow = 0;
    int m_selectedRow = -1;
    bool m_converting = false;
    bool m_ignoreSlider = false;
    SliderState m_slider;
    std::function<void(const SliderState&)> m_sliderListener;
    std::function<void()> m_stopPreview;
};
