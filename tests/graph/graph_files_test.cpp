// The graph saved as files: the PNG drawn at its larger size, the SVG and the PDF as vector
// drawings of the same picture with the same texts, all from what the window showed.

#include "image/graph_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_colors.h"
#include "graph/graph_description.h"
#include "graph/graphs.h"
#include "graph/recorded_drawing.h"
#include "picture_test.h"
#include "runtime/decimal_separator.h"
#include "support/belts.h"
#include "support/null_canvas.h"

namespace rsq::graph {
namespace {

using image::Drawing;
using testing::PixelAt;

// The words the files carry beside the drawing, where a test looks only at the drawing.
const GraphDescription kDescription{"A graph.", "Its details."};

// Writes down the texts a drawing writes and their boxes, measured as the picture measures them;
// draws nothing.
class TextCanvas : public testing_support::NullCanvas {
 public:
  std::vector<std::string> texts;
  std::vector<QRect> boxes;

  void SetFontName(std::string_view name) override { fonts_.SetFontName(name); }
  void SetFontSize(int points) override { fonts_.SetFontSize(points); }
  void WriteText(int x, int y, std::string_view text) override {
    texts.emplace_back(text);
    boxes.emplace_back(x, y, fonts_.TextWidth(text), fonts_.TextHeight(text));
  }
  int TextWidth(std::string_view text) override { return fonts_.TextWidth(text); }
  int TextHeight(std::string_view text) override { return fonts_.TextHeight(text); }

 private:
  image::ImageCanvas fonts_;
};

// The worked example as the window shows it after Calculate: drawn once, through the recorder.
struct ShownGraph {
  image::ImageCanvas window;
  RecordingCanvas recorder{window};

  explicit ShownGraph(bool belt, char mark = '.') {
    if (belt) {
      DecimalSeparator separator(mark);
      DrawBeltGraph(recorder, testing_support::ComputedBelt(0.9, 10), testing_support::LevelLabel,
                    separator);
    } else {
      DrawEmptyGraph(recorder);
    }
  }
  Drawing Shown() const {
    return [this](Canvas& canvas) { recorder.ReplayOn(canvas); };
  }
  std::vector<std::string> Texts() const {
    TextCanvas texts;
    recorder.ReplayOn(texts);
    return texts.texts;
  }
};

TEST(RecordedDrawing, ReplaysThePictureAsShownWithoutDrawingAgain) {
  image::ImageCanvas window;
  RecordingCanvas recorder(window);
  DecimalSeparator separator('.');
  DrawBeltGraph(recorder, testing_support::ComputedBelt(0.5, 30), testing_support::LevelLabel,
                separator);
  DrawEmptyGraph(recorder);
  int labelsRead = 0;
  const auto countingLabel = [&labelsRead](int row) {
    ++labelsRead;
    return testing_support::LevelLabel(row);
  };
  DrawBeltGraph(recorder, testing_support::ComputedBelt(0.9, 10), countingLabel, separator);
  const int labelsReadByDrawing = labelsRead;

  image::ImageCanvas copy;
  recorder.ReplayOn(copy);
  EXPECT_EQ(copy.Image(), window.Image());
  EXPECT_EQ(labelsRead, labelsReadByDrawing) << "a replay reads the grid again";
}

TEST(RecordedDrawing, ReplaysADrawingThatFailedHalfWay) {
  image::ImageCanvas window;
  RecordingCanvas recorder(window);
  {
    // "97.5" does not convert with this separator: the belt stops after three segments.
    DecimalSeparator semicolon(';');
    EXPECT_ANY_THROW(DrawBeltGraph(recorder, testing_support::ComputedBelt(0.9, 10),
                                   testing_support::LevelLabel, semicolon));
  }
  image::ImageCanvas copy;
  recorder.ReplayOn(copy);
  EXPECT_EQ(copy.Image(), window.Image());
  // The fourth lower segment, from 95 % to 97.5 %, was never drawn.
  EXPECT_NE(PixelAt(copy.Image(), 320, 210), kFuchsia);
}

// The window's picture at a new device ratio: the recorder moves onto a new canvas there, which
// shows the picture as drawn there and goes on from the settings and pen position the drawing
// left, those set before the last fill of the whole picture too. The old canvas is left alone.
TEST(RecordedDrawing, MovesOntoANewSurfaceThatGoesOnWhereTheOldOneStopped) {
  const Drawing before = [](Canvas& canvas) {
    canvas.SetFontSize(7);
    canvas.SetPenColor(kYellow);
    canvas.MoveTo(30, 20);
    canvas.SetBrushColor(kDarkBlue);
    canvas.FillRect(0, 0, kImageWidth, kImageHeight);
    canvas.SetFontColor(kFuchsia);
    canvas.LineTo(100, 40);
    canvas.WriteText(120, 60, "0.95");
  };
  // Sets nothing: a line from the text's end and a text as the settings stand.
  const Drawing after = [](Canvas& canvas) {
    canvas.LineTo(300, 300);
    canvas.WriteText(200, 250, "Rsquare");
  };
  for (const double ratio : {1.5, 2.0, 1.0}) {
    image::ImageCanvas window;
    RecordingCanvas recorder(window);
    before(recorder);
    image::ImageCanvas atRatio(ratio);
    recorder.MoveOnto(atRatio);
    after(recorder);

    image::ImageCanvas drawnThere(ratio);
    before(drawnThere);
    after(drawnThere);
    EXPECT_EQ(atRatio.Image(), drawnThere.Image()) << ratio;
    EXPECT_EQ(atRatio.PenPosition(), drawnThere.PenPosition()) << ratio;
    image::ImageCanvas onlyBefore;
    before(onlyBefore);
    EXPECT_EQ(window.Image(), onlyBefore.Image()) << ratio;
  }
}

// The PNG is the picture drawn at the larger size, pixel for pixel, and says its resolution.
TEST(GraphFiles, PngIsThePictureDrawnAtItsRatio) {
  const ShownGraph graph(true);
  struct Case {
    double ratio;
    int width;
    int height;
  };
  for (const Case& c : {Case{2.0, 770, 706}, Case{3.0, 1155, 1059}}) {
    QImage png;
    ASSERT_TRUE(png.loadFromData(image::PngFile(graph.Shown(), c.ratio), "PNG"));
    image::ImageCanvas drawnThere(c.ratio);
    DecimalSeparator separator('.');
    DrawBeltGraph(drawnThere, testing_support::ComputedBelt(0.9, 10), testing_support::LevelLabel,
                  separator);
    EXPECT_EQ(png.size(), QSize(c.width, c.height));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), drawnThere.Image()) << c.ratio;
    EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 96 * c.ratio, 0.5);
    testing::SavePicture(png, "ratio-" + std::to_string(static_cast<int>(c.ratio)));
  }
}

