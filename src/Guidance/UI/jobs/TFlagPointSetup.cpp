/*
 * Lays the flag point presets out as buttons in columns and lets the operator change one at a time
 * through a shared editor window. Setup fills the editor with icons, builds the grid and connects
 * the signals. A press remembers the preset's index, loads its icon and name into the editor and
 * centres the editor over the page. On OK the values go to the flag point manager, and the page
 * reads the presets back and refreshes the pressed button. The remembered index links the two
 * halves of an edit, and -1 means that none is pending.
 */
#include "TFlagPointSetup.h"

#include "FlagPointIcons.h"
#include "ScreenGlobals.h"
#include "TFlagPointEditor.h"
#include "TPushButton.h"
#include "TScreen.h"

#include <QBrush>
#include <QButtonGroup>
#include <QGridLayout>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int ShownPresets = TFlagPointManager::PresetCount;
constexpr int IconInset = 10;

} // namespace

// The size is computed on the first call and kept, so later calls return the same value.
QSize TFlagPointSetup::GetOptionButtonSize()
{
    // Two columns fill the page, but none gets narrower than a column may be.
    static const QSize size(
        std::max((SETUP_WINDOW_WIDTH - IE_LEFT_BORDER - IE_RIGHT_BORDER) / 2, IE_MIN_COLUMN_WIDTH), OB_HEIGHT);
    return size;
}

// The editor is a child of the main screen, not of this page, which is why EditPreset has to
// translate coordinates before placing it. Icons and presets are copied from the manager here and
// used by Setup.
TFlagPointSetup::TFlagPointSetup(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_Icons(FlagPointIcons::Scaled(TFlagPointManager::Instance()->GetFlagPointIcons()))
    , m_Presets(TFlagPointManager::Instance()->GetFlagPointPresets())
    , m_Editor(new TFlagPointEditor(MainScreen))
    , m_Content(new QWidget(this))
{
    m_Editor->SetTitle(tr("Change Flag Point Preset"));
    m_Editor->hide();
}

void TFlagPointSetup::Setup()
{
    m_Editor->Setup();
    m_Editor->SetIcons(m_Icons);
    setWindowTitle(tr("Flag Point Presets"));
    TInlineEdit::Setup();
    SetFrameSize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT);

    m_Content->move(0, TITLEBAR_HEIGHT);
    m_Grid = new QGridLayout(m_Content);
    m_Grid->setContentsMargins(IE_LEFT_BORDER, 0, IE_RIGHT_BORDER, IE_TOP_MARGIN + IE_BOTTOM_MARGIN);
    m_Grid->setHorizontalSpacing(0);
    m_Grid->setVerticalSpacing(ROW_OFFSET - OB_HEIGHT);
    m_Group = new QButtonGroup(this);
    // The buttons act as plain push buttons that open the editor, so the group must not treat them
    // as one choice among several.
    m_Group->setExclusive(false);

    const QSize buttonSize = GetOptionButtonSize();
    // At least one row, because the value is a divisor below.
    const int rowsPerColumn = std::max(1, MAX_VISIBLE_ITEMS / 4);
    const int count = std::min(int(m_Presets.size()), ShownPresets);
    int column = 0;
    for (int i = 0; i < count; ++i) {
        auto *button = new TPushButton(m_Content, QString(), SharedPixmapId(48), SharedPixmapId(49), i, QString());
        button->SetBackgroundBorderArea(OB_LEFT, OB_TOP, OB_RIGHT, OB_BOTTOM);
        button->setFixedSize(buttonSize);
        button->SetAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter), false);
        button->SetText(m_Presets[i].name, QStringLiteral("Max Flag Point Presets %1").arg(i), true, QString(),
                        false);
        // A preset may name a type without an icon: it shows none.
        const QPixmap pixmap = QPixmap::fromImage(FlagPointIcons::ForType(m_Icons, m_Presets[i].icon));
        // Keeps a copy of the pixmap under its button; a later insert for the same button replaces
        // it.
        m_ButtonPixmaps.insert(button, pixmap);
        button->SetIconPixmaps(pixmap, pixmap);
        button->SetIconPosition(QPoint(OB_LEFT + IconInset, (buttonSize.height() - pixmap.height()) / 2));
        button->setVisible(true);
        m_Group->addButton(button, i);
        // Fills column by column: with four rows, button 5 goes to row 1 of column 1, as 5 - 1 * 4
        // = 1. The column advances after the last row of the current one.
        m_Grid->addWidget(button, i - column * rowsPerColumn, column);
        if ((i + 1) % rowsPerColumn == 0)
            ++column;
    }
    // Rounds up, so a partly filled column counts: nine presets in rows of four give (9 + 3) / 4 =
    // 3 columns. The loop's column counter would not do, since it has already moved on when the
    // last column is full. Without presets the width is still that of one column.
    const int columns = std::max(1, (count + rowsPerColumn - 1) / rowsPerColumn);
    m_Content->setFixedSize(IE_LEFT_BORDER + IE_RIGHT_BORDER + columns * buttonSize.width(),
                            height() - TITLEBAR_HEIGHT);
    m_Content->setAutoFillBackground(false);
    QPalette palette = m_Content->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::transparent));
    m_Content->setPalette(palette);

    connect(m_Group, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &TFlagPointSetup::EditPreset);
    // Cancelling the editor leaves the preset as it was: its Rejected() needs no answer.
    connect(m_Editor, &TFlagPointEditor::Accepted, this, &TFlagPointSetup::FinishedEditingPreset);
}

