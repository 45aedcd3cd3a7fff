// The German catalogues against the English source catalogues the build reads from the code:
// every text is translated, nothing stale is kept, and each translation takes the same
// values as its source (a printf template with other conversions would read wrong arguments).
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

// One catalogue entry: the translated text and the type attribute of its translation element. An
// empty type marks a finished translation, which the test demands of every German entry.
struct Entry {
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
};

// (context, source) -> entry
using Catalogue = std::map<std::pair<QString, QString>, Entry>;

// Files each translation under the context name and source text last read before it, since those
// are carried across elements; a repeated key keeps the later entry. A file that fails to open or
// parse records a failure but still returns what was read, possibly nothing.
Catalogue ReadCatalogue(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    QString context, source;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            // The type is read first because readElementText moves the reader to the end element,
            // where the attributes are gone.
            entry.type = xml.attributes().value("type").toString();
            entry.translation = xml.readElementText();
            catalogue[{context, source}] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return catalogue;
}

// The values a text takes: its printf conversions in order and its sorted %1..%9 markers.
std::string Placeholders(const QString& text) {
    // Group 1 keeps only the length modifier and conversion letter, so flags, width and precision
    // may differ: "%.2f" and "%5f" both give "%f". "%%" counts as a conversion, so dropping a
    // literal percent sign changes the result.
    static const QRegularExpression printf(R"(%[-+ 0#]*[0-9]*(?:\.[0-9]+)?((?:ll|l|z)?[dfsuxc%]))");
    static const QRegularExpression numbered(R"(%[1-9])");
    QStringList found;
    for (const auto& match : printf.globalMatch(text))
        found << "%" + match.captured(1);
    QStringList markers;
    for (const auto& match : numbered.globalMatch(text))
        markers << match.captured();
    // A translation may reorder numbered markers, so they are compared as a sorted list: "%2 of
    // %1" and "%1 von %2" both give "%1 %2". printf conversions keep their order.
    markers.sort();
    return (found + markers).join(' ').toStdString();
}

class TranslationCatalogueTest : public testing::TestWithParam<const char*> {};

TEST_P(TranslationCatalogueTest, GermanTranslatesEverySourceTextWithTheSameValues) {
    const QString name = GetParam();
    // The English catalogue comes from the build folder and the German one from the source tree,
    // one pair for each suite parameter.
    const Catalogue sources =
        ReadCatalogue(QString(DRAVIK_BINARY_DIR) + "/translations/" + name + "_en.ts");
    const Catalogue german =
        ReadCatalogue(QString(DRAVIK_SOURCE_DIR) + "/resources/translations/" + name + "_de.ts");
    ASSERT_FALSE(sources.empty());
    for (const auto& [key, unused] : sources) {
        const std::string where = (key.first + ": " + key.second).toStdString();
        const auto found = german.find(key);
        if (found == german.end()) {
            ADD_FAILURE() << "not in the German catalogue: " << where;
            continue;
        }
        // A type such as "unfinished" or "vanished" is printed ahead of the context and source.
        EXPECT_TRUE(found->second.type.isEmpty())
            << found->second.type.toStdString() << ": " << where;
        EXPECT_FALSE(found->second.translation.isEmpty()) << "empty: " << where;
        EXPECT_EQ(Placeholders(found->second.translation), Placeholders(key.second)) << where;
    }
    // The reverse pass flags German keys that the English catalogue no longer holds.
    for (const auto& [key, unused] : german)
        EXPECT_TRUE(sources.count(key))
            << "no longer in the code: " << (key.first + ": " + key.second).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Catalogues, TranslationCatalogueTest,
                         testing::Values("common", "dravik", "pellox"));

TEST(TranslationPlaceholdersTest, TellTemplatesApart) {
    EXPECT_EQ(Placeholders("%s wrote no %s"), Placeholders("%s schrieb kein %s"));
    EXPECT_NE(Placeholders("%d of %d"), Placeholders("%s von %d"));
    EXPECT_EQ(Placeholders("Remain: %s; Finished: %.2f%%"), Placeholders("%s; %.2f%% fertig"));
    // In the source, the lone "%" before the end matches no conversion, so it gives "%1", while
    // the translation gives "". For the line above, both sides give "%s %f %%".
    EXPECT_NE(Placeholders("Copying... %1 %"), Placeholders("Kopiere ..."));
    EXPECT_EQ(Placeholders("%1 - converting %2 of %3"), Placeholders("%1 - %2 von %3"));
}

} // namespace
