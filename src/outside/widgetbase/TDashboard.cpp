#include "TDashboard.h"

#include "TDashboardBlock.h"

TDashboard::TDashboard(QWidget *parent)
    : QWidget(parent)
{
}

void TDashboard::RegisterBlock(TDashboardBlock *block, EParamID id)
{
    block->setParent(this);
    m_Blocks.append({block, id});
}

void TDashboard::SetBlockVisibility(TDashboardBlock *block, bool visible)
{
    for (const auto &registered : qAsConst(m_Blocks)) {
        if (registered.first == block)
            block->setVisible(visible);
    }
}

QList<EParamID> TDashboard::GetBlockIds() const
{
    QList<EParamID> ids;
    for (const auto &registered : m_Blocks)
        ids.append(registered.second);
    return ids;
}
