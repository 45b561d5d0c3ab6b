#pragma once

// A TrueType face as a PDF embeds it: read from the tables of the face Qt draws with (the same
// file on every system, whatever Qt's font engine there), and cut down to the glyphs a document
// shows. Glyphs keep their numbers: those not shown are left empty and those after the last one
// shown are dropped, so a graph's few words carry a few kilobytes of the face.
//
// Cut down: the outlines of the glyphs shown and of the glyphs they are built of, their
// advances, the hinting programs, and a Unicode map of just the characters shown.

#include <QByteArray>
#include <QRawFont>
#include <map>
#include <string>

namespace rsq::image {

class TrueTypeFace {
 public:
  explicit TrueTypeFace(const QRawFont& font);

  // The face has TrueType outlines, and its licence lets a document carry it.
  bool Embeddable() const;
  // As the face names itself; from the family name where the face gives none.
  std::string PostScriptName() const;
  // The face holding the glyphs of these characters, each mapped to its glyph.
  QByteArray Subset(const std::map<char32_t, quint32>& glyphOfCharacter) const;

 private:
  const QByteArray& Table(const char* tag) const;

  std::string familyName_;
  std::map<std::string, QByteArray> tables_;
};

}  // namespace rsq::image
