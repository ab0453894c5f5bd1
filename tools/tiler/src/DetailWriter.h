#ifndef TOLKMAPS_TILER_DETAILWRITER_H
#define TOLKMAPS_TILER_DETAILWRITER_H

#include <stdexcept>
#include <string>

namespace tolkmaps::tiler {

// Raised when a detail file or folder cannot be written or swapped in.
class DetailWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the detail files "<folder>/<quad key>.dat" without touching the
// folder in place until all are written: they go into a new folder next to
// it, which `commit` swaps with the old one in one step and then removes
// the old one, so no stale file outlives a run and no reader sees half a
// set. A writer dropped before `commit` (a run that failed) removes its
// folder and leaves the old files as they were.
class DetailWriter {
public:
    // Throws DetailWriteError when the new folder cannot be made.
    explicit DetailWriter(const std::string& folder);
    ~DetailWriter();
    DetailWriter(const DetailWriter&) = delete;
    DetailWriter& operator=(const DetailWriter&) = delete;

    // Throws DetailWriteError when the file cannot be written whole.
    void put(const std::string& quadKey, const std::string& bytes);
    // Throws DetailWriteError when the new folder cannot take the old one's
    // place.
    void commit();

    const std::string& temporaryFolder() const { return m_temporaryFolder; }

private:
    std::string m_folder;
    std::string m_temporaryFolder;
    bool m_committed = false;
};

}  // namespace tolkmaps::tiler

#endif
