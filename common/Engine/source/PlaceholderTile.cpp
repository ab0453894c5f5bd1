/*
 * Builds one record tree for a placeholder tile: a header holding the key record, a body of
 * SECTION_COUNT empty sections, and, in the background section, a line group holding the outline
 * named QUAD_LINE. Raw pointers to the key and outline records stay in members, so `outlining`
 * rewrites just those two records for each key.
 */
#include "PlaceholderTile.h"

#include "GLMapObjectOrganizer.h"
#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataLn4.h"
#include "K7DataLng.h"
#include "K7DataQak.h"
#include "K7DataTile.h"
#include "UnitConvertor.h"

namespace qiv {

PlaceholderTile::PlaceholderTile() : m_tile(std::make_unique<K7DataCtg>()) {
    auto* header = new K7DataCtg();
    m_key = new K7DataQak();
    header->addContents(m_key);
    m_tile->addContents(header);
    auto* body = new K7DataCtg();
    for (size_t section = 0; section < K7DataTile::SECTION_COUNT; ++section) body->addContents(new K7DataCtg());
    m_tile->addContents(body);
    auto* outline = new K7DataLng();
    auto* lines = new K7DataCtg();
    m_outline = new K7DataLn4();
    lines->addContents(m_outline);
    outline->addContents(lines);
    auto* name = new K7DataDcn();
    name->editContents() = GLMapObjectOrganizer::QUAD_LINE;
    outline->addContents(name);
    K7DataTile::section(m_tile.get(), K7DataTile::BACKGROUND_SECTION)->addContents(outline);
}

PlaceholderTile::~PlaceholderTile() = default;

K7DataCtg* PlaceholderTile::outlining(const std::string& key) {
    m_key->editContents() = key;
    double x = 0.0;
    double y = 0.0;
    // The corner comes from the key, and the side from the key's length, which is its level.
    UnitConvertor::QuadKey2FourByte(key, &x, &y);
    const double side = UnitConvertor::getQuadSize(static_cast<int>(key.size()));
    GeoDataLine& outline = m_outline->editContents();
    // Clearing drops the previous key's points; without it the outlines would pile up.
    outline.clear();
    // Five points close the square: (x,y), (x,y+s), (x+s,y+s), (x+s,y), back to (x,y).
    outline.addCoord(x, y);
    outline.addCoord(x, y + side);
    outline.addCoord(x + side, y + side);
    outline.addCoord(x + side, y);
    outline.addCoord(x, y);
    return m_tile.get();
}

}  // namespace qiv
