/*
 * Starts the in-process map service and runs a full start-up into a scratch cache directory under
 * a umask of 022. It then checks two things: the mask is still 022 afterwards, and no entry
 * start-up wrote carries any group or other permission bit. The host's own mask is put back before
 * the walk. The cache controller's memory and enable flag are reset at the end, because that state
 * is static.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "CacheController.h"
#include "InProcessMapService.h"
#include "Initializer.h"
#include "ScratchDirectory.h"

using qiv::Initializer;

namespace {

// The process creation mask, read without changing it.
mode_t currentUmask() {
    // umask has no read-only form, so setting 0 returns the old mask, and the next line puts it
    // back at once.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

TEST(FileManagerStartupIntegrationTest, StartUpCreatesOwnerOnlyCacheEntriesAndKeepsTheUmask) {
    InProcessMapService service;
    ScratchDirectory cache;
    // 022 alone would still leave group and other read bits on default modes, so owner-only
    // entries show that start-up sets the modes itself.
    const mode_t hostMask = umask(022);
    Initializer::m_setting.configHost = service.host();
    ASSERT_EQ(Initializer::kReady,
              Initializer::initialize(service.host(), service.account().consumerKey,
                                      service.account().consumerSecret, "", cache.path(), "",
                                      service.caFile(), 160, 1, ""));
    EXPECT_EQ(022u, currentUmask());
    umask(hostMask);

    int entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.path())) {
        // symlink_status checks a link's own bits, not those of the file it points to.
        const auto permissions = entry.symlink_status().permissions();
        const auto othersAndGroup = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        EXPECT_EQ(std::filesystem::perms::none, permissions & othersAndGroup) << entry.path();
        ++entries;
    }
    // With no entries the loop above would pass without checking anything.
    EXPECT_GT(entries, 0) << "start-up wrote its version and global files";
    qiv::CacheController::clearMemory();
    qiv::CacheController::setEnabled(false);
}
