// A title set's navigation tables as libdvdread reads them, after their bytes were checked:
// the header, the chapter table, the program chains and the video object unit map.
#pragma once

#include <cstdint>
#include <dvdread/ifo_types.h>
#include <string>
#include <vector>

struct dvd_reader_s;

class CTitleSetTables {
public:
    // Reads the tables of title set `titleSet` (1-based) from the .IFO, or from the .BUP when
    // the .IFO is damaged; Get() is null when neither is sound. The unit map may be missing.
    CTitleSetTables(dvd_reader_s* reader, int titleSet);
    ~CTitleSetTables();
    CTitleSetTables(const CTitleSetTables&) = delete;
    CTitleSetTables& operator=(const CTitleSetTables&) = delete;

    const ifo_handle_t* Get() const { return m_tables; }

private:
    void readFrom(dvd_reader_s* reader, int titleSet);
    bool copyBackup(int titleSet, const std::vector<uint8_t>& bytes);

    ifo_handle_t* m_tables = nullptr;
    // When the .BUP is read: a private folder holding its checked bytes under the .IFO's
    // name, so that the library parses exactly what was checked, and a reader over it.
    std::string m_copyFolder;
    dvd_reader_s* m_copyReader = nullptr;
};
