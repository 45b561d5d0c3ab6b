/*
 * Cuts a TrueType face down to the glyphs a text needs and writes it as a font file of its own.
 * The constructor collects the face's tables, Embeddable tells whether they and the licence bits
 * allow the cut, and Subset gathers the glyphs with their parts, rebuilds the outlines and their
 * offsets, shortens the metrics, and adds a new character map and name table before Assembled
 * joins everything. Glyph numbers stay as they are in the face throughout, so composite outlines
 * can be copied unchanged.
 */
#include "image/truetype_subset.h"

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

namespace rsq::image {

namespace {

// The tables a cut-down face keeps as they are, beside those it rewrites.
constexpr const char* kCopiedTables[] = {"OS/2", "cvt ", "fpgm", "prep"};
constexpr const char* kRewrittenTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf"};
constexpr const char* kReadTables[] = {"OS/2", "cvt ", "fpgm", "prep", "head", "hhea",
                                       "maxp", "hmtx", "loca", "glyf", "name", "post"};

// Big-endian numbers in a table; 0 past its end, so a short table reads as empty.
quint32 Read16(const QByteArray& table, qsizetype at) {
  // The casts to quint8 below matter where char is signed: a byte such as 0xc0 would otherwise
  // extend its sign into the high bits.
  if (at < 0 || at + 2 > table.size()) return 0;
  return (quint32{static_cast<quint8>(table[at])} << 8) | static_cast<quint8>(table[at + 1]);
}

quint32 Read32(const QByteArray& table, qsizetype at) {
  return (Read16(table, at) << 16) | Read16(table, at + 2);
}

void Put16(QByteArray& table, qsizetype at, quint32 value) {
  if (at < 0 || at + 2 > table.size()) return;
  table[at] = static_cast<char>((value >> 8) & 0xff);
  table[at + 1] = static_cast<char>(value & 0xff);
}

void Put32(QByteArray& table, qsizetype at, quint32 value) {
  Put16(table, at, value >> 16);
  Put16(table, at + 2, value & 0xffff);
}

void Append16(QByteArray& table, quint32 value) {
  table.append(2, '\0');
  Put16(table, table.size() - 2, value);
}

void Append32(QByteArray& table, quint32 value) {
  table.append(4, '\0');
  Put32(table, table.size() - 4, value);
}

// Adds the data up as big-endian 32-bit words, modulo 2^32, a short last word filled with zeros:
// the bytes 00 01 00 00 02 give 0x00010000 + 0x02000000 = 0x02010000.
quint32 CheckSum(const QByteArray& data) {
  quint32 sum = 0;
  for (qsizetype at = 0; at < data.size(); at += 4) {
    quint32 word = 0;
    for (qsizetype k = 0; k < 4; ++k) {
      const quint32 byte = at + k < data.size() ? static_cast<quint8>(data[at + k]) : 0;
      word = (word << 8) | byte;
    }
    sum += word;
  }
  return sum;
}

// The outlines of a face, glyph by glyph.
class Glyphs {
 public:
  Glyphs(const QByteArray& head, const QByteArray& maxp, const QByteArray& loca,
         const QByteArray& glyf)
      : longOffsets_(Read16(head, 50) == 1), count_(Read16(maxp, 4)), loca_(loca), glyf_(glyf) {}

  quint32 Count() const { return count_; }

  // Empty for a glyph without outlines and where the face's offsets are out of order.
  QByteArray Outline(quint32 glyph) const {
    if (glyph >= count_) return {};
    const qsizetype start = Offset(glyph);
    // An outline ends where the next glyph's begins, so the offset table has one entry more than
    // there are glyphs. Two equal offsets mean an empty outline.
    const qsizetype end = Offset(glyph + 1);
    if (start > end || end > glyf_.size()) return {};
    return glyf_.mid(start, end - start);
  }

