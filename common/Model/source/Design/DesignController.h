#ifndef TOLKMAPS_MODEL_DESIGNCONTROLLER_H
#define TOLKMAPS_MODEL_DESIGNCONTROLLER_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class K7DataCtg;

namespace qiv {

class BaseDesign;
class DesignObject;

// The process's design sets, built at start-up from the global data (one set
// group per child) and, where the application's design directory holds a
// design table named exactly like a set, from that table instead.
//
// Every createDesign publishes a new immutable generation of sets; the old
// one lives on while a thread still pins it. A thread that pins a generation
// (a frame, an atlas task) reads only that one, so a start-up running again
// never frees designs under it. Lookups take no lock.
class DesignController {
public:
    // One generation of sets by name: built-in, and those replaced by a table.
    struct Sets {
        Sets();
        ~Sets();
        std::unordered_map<std::string, std::unique_ptr<DesignObject>> builtIn;
        std::unordered_map<std::string, std::unique_ptr<DesignObject>> user;
    };
    using SetsRef = std::shared_ptr<const Sets>;

    // Makes the calling thread read `sets` until the pin ends; pins nest.
    class Pin {
    public:
        explicit Pin(SetsRef sets);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        SetsRef m_previous;
    };

    // The newest generation.
    static SetsRef current();
    // The generation the calling thread reads: its pin, else the newest.
    static SetsRef inUse();

    // Rebuilds every set from `global` (may be null: no sets) and the design
    // tables in `designDirectory` (empty: none). A table that cannot be read
    // leaves the set with its built-in designs.
    static void createDesign(K7DataCtg* global, const std::string& designDirectory);
    // The designs of a set for exactly that scale level and design name, in
    // table order, or the empty not_found. A set replaced by a design table
    // is answered from the table alone. The reference stays valid until the
    // next createDesign or clear.
    static const std::vector<BaseDesign*>& getDesign(const std::string& setName, uint8_t scaleLevel,
                                                     const std::string& name);
    // The names of the sets from the global data, in ascending order.
    static std::vector<std::string> getDesignFileList();
    // Reads one design table (lines ended by "\r\n"); a new tree owned by the
    // caller, or null when the table cannot be read or has a bad row.
    static K7DataCtg* readUserDesign(const std::string& path);
    // Publishes an empty generation.
    static void clear();

private:
    static void readUserDesigns(const std::string& designDirectory, Sets& sets);
    static DesignObject* makeUserSet(const DesignObject& builtIn, K7DataCtg* designs);
    static void publish(SetsRef sets);
    // The generation this thread reads, kept alive for the references handed out.
    static const Sets& reading();

    static SetsRef m_sets;
    static const std::vector<BaseDesign*> not_found;
};

}  // namespace qiv

#endif
