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

// A page, opaque to the script.
struct RsqPage;

extern "C" {

// A page as the window starts: the defaults, the empty graph. `systemMark` is the browser
// language's decimal mark (a UTF-16 code unit), taken as the desktop takes the system's.
RsqPage* rsq_page_new(uint32_t systemMark);
void rsq_page_delete(RsqPage* page);

// The state as it is, for the first showing.
const char* rsq_page_state(RsqPage* page);

// The handlers, given the fields' texts as they stand.
// event: "rsquare-change", "count-change", "rsquare-exit", "count-exit", "calculate".
const char* rsq_page_handle(RsqPage* page, const char* event, const char* rsquareText,
                            const char* countText);

// The picture as shown, drawn at a device ratio from 1 to 8 (1 where it is none): RGBA,
// rsq_page_picture_width x rsq_page_picture_height pixels (385 x 353 times the ratio, rounded),
// rows top to bottom. Valid until the next call on the page.
const uint8_t* rsq_page_picture(RsqPage* page, double deviceRatio);
// Of the picture rsq_page_picture gave last.
int rsq_page_picture_width(const RsqPage* page);
int rsq_page_picture_height(const RsqPage* page);

// The picture as shown, as the SVG document the desktop saves.
const char* rsq_page_svg(RsqPage* page);

}  // extern "C"
