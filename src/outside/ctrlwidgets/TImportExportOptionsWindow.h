#ifndef TIMPORTEXPORTOPTIONSWINDOW_H
#define TIMPORTEXPORTOPTIONSWINDOW_H

#include "TPopupWindow.h"

class QPushButton;

// Asks what a backup or restore takes: the inventory items (0) or the user settings (1).
// A choice hides the window and is announced with the direction it was asked for.
class TImportExportOptionsWindow : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TImportExportOptionsWindow(QWidget *parent);

    // true: a restore from USB is asked for; false: a backup to USB.
    void SetImport(bool import);
    bool IsImport() const { return m_Import; }
    void SetInventoryItemsVisible(bool visible);
    bool IsInventoryItemsVisible() const { return m_InventoryVisible; }
    QPushButton *GetOptionButton(int item) const;
    // The operator's choice, as a press on its button.
    void ChooseOption(int item);

signals:
    void ImportExportOptionSelected(int item, bool import);

private:
    QPushButton *m_Options[2];
    bool m_Import = false;
    bool m_InventoryVisible = true;
};

#endif
