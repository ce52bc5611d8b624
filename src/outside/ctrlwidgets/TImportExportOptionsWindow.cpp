/*
 * Offers two buttons whose captions follow the direction given to SetImport. A press passes the
 * button's index to ChooseOption, which hides the window and then announces the choice with that
 * direction.
 */
#include "TImportExportOptionsWindow.h"

#include <QBoxLayout>
#include <QPushButton>

TImportExportOptionsWindow::TImportExportOptionsWindow(QWidget *parent)
    : TPopupWindow(parent)
{
    setObjectName(QStringLiteral("ImportExportOptionsWindow"));
    const QString names[] = {QStringLiteral("InventoryItemsOption"), QStringLiteral("UserSettingsOption")};
    for (int item = 0; item < 2; ++item) {
        m_Options[item] = new QPushButton(this);
        m_Options[item]->setObjectName(names[item]);
        GetContentLayout()->addWidget(m_Options[item]);
        // The index is captured by value, so each button keeps its own.
        connect(m_Options[item], &QPushButton::clicked, this, [this, item] { ChooseOption(item); });
    }
    // The buttons are made without captions and get them here.
    SetImport(false);
}

void TImportExportOptionsWindow::SetImport(bool import)
{
    m_Import = import;
    SetTitle(import ? tr("Restore From USB") : tr("Backup To USB"));
    m_Options[0]->setText(import ? tr("Restore All Inventory Items") : tr("Backup All Inventory Items"));
    m_Options[1]->setText(import ? tr("Restore User Settings") : tr("Backup User Settings"));
}

void TImportExportOptionsWindow::SetInventoryItemsVisible(bool visible)
{
    m_InventoryVisible = visible;
    m_Options[0]->setVisible(visible);
}

QPushButton *TImportExportOptionsWindow::GetOptionButton(int item) const
{
    return item == 0 || item == 1 ? m_Options[item] : nullptr;
}

void TImportExportOptionsWindow::ChooseOption(int item)
{
    // Also called without a press, so a hidden option has to be refused here too.
    if (item < 0 || item > 1 || (item == 0 && !m_InventoryVisible))
        return;
    HideWindow();
    emit ImportExportOptionSelected(item, m_Import);
}
