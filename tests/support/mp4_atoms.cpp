/*
 * Parses an MP4 or QuickTime file into a tree of atoms without any media library. readMp4Atoms
 * measures the file and hands the whole range to readAtoms, which seeks to each header in turn,
 * recurses into the listed container types and copies the bodies of small leaf atoms. find and
 * findAll search the finished tree depth first through collect, and the brand accessors read the
 * payload of the first "ftyp" found.
 */
#include "tests/support/media_probe.h"

#include <array>
#include <fstream>

namespace testsupport {

namespace {

// A leaf whose body is larger than this keeps an empty payload, though its offset and size are
// still recorded.
constexpr uint64_t kPayloadLimit = 1 << 20;

// Only these types are descended into; any other atom, even one that holds children, is kept as a
// leaf with its raw bytes.
bool isContainer(std::string_view type) {
    static constexpr std::array<std::string_view, 13> containers = {
        "moov", "trak", "mdia", "minf", "stbl", "udta", "edts",
        "dinf", "mvex", "moof", "traf", "mfra", "meta"};
    for (auto c : containers)
        if (c == type)
            return true;
    return false;
}

// Returns 0 when the stream ends early, which also leaves the stream failed, so the caller's check
// on `in` catches it.
uint64_t readBigEndian(std::istream& in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        int c = in.get();
        if (c == EOF)
            return 0;
        value = (value << 8) | static_cast<uint8_t>(c);
    }
    return value;
}

// Reads the atoms between `begin` and `end`; false when one of them runs past `end`.
bool readAtoms(std::istream& in, uint64_t begin, uint64_t end, std::vector<Mp4Atom>& atoms,
               std::string& error, int depth) {
    uint64_t at = begin;
    while (at + 8 <= end) {
        // Clearing first lets the seek and reads work even after the previous payload read hit end
        // of file.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        Mp4Atom atom;
        atom.offset = at;
        uint64_t size = readBigEndian(in, 4);
        char type[4] = {};
        in.read(type, 4);
        atom.type.assign(type, 4);
        uint64_t header = 8;
        // A 32-bit size of 1 means a 64-bit size follows the type, making a 16-byte header; 0
        // means the atom fills the rest of its range.
        if (size == 1) {
            size = readBigEndian(in, 8);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // An atom claiming 100 bytes at offset 40 inside a range ending at 120 fails here and ends
        // the whole read.
        if (!in || size < header || at + size > end) {
            error = "atom \"" + atom.type + "\" at " + std::to_string(at) + " is cut short";
            return false;
        }
        atom.size = size;
        uint64_t bodyStart = at + header;
        if (atom.type == "meta" && size >= header + 4) {
            // The ISO form starts with a zero version and flags; QuickTime's with a child atom.
            in.seekg(static_cast<std::streamoff>(bodyStart));
            if (readBigEndian(in, 4) == 0)
                bodyStart += 4;
        }
        // Past 16 levels a container is stored as a leaf instead, which bounds the recursion.
        if (isContainer(atom.type) && depth < 16) {
            if (!readAtoms(in, bodyStart, at + size, atom.children, error, depth + 1))
                return false;
        } else if (atom.type != "mdat" && size - header <= kPayloadLimit) {
            atom.payload.resize(size - header);
            in.seekg(static_cast<std::streamoff>(bodyStart));
            in.read(reinterpret_cast<char*>(atom.payload.data()),
                    static_cast<std::streamsize>(atom.payload.size()));
        }
        atoms.push_back(std::move(atom));
        // Atoms lie end to end; a trailing stretch under 8 bytes is not read.
        at += size;
    }
    return true;
}

void collect(const std::vector<Mp4Atom>& atoms, std::string_view type,
             std::vector<const Mp4Atom*>& found) {
    for (const auto& atom : atoms) {
        if (atom.type == type)
            found.push_back(&atom);
        collect(atom.children, type, found);
    }
}

std::string brandAt(const std::vector<uint8_t>& payload, size_t offset) {
    return std::string(payload.begin() + offset, payload.begin() + offset + 4);
}

} // namespace

const Mp4Atom* Mp4File::find(std::string_view type) const {
    auto all = findAll(type);
    return all.empty() ? nullptr : all.front();
}

std::vector<const Mp4Atom*> Mp4File::findAll(std::string_view type) const {
    std::vector<const Mp4Atom*> found;
    collect(atoms, type, found);
    return found;
}

std::string Mp4File::majorBrand() const {
    const Mp4Atom* ftyp = find("ftyp");
    return ftyp && ftyp->payload.size() >= 4 ? brandAt(ftyp->payload, 0) : std::string();
}

// The ftyp body holds the major brand and a four-byte minor version before the list, so a 20-byte
// payload gives brands at offsets 8, 12 and 16.
std::vector<std::string> Mp4File::compatibleBrands() const {
    std::vector<std::string> brands;
    const Mp4Atom* ftyp = find("ftyp");
    if (ftyp)
        for (size_t at = 8; at + 4 <= ftyp->payload.size(); at += 4)
            brands.push_back(brandAt(ftyp->payload, at));
    return brands;
}

Mp4File readMp4Atoms(const std::string& path) {
    Mp4File file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = path + ": cannot be opened";
        return file;
    }
    in.seekg(0, std::ios::end);
    auto size = static_cast<uint64_t>(in.tellg());
    file.ok = readAtoms(in, 0, size, file.atoms, file.error, 0);
    if (file.ok && file.atoms.empty()) {
        file.ok = false;
        file.error = path + ": no atoms";
    }
    return file;
}

} // namespace testsupport