  // The glyph and every glyph its outline is built of.
  void AddWithParts(quint32 glyph, std::set<quint32>& glyphs, int depth = 0) const {
    constexpr int kDeepestNesting = 16;
    // A glyph already in the set ends the recursion, which covers parts shared by several glyphs
    // as well as outlines that refer to each other in a circle; the depth limit bounds long
    // chains.
    if (glyph >= count_ || depth > kDeepestNesting || !glyphs.insert(glyph).second) return;
    const QByteArray outline = Outline(glyph);
    // An outline starts with a ten-byte header whose first number, the contour count, is negative
    // for a composite; read unsigned, that is the top bit.
    const bool composite = outline.size() >= 10 && (Read16(outline, 0) & 0x8000) != 0;
    if (!composite) return;
    quint32 flags = 0;
    qsizetype at = 10;
    // Each part is its flags, its glyph number, two arguments and an optional scale, so the flags
    // give the step to the next one: 0x0029 means word arguments, one scale and more parts, 4 + 4
    // + 2 = 10 bytes. The size test ends the walk in a truncated outline.
    do {
      flags = Read16(outline, at);
      AddWithParts(Read16(outline, at + 2), glyphs, depth + 1);
      at += 4 + ((flags & 0x0001) != 0 ? 4 : 2);  // the offset's two arguments: words or bytes
      at += (flags & 0x0008) != 0 ? 2 : (flags & 0x0040) != 0 ? 4 : (flags & 0x0080) != 0 ? 8 : 0;
    } while ((flags & 0x0020) != 0 && at + 4 <= outline.size());
  }

 private:
  qsizetype Offset(quint32 glyph) const {
    // Short offsets are stored halved: an entry of 150 stands for byte 300.
    return longOffsets_ ? static_cast<qsizetype>(Read32(loca_, 4 * qsizetype{glyph}))
                        : 2 * static_cast<qsizetype>(Read16(loca_, 2 * qsizetype{glyph}));
  }

