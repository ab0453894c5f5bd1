/*
 * Both checks bound the length, then test each character, so an empty string and an over-long one
 * fail before any scan.
 */
#include "CacheNames.h"

#include <algorithm>

#include "TileSystem.h"

namespace qiv {

namespace {

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

} // namespace

bool CacheNames::isQuadKey(const std::string& key) {
    if (key.empty() || key.size() > static_cast<size_t>(TileSystem::kMaxLevel)) return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '3'; });
}

bool CacheNames::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    // Any ".." is refused, not only a whole one: "a..b" fails as well as "..".
    if (name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), isNameCharacter);
}

} // namespace qiv