// The vector surfaces take every coordinate the canvas interface can carry, as the image canvas
// does: what lies outside the picture is left out, and nothing overflows.
TEST(GraphFiles, VectorFilesTakeAnyCoordinates) {
  constexpr int kLow = std::numeric_limits<int>::min();
  constexpr int kHigh = std::numeric_limits<int>::max();
  const Drawing extremes = [](Canvas& canvas) {
    DrawEmptyGraph(canvas);
    canvas.SetBrushColor(kFuchsia);
    canvas.FillRect(kLow, kLow, kHigh, kHigh);
    canvas.FillRect(kHigh, kHigh, kLow, kLow);
    canvas.SetPenColor(kYellow);
    canvas.MoveTo(kLow, kLow);
    canvas.LineTo(kHigh, kHigh);
    canvas.LineTo(kHigh, kLow);
    canvas.LineTo(kHigh - 1, kLow);
    canvas.WriteText(kHigh, kLow, "0.99");
    canvas.WriteText(kLow, kHigh, "0.99");
    canvas.LineTo(kLow, kLow);
  };
  const std::string svg = image::SvgFile(extremes, kDescription).toStdString();
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
  EXPECT_TRUE(image::PdfFile(extremes, kDescription).startsWith("%PDF"));
  EXPECT_FALSE(image::PngFile(extremes, 2).isEmpty());
}

// The bytes of a PDF literal string's body, its escapes undone.
std::string Unescaped(QStringView body) {
  std::string bytes;
  for (qsizetype at = 0; at < body.size(); ++at) {
    const QChar c = body[at];
    if (c != QLatin1Char('\\') || at + 1 == body.size()) {
      bytes += static_cast<char>(c.unicode());
      continue;
    }
    const QChar next = body[++at];
    qsizetype digits = 0;  // of an octal code, up to three
    while (digits < 3 && at + digits < body.size() && body[at + digits] >= QLatin1Char('0') &&
           body[at + digits] <= QLatin1Char('7')) {
      ++digits;
    }
    if (digits > 0) {
      bytes += static_cast<char>(body.mid(at, digits).toInt(nullptr, 8));
      at += digits - 1;
    } else {
      const auto escape = QStringLiteral("nrtbf").indexOf(next);
      bytes += escape >= 0 ? "\n\r\t\b\f"[escape] : static_cast<char>(next.unicode());
    }
  }
  return bytes;
}

