#pragma once

// What the page's script calls in the WebAssembly module: the main window's handlers without
// the window. The script owns the page (its fields, dialog, table and picture); the module owns
// the belt, the decimal separator, the grid's texts and the graph's drawing, and decides
// everything the desktop decides. Texts in and out are UTF-8; a returned text stays valid until
// the next call on the same page.
//
// A handler's answer is a JSON object, the window's state after the handler:
//   {"messages": [{"text": "R-square should be less than 0.999", "error": false}],
//    "rsquare": "", "count": "10",        the fields' texts (a refused field comes back empty)
//    "grid": [["Percentage", "Lower", "Upper"], ["50", "0.839", "0.939"], ...],   8 rows of 3
//    "gridEnabled": true, "graphEnabled": true,
//    "graphTitle": "...", "graphDetails": "...",   the graph's text alternative
//    "picture": 3,                          changes whenever the picture does
//    "fileName": "R-square 0.9, 10 data"}   Save graph's name, without the extension
// Messages come in the order the desktop shows them, each a modal box titled "R-square" ("error":
// true for a fault's box, whose text ends in a full stop); the fields take their new texts when
// the last box is closed, as the desktop empties a box after its message.

#include <cstdint>

namespace rsq::web {
class Page;
}

extern "C" {

// A page as the window starts: the defaults, the empty graph. `systemMark` is the browser
// language's decimal mark (a UTF-16 code unit), taken as the desktop takes the system's.
rsq::web::Page* rsq_page_new(uint32_t systemMark);
void rsq_page_delete(rsq::web::Page* page);

// The state as it is, for the first showing.
const char* rsq_page_state(rsq::web::Page* page);

// The handlers, given the fields' texts as they stand.
// event: "rsquare-change", "count-change", "rsquare-exit", "count-exit", "calculate".
const char* rsq_page_handle(rsq::web::Page* page, const char* event, const char* rsquareText,
                            const char* countText);

// The picture as shown, drawn at a device ratio (1, 2, ...): RGBA, rsq_page_picture_width x
// rsq_page_picture_height pixels (385 x 353 times the ratio, rounded), rows top to bottom. Valid
// until the next call on the page.
const uint8_t* rsq_page_picture(rsq::web::Page* page, double deviceRatio);
int rsq_page_picture_width(const rsq::web::Page* page);
int rsq_page_picture_height(const rsq::web::Page* page);

// The picture as shown, as the SVG document the desktop saves.
const char* rsq_page_svg(rsq::web::Page* page);

}  // extern "C"
