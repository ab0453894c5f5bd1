/*
 * Opens the offline regions through an OfflineRegionManager that exists only when the current
 * start-up has a non-zero mode and a cache folder; every operation forwards to it, and without it
 * a change answers false or -1 and a listing answers empty. Only `estimate` works either way,
 * since it needs no manager.
 */
#include "OfflineRegions.h"

#include "Initializer.h"
#include "OfflineRegionManager.h"

namespace qiv {

namespace {

const char* const kIndexFile = "/offline/regions.tsv";
const char* const kNotReady = "the kit has not been started with the map service";

}  // namespace

OfflineRegions::OfflineRegions(ProgressHandler progress, ErrorHandler error) {
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    // A missing start-up, mode 0 or an empty cache folder leaves m_manager null, so `isReady`
    // stays false.
    if (!startup || startup->setting.mode == 0 || startup->setting.cacheDir.empty()) return;
    ServerDataSource source;
    // The source takes this start-up's settings and versions, so the regions keep them until they
    // are opened again.
    source.setParams(startup->setting, startup->cid, startup->div, startup->lVersion,
                     startup->gVersion);
    OfflineRegionManager::Handlers handlers{std::move(progress), std::move(error)};
    // The index lives under the cache folder: a cacheDir of "/c" gives "/c/offline/regions.tsv".
    m_manager.reset(
        new OfflineRegionManager(source, startup->setting.cacheDir + kIndexFile, handlers));
}

OfflineRegions::~OfflineRegions() = default;

bool OfflineRegions::isReady() const {
    return m_manager != nullptr;
}

void OfflineRegions::setDiskBudget(uint64_t bytes) {
    if (m_manager) m_manager->setDiskBudget(bytes);
}

OfflineRegions::Estimate OfflineRegions::estimate(const OfflineRegionDefinition& definition) const {
    // A static call, so the estimate needs no manager and works before start-up.
    const OfflineRegionManager::Estimate found = OfflineRegionManager::estimate(definition);
    Estimate estimate;
    estimate.tiles = found.tiles;
    estimate.bytes = found.bytes;
    return estimate;
}

int64_t OfflineRegions::add(const OfflineRegionDefinition& definition, std::string* error) {
    if (m_manager) return m_manager->add(definition, error);
    // The reason is written only when the caller passed somewhere to put it.
    if (error) *error = kNotReady;
    return -1;
}

// The short-circuit answers false without a manager, before any call into it.
bool OfflineRegions::pause(int64_t id) {
    return m_manager && m_manager->pause(id);
}
bool OfflineRegions::resume(int64_t id) {
    return m_manager && m_manager->resume(id);
}
bool OfflineRegions::cancel(int64_t id) {
    return m_manager && m_manager->cancel(id);
}
bool OfflineRegions::refresh(int64_t id) {
    return m_manager && m_manager->refresh(id);
}
bool OfflineRegions::remove(int64_t id) {
    return m_manager && m_manager->remove(id);
}

std::vector<OfflineRegion> OfflineRegions::regions() const {
    return m_manager ? m_manager->regions() : std::vector<OfflineRegion>();
}

bool OfflineRegions::find(int64_t id, OfflineRegion* region) const {
    return m_manager && m_manager->find(id, region);
}

}  // namespace qiv
