// The main window's controls with their positions, texts, colours and tab order.

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/entry_box.h"
#include "app/form1.h"
#include "app/graph_view.h"
#include "app/memo.h"
#include "app/results_grid.h"
#include "app/window_scale.h"

namespace rsq::app {
namespace {

const QColor kMoneyGreen(192, 220, 192);
// The colour of the gradient of inactive captions on the desktop this layout was drawn for.
const QColor kGradientInactiveCaption(215, 228, 242);

const char* const kMemoLines[] = {
    " This calculator for the confidence belt of R square is based on Fisher's ",
    " transformation of R to Z having a normal distribution with known ",
    " standard deviation.  With the help of this the confidence limits can be ",
    " calculated to provide lower and upper confidence levels of Z for",
    " various confidence levels. Back transformation will yield the lower and ",
    " upper confidence limits of R and R-square.",
};

// The window's outer rectangle, with a frame of 4 pixels and a caption of 19 around the client.
constexpr int kLeft = 282;
// Like the left edge, this is the outer frame's position in screen coordinates, and it is used
// unscaled.
constexpr int kTop = 137;
// The client area is what remains inside the frame: 786 - 8 = 778 wide here and 419 - 19 - 8 = 392
// high below.
constexpr int kClientWidth = 786 - 2 * 4;
constexpr int kClientHeight = 419 - 19 - 2 * 4;

QString MemoText() {
  QStringList lines;
  for (const char* line : kMemoLines) lines << QString::fromLatin1(line);
  return lines.join(QLatin1Char('\n'));
}

// Works on a copy of the widget's palette, so the other roles keep their colours; the given role
// changes in the active, inactive and disabled states alike.
void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(role, colour);
  widget->setPalette(colours);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

// Builds the controls first and places them last, because PlaceControls uses every pointer and
// measures label texts in the font set here. Qt's parent ownership deletes the controls with the
// window.
void TForm1::CreateControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("R-square calculator"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFont(WindowFont(logicalDpiY()));

  Memo1 = NewMemo(this, MemoText(), QStringLiteral("About this calculator"));
  // Base is the role a text field paints behind its text, whereas the panel further down needs
  // Window.
  SetBackground(Memo1, QPalette::Base, kGradientInactiveCaption);

  Button1 = new QPushButton(QStringLiteral("Calculate"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // With auto-default off, Enter does not press the button even while it has the focus; Space
  // still does.
  Button1->setAutoDefault(false);
  Button1->setAccessibleName(QStringLiteral("Calculate"));

  Image1 = new GraphView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAccessibleName(QStringLiteral("Graph of the confidence belt"));

  Grid1 = new ResultsGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setAccessibleName(QStringLiteral("Confidence limits of R-square"));

  Label3 = NewLabel(this, "Label3", QStringLiteral("Confidence interval"));
  Label3->setWordWrap(true);
  Label4 = NewLabel(this, "Label4", QStringLiteral("Confidence limiits of R square"));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  // A child widget does not paint its own background unless this is set, so the panel's colour
  // depends on it.
  Panel1->setAutoFillBackground(true);
  // Otherwise it inherits the window's button-face role and never shows its own colour.
  Panel1->setBackgroundRole(QPalette::Window);
  Panel1->setAccessibleName(QStringLiteral("Input data"));
  SetBackground(Panel1, QPalette::Window, kMoneyGreen);

  // The labels and boxes made with Panel1 as parent are positioned relative to the panel, not the
  // window.
  Label1 = NewLabel(Panel1, "Label1", QStringLiteral("R-square value :"));
  Edit1 = new EntryBox(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAccessibleName(QStringLiteral("R-square value"));
  // The text has no '&', so the buddy adds no shortcut key; it links the label to its box for
  // assistive tools.
  Label1->setBuddy(Edit1);
  Label2 = NewLabel(Panel1, "Label2", QStringLiteral("Number of data :"));
  Edit2 = new EntryBox(Panel1);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setAccessibleName(QStringLiteral("Number of data"));
  Label2->setBuddy(Edit2);
  Label5 = NewLabel(this, "Label5", QStringLiteral("Input data : "));

  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) {
    label->setAccessibleName(label->text().trimmed());
  }

  // Each call puts its second control right after its first, so the calls must run in chain order.
  // Calculate and the grid come before the two entry boxes.
  setTabOrder(Memo1, Button1);
  setTabOrder(Button1, Grid1);
  setTabOrder(Grid1, Edit1);
  setTabOrder(Edit1, Edit2);
  Memo1->setFocus();

  PlaceControls(LayoutScale(logicalDpiY()));
}

// Takes design coordinates and scales each rectangle. In design units Image1 ends at 376 + 385 =
// 761 of 778 across, and at 16 + 353 = 369 down, level with Grid1's bottom at 160 + 209.
void TForm1::PlaceControls(double scale) {
  const auto place = [scale](QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(ScaledRect(left, top, width, height, scale));
  };
  place(Image1, 376, 16, 385, 353);
  place(Label3, 136, 132, 57, 26);
  place(Label4, 208, 144, 139, 13);
  place(Label5, 24, 144, 57, 13);
  place(Memo1, 16, 16, 345, 97);
  place(Button1, 24, 296, 83, 25);
  place(Grid1, 128, 160, 233, 209);
  place(Panel1, 16, 160, 105, 113);
  place(Label1, 16, 4, 78, 13);
  place(Label2, 8, 60, 79, 13);
  // Single-line labels size themselves to their text, whatever face stands in for the design's.
  for (QLabel* label : {Label1, Label2, Label4, Label5}) {
    // The hint is already in real pixels, so it is not scaled again. This must follow the placing
    // above, which would overwrite the width. Label3 is left out because it wraps within its fixed
    // width.
    label->resize(label->sizeHint().width(), label->height());
  }
  place(Edit1, 8, 20, 81, 21);
  place(Edit2, 8, 76, 81, 21);
  // resize sets the client area without the frame, while move below positions the frame's corner.
  resize(ScaledRect(0, 0, kClientWidth, kClientHeight, scale).size());
  move(kLeft, kTop);
}

}  // namespace rsq::app
