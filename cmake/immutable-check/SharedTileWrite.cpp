// Built by the immutable.* tests. Reading a cached tile, the start-up
// snapshot's global data and the background map builds; with one of the
// WRITE_* macros defined, the file writes to that one and must not build.
#include <cstddef>
#include <memory>

#include "Initializer.h"
#include "K7DataCtg.h"
#include "MemoryCache.h"

size_t readShared(const qiv::TileRef& tile) {
    const std::shared_ptr<const qiv::Initializer::Startup> startup = qiv::Initializer::current();
    const std::shared_ptr<const K7DataCtg> background = qiv::Initializer::background();
#if defined(WRITE_CACHED_TILE)
    tile->dataClear();
#elif defined(WRITE_STARTUP_GLOBAL)
    startup->global->dataClear();
#elif defined(WRITE_BACKGROUND)
    background->dataClear();
#endif
    return tile->getContents("qak").size() + startup->global->getContents().size() +
           background->getContents().size();
}
