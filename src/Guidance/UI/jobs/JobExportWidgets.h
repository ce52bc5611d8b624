#ifndef JOBEXPORTWIDGETS_H
#define JOBEXPORTWIDGETS_H

class QWidget;
class TLabel;
class TPushButton;

// What the job export windows share: their check buttons and the captions above them.
namespace JobExportWidgets {

// A checkable button on the shared backgrounds, announcing the id.
TPushButton *NewCheckButton(QWidget *parent, int id);
// The condensed bold caption in the regular text colour, a little in from the left.
void StyleCaption(TLabel &caption);

} // namespace JobExportWidgets

#endif
