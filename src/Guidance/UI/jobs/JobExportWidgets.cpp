/*
 * Builds the check buttons and styles the captions that the export windows share, so that they
 * look alike.
 */
#include "JobExportWidgets.h"

#include "ScreenGlobals.h"
#include "TLabel.h"
#include "TPushButton.h"
#include "UIColors.h"

#include <QFont>
#include <QPalette>

namespace JobExportWidgets {

TPushButton *NewCheckButton(QWidget *parent, int id)
{
    auto *button = new TPushButton(parent, QString(), SharedPixmapId(0), SharedPixmapId(1), id, QString());
    button->setCheckable(true);
    button->SetBackgroundChecked(SharedPixmapId(6));
    return button;
}

void StyleCaption(TLabel &caption)
{
    caption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    // A pixel size keeps the caption's height independent of the screen's dots per inch.
    font.setPixelSize(15);
    font.setWeight(75);
    caption.setFont(font);
    // Changing a copy of the caption's own palette keeps its other colours.
    QPalette palette = caption.palette();
    palette.setColor(QPalette::WindowText, regularTextColor);
    caption.setPalette(palette);
    caption.SetLeftMargin(5);
}

} // namespace JobExportWidgets
