/*
 * Lets a script drive a Page through C functions, with texts going in and JSON, SVG or pixels
 * coming out. An event's name is looked up, its handler run, and the page's whole state written as
 * one JSON object. The state and the SVG share one buffer in RsqPage, so a caller must copy a
 * returned text before asking for another. The picture's width and height are known only once
 * rsq_page_picture has been called.
 */
#include "web/page_exports.h"

#include <cmath>
#include <string>
#include <string_view>

#include "runtime/number_text.h"
#include "web/graph_face.h"
#include "web/page.h"

// A page with its last answer and picture, kept until the next call.
struct RsqPage {
  rsq::web::Page page;
  std::string answer;
  // Points at the canvas the Page owns. Asking for another device ratio replaces that canvas, so
  // rsq_page_picture sets this anew each time.
  const rsq::image::PixelCanvas* picture = nullptr;
};

namespace rsq::web {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, the rest as it is (UTF-8).
void AppendString(std::string& json, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  json += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 0xf];
    } else {
      json += c;
    }
  }
  json += '"';
}

// Ends with a comma, as AppendFlag does, so another member must follow.
void AppendField(std::string& json, std::string_view name, std::string_view text) {
  AppendString(json, name);
  json += ':';
  AppendString(json, text);
  json += ',';
}

void AppendFlag(std::string& json, std::string_view name, bool value) {
  AppendString(json, name);
  json += value ? ":true," : ":false,";
}

std::string StateOf(const Page& page) {
  std::string json = "{\"messages\":[";
  for (const Message& message : page.Messages()) {
    // Each finished message ends in '}', so '[' is the last character only before the first one.
    if (json.back() != '[') json += ',';
    json += "{\"text\":";
    AppendString(json, message.text);
    json += message.error ? ",\"error\":true}" : ",\"error\":false}";
  }
  json += "],";
  AppendField(json, "rsquare", page.RSquareText());
  AppendField(json, "count", page.CountText());
  json += "\"grid\":[";
  for (int row = 0; row <= kLevelCount; ++row) {
    json += row == 0 ? "[" : ",[";
    for (int column = 0; column < 3; ++column) {
      if (column > 0) json += ',';
      AppendString(json, page.Cell(column, row));
    }
    json += ']';
  }
  json += "],";
  AppendFlag(json, "gridEnabled", page.GridEnabled());
  AppendFlag(json, "graphEnabled", page.GraphEnabled());
  AppendField(json, "graphTitle", page.Description().title);
  AppendField(json, "graphDetails", page.Description().details);
  json += "\"picture\":" + rsq::IntegerText(page.PictureNumber()) + ",";
  // Written out rather than with AppendField, whose trailing comma would make the closing brace
  // invalid JSON.
  AppendString(json, "fileName");
  json += ':';
  AppendString(json, page.GraphFileBaseName());
  return json + "}";
}

bool EventOfName(std::string_view name, Page::Event& event) {
  constexpr std::pair<std::string_view, Page::Event> kEvents[] = {
      {"rsquare-change", Page::Event::RSquareChange},
      {"count-change", Page::Event::CountChange},
      {"rsquare-exit", Page::Event::RSquareExit},
      {"count-exit", Page::Event::CountExit},
      {"calculate", Page::Event::Calculate}};
  for (const auto& [known, value] : kEvents) {
    if (name == known) {
      event = value;
      return true;
    }
  }
  // An unknown name leaves `event` as it was.
  return false;
}

}  // namespace
}  // namespace rsq::web

extern "C" {

RsqPage* rsq_page_new(uint32_t systemMark) {
  const rsq::DecimalSeparator separator(rsq::SeparatorFromSystemMark(systemMark));
  return new RsqPage{rsq::web::Page(rsq::web::GraphFace(), separator), {}, nullptr};
}

void rsq_page_delete(RsqPage* page) { delete page; }

const char* rsq_page_state(RsqPage* page) {
  page->answer = rsq::web::StateOf(page->page);
  return page->answer.c_str();
}

// Returns null for an unknown event name, with the page and the last answer unchanged. Otherwise
// the state returned carries the messages of this event alone, since Handle clears the earlier
// ones.
const char* rsq_page_handle(RsqPage* page, const char* event, const char* rsquareText,
                            const char* countText) {
  rsq::web::Page::Event known{};
  if (!rsq::web::EventOfName(event, known)) return nullptr;
  page->page.Handle(known, rsquareText, countText);
  return rsq_page_state(page);
}

const uint8_t* rsq_page_picture(RsqPage* page, double deviceRatio) {
  // A ratio outside 1 to 8, or NaN, is drawn at 1.0.
  const bool usable = std::isfinite(deviceRatio) && deviceRatio >= 1 && deviceRatio <= 8;
  page->picture = &page->page.Picture(usable ? deviceRatio : 1.0);
  return page->picture->Pixels().data();
}

int rsq_page_picture_width(const RsqPage* page) {
  // Zero until a picture has been asked for.
  return page->picture == nullptr ? 0 : page->picture->Width();
}

int rsq_page_picture_height(const RsqPage* page) {
  return page->picture == nullptr ? 0 : page->picture->Height();
}

const char* rsq_page_svg(RsqPage* page) {
  // Overwrites the text last returned by rsq_page_state or rsq_page_handle.
  page->answer = page->page.Svg();
  return page->answer.c_str();
}

}  // extern "C"