// What the page's text-showing operators show, in order: the bytes of each string that Tj, ' or
// " shows, and "[...]" for each array of strings and spacings TJ shows.
std::vector<std::string> PdfShownStrings(const QByteArray& pdf) {
  static const QRegularExpression streamStart(QStringLiteral("<<((?:(?!>>).)*)>>\\s*stream\\r?\\n"),
                                              QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression shown(QStringLiteral(
      "(\\((?:\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f\\s]*>|\\[[^\\]]*\\])\\s*(Tj|TJ|'|\")"));
  std::vector<std::string> strings;
  const QString text = QString::fromLatin1(pdf);
  for (const auto& stream : streamStart.globalMatch(text)) {
    if (stream.captured(1).contains(QLatin1String("/Length1"))) continue;  // a font file
    const qsizetype start = stream.capturedEnd();
    const QByteArray data = pdf.mid(start, pdf.indexOf("endstream", start) - start);
    // qUncompress wants the size first; a larger one will do.
    const QByteArray content = qUncompress(QByteArray::fromHex("01000000") + data);
    for (const auto& match : shown.globalMatch(QString::fromLatin1(content))) {
      const QString operand = match.captured(1);
      if (operand.startsWith(QLatin1Char('('))) {
        strings.push_back(Unescaped(QStringView(operand).mid(1, operand.size() - 2)));
      } else if (operand.startsWith(QLatin1Char('<'))) {
        strings.push_back(
            QByteArray::fromHex(operand.mid(1, operand.size() - 2).toLatin1()).toStdString());
      } else {
        strings.emplace_back("[...]");
      }
    }
  }
  return strings;
}

// A program that takes the page apart into text frames (LibreOffice's import) sees each text
// whole only when the page shows it as one string: not glyph by glyph, nor broken by spacings.
TEST(GraphFiles, PdfShowsEachTextAsOneString) {
  for (const bool belt : {false, true}) {
    SCOPED_TRACE(belt ? "belt" : "empty graph");
    const ShownGraph graph(belt);
    EXPECT_EQ(PdfShownStrings(image::PdfFile(graph.Shown(), kDescription)), graph.Texts());
  }
}

// The texts as one string each however they are written: escapes, and letters beyond ASCII.
TEST(GraphFiles, PdfStringsHoldAnyText) {
  const std::vector<std::string> texts = {
      "(a) \\ b)", "\xc3\xa4 \xc2\xb2 \xe2\x80\x93 \xe2\x82\xac", "\xcf\x81"};
  const Drawing drawing = [&texts](Canvas& canvas) {
    for (const std::string& text : texts) canvas.WriteText(10, 10, text);
  };
  // In WinAnsiEncoding; a character it lacks is shown as '?'.
  const std::vector<std::string> expected = {"(a) \\ b)", "\xe4 \xb2 \x96 \x80", "?"};
  EXPECT_EQ(PdfShownStrings(image::PdfFile(drawing, kDescription)), expected);
}

// A screen reader reads an SVG's <title> and <desc>, the window's text alternative of the graph.
TEST(GraphFiles, SvgIsTitledAndDescribedAsTheWindowDescribesTheGraph) {
  const ShownGraph graph(true);
  struct Case {
    GraphDescription description;
    bool hasDesc;
  };
  for (const Case& c : {Case{{"Belt <of> R-square \"0.9\" & 10 data.", "Limits 'a' > b."}, true},
                        Case{{"K\xc3\xb6rper \xcf\x81\xc2\xb2.", ""}, false}}) {
    SCOPED_TRACE(c.description.title);
    QXmlStreamReader svg(image::SvgFile(graph.Shown(), c.description));
    std::map<QString, QString> words;
    while (svg.readNextStartElement()) {
      if (svg.name() == QLatin1String("svg")) continue;
      const QString name = svg.name().toString();
      words[name] = svg.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(words[QStringLiteral("title")].toStdString(), c.description.title);
    EXPECT_EQ(words.count(QStringLiteral("desc")), c.hasDesc ? 1u : 0u);
    EXPECT_EQ(words[QStringLiteral("desc")].toStdString(), c.description.details);
  }
}

// The readers of the vector files are the machine's librsvg and poppler tools, not there for a
// cross-built test program.
#ifdef RSQ_RSVG_CONVERT

// Runs a tool of the machine on `input` saved as a file; gives the file it writes, or what it
// prints where it writes none.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                   const QString& inputName, const QString& outputName) {
  QTemporaryDir dir;
  const QString in = dir.filePath(inputName);
  const QString out = dir.filePath(outputName);
  QFile inputFile(in);
  if (!inputFile.open(QIODevice::WriteOnly) || inputFile.write(input) != input.size()) return {};
  inputFile.close();
  QStringList args = arguments;
  args.replaceInStrings(QStringLiteral("{in}"), in);
  args.replaceInStrings(QStringLiteral("{out}"), out);
  args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
  QProcess tool;
  tool.start(program, args);
  if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    return {};
  }
  if (outputName.isEmpty()) return tool.readAllStandardOutput();
  QFile output(out);
  return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
}

