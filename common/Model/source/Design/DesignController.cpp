/*
 * Keeps the design sets as immutable generations behind one shared pointer that is swapped
 * atomically. `createDesign` builds a whole generation from the global data and the user tables,
 * then `publish` swaps it in. Lookups go through `reading`, which returns the thread's pinned
 * generation. Without a pin it stores the newest generation in a thread-local, so the references
 * it hands out stay alive until this thread reads unpinned again. `Pin` saves the previous pin and
 * restores it when it ends.
 */
#include "DesignController.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "DesignObject.h"
#include "K7DataCtg.h"
#include "K7DataDfn.h"
#include "K7DataPyc.h"
#include "Log.h"
#include "ReadDataDesign.h"

namespace qiv {

// Starts as an empty generation, so lookups before `createDesign` find nothing instead of
// dereferencing null.
DesignController::SetsRef DesignController::m_sets = std::make_shared<const DesignController::Sets>();
const std::vector<BaseDesign*> DesignController::not_found;

namespace {

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A set name that stays inside the design directory as a file name.
bool isPlainFileName(const std::string& name) {
    // Rejects empty, "." and ".." names and any name with a slash, so the joined path names a file
    // directly in the design directory.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void store(std::unordered_map<std::string, std::unique_ptr<DesignObject>>& sets, DesignObject* set) {
    // A later set with the same name replaces and frees the earlier one.
    sets[set->getName()].reset(set);
}

// The pinned generation of this thread (null: none) and the one it last read unpinned.
thread_local DesignController::SetsRef t_pinned;
thread_local DesignController::SetsRef t_lastRead;

}  // namespace

DesignController::Sets::Sets() = default;
DesignController::Sets::~Sets() = default;

// The outer pin is moved aside and restored by the destructor, so an inner pin ends back on the
// outer one.
DesignController::Pin::Pin(SetsRef sets) : m_previous(std::move(t_pinned)) { t_pinned = std::move(sets); }

DesignController::Pin::~Pin() { t_pinned = std::move(m_previous); }

DesignController::SetsRef DesignController::current() { return std::atomic_load(&m_sets); }

DesignController::SetsRef DesignController::inUse() { return t_pinned ? t_pinned : current(); }

const DesignController::Sets& DesignController::reading() {
    if (t_pinned) return *t_pinned;
    // Keeping the generation in a thread-local keeps the returned reference valid even if another
    // thread publishes a newer generation meanwhile.
    t_lastRead = current();
    return *t_lastRead;
}

void DesignController::publish(SetsRef sets) { std::atomic_store(&m_sets, std::move(sets)); }

void DesignController::createDesign(K7DataCtg* global, const std::string& designDirectory) {
    auto sets = std::make_shared<Sets>();
    if (global == nullptr) {
        K7D_LOG_ERROR("no global data, no design sets");
    } else {
        for (K7DataBase* child : global->getContents()) {
            auto set = std::make_unique<DesignObject>();
            // A set is stored only when `convert` succeeds; otherwise the unique_ptr frees it.
            if (set->convert(dynamic_cast<K7DataGroup*>(child))) store(sets->builtIn, set.release());
        }
        // User tables are read before publishing, so readers never see a generation holding only
        // built-in sets.
        if (!designDirectory.empty()) readUserDesigns(designDirectory, *sets);
    }
    publish(std::move(sets));
}

void DesignController::readUserDesigns(const std::string& designDirectory, Sets& sets) {
    // Only names of built-in sets are looked up, so a table under any other name is ignored.
    for (const auto& builtIn : sets.builtIn) {
        if (!isPlainFileName(builtIn.first)) continue;
        const std::string path = designDirectory + "/" + builtIn.first;
        if (!isRegularFile(path)) continue;
        std::unique_ptr<K7DataCtg> designs(readUserDesign(path));
        if (!designs) {
            K7D_LOG_WARNING("design table refused, built-in designs kept:", path);
            continue;
        }
        // The table's set goes into user and the built-in set stays; `getDesign` prefers user.
        if (DesignObject* set = makeUserSet(*builtIn.second, designs.release())) store(sets.user, set);
    }
}

DesignObject* DesignController::makeUserSet(const DesignObject& builtIn, K7DataCtg* designs) {
    // Builds a tree shaped like a child of the global data: a header with the built-in set's name
    // and background colour, an empty group, then the table's designs.
    K7DataCtg tree;
    auto* header = new K7DataCtg();
    auto* name = new K7DataDfn();
    name->editContents() = builtIn.getName();
    header->addContents(name);
    auto* background = new K7DataPyc();
    background->editContents() = builtIn.getBackgroundColor();
    header->addContents(background);
    tree.addContents(header);
    tree.addContents(new K7DataCtg());
    tree.addContents(designs);
    auto set = std::make_unique<DesignObject>();
    return set->convert(&tree) ? set.release() : nullptr;
}

const std::vector<BaseDesign*>& DesignController::getDesign(const std::string& setName, uint8_t scaleLevel,
                                                            const std::string& name) {
    const Sets& sets = reading();
    auto set = sets.user.find(setName);
    // The user set of that name is looked up first, then the built-in one.
    if (set == sets.user.end()) {
        set = sets.builtIn.find(setName);
        if (set == sets.builtIn.end()) return not_found;
    }
    const std::vector<BaseDesign*>& designs = set->second->getDesign(scaleLevel, name);
    // An empty design list is also answered with not_found, so callers can compare against one
    // object.
    return designs.empty() ? not_found : designs;
}

std::vector<std::string> DesignController::getDesignFileList() {
    std::vector<std::string> names;
    // Lists built-in names from the newest generation, ignoring any pin of this thread.
    for (const auto& set : current()->builtIn) names.push_back(set.first);
    std::sort(names.begin(), names.end());
    return names;
}

K7DataCtg* DesignController::readUserDesign(const std::string& path) { return ReadDataDesign::readTable(path); }

// Publishes an empty generation rather than null, so `reading` always has a generation to
// dereference.
void DesignController::clear() { publish(std::make_shared<const Sets>()); }

}  // namespace qiv
