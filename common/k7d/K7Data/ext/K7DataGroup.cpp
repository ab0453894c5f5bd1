/*
 * A group record whose content is its child records back to back. Encoding sums each child's
 * getSizeAll into the size field, then writes the children in order with writeRecord. Decoding
 * destroys the old children, then repeatedly creates a record from the factory by the next child's
 * tag and decodes it, bounded by the bytes left in the group and one level deeper. addContents
 * keeps the content-order list and the by-tag map in step.
 */
#include "K7DataGroup.h"

#include <memory>

#include "K7DataFactory.h"
#include "K7DataTagTable.h"
#include "K7DataType.h"

const std::map<std::string, int32_t>& K7DataGroup::m_mapK7DataType = K7DataTagTable::byName();

K7DataGroup::K7DataGroup() {
    // The base constructor sets the undefined type, and a virtual call made there would not reach
    // this override.
    setMajorType();
}

K7DataGroup::K7DataGroup(const char* record) : K7DataGroup() {
    setBinary(record);
}

K7DataGroup::~K7DataGroup() {
    dataClear();
}

void K7DataGroup::setSize() {
    uint32_t size = 0;
    // Each child's getSizeAll recomputes its own size, recursively, so makeBinary then writes with
    // fresh sizes.
    for (K7DataBase* child : m_contents) size += child->getSizeAll();
    m_size = size;
}

void K7DataGroup::makeBinary(char* out) {
    // Each write answers the bytes it used, which moves the output pointer to the next sibling.
    for (K7DataBase* child : m_contents) out += child->writeRecord(out);
}

void K7DataGroup::setMajorType() {
    m_majorType = K7DATA_TYPE_GROUP;
}

const std::vector<K7DataBase*>& K7DataGroup::getContents(const std::string& tag) const {
    // A static empty list lets a missing tag still return a valid reference.
    static const std::vector<K7DataBase*> kNone;
    const auto found = m_contentsByTag.find(tag);
    return found == m_contentsByTag.end() ? kNone : found->second;
}

K7DataGroup* K7DataGroup::groupAt(size_t index) const {
    return index < m_contents.size() ? dynamic_cast<K7DataGroup*>(m_contents[index]) : nullptr;
}

void K7DataGroup::addContents(K7DataBase* child) {
    m_contentsByTag[child->getType()].push_back(child);
    m_contents.push_back(child);
}

void K7DataGroup::clearContents() {
    m_contents.clear();
    m_contentsByTag.clear();
}

void K7DataGroup::dataClear() {
    for (K7DataBase* child : m_contents) delete child;
    clearContents();
}

std::string K7DataGroup::getKey(const char* record) {
    return std::string(record, 3);
}

K7DataBase* K7DataGroup::makeK7Data(const char* record) {
    K7DataBase* child = K7DataFactory::create(record);
    child->setBinary(record);
    return child;
}

bool K7DataGroup::decodeContent(const char* content, size_t offset, unsigned depth) {
    dataClear();
    // The outermost record has depth 0, so a group at depth 64 is refused.
    if (depth >= MAX_NESTING) {
        return refuse("Refused group: nested too deep.", offset, "depth:", depth);
    }
    uint32_t position = 0;
    while (position < m_size) {
        const size_t left = m_size - position;
        // Fewer than 4 bytes cannot hold even a short header.
        if (left < SHORT_HEADER) {
            return refuse("Refused group: child header runs past the end of the group.",
                          offset + position, "bytes left:", left);
        }
        // Held in a unique_ptr so that a refused child is destroyed; ownership passes to the group
        // only after success.
        std::unique_ptr<K7DataBase> child(K7DataFactory::create(content + position));
        const size_t used =
            child->decodeRecord(content + position, left, offset + position, depth + 1);
        // The caller's decodeRecord then discards this group, destroying the children already
        // added.
        if (used == 0) return false;
        addContents(child.release());
        // used never exceeds left, so the position never passes m_size; example: m_size 10 and a
        // child of 6 leaves 4.
        position += static_cast<uint32_t>(used);
    }
    return true;
}

void K7DataGroup::resetValue() {
    dataClear();
}