QImage Decoded(const QByteArray& png) {
  QImage picture;
  picture.loadFromData(png, "PNG");
  return picture.convertToFormat(QImage::Format_RGB32);
}

// How far a rendering of a vector file lies from the picture, 0 to 255 in a colour channel.
// Smoothing is the renderer's business, so both are compared through their 3 x 3 averages, and a
// rendering's average may match the picture's up to a pixel away: a line smoothed or shifted by
// a fraction of a pixel matches, while a line missing, two pixels off or in another colour lies
// 85 away (a third of full contrast). Text boxes, whose glyphs the renderer shapes its own way,
// are compared by their mean colour; their words are compared as text.
struct Difference {
  int outsideTexts = 0;
  int textBoxes = 0;
};

// The 3 x 3 average of every pixel's channels, the edges repeated.
class Averages {
 public:
  explicit Averages(const QImage& picture) : width_(picture.width()), height_(picture.height()) {
    values_.resize(static_cast<size_t>(width_ * height_ * 3));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const QRgb pixel = picture.pixel(std::clamp(x + dx, 0, width_ - 1),
                                             std::clamp(y + dy, 0, height_ - 1));
            At(x, y, 0) += qRed(pixel) / 9.0;
            At(x, y, 1) += qGreen(pixel) / 9.0;
            At(x, y, 2) += qBlue(pixel) / 9.0;
          }
        }
      }
    }
  }
  double& At(int x, int y, int channel) {
    return values_[static_cast<size_t>(((y * width_) + x) * 3 + channel)];
  }
  // The largest channel difference to the other's average at (x, y), at the best of the nine
  // places around (x, y) here.
  double Nearest(int x, int y, Averages& other) {
    double best = 255;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = std::clamp(x + dx, 0, width_ - 1);
        const int py = std::clamp(y + dy, 0, height_ - 1);
        double worst = 0;
        for (int channel = 0; channel < 3; ++channel) {
          worst = std::max(worst, std::abs(At(px, py, channel) - other.At(x, y, channel)));
        }
        best = std::min(best, worst);
      }
    }
    return best;
  }

 private:
  int width_;
  int height_;
  std::vector<double> values_;
};

double MeanInBox(const QImage& picture, const QRect& box, int channel) {
  double sum = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      sum += channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
    }
  }
  return sum / (box.width() * box.height());
}

Difference Compare(const QImage& rendering, const QImage& picture, const Drawing& drawing) {
  TextCanvas texts;
  drawing(texts);
  Averages rendered(rendering);
  Averages drawn(picture);
  Difference difference;
  double outside = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // A glyph's smoothing may reach a pixel past its box.
      const bool nearText = std::any_of(texts.boxes.begin(), texts.boxes.end(), [x, y](QRect box) {
        return box.adjusted(-1, -1, 1, 1).contains(x, y);
      });
      if (!nearText) outside = std::max(outside, rendered.Nearest(x, y, drawn));
    }
  }
  double inBoxes = 0;
  for (const QRect& box : texts.boxes) {
    for (int channel = 0; channel < 3; ++channel) {
      inBoxes = std::max(
          inBoxes, std::abs(MeanInBox(rendering, box, channel) - MeanInBox(picture, box, channel)));
    }
  }
  difference.outsideTexts = static_cast<int>(std::lround(outside));
  difference.textBoxes = static_cast<int>(std::lround(inBoxes));
  return difference;
}

