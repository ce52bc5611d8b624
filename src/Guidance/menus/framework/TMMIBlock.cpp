/*
 * Shows one dashboard section per hard key with the function assigned to it. The constructor
 * appends the sections and copies the manager's assignments. The change slots merely clear
 * m_AssignmentsLoaded; the next refreshData then copies the list again, matches each key's
 * configured module and function names against it and stores the resulting icon and text. drawIcon
 * paints from these stored values, so painting never searches the assignments. Without a manager
 * the constructor appends no sections and makes no connections.
 */
#include "TMMIBlock.h"

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TMMIButtonLogic.h"
#include "TSharedPixmapManager.h"
#include "TVerdaController.h"

#include <QPainter>

#include <algorithm>

namespace {

// Hard keys with their own numbered icons instead of F-keys.
constexpr int NumberedKeysFeature = 45;
constexpr int FirstKeyModuleParam = TMMIFunctionManager::FirstKeyModuleParam;
constexpr int FirstKeyFunctionParam = TMMIFunctionManager::FirstKeyFunctionParam;
constexpr int IconSize = 34;
constexpr int SmallIconSize = 16;
constexpr int BlockGaugeWidth = 86;

// False while no features object exists, so the keys then count as F-keys.
bool NumberedKeys()
{
    const TAppFeatures *features = GetAppFeatures();
    return features && features->IsAvailable(EFeature(NumberedKeysFeature));
}

// A null pixmap is returned as it is, since QPixmap::scaled warns about one. The result is a
// square of the given size, even if that distorts the picture.
QPixmap Scaled(const QPixmap &pixmap, int size)
{
    return pixmap.isNull() ? pixmap : pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The last non-empty part of a short text whose levels are separated by code 7.
QString FunctionPart(const QString &shortText)
{
    // Skipping empty parts makes a trailing separator harmless: with | for code 7, "A|B|" gives
    // "B".
    const QStringList parts = shortText.split(QChar(7), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

QPixmap IconOrRequired(const QString &name)
{
    const QPixmap icon = TSharedPixmapManager::GetIcon(name, IconSize, false);
    return icon.isNull() ? TSharedPixmapManager::GetIcon(QStringLiteral("REQ_ICON"), IconSize, false) : icon;
}

} // namespace

TMMIFunctionManager *TMMIBlock::DefaultFunctionManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_mmiFunctionManager : nullptr;
}

// Key indices count from 0 and the file names from 1: key 0 gives F1.png, or VDC_1.png with
// numbered keys.
QString TMMIBlock::KeyIconPath(int key)
{
    return QStringLiteral(":/Icons/Resources/%1%2.png")
        .arg(NumberedKeys() ? QStringLiteral("VDC_") : QStringLiteral("F"))
        .arg(key + 1);
}

// The key count is settled here for the block's life: four with numbered keys, otherwise three. It
// must not exceed MaxKeys, the size of the per-key arrays.
TMMIBlock::TMMIBlock(TMMIFunctionManager *manager)
    : TDashboardBlock(DASHBOARD_PANEL_STANDARD_WIDTH, DASHBOARD_PANEL_STANDARD_HEIGHT, BlockGaugeWidth, QString(),
                      false)
    , m_KeyCount(NumberedKeys() ? 4 : 3)
    , m_Manager(manager)
{
    SetBlockName(tr("%1 Function key allocation").arg(TMMIButtonLogic::MMIName(GetAppFeatures())));
    if (!manager)
        return;
    m_Assignments = manager->GetAssignments();
    for (int key = 0; key < m_KeyCount; ++key) {
        m_KeyIcons[key] = QPixmap(KeyIconPath(key));
        m_KeyIcons34[key] = Scaled(m_KeyIcons[key], IconSize);
        m_KeyIcons16[key] = Scaled(m_KeyIcons[key], SmallIconSize);
        TInfo info;
        // The configured names have not been read yet, so the label starts as the bare key name;
        // the first refreshData adds the function.
        info.label = SectionName(key, false);
        info.id = FirstSelectionParam + key;
        info.gauge = m_KeyIcons34[key];
        info.icon = m_KeyIcons34[key];
        info.smallIcon = m_KeyIcons16[key];
        info.selected = true;
        info.live = true;
        AppendInfo(info);
    }
    connect(manager, &TMMIFunctionManager::MMIFunctionAssignmentAdded, this, &TMMIBlock::OnMMIFunctionAssignmentAdded);
    connect(manager, &TMMIFunctionManager::MMIFunctionAssignmentChanged, this,
            &TMMIBlock::OnMMIFunctionAssignmentChanged);
    connect(manager, &TMMIFunctionManager::MMIFunctionAssignmentRemoved, this,
            &TMMIBlock::OnMMIFunctionAssignmentRemoved);
    // A key can be given another function without any change in the manager's list, so the
    // function parameters are watched too. All MaxKeys of them are connected, whatever the key
    // count, and the destructor disconnects the same range.
    if (ConfigManager) {
        for (int key = 0; key < MaxKeys; ++key)
            ConfigManager->ConnectParamChanged(EParamID(FirstKeyFunctionParam + key), this,
                                               SLOT(OnMMIFunctionAssignmentChanged()));
    }
}

TMMIBlock::~TMMIBlock()
{
    if (ConfigManager) {
        for (int key = 0; key < MaxKeys; ++key)
            ConfigManager->DisconnectParamChanged(EParamID(FirstKeyFunctionParam + key), this,
                                                  SLOT(OnMMIFunctionAssignmentChanged()));
    }
}

void TMMIBlock::OnMMIFunctionAssignmentAdded()
{
    m_AssignmentsLoaded = false;
}

void TMMIBlock::OnMMIFunctionAssignmentChanged()
{
    m_AssignmentsLoaded = false;
}

void TMMIBlock::OnMMIFunctionAssignmentRemoved()
{
    m_AssignmentsLoaded = false;
}

// The result points into m_Assignments and is valid only until refreshData replaces that list.
// Both names must match; null means a key out of range or a function that the list doesn't hold.
const TMMIFunctionAssignment *TMMIBlock::AssignmentOf(int key) const
{
    if (key < 0 || key >= m_KeyCount)
        return nullptr;
    for (const TMMIFunctionAssignment &assignment : m_Assignments) {
        if (assignment.m_ModuleName == m_KeyModules[key] && assignment.m_FunctionName == m_KeyFunctions[key])
            return &assignment;
    }
    return nullptr;
}

QString TMMIBlock::SectionName(int key, bool withFunction) const
{
    const TMMIFunctionAssignment *assignment = withFunction ? AssignmentOf(key) : nullptr;
    // Key 0 gives "F1", or "1" with numbered keys; trimming removes the blank left when there is
    // no function text. That text is filled in last, so a percent sign in it can't be taken for a
    // place marker.
    return QStringLiteral("%1%2 %3")
        .arg(NumberedKeys() ? QString() : QStringLiteral("F"))
        .arg(key + 1)
        .arg(assignment ? FunctionPart(assignment->m_ShortText) : QString())
        .trimmed();
}

void TMMIBlock::refreshData()
{
    const bool wasLoaded = m_AssignmentsLoaded;
    bool reloading = false;
    // The flag starts false, so the first refresh loads as well. If the manager has been deleted,
    // the QPointer is null and the last copy stays in use.
    if (!m_AssignmentsLoaded && m_Manager) {
        m_Assignments = m_Manager->GetAssignments();
        reloading = true;
    }
    // The smaller count keeps the loop off sections that were never appended, as when there was no
    // manager.
    const int keys = std::min(m_KeyCount, GetInfoCount());
    for (int key = 0; key < keys; ++key) {
        const QString module = ConfigManager ? ConfigManager->GetParam(EParamID(FirstKeyModuleParam + key)).toString()
                                             : QString();
        const QString function =
            ConfigManager ? ConfigManager->GetParam(EParamID(FirstKeyFunctionParam + key)).toString() : QString();
        // A reload resolves every key again even if its names are unchanged, because the
        // assignment behind them may have a new icon or text or be gone.
        if (reloading || module != m_KeyModules[key] || function != m_KeyFunctions[key]) {
            m_KeyModules[key] = module;
            m_KeyFunctions[key] = function;
            if (const TMMIFunctionAssignment *assignment = AssignmentOf(key)) {
                m_FunctionIcons[key] = IconOrRequired(assignment->m_IconName);
                m_FunctionTexts[key] = FunctionPart(assignment->m_ShortText);
            } else {
                m_FunctionIcons[key] = IconOrRequired(QStringLiteral("REQ_ICON"));
                m_FunctionTexts[key] = tr("N/A");
            }
        }
        // Sections after the first shown one have room for the text instead of the icon.
        const bool showText = GetSections() > 2 && GetFirstSelectedSection() < key;
        UpdateText(key, showText ? m_FunctionTexts[key] : QString(), nullptr, false, true);
    }
    // Runs after the loop because SectionName finds the function through the names stored there.
    // Later refreshes skip the labels until a slot clears the flag.
    if (!wasLoaded) {
        for (int key = 0; key < keys; ++key)
            SetInfoLabel(key, SectionName(key, true));
        m_AssignmentsLoaded = true;
    }
}

int TMMIBlock::GetFirstSelectedSection() const
{
    for (int i = 0; i < GetInfoCount(); ++i) {
        if (GetInfo(i).selected)
            return i;
    }
    return 0;
}

int TMMIBlock::GetMinimumWidth() const
{
    return DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_WIDTH / 2 : TDashboardBlock::GetMinimumWidth();
}

int TMMIBlock::GetMaximumWidth() const
{
    return DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_WIDTH : TDashboardBlock::GetMaximumWidth();
}

QPixmap TMMIBlock::GetFunctionIcon(int key) const
{
    return key >= 0 && key < m_KeyCount ? m_FunctionIcons[key] : QPixmap();
}

QString TMMIBlock::GetFunctionText(int key) const
{
    return key >= 0 && key < m_KeyCount ? m_FunctionTexts[key] : QString();
}

// Adds the function's icon to the key icon that the base draws. An index outside the keys has no
// function icon and goes to the base alone.
void TMMIBlock::drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index)
{
    const int sections = GetSections();
    const QRect atLeft(4, rect.top(), pixmap.width(), pixmap.height());
    if (index < 0 || index >= m_KeyCount) {
        TDashboardBlock::drawIcon(painter, sections == 1 ? atLeft : rect, pixmap, index);
        return;
    }
    const QPixmap &function = m_FunctionIcons[index];
    // A single section has the key icon 4 pixels from the left edge and the function icon near a
    // quarter of the width: at rect.left() 0 and width 200 it starts at 46.
    if (sections == 1) {
        TDashboardBlock::drawIcon(painter, atLeft, pixmap, index);
        if (painter && !function.isNull())
            painter->drawPixmap(rect.left() + rect.width() / 4 - 4, rect.top(), function);
        return;
    }
    // With more than two sections this is the counterpart of showText in refreshData: sections up
    // to the first selected one get the icon, later ones the text. A key icon 34 pixels wide puts
    // the function icon 51 pixels to the right.
    if (sections == 2 || index <= GetFirstSelectedSection()) {
        if (painter && !function.isNull())
            painter->drawPixmap(rect.translated(3 * pixmap.width() / 2, 0), function);
    }
    TDashboardBlock::drawIcon(painter, rect, pixmap, index);
}