QList<int> TFlagPointSetup::GetScrollState() const
{
    // Each column stands for its first button, where the page shows it.
    QList<QRect> columns;
    // Before Setup there is no grid, and the list stays empty.
    for (int column = 0; m_Grid && column < m_Grid->columnCount(); ++column) {
        QLayoutItem *item = m_Grid->itemAtPosition(0, column);
        // Button positions are relative to the content widget, so they are mapped to the page
        // before the base class works out the scroll shares.
        if (QWidget *first = item ? item->widget() : nullptr)
            columns.append(QRect(m_Content->mapTo(this, first->pos()), first->size()));
    }
    return TInlineEdit::GetScrollState(columns);
}

// Preset indexes are the group's button ids. The cast holds because Setup puts nothing but
// TPushButton objects into this group.
TPushButton *TFlagPointSetup::GetPresetButton(int preset) const
{
    return m_Group ? static_cast<TPushButton *>(m_Group->button(preset)) : nullptr;
}

int TFlagPointSetup::GetPresetButtonCount() const
{
    return m_Group ? m_Group->buttons().size() : 0;
}

void TFlagPointSetup::EditPreset(int preset)
{
    if (preset < 0 || preset >= m_Presets.size())
        return;
    // FinishedEditingPreset needs this index to know where the result belongs. A cancelled edit
    // leaves it set, and the next press overwrites it.
    m_EditedPreset = preset;
    // Centred over the page, in the coordinates of the editor's own parent.
    QWidget *editorParent = m_Editor->parentWidget();
    // Goes through global coordinates because page and editor have different parents.
    const QPoint pageTopLeft = editorParent ? editorParent->mapFromGlobal(mapToGlobal(QPoint(0, 0))) : pos();
    // For example, an editor of 400 by 300 over a page of 800 by 480 at (0, 0) gets its corner at
    // (200, 90).
    const QRect centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_Editor->size(), QRect(pageTopLeft, size()));
    m_Editor->SelectIcon(m_Presets[preset].icon);
    m_Editor->SetName(m_Presets[preset].name);
    m_Editor->raise();
    m_Editor->move(centred.topLeft());
    m_Editor->ShowWindow(true);
}

void TFlagPointSetup::FinishedEditingPreset()
{
    // An acceptance with no edit pending must not store anything; the cast to unsigned below also
    // relies on this check.
    if (m_EditedPreset < 0)
        return;
    TFlagPointPreset preset;
    preset.icon = m_Editor->GetSelectedType();
    preset.name = m_Editor->GetName();
    TFlagPointManager *manager = TFlagPointManager::Instance();
    manager->SetFlagPointPreset(preset, uint(m_EditedPreset));
    // Read back so that the button shows what the manager holds, not what was typed. The list may
    // have a new length, hence the index check below.
    m_Presets = manager->GetFlagPointPresets();

    if (TPushButton *button = GetPresetButton(m_EditedPreset); button && m_EditedPreset < m_Presets.size()) {
        const TFlagPointPreset &stored = m_Presets[m_EditedPreset];
        button->SetIconPixmaps(QPixmap(), QPixmap());
        const QPixmap pixmap = QPixmap::fromImage(FlagPointIcons::ForType(m_Icons, stored.icon));
        m_ButtonPixmaps.insert(button, pixmap);
        button->SetIconPixmaps(pixmap, pixmap);
        button->SetText(stored.name, QStringLiteral("Edit Preset"), true, QString(), false);
        button->update();
    }
    m_EditedPreset = -1;
}
