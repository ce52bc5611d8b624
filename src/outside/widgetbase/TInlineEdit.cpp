#include "TInlineEdit.h"

#include "ScreenGlobals.h"
#include "TBaseToolBar.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TPushButton.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int RowHeight = 36;

// What a row shows as its value: the chosen option, the text, or the number in its
// decimals with its unit.
QString ValueText(const TEditProperty &row)
{
    if (row.Kind == TEditItem::ChoiceKind || !row.Numeric) {
        if (row.Kind == TEditItem::TextKind)
            return row.Masked ? QString(row.Texts.value(0).size(), QChar(0x2022)) : row.Texts.value(0);
        return row.Options.value(int(row.Value));
    }
    QString text = QString::number(row.Value * row.Factor, 'f', row.Precision);
    if (!row.UnitText.isEmpty())
        text += QLatin1Char(' ') + row.UnitText;
    return text;
}

} // namespace

TInlineEdit::TInlineEdit(QWidget *parent, bool tabBar)
    : TSetupWindow(parent)
    , m_TabBar(tabBar)
    , m_TitleLabel(new QLabel(this))
{
    m_TitleLabel->setObjectName(QStringLiteral("PageTitle"));
    m_TitleLabel->setIndent(8);
    QFont font = m_TitleLabel->font();
    font.setBold(true);
    m_TitleLabel->setFont(font);
    m_TitleLabel->hide();
}

void TInlineEdit::changeEvent(QEvent *event)
{
    TSetupWindow::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange)
        return;
    m_TitleLabel->setText(windowTitle());
    m_TitleLabel->setGeometry(0, 0, width(), TITLEBAR_HEIGHT);
    m_TitleLabel->setVisible(!windowTitle().isEmpty());
}

void TInlineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    m_TitleLabel->resize(width(), TITLEBAR_HEIGHT);
    int y = m_TitleLabel->isVisible() ? TITLEBAR_HEIGHT : 0;
    const int labelWidth = width() * 3 / 5;
    for (int index = 0; index < m_Count && y + RowHeight <= height(); ++index) {
        const TEditProperty &row = m_Rows[index];
        if (!row.Shown)
            continue;
        const QString label = row.Label.isEmpty() ? row.Title : row.Label;
        painter.drawText(QRect(8, y, labelWidth - 8, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
        painter.drawText(QRect(labelWidth, y, width() - labelWidth - 8, RowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         ValueText(row));
        painter.drawLine(8, y + RowHeight - 1, width() - 8, y + RowHeight - 1);
        y += RowHeight;
    }
}

void TInlineEdit::setProperties(TEditProperty *rows, int count)
{
    m_Rows = count > 0 ? rows : nullptr;
    m_Count = m_Rows ? count : 0;
    m_EditedRow = -1;
    m_Editing = false;
    m_AnyValueChanged = false;
    RefreshProperties();
}

TEditProperty *TInlineEdit::GetProperty(int row) const
{
    return row >= 0 && row < m_Count ? &m_Rows[row] : nullptr;
}

void TInlineEdit::RefreshProperties()
{
    update();
}

void TInlineEdit::SetEditedValue(double value)
{
    m_EditedValue = value;
}

void TInlineEdit::StoreSettings()
{
}

void TInlineEdit::RestoreSettings()
{
}

void TInlineEdit::OnEditOption(int row)
{
    TEditProperty *property = GetProperty(row);
    if (!property || !property->Shown || !property->Enabled)
        return;
    if (property->EditableCheck && !property->EditableCheck()) {
        if (property->RefusalNotice)
            property->RefusalNotice();
        return;
    }
    if (property->CustomAction) {
        OnEditOptionCustom(row);
        return;
    }
    m_EditedRow = row;
    m_Editing = true;
    m_EditedValue = property->Value;
    m_EditedText = property->Texts.value(0);
}

double TInlineEdit::OnFinishedEditing()
{
    TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    if (!property)
        return 0.0;
    if (property->Kind == TEditItem::TextKind) {
        if (property->MaxLength > 0)
            m_EditedText.truncate(property->MaxLength);
        m_AnyValueChanged = m_AnyValueChanged || property->Texts.value(0) != m_EditedText;
        property->Texts.clear();
        property->Texts.append(m_EditedText);
        RefreshProperties();
        return 0.0;
    }
    double value = m_EditedValue;
    if (!std::isfinite(value))
        value = property->Value;
    if (property->Maximum > property->Minimum)
        value = std::clamp(value, property->Minimum, property->Maximum);
    m_AnyValueChanged = m_AnyValueChanged || property->Value != value;
    property->Value = value;
    RefreshProperties();
    return value;
}

double TInlineEdit::OnCancelEditing()
{
    const TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    return property ? property->Value : 0.0;
}

void TInlineEdit::OnValueChange(double value)
{
    if (m_Editing)
        m_EditedValue = value;
}

void TInlineEdit::OnEditOptionCustom(int)
{
}

namespace {

// The tab bar is made on first use, hidden until the page shows it.
TBaseToolBar *MakeTabBar(TBaseToolBar *&bar, QWidget *page)
{
    if (!bar) {
        bar = new TBaseToolBar(page, false);
        bar->hide();
    }
    return bar;
}

} // namespace

void TInlineEdit::SetActivePropertyPage(int page)
{
    const int tab = page + (m_GeneralSettingsTab ? 1 : 0);
    if (tab < 0 || tab >= m_TabCount)
        return;
    if (m_KeepsActivePage) {
        if (!validate())
            return;
        StoreSettings();
    }
    m_ActivePage = tab;
    if (m_KeepsActivePage && ConfigManager)
        ConfigManager->SetParam(EParamID(m_ActivePageParameter), GetActivePropertyPage(), true);
    RestoreSettings();
    OnActivePropertyPageChanged();
}

void TInlineEdit::OnActivePropertyPageChanged()
{
}

void TInlineEdit::SetTabBarVisibility(bool visible)
{
    if (!m_TabBar)
        return;
    MakeTabBar(m_TabBarWidget, this)->setVisible(visible);
}

bool TInlineEdit::IsTabBarVisible() const
{
    return m_TabBarWidget && !m_TabBarWidget->isHidden();
}

void TInlineEdit::SetNumberOfTabBarButtons(int count)
{
    if (!m_TabBar)
        return;
    MakeTabBar(m_TabBarWidget, this);
    count = std::max(0, count);
    for (int index = 0; index < std::max(count, m_TabCount); ++index) {
        const bool made = m_TabBarWidget->GetButton(index) != nullptr;
        m_TabBarWidget->SetButtonVisibility(index, index < count);
        if (!made && index < count)
            connect(m_TabBarWidget->GetButton(index), &QPushButton::clicked, this,
                    [this, index] { SetActivePropertyPage(index - (m_GeneralSettingsTab ? 1 : 0)); });
    }
    m_TabCount = count;
}

void TInlineEdit::SetTabBarButtonVisibility(int index, bool visible)
{
    if (m_TabBarWidget && index >= 0 && index < m_TabCount)
        m_TabBarWidget->SetButtonVisibility(index, visible);
}

bool TInlineEdit::IsTabBarButtonVisible(int index) const
{
    return m_TabBarWidget && index >= 0 && index < m_TabCount && m_TabBarWidget->IsButtonShown(index);
}

TPushButton *TInlineEdit::GetTabButton(int index) const
{
    return m_TabBarWidget && index >= 0 && index < m_TabCount ? m_TabBarWidget->GetButton(index) : nullptr;
}

void TInlineEdit::UpdateTabBar()
{
    if (!IsTabBarVisible()) {
        m_ActivePage = 0;
        return;
    }
    if (IsTabBarButtonVisible(m_ActivePage))
        return;
    m_ActivePage = 0;
    for (int index = 0; index < m_TabCount; ++index) {
        if (IsTabBarButtonVisible(index)) {
            m_ActivePage = index;
            return;
        }
    }
}

bool TInlineEdit::validate()
{
    return true;
}

QString TInlineEdit::GetScreenTitle(const QString &)
{
    return QString();
}

QString TInlineEdit::GetIndexedButtonTooltip(int, const QString &)
{
    return QString();
}

void TInlineEdit::ResetSettings()
{
    RestoreSettings();
}

QPoint TInlineEdit::GetLastButtonPosition() const
{
    if (!IsTabBarVisible())
        return QPoint();
    for (int index = m_TabCount - 1; index >= 0; --index) {
        if (!IsTabBarButtonVisible(index))
            continue;
        const TPushButton *button = m_TabBarWidget->GetButton(index);
        return m_TabBarWidget->mapTo(this, button->geometry().topRight());
    }
    return QPoint();
}

bool TInlineEdit::HasPropertyPageTabs() const
{
    return m_TabBar;
}

EParamID TInlineEdit::GetActivePropertyPageParameter() const
{
    return EParamID(0);
}

void TInlineEdit::LoadActivePropertyPage(EParamID parameter)
{
    m_ActivePageParameter = parameter;
    m_KeepsActivePage = true;
    const int tab = (ConfigManager ? ConfigManager->GetParam(parameter).toInt() : 0) + (m_GeneralSettingsTab ? 1 : 0);
    m_ActivePage = tab >= 0 && tab < m_TabCount ? tab : 0;
}
