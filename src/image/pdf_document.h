#pragma once

// The pieces of a PDF file: numbers and strings as PDF writes them, and a document of numbered
// objects with its cross-reference table. Every number is written with a full stop, whatever the
// locale.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace rsq::image::pdf {

// Without an exponent, to four decimals, trailing zeros dropped: "288.75", "0.7529", "-1".
std::string Number(double value);
// A whole number, with no locale involved.
std::string Integer(long long value);
// A literal string of the bytes: "(a \(b\) \\c)".
std::string LiteralString(std::string_view bytes);
// A text string a reader shows: literal where it is printable ASCII, otherwise UTF-16BE with
// its byte order mark, in hexadecimal.
std::string TextString(const QString& text);
// A stream object's body, compressed: the dictionary's other entries and the data.
std::string CompressedStream(std::string_view entries, const QByteArray& data);

class Document {
 public:
  // The next object's number, for objects that refer to each other; each number reserved must be
  // given its body.
  int Reserve();
  void Set(int number, std::string body);
  int Add(std::string body);

  // The file, with the catalog and the document's information dictionary named.
  QByteArray Written(int catalog, int information) const;

 private:
  std::vector<std::string> bodies_;
};

}  // namespace rsq::image::pdf
