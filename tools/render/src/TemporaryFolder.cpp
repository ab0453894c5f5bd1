/*
 * Makes a new, uniquely named folder under the system's temporary directory with mkdtemp and
 * removes it, with everything in it, on destruction; when mkdtemp fails the path stays empty and
 * nothing is removed.
 */
#include "TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tolkmaps::render {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the pattern rather than the string's own buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) m_path = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (m_path.empty()) return;
    std::error_code ignored;
    // Removal errors go into `ignored` so that a destructor never throws.
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace tolkmaps::render
