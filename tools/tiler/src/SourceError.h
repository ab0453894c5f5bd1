#ifndef TOLKMAPS_TILER_SOURCEERROR_H
#define TOLKMAPS_TILER_SOURCEERROR_H

#include <stdexcept>

namespace tolkmaps::tiler {

// Raised when an input cannot be opened or read.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tolkmaps::tiler

#endif