QImage SvgRendered(const QByteArray& svg) {
  return Decoded(RunTool(QStringLiteral(RSQ_RSVG_CONVERT),
                         {QStringLiteral("{in}"), QStringLiteral("-o"), QStringLiteral("{out}")},
                         svg, QStringLiteral("graph.svg"), QStringLiteral("graph.png")));
}

// The whole page, at 96 dots per inch unless told.
QImage PdfRendered(const QByteArray& pdf, int dotsPerInch = 96) {
  const QStringList arguments = {QStringLiteral("-r"),          QString::number(dotsPerInch),
                                 QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                 QStringLiteral("{in}"),        QStringLiteral("{dir}/graph")};
  return Decoded(RunTool(QStringLiteral(RSQ_PDFTOPPM), arguments, pdf, QStringLiteral("graph.pdf"),
                         QStringLiteral("graph.png")));
}

std::vector<std::string> SvgTexts(const QByteArray& svg) {
  std::vector<std::string> texts;
  static const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
  for (const auto& match : element.globalMatch(QString::fromUtf8(svg))) {
    QString text = match.captured(1);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    texts.push_back(text.toStdString());
  }
  return texts;
}

// Words, in no particular order: pdftotext reads a page by its own idea of lines.
std::vector<std::string> SortedWords(const std::vector<std::string>& texts) {
  std::vector<std::string> words;
  for (const std::string& text : texts) {
    for (const QString& word :
         QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      words.push_back(word.toStdString());
    }
  }
  std::sort(words.begin(), words.end());
  return words;
}

std::vector<std::string> PdfWords(const QByteArray& pdf) {
  const QByteArray text = RunTool(QStringLiteral(RSQ_PDFTOTEXT),
                                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                   QStringLiteral("{in}"), QStringLiteral("{out}")},
                                  pdf, QStringLiteral("graph.pdf"), QStringLiteral("graph.txt"));
  return SortedWords({QString::fromUtf8(text).simplified().toStdString()});
}

// Within these a rendering is the picture smoothed; see Difference.
constexpr int kMostOutsideTexts = 40;
constexpr int kMostInTextBoxes = 30;

TEST(GraphFiles, VectorFilesLookLikeThePicture) {
  for (const bool belt : {false, true}) {
    SCOPED_TRACE(belt ? "belt" : "empty graph");
    const ShownGraph graph(belt);
    const QImage picture = image::PictureAt(graph.Shown(), 1.0);
    const QImage svg = SvgRendered(image::SvgFile(graph.Shown(), kDescription));
    const QImage pdf = PdfRendered(image::PdfFile(graph.Shown(), kDescription));
    ASSERT_EQ(svg.size(), picture.size());
    ASSERT_EQ(pdf.size(), picture.size());
    testing::SavePicture(svg, belt ? "svg-belt" : "svg-empty");
    testing::SavePicture(pdf, belt ? "pdf-belt" : "pdf-empty");
    for (const auto& [name, rendering] : {std::pair{"SVG", svg}, std::pair{"PDF", pdf}}) {
      const Difference difference = Compare(rendering, picture, graph.Shown());
      std::printf("%s of the %s: %d outside texts, %d in text boxes\n", name,
                  belt ? "belt" : "empty graph", difference.outsideTexts, difference.textBoxes);
      EXPECT_LE(difference.outsideTexts, kMostOutsideTexts) << name;
      EXPECT_LE(difference.textBoxes, kMostInTextBoxes) << name;
    }
  }
}

