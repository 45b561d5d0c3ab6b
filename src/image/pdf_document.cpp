/*
 * Writes PDF values as text and assembles numbered objects into a file. An object's body is a
 * string stored under its number; a number can be reserved first and its body set later, which
 * lets objects refer to each other. Written then joins the bodies in number order and notes the
 * byte offset of each for the cross-reference table, so nothing may be inserted before an object
 * after its offset is taken.
 */
#include "image/pdf_document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace rsq::image::pdf {

namespace {

// A cross-reference entry's offset: ten digits.
std::string TenDigits(qsizetype value) {
  const std::string digits = Integer(value);
  // 1234 becomes 0000001234. The min keeps the unsigned subtraction from wrapping when there are
  // more than ten digits.
  return std::string(10 - std::min<size_t>(10, digits.size()), '0') + digits;
}

}  // namespace

std::string Integer(long long value) {
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string(digits.data(), written.ptr);
}

// At most four decimals, without trailing zeros: 0.75 stays 0.75, and 100 goes from 100.0000 to
// 100. A tiny negative value would end as -0 and is written as 0, as are values that aren't
// finite.
std::string Number(double value) {
  constexpr double kScale = 10000;
  const double scaled = std::round(value * kScale);
  if (!std::isfinite(scaled)) return "0";
  std::array<char, 400> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), scaled / kScale,
                                     std::chars_format::fixed, 4);
  std::string text(digits.data(), written.ptr);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string LiteralString(std::string_view bytes) {
  std::string text = "(";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      text += '\\';
      // Always three octal digits, so a digit that follows isn't read as part of the escape: a
      // line feed becomes \012.
      for (const int shift : {6, 3, 0}) text += static_cast<char>('0' + ((byte >> shift) & 7));
    } else {
      text += c;
    }
  }
  return text + ")";
}

std::string TextString(const QString& text) {
  const bool printable = std::all_of(
      text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
  if (printable) return LiteralString(text.toStdString());
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  // FEFF marks the string as big-endian UTF-16: "é" becomes <FEFF00E9>.
  std::string hex = "<FEFF";
  for (const QChar c : text) {
    for (const int shift : {12, 8, 4, 0}) hex += kHexDigits[(c.unicode() >> shift) & 0xf];
  }
  return hex + ">";
}

std::string CompressedStream(std::string_view entries, const QByteArray& data) {
  // qCompress puts the data's length before the zlib stream.
  const QByteArray compressed = qCompress(data, 9).mid(4);
  return "<< /Length " + Integer(compressed.size()) + " /Filter /FlateDecode" +
         (entries.empty() ? "" : " ") + std::string(entries) + " >>\nstream\n" +
         compressed.toStdString() + "\nendstream";
}

// Numbers start at 1, as object 0 heads the table's free list. The body stays empty until Set is
// called.
int Document::Reserve() {
  bodies_.emplace_back();
  return static_cast<int>(bodies_.size());
}

void Document::Set(int number, std::string body) {
  // at() throws for a number that was never reserved.
  bodies_.at(static_cast<size_t>(number - 1)) = std::move(body);
}

int Document::Add(std::string body) {
  const int number = Reserve();
  Set(number, std::move(body));
  return number;
}

QByteArray Document::Written(int catalog, int information) const {
  // The comment's bytes above 127 tell a transfer that the file is binary.
  std::string file = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t k = 0; k < bodies_.size(); ++k) {
    offsets.push_back(file.size());
    file += Integer(static_cast<long long>(k + 1)) + " 0 obj\n" + bodies_[k] + "\nendobj\n";
  }
  const size_t table = file.size();
  file +=
      "xref\n0 " + Integer(static_cast<long long>(bodies_.size() + 1)) + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    // Each entry must be exactly 20 bytes, including the space before the line feed, as readers
    // find entries by position.
    file += TenDigits(static_cast<qsizetype>(offset)) + " 00000 n \n";
  }
  file += "trailer\n<< /Size " + Integer(static_cast<long long>(bodies_.size() + 1)) + " /Root " +
          Integer(catalog) + " 0 R /Info " + Integer(information) + " 0 R >>\nstartxref\n" +
          Integer(static_cast<long long>(table)) + "\n%%EOF\n";
  return QByteArray::fromStdString(file);
}

}  // namespace rsq::image::pdf