  bool longOffsets_;
  quint32 count_;
  // References, not copies: both tables must outlive this object.
  const QByteArray& loca_;
  const QByteArray& glyf_;
};

// A Unicode map (format 4, Windows platform) of the characters, each a segment of its own.
QByteArray UnicodeMap(const std::map<char32_t, quint32>& glyphOfCharacter) {
  std::vector<std::pair<quint32, quint32>> segments;  // character, glyph
  for (const auto& [character, glyph] : glyphOfCharacter) {
    // The format holds 16-bit characters only, and 0xffff belongs to the closing segment. The
    // map's order gives the ascending segments that a reader's binary search relies on.
    if (character < 0xffff) segments.emplace_back(character, glyph);
  }
  segments.emplace_back(0xffff, 0);  // the closing segment the format asks for
  const auto count = static_cast<quint32>(segments.size());
  // Search hints for readers, from the largest power of two within the count: 5 segments give a
  // range of 8, a selector of 2 and a remainder of 2.
  const quint32 searchRange = 2 * std::bit_floor(count);
  QByteArray map;
  for (const quint32 value : {0u, 1u, 3u, 1u}) Append16(map, value);  // one map: Windows, Unicode
  Append32(map, 12);
  Append16(map, 4);               // format
  // Sixteen bytes of fixed fields, the zero between ends and starts included, and four 16-bit
  // arrays with one entry per segment.
  Append16(map, 16 + 8 * count);  // length
  Append16(map, 0);               // language
  Append16(map, 2 * count);
  Append16(map, searchRange);
  Append16(map, static_cast<quint32>(std::bit_width(count)) - 1);
  Append16(map, 2 * count - searchRange);
  for (const auto& segment : segments) Append16(map, segment.first);  // ends
  Append16(map, 0);
  for (const auto& segment : segments) Append16(map, segment.first);  // starts
  // The reader adds this difference to the character modulo 65536: for character 65 and glyph 36
  // it is 0xffe3, and 65 + 0xffe3 wraps to 36. The closing segment gets 1, which takes 0xffff to
  // glyph 0.
  for (const auto& [character, glyph] : segments) Append16(map, (glyph - character) & 0xffff);
  for (quint32 k = 0; k < count; ++k) Append16(map, 0);  // no glyph arrays
  return map;
}

// The names a reader looks for (family, style, unique, full, version, PostScript) in English
// for Windows, where the face gives them.
QByteArray NamesKept(const QByteArray& names) {
  const quint32 count = Read16(names, 2);
  const quint32 storage = Read16(names, 4);
  QByteArray records;
  QByteArray strings;
  quint32 kept = 0;
  for (quint32 k = 0; k < count; ++k) {
    const qsizetype record = 6 + 12 * qsizetype{k};
    const bool english = Read16(names, record) == 3 && Read16(names, record + 2) == 1 &&
                         Read16(names, record + 4) == 0x409;
    if (!english || Read16(names, record + 6) > 6) continue;
    const qsizetype at = qsizetype{storage} + Read16(names, record + 10);
    const QByteArray text = names.mid(at, Read16(names, record + 8));
    // The first eight bytes say which name this is and stay as they are; length and offset are
    // written anew, since the strings move together and a text running past the table's end is cut
    // short.
    records.append(names.mid(record, 8));
    Append16(records, static_cast<quint32>(text.size()));
    Append16(records, static_cast<quint32>(strings.size()));
    strings.append(text);
    ++kept;
  }
  QByteArray table;
  Append16(table, 0);
  Append16(table, kept);
  Append16(table, 6 + 12 * kept);
  return table + records + strings;
}

// A PostScript-style table without glyph names.
QByteArray PostWithoutNames(const QByteArray& post) {
  // The first 16 bytes hold the version, slant, underline and fixed-pitch fields. The rest is
  // zero, and version 3 tells readers that no glyph names follow.
  QByteArray table = post.left(16);
  table.append(32 - table.size(), '\0');
  Put32(table, 0, 0x00030000);
  return table;
}

// The font file: the table directory, then the tables, each on a four-byte boundary; the whole
// file's check sum is made right in the head table.
QByteArray Assembled(const std::map<std::string, QByteArray>& tables) {
  const auto count = static_cast<quint32>(tables.size());
  const quint32 searchRange = 16 * std::bit_floor(count);
  QByteArray file;
  Append32(file, 0x00010000);
  Append16(file, count);
  Append16(file, searchRange);
  Append16(file, static_cast<quint32>(std::bit_width(count)) - 1);
  Append16(file, 16 * count - searchRange);
  // The directory's size is known from the count alone, so offsets can be written before the data
  // is joined on: 12 tables start at 12 + 16 * 12 = 204. The map yields them sorted by tag, as the
  // directory requires.
  const qsizetype firstTable = 12 + 16 * qsizetype{count};
  qsizetype head = -1;
  QByteArray data;
  for (const auto& [tag, table] : tables) {
    if (tag == "head") head = firstTable + data.size();
    file.append(tag.c_str(), 4);
    Append32(file, CheckSum(table));
    Append32(file, static_cast<quint32>(firstTable + data.size()));
    Append32(file, static_cast<quint32>(table.size()));
    data.append(table);
    // Padding counts towards the next table's offset but not towards the size in the directory: 10
    // bytes get 2 more, 8 get none.
    data.append((4 - table.size() % 4) % 4, '\0');
  }
  file.append(data);
  // The field must still be zero while the sum is taken, which Subset sees to; the value stored
  // then brings the sum over the whole file to 0xb1b0afba.
  Put32(file, head + 8, 0xb1b0afba - CheckSum(file));
  return file;
}

}  // namespace

TrueTypeFace::TrueTypeFace(const QRawFont& font) : familyName_(font.familyName().toStdString()) {
  for (const char* tag : kReadTables) {
    const QByteArray table = font.fontTable(tag);
    if (!table.isEmpty()) tables_.emplace(tag, table);
  }
}

const QByteArray& TrueTypeFace::Table(const char* tag) const {
  static const QByteArray kMissing;
  const auto found = tables_.find(tag);
  return found != tables_.end() ? found->second : kMissing;
}

bool TrueTypeFace::Embeddable() const {
  const bool outlines = std::all_of(std::begin(kRewrittenTables), std::end(kRewrittenTables),
                                    [this](const char* tag) { return !Table(tag).isEmpty(); });
  // Bits of the face's embedding licence: 0x0002 alone, no embedding; 0x0200, bitmaps only.
  const quint32 licence = Read16(Table("OS/2"), 8);
  // The sizes make sure that the fields Subset overwrites, at 50 in head and 34 in hhea, exist, as
  // Put16 silently skips a write past the end. A face without an OS/2 table reads as licence 0 and
  // passes.
  return outlines && Table("head").size() >= 54 && Table("hhea").size() >= 36 &&
         (licence & 0x000f) != 0x0002 && (licence & 0x0200) == 0;
}

std::string TrueTypeFace::PostScriptName() const {
  const QByteArray names = NamesKept(Table("name"));
  for (quint32 k = 0; k < Read16(names, 2); ++k) {
    const qsizetype record = 6 + 12 * qsizetype{k};
    if (Read16(names, record + 6) != 6) continue;
    const QByteArray text =
        names.mid(Read16(names, 4) + Read16(names, record + 10), Read16(names, record + 8));
    std::string name;
    // The name is UTF-16, two bytes a character; spaces and whatever is not printable ASCII are
    // dropped. If nothing remains, the family name without its spaces serves, and "Font" if that
    // is empty too.
    for (qsizetype at = 0; at + 1 < text.size(); at += 2) {
      const quint32 character = Read16(text, at);
      if (character > ' ' && character < 0x7f) name += static_cast<char>(character);
    }
    if (!name.empty()) return name;
  }
  std::string name = familyName_;
  std::erase(name, ' ');
  return name.empty() ? std::string("Font") : name;
}

QByteArray TrueTypeFace::Subset(const std::map<char32_t, quint32>& glyphOfCharacter) const {
  const Glyphs glyphs(Table("head"), Table("maxp"), Table("loca"), Table("glyf"));
  std::set<quint32> shown;
  glyphs.AddWithParts(0, shown);  // the glyph of a character the face lacks
  for (const auto& [character, glyph] : glyphOfCharacter) glyphs.AddWithParts(glyph, shown);
  // One past the highest glyph shown, as the numbers are kept: glyphs 0, 36 and 70 make a count of
  // 71.
  const quint32 count = *shown.rbegin() + 1;
  QByteArray loca;
  QByteArray glyf;
  for (quint32 glyph = 0; glyph < count; ++glyph) {
    Append32(loca, static_cast<quint32>(glyf.size()));
    // A glyph left out still has its offset, equal to the next glyph's, and so reads as empty.
    if (shown.count(glyph) == 0) continue;
    glyf.append(glyphs.Outline(glyph));
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
  }
  Append32(loca, static_cast<quint32>(glyf.size()));

  std::map<std::string, QByteArray> tables;
  for (const char* tag : kCopiedTables) {
    if (!Table(tag).isEmpty()) tables.emplace(tag, Table(tag));
  }
  // The first glyphs have four bytes each, advance and bearing, and the others two, sharing the
  // last advance. With 71 glyphs, a face of 200 full entries keeps 71, or 284 bytes; one with a
  // single entry keeps 4 + 2 * 70 = 144.
  const quint32 metrics = std::min(Read16(Table("hhea"), 34), count);
  tables["hhea"] = Table("hhea");
  Put16(tables["hhea"], 34, metrics);
  tables["hmtx"] = Table("hmtx").left(4 * qsizetype{metrics} + 2 * qsizetype{count - metrics});
  tables["maxp"] = Table("maxp");
  Put16(tables["maxp"], 4, count);
  tables["head"] = Table("head");
  // Cleared before Assembled sums the table and the file, as the old value would spoil both.
  Put32(tables["head"], 8, 0);
  // The offsets above are written with 32 bits whatever the face used, and the head table has to
  // say so.
  Put16(tables["head"], 50, 1);  // long offsets
  tables["loca"] = loca;
  tables["glyf"] = glyf;
  tables["cmap"] = UnicodeMap(glyphOfCharacter);
  tables["name"] = NamesKept(Table("name"));
  tables["post"] = PostWithoutNames(Table("post"));
  return Assembled(tables);
}

}  // namespace rsq::image
