#pragma once

// The main window's handlers for the page, with no window: the same steps as the desktop's, on
// the fields' texts as the page's script hands them over, with the results grid as texts and the
// graph drawn through a recorder onto plain pixels. What the desktop shows in a modal box is
// collected as a message; the script shows them in turn.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_description.h"
#include "graph/recorded_drawing.h"
#include "image/pixel_canvas.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "stats/confidence_levels.h"

namespace rsq::web {

struct Message {
  std::string text;
  bool error;  // a fault's box rather than a refusal's
};

class Page {
 public:
  // `face`: the graph's TrueType face, which must outlive the page. `separator`: the mark of
  // the browser's language, as the desktop takes the system's.
  Page(std::span<const uint8_t> face, DecimalSeparator separator);

  enum class Event { RSquareChange, CountChange, RSquareExit, CountExit, Calculate };
  // Runs the event's handler on the fields' texts as they stand; the messages it raised are
  // those of Messages() until the next event.
  void Handle(Event event, std::string_view rSquareText, std::string_view countText);

  const std::vector<Message>& Messages() const { return messages_; }
  const std::string& RSquareText() const { return rSquareText_; }
  const std::string& CountText() const { return countText_; }
  // Column 0 labels, 1 lower, 2 upper; row 0 the headings.
  const std::string& Cell(int column, int row) const {
    return grid_[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
  bool GridEnabled() const { return gridEnabled_; }
  bool GraphEnabled() const { return graphEnabled_; }
  const graph::GraphDescription& Description() const { return description_; }
  // Changes whenever the picture does.
  int PictureNumber() const { return pictureNumber_; }
  // Save graph's name for the picture shown, without its extension.
  std::string GraphFileBaseName() const;

  // The picture as shown, at a device ratio; later drawings are made at that ratio.
  const image::PixelCanvas& Picture(double deviceRatio);
  // The picture as shown, as the desktop's SVG file.
  std::string Svg() const;

 private:
  void FormCreate();
  void Edit1Exit();
  void Edit2Exit();
  void Button1Click();
  void Edit1Change();
  void Edit2Change();
  void ResetResults();
  void DrawEmptyGraph();
  void DrawBeltGraph();
  void WriteGridHeadingsAndLabels();
  void WriteGridPlaceholders();

  // A field's text set by the program: a change runs the field's change handler, as a box's
  // text set by the desktop does.
  std::string& Cell(int column, int row) {
    return grid_[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
  void SetRSquareText(std::string text);
  void SetCountText(std::string text);
  // Runs a step as the desktop's handlers do: a fault's message is shown, then `afterError` runs.
  template <typename Step, typename AfterError>
  void RunStep(const Step& step, const AfterError& afterError);
  void ShowMessage(std::string_view text);
  void Draw(const std::function<void(graph::Canvas&)>& drawing);

  std::span<const uint8_t> face_;
  DecimalSeparator separator_;
  Belt belt_;
  std::string rSquareText_;
  std::string countText_;
  std::array<std::array<std::string, 3>, kLevelCount + 1> grid_;
  bool gridEnabled_ = false;
  bool graphEnabled_ = false;
  bool beltShown_ = false;
  graph::GraphDescription description_;
  std::vector<Message> messages_;
  // The picture at the device ratio asked last.
  std::unique_ptr<image::PixelCanvas> canvas_;
  graph::RecordingCanvas recorder_;
  int pictureNumber_ = 0;
};

}  // namespace rsq::web
