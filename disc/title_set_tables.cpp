/*
 * Loads a title set's navigation tables with libdvdread from whichever copy of its .IFO was found
 * sound. When that copy is the .IFO itself, the disc's own reader is used. When it is the backup,
 * its checked bytes are written under the .IFO's name into a fresh temporary folder, and a second
 * reader opened over that folder parses them. The destructor closes the tables before that reader
 * and then deletes the folder.
 */
#include "disc/title_set_tables.h"

#include "disc/dvd_disc.h"
#include "disc/ifo_check.h"

#include <cstdio>
#include <cstdlib>
#include <dvdread/ifo_read.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

CTitleSetTables::CTitleSetTables(dvd_reader_s* reader, int titleSet) {
    std::optional<NavigationFile> file = ReadSoundNavigationFile(reader, titleSet);
    if (!file)
        return;
    if (!file->backup) {
        readFrom(reader, titleSet);
        return;
    }
    // Any failure here leaves m_tables null, so Get() reports no tables.
    if (copyBackup(titleSet, file->bytes) && (m_copyReader = OpenDvdReader(m_copyFolder)))
        readFrom(m_copyReader, titleSet);
}

CTitleSetTables::~CTitleSetTables() {
    // The tables hold a file of their reader: they go first.
    if (m_tables)
        ifoClose(m_tables);
    if (m_copyReader)
        DVDClose(m_copyReader);
    // Removal errors are ignored.
    std::error_code ignored;
    if (!m_copyFolder.empty())
        fs::remove_all(m_copyFolder, ignored);
}

void CTitleSetTables::readFrom(dvd_reader_s* reader, int titleSet) {
    m_tables = ifoOpenVTSI(reader, titleSet);
    if (!m_tables)
        return;
    // Without the chapter table or the program chains the tables are dropped entirely.
    if (!ifoRead_VTS_PTT_SRPT(m_tables) || !ifoRead_PGCIT(m_tables)) {
        ifoClose(m_tables);
        m_tables = nullptr;
        return;
    }
    // The unit map is read only when the header gives it an address, and a failed read of it is
    // not treated as an error.
    if (m_tables->vtsi_mat->vts_vobu_admap != 0)
        ifoRead_TITLE_VOBU_ADMAP(m_tables);
}

bool CTitleSetTables::copyBackup(int titleSet, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return false;
    std::string pattern = (temporary / "dravik-ifo-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern string becomes the folder's name.
    if (!mkdtemp(pattern.data()))
        return false;
    // The folder is recorded before anything is written in it, so the destructor removes it even
    // after a failed copy.
    m_copyFolder = pattern;
    char name[32];
    // For example, title set 3 gives "/VIDEO_TS/VTS_03_0.IFO".
    std::snprintf(name, sizeof name, "/VIDEO_TS/VTS_%02d_0.IFO", titleSet);
    fs::create_directory(m_copyFolder + "/VIDEO_TS", error);
    std::ofstream out(m_copyFolder + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // A failed subfolder creation is caught through `error`, and a failed write through the
    // stream's state.
    return !error && out.good();
}
