#include "web/page.h"

#include <exception>
#include <utility>

#include "graph/graphs.h"
#include "image/freetype_text.h"
#include "image/svg_canvas.h"
#include "runtime/errors.h"
#include "runtime/number_text.h"
#include "stats/number_entry.h"

namespace rsq::web {

namespace {

// "Please complete" with no object and no full stop, as the program has always written it.
constexpr std::string_view kDataMissingMessage = "Data missing. Please complete";

}  // namespace

Page::Page(std::span<const uint8_t> face, DecimalSeparator separator)
    : face_(face),
      separator_(separator),
      canvas_(std::make_unique<image::PixelCanvas>(face)),
      recorder_(*canvas_) {
  RunStep([this] { FormCreate(); }, [] {});
}

void Page::Handle(Event event, std::string_view rSquareText, std::string_view countText) {
  messages_.clear();
  rSquareText_ = rSquareText;
  countText_ = countText;
  void (Page::*handler)() = nullptr;
  switch (event) {
    case Event::RSquareChange:
      handler = &Page::Edit1Change;
      break;
    case Event::CountChange:
      handler = &Page::Edit2Change;
      break;
    case Event::RSquareExit:
      handler = &Page::Edit1Exit;
      break;
    case Event::CountExit:
      handler = &Page::Edit2Exit;
      break;
    case Event::Calculate:
      handler = &Page::Button1Click;
      break;
  }
  RunStep([this, handler] { (this->*handler)(); }, [] {});
}

template <typename Step, typename AfterError>
void Page::RunStep(const Step& step, const AfterError& afterError) {
  try {
    step();
    return;
  } catch (const Exception& error) {
    messages_.push_back({ErrorBoxText(error.Message()), true});
  } catch (const std::exception& error) {
    messages_.push_back({ErrorBoxText(error.what()), true});
  }
  afterError();
}

void Page::ShowMessage(std::string_view text) { messages_.push_back({std::string(text), false}); }

void Page::FormCreate() {
  SetDefaultInputs(belt_);  // RSquareValue 0.9, NumberOfData 10
  WriteGridHeadingsAndLabels();
  WriteGridPlaceholders();
  SetDeviates(belt_);
  gridEnabled_ = false;
  graphEnabled_ = false;
  DrawEmptyGraph();
}

void Page::Edit1Exit() {
  // A text that does not convert stores nothing: its message comes and the field is emptied.
  std::optional<std::string_view> refusal;
  RunStep([this, &refusal] { refusal = TakeOverRSquare(belt_, rSquareText_, separator_); },
          [this] { SetRSquareText({}); });
  if (!refusal) return;
  ShowMessage(*refusal);
  SetRSquareText({});
  FormCreate();
  // FormCreate has put the count back to 10; Calculate must not show the limits of a count no
  // field shows.
  if (const auto shownCount = AcceptedNumberOfData(countText_)) belt_.NumberOfData = *shownCount;
}

void Page::Edit2Exit() {
  // A refused count stays stored; only the field is emptied.
  std::optional<std::string_view> refusal;
  RunStep([this, &refusal] { refusal = TakeOverNumberOfData(belt_, countText_); },
          [this] { SetCountText({}); });
  if (!refusal) return;
  ShowMessage(*refusal);
  SetCountText({});
}

void Page::Button1Click() {
  if (rSquareText_.empty() || countText_.empty()) {
    ShowMessage(kDataMissingMessage);
    return;
  }
  PrepareBelt(belt_);  // from the stored values, whatever the fields show now
  gridEnabled_ = true;
  for (int i = 1; i <= kLevelCount; ++i) {
    ComputeLevel(belt_, i);
    Cell(1, i) = FormatLimit(belt_.BeltTable.LowerRSquare[i], separator_.Mark());
    Cell(2, i) = FormatLimit(belt_.BeltTable.UpperRSquare[i], separator_.Mark());
  }
  DrawBeltGraph();
}

void Page::Edit1Change() {
  ResetResults();
  gridEnabled_ = false;
  graphEnabled_ = false;
}

void Page::Edit2Change() {
  ResetResults();
  gridEnabled_ = false;
}

void Page::ResetResults() {
  for (int row = 1; row <= kLevelCount; ++row) {
    Cell(1, row).clear();
    Cell(2, row).clear();
  }
  WriteGridPlaceholders();
  graphEnabled_ = false;
  DrawEmptyGraph();
}

void Page::DrawEmptyGraph() {
  beltShown_ = false;
  description_ = graph::EmptyGraphDescription();
  Draw([](graph::Canvas& canvas) { graph::DrawEmptyGraph(canvas); });
}

void Page::DrawBeltGraph() {
  beltShown_ = true;
  Draw([this](graph::Canvas& canvas) {
    graph::DrawBeltGraph(
        canvas, belt_, [this](int row) { return Cell(0, row); }, separator_);
  });
  // After the drawing, which may have switched the separator.
  description_ = graph::BeltGraphDescription(
      belt_, [this](int column, int row) { return Cell(column, row); }, separator_.Mark());
}

void Page::Draw(const std::function<void(graph::Canvas&)>& drawing) {
  // What was drawn before a fault is shown, as on the desktop.
  ++pictureNumber_;
  drawing(recorder_);
}

void Page::WriteGridHeadingsAndLabels() {
  Cell(0, 0) = "Percentage";
  Cell(1, 0) = "Lower";
  Cell(2, 0) = "Upper";
  for (const ConfidenceLevel& level : ConfidenceLevels) {
    Cell(0, level.number) = std::string(level.label);
  }
}

void Page::WriteGridPlaceholders() {
  Cell(1, 4) = "The";
  Cell(2, 4) = "results";
  Cell(1, 5) = "come";
  Cell(2, 5) = "here";
}

void Page::SetRSquareText(std::string text) {
  if (text == rSquareText_) return;
  rSquareText_ = std::move(text);
  RunStep([this] { Edit1Change(); }, [] {});
}

void Page::SetCountText(std::string text) {
  if (text == countText_) return;
  countText_ = std::move(text);
  RunStep([this] { Edit2Change(); }, [] {});
}

std::string Page::GraphFileBaseName() const {
  if (!beltShown_) return "Empty confidence belt";
  std::string rSquare = ShortestText(belt_.RSquareValue);
  for (char& c : rSquare) {
    if (c == '.') c = separator_.Mark();
  }
  return "R-square " + rSquare + ", " + IntegerText(belt_.NumberOfData) + " data";
}

const image::PixelCanvas& Page::Picture(double deviceRatio) {
  // The drawing goes on at the ratio asked last, the screen's, so that each picture is drawn
  // once, at the size it is shown.
  if (deviceRatio != canvas_->DeviceRatio()) {
    auto moved = std::make_unique<image::PixelCanvas>(face_, deviceRatio);
    recorder_.MoveOnto(*moved);
    canvas_ = std::move(moved);
  }
  return *canvas_;
}

std::string Page::Svg() const {
  image::SvgCanvas svg(std::make_unique<image::FreeTypeText>(face_));
  recorder_.ReplayOn(svg);
  return svg.Document(description_);
}

}  // namespace rsq::web
