#ifndef TOLKMAPS_COMMON_JSONPARSE_H
#define TOLKMAPS_COMMON_JSONPARSE_H

#include <picojson.h>

#include <stdexcept>
#include <string>

namespace qiv {

// picojson::parse for text from outside: picojson throws for a number beyond
// double's range ("1e999"); that becomes the answered error text instead.
inline std::string parseJson(picojson::value& root, const std::string& text) {
    try {
        return picojson::parse(root, text);
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace qiv

#endif
