// A small valid TrueType font, made in memory, that the font check accepts: what the
// double reads for a font file, and the fixture the check's tests damage.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

// Glyph 0 is empty, glyph 1 a square (one contour, four on-curve points, bounding box
// 100, 0 to 500, 700), glyph 2 a composite of glyph 1, and the last glyph, after any
// chain below, empty like glyph 0. The character map (format 4) gives the last glyph
// to the space, glyph 2 to 'A' and glyph 1 to every other code point up to 281.
// Units per em 1000, ascender 800, descender -200. The tables end exactly at the
// file's end, the last being maxp.
// With `chain` above 0, glyphs 3 to 2 + chain follow, each a composite of the one
// before, and 'B' maps to the last: 'B' then nests chain + 1 composites deep.
std::vector<unsigned char> TinyFont(int chain = 0);

// Where a table of a font starts, from its directory; 0 when there is none.
uint32_t TableOffset(const std::vector<unsigned char> &font, const std::string &tag);

void PutU16(std::vector<unsigned char> &bytes, size_t at, unsigned value);
void PutU32(std::vector<unsigned char> &bytes, size_t at, uint32_t value);

} // namespace fake
