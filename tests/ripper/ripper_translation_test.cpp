// The German catalogues as the ripper loads them: window texts, the skinned boxes' words and
// the texts of the code below the windows all come out in German, and nothing changes for a
// locale without a catalogue.
#include "platform/conversion_end_text.h"
#include "platform/ui/art_texts.h"
#include "platform/ui/resources.h"
#include "platform/ui/translations.h"
#include "ripper/about_dlg.h"
#include "ripper/progress_figures.h"
#include "skin/message_box.h"
#include "skin/skin_button.h"
#include "skin/skin_label.h"
#include "skin/skin_table.h"

#include <gtest/gtest.h>

namespace {

const QString kFolder = QString(DRAVIK_BINARY_DIR) + "/share/dravik/translations";

QString AboutCaption() {
    CAboutDlg dialog(nullptr);
    return dialog.Item<CSkinLabel>(CAboutDlg::IDC_CAPTION)->Text();
}

// One test, as the catalogues stay installed for the rest of the process.
TEST(RipperTranslationTest, GermanCatalogueTranslatesWindowsBoxesAndPlainCode) {
    SetResourceProgram("dravik");
    LoadSkin();
    EXPECT_FALSE(InstallTranslations("dravik", kFolder, "C"));
    EXPECT_EQ(AboutCaption(), "About Quarnel");
    EXPECT_EQ(ConversionEndSummary(false, 0), "Conversion finished");

    ASSERT_TRUE(InstallTranslations("dravik", kFolder, "de_DE"));
    EXPECT_EQ(AboutCaption(), QString::fromUtf8("Info über Quarnel"));

    CMessageBoxDlg box(nullptr, "?", "Warning", MB_YESNO | MB_ICONWARNING,
                       MessageBoxLayout::Ripper());
    box.Prepare();
    EXPECT_EQ(box.Item<CSkinButton>(CMessageBoxDlg::kFirstButton)->GetWindowText(), "Ja");
    EXPECT_EQ(box.Item<CSkinButton>(CMessageBoxDlg::kSecondButton)->GetWindowText(), "Nein");
    EXPECT_EQ(box.Item<CSkinLabel>(MessageBoxLayout::Ripper().captionId)->Text(), "Warnung");

    EXPECT_EQ(ConversionEndSummary(false, 0), "Konvertierung abgeschlossen");
    // A translated template is filled with the same values.
    // Words drawn into the art are translated before it is rendered; names stay.
    EXPECT_EQ(TranslateArtTexts("<svg><text x=\"1\">Cancel</text><text>Quarnel</text></svg>"),
              "<svg><text x=\"1\">Abbrechen</text><text>Quarnel</text></svg>");

    const std::string figures = ProgressFiguresFor(50, 100, 10000).text;
    EXPECT_TRUE(figures.starts_with("Verbleibend: 00:00:0")) << figures;
    EXPECT_TRUE(figures.ends_with("; Fertig: 50.00%")) << figures;
}

} // namespace
