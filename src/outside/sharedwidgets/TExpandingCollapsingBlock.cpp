#include "TExpandingCollapsingBlock.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TExpandingCollapsingBlock::TExpandingCollapsingBlock(QWidget *parent, int state)
    : QWidget(parent), m_TitleButton(new QPushButton(this)), m_DescriptionLabel(new QLabel(this)),
      m_Body(new QWidget(this)), m_BodyLayout(new QVBoxLayout(m_Body)), m_Expanded(state != 0)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_TitleButton->setFlat(true);
    m_TitleButton->setStyleSheet(QStringLiteral("text-align: left; color: white; padding: 4px;"));
    m_DescriptionLabel->setStyleSheet(QStringLiteral("color: white; padding-left: 4px;"));
    m_BodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_TitleButton);
    layout->addWidget(m_DescriptionLabel);
    layout->addWidget(m_Body);
    m_DescriptionLabel->hide();
    m_Body->setVisible(m_Expanded);
    connect(m_TitleButton, &QPushButton::clicked, this, &TExpandingCollapsingBlock::Toggle);
    ShowTitle();
}

void TExpandingCollapsingBlock::SetTitle(const QString &title, const QString &englishTitle)
{
    m_Title = title;
    m_EnglishTitle = englishTitle;
    ShowTitle();
}

void TExpandingCollapsingBlock::SetDescription(const QString &description)
{
    m_Description = description;
    m_DescriptionLabel->setText(description);
    m_DescriptionLabel->setVisible(!description.isEmpty());
}

void TExpandingCollapsingBlock::AddWidget(QWidget *widget)
{
    if (widget)
        m_BodyLayout->addWidget(widget);
}

void TExpandingCollapsingBlock::Toggle()
{
    SetExpanded(!m_Expanded);
}

void TExpandingCollapsingBlock::SetExpanded(bool expanded)
{
    if (expanded == m_Expanded)
        return;
    if (expanded)
        emit AboutToExpand();
    else
        emit AboutToCollapse();
    m_Expanded = expanded;
    m_Body->setVisible(expanded);
    ShowTitle();
    emit enableUpdates();
}

void TExpandingCollapsingBlock::ToggleUpdates(bool enabled)
{
    m_Body->setUpdatesEnabled(enabled);
}

void TExpandingCollapsingBlock::ShowTitle()
{
    // The mark tells open from closed at a glance.
    m_TitleButton->setText((m_Expanded ? QStringLiteral("\u25BC ") : QStringLiteral("\u25B6 ")) + m_Title);
}