// The comparison above finds what a faulty file would get wrong.
TEST(GraphFiles, ComparisonFindsAFaultyDrawing) {
  const ShownGraph graph(true);
  const QImage picture = image::PictureAt(graph.Shown(), 1.0);
  // Draws the shown graph with one thing changed.
  class Sabotage : public Canvas {
   public:
    Sabotage(Canvas& target, int fault) : target_(target), fault_(fault) {}
    void SetBrushColor(Rgb color) override { target_.SetBrushColor(color); }
    void SetFontName(std::string_view name) override { target_.SetFontName(name); }
    void SetFontSize(int points) override { target_.SetFontSize(points); }
    void SetFontColor(Rgb color) override { target_.SetFontColor(color); }
    void SetPenColor(Rgb color) override {
      target_.SetPenColor(fault_ == 2 && color == kFuchsia ? kYellow : color);
    }
    void FillRect(int left, int top, int right, int bottom) override {
      target_.FillRect(left, top, right, bottom);
    }
    void MoveTo(int x, int y) override { target_.MoveTo(x, y + (fault_ == 1 && y == 90 ? 2 : 0)); }
    void LineTo(int x, int y) override {
      if (fault_ == 0 && x == 350 && y == 90) return;
      target_.LineTo(x, y + (fault_ == 1 && y == 90 ? 2 : 0));
    }
    void WriteText(int x, int y, std::string_view text) override {
      if (fault_ == 3 && text == "Statistical certainity in %") return;
      target_.WriteText(x, y, text);
    }
    int TextWidth(std::string_view text) override { return target_.TextWidth(text); }
    int TextHeight(std::string_view text) override { return target_.TextHeight(text); }

   private:
    Canvas& target_;
    int fault_;
  };
  const char* const faults[] = {"R-square line missing", "R-square line two pixels low",
                                "lower limits in yellow", "x axis caption missing"};
  for (int fault = 0; fault < 4; ++fault) {
    const Drawing faulty = [&](Canvas& canvas) {
      Sabotage sabotage(canvas, fault);
      graph.Shown()(sabotage);
    };
    const QImage rendering = SvgRendered(image::SvgFile(faulty, kDescription));
    ASSERT_EQ(rendering.size(), picture.size()) << faults[fault];
    const Difference difference = Compare(rendering, picture, graph.Shown());
    std::printf("%s: %d outside texts, %d in text boxes\n", faults[fault], difference.outsideTexts,
                difference.textBoxes);
    EXPECT_TRUE(difference.outsideTexts > kMostOutsideTexts ||
                difference.textBoxes > kMostInTextBoxes)
        << faults[fault] << ": " << difference.outsideTexts << ", " << difference.textBoxes;
  }
}

// The texts are real text, the very texts the graph draws, under either separator.
TEST(GraphFiles, VectorFilesHoldTheGraphsTexts) {
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(std::string("separator ") + separator);
    const ShownGraph graph(true, separator);
    const std::vector<std::string> drawn = graph.Texts();
    // The worked example's top y label, as the user reads it.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::string("0") + separator + "99"),
              drawn.end());
    EXPECT_EQ(SvgTexts(image::SvgFile(graph.Shown(), kDescription)), drawn);
    EXPECT_EQ(PdfWords(image::PdfFile(graph.Shown(), kDescription)), SortedWords(drawn));
  }
}

// The page is the picture at its size, to the pixel at any resolution: no unpainted edge beside
// it, which shows on a coloured slide and as a half-transparent line where a page is imported.
TEST(GraphFiles, PdfPageIsThePictureAtAnyResolution) {
  const ShownGraph graph(true);
  const QByteArray pdf = image::PdfFile(graph.Shown(), kDescription);
  for (const int ratio : {1, 2, 4}) {
    const QImage page = PdfRendered(pdf, 96 * ratio);
    EXPECT_EQ(page.size(), QSize(385 * ratio, 353 * ratio)) << 96 * ratio << " dots per inch";
    // The frame's silver reaches the right edge.
    EXPECT_EQ(page.pixel(page.width() - 1, page.height() / 2), qRgb(192, 192, 192));
  }
}

// A PDF reader says the document's title, the window's text alternative of the graph.
TEST(GraphFiles, PdfIsTitledAsTheWindowDescribesTheGraph) {
  const ShownGraph graph(true);
  for (const GraphDescription& description :
       {GraphDescription{"Belt (of) R-square 0.9 \\ 10 data.", "Limits: 0.839 to 0.991."},
        GraphDescription{"K\xc3\xb6rper \xcf\x81\xc2\xb2 \xe5\x9b\xb3.", ""}}) {
    const QByteArray information =
        RunTool(QStringLiteral(RSQ_PDFINFO),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("{in}")},
                image::PdfFile(graph.Shown(), description), QStringLiteral("graph.pdf"), QString());
    static const QRegularExpression title(QStringLiteral("^Title: *(.*)$"),
                                          QRegularExpression::MultilineOption);
    EXPECT_EQ(title.match(QString::fromUtf8(information)).captured(1).toStdString(),
              description.Text());
  }
}

#endif  // RSQ_RSVG_CONVERT

}  // namespace
}  // namespace rsq::graph
