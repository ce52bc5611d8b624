/*
 * Reads grouping texts from the configuration, turns the selected one into m_Grouping and lays out
 * the tank items to match. The selection is the pair m_ShowingCustom and m_Index; browsing,
 * creating and deleting change it and then go through ApplySelectedGrouping, which parses the text
 * and calls PositionTanks. InitTankGraphics has to run before that, because the number of tank
 * items limits which tanks a grouping may contain. Browsing leaves the configuration alone;
 * UpdateTankConfig writes the selection and each tank's role.
 */
#include "TTankGroupingManager.h"

#include "TConfigManager.h"
#include "TGraphicsTankItem.h"
#include "TTankGroupingGraphicsScene.h"
#include "TTankMapping.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QTimeLine>

#include <algorithm>
#include <numeric>

namespace {

// Each list base is followed by ten slots, so the texts from 9514 end at 9523, right before the
// names begin. Raising MaxGroupings would make the runs overlap.
constexpr int FactoryTextParam = 9514;
constexpr int FactoryNameParam = 9524;
constexpr int CustomTextParam = 9534;
constexpr int CustomNameParam = 9544;
constexpr int ConfiguredIsCustomParam = 9554;
constexpr int ConfiguredNumberParam = 9555;
constexpr int TankStatusParam = 9556;
constexpr int MeteredTankParam = 9565;
constexpr int FlexTankParam = 9578;
constexpr int TankHeight = 200;
constexpr int AnimationMilliseconds = 300;

QVariant Param(int id)
{
    // Without a configuration the invalid QVariant reads as an empty text, 0 or false.
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

void SetParam(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

// A tank's outline; a side joined to a neighbour is drawn straight and open.
QPixmap TankImage(bool joinedLeft, bool joinedRight, const QColor &colour)
{
    QPixmap image(TTankGroupingManager::TankWidth, TankHeight);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A joined side reaches the edge of the image, so that neighbouring tanks touch; a free side
    // keeps 8 units. A tank on its own is drawn from 8 to 117 of the 125.
    const qreal left = joinedLeft ? 0 : 8;
    const qreal right = TTankGroupingManager::TankWidth - (joinedRight ? 0 : 8);
    QPainterPath path;
    path.addRoundedRect(QRectF(left, 20, right - left, TankHeight - 60), joinedLeft || joinedRight ? 4 : 16, 16);
    painter.fillPath(path, colour);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPath(path);
    return image;
}

} // namespace

TTankGroupingManager::TTankGroupingManager(QWidget *widget)
    : m_Scene(new TTankGroupingGraphicsScene)
    , m_View(new QGraphicsView(widget))
    , m_TimeLine(new QTimeLine(AnimationMilliseconds))
{
    const QColor tank(70, 110, 160);
    const QColor grouped(60, 140, 90);
    m_TankImages[0] = TankImage(false, true, grouped);
    m_TankImages[1] = TankImage(true, true, grouped);
    m_TankImages[2] = TankImage(true, false, grouped.lighter(120));
    m_TankImages[3] = TankImage(true, false, grouped);
    m_TankImages[NormalImage] = TankImage(false, false, tank);
    m_TankImages[FlexImage] = TankImage(false, false, QColor(150, 110, 60));
    m_TimeLine->setUpdateInterval(20);
    // At value 0.5 a tank going from x 60 to x 245 stands at 152.5. The three bounds matter
    // because the items can be rebuilt with another count than the stored positions.
    QObject::connect(m_TimeLine, &QTimeLine::valueChanged, m_Scene, [this](qreal value) {
        for (int tank = 0; tank < m_TankItems.size() && tank < m_From.size() && tank < m_To.size(); ++tank)
            m_TankItems[tank]->setPos(m_From[tank] + (m_To[tank] - m_From[tank]) * value);
    });
}

TTankGroupingManager::~TTankGroupingManager()
{
    // The time line goes before the scene, since its slot moves the scene's items. Deleting the
    // scene deletes the tank items too, while m_TankImages, into which they were given pointers,
    // still exists.
    m_TimeLine->stop();
    delete m_TimeLine;
    delete m_Scene;
}

void TTankGroupingManager::InitializeView()
{
    m_View->setScene(m_Scene);
    m_View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_View->setFrameShape(QFrame::NoFrame);
    m_View->setStyleSheet(QStringLiteral("background: transparent"));
    m_View->setRenderHint(QPainter::Antialiasing);
}

void TTankGroupingManager::InitTankGraphics(bool withCapacity)
{
    // A running animation would otherwise go on moving items that are being deleted.
    m_TimeLine->stop();
    qDeleteAll(m_TankItems);
    m_TankItems.clear();
    const int tanks = TTankMapping::GetInstance()->GetMappedTankCount();
    for (int tank = 0; tank < tanks; ++tank) {
        auto *item = new TGraphicsTankItem(tank);
        item->SetPixmap(&m_TankImages[NormalImage]);
        if (!withCapacity)
            item->HideCapacity();
        m_Scene->addItem(item);
        m_TankItems << item;
        // Called once the item is in both the scene and m_TankItems, so an override can reach it
        // by its index.
        InitTankItem(tank);
    }
}

void TTankGroupingManager::InitTankItem(int)
{
}

void TTankGroupingManager::ReadTankGroupingFromConfig()
{
    const auto read = [](int textBase, int nameBase, QStringList &texts, QStringList &names) {
        texts.clear();
        names.clear();
        for (int n = 0; n < MaxGroupings; ++n) {
            const QString text = Param(textBase + n).toString();
            // Texts in slots 0, 1 and 3 give a list of two, as the empty slot 2 ends it.
            if (text.isEmpty())
                break;
            texts << text;
            names << Param(nameBase + n).toString();
        }
        return texts.size();
    };
    m_FactoryCount = read(FactoryTextParam, FactoryNameParam, m_FactoryGroupings, m_FactoryNames);
    m_CustomCount = read(CustomTextParam, CustomNameParam, m_CustomGroupings, m_CustomNames);
    m_ShowingCustom = Param(ConfiguredIsCustomParam).toBool();
    // An empty configured list gives way to the other one; with both empty the factory list stays
    // selected and the grouping has no groups.
    if (m_ShowingCustom && m_CustomCount == 0)
        m_ShowingCustom = false;
    else if (!m_ShowingCustom && m_FactoryCount == 0 && m_CustomCount > 0)
        m_ShowingCustom = true;
    const int count = m_ShowingCustom ? m_CustomCount : m_FactoryCount;
    // The stored number is 1-based: 3 in a list of two gives index 1, and an unset 0 gives index
    // 0. The inner max keeps the clamp range valid for an empty list.
    m_Index = std::clamp(Param(ConfiguredNumberParam).toInt() - 1, 0, std::max(0, count - 1));
}

QString TTankGroupingManager::SelectedText() const
{
    const QStringList &texts = m_ShowingCustom ? m_CustomGroupings : m_FactoryGroupings;
    // An index outside the list gives an empty text, which parses to no groups.
    return texts.value(m_Index);
}

void TTankGroupingManager::ApplySelectedGrouping(bool animated)
{
    m_Grouping = TTankGrouping(SelectedText(), m_TankItems.size());
    PositionTanks(animated);
}

void TTankGroupingManager::PositionTanks(bool animated)
{
    const int tanks = m_TankItems.size();
    // Parsing the text again fits the grouping to the present tanks: "1 2 3/" with two tanks
    // becomes "1 2/".
    if (m_Grouping.GetTankCount() != tanks)
        m_Grouping = TTankGrouping(m_Grouping.ToText(), tanks);
    const TTankMapping *mapping = TTankMapping::GetInstance();
    const auto byLocation = [mapping](int a, int b) { return mapping->GetTankLocation(a) < mapping->GetTankLocation(b); };
    QVector<int> order(tanks);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), byLocation);
    QVector<bool> placed(tanks, false);
    m_To = QVector<QPointF>(tanks);
    const bool flexLast = Param(FlexTankParam).toBool();
    qreal x = TankGap;
    for (const int tank : order) {
        if (placed[tank])
            continue;
        // A group is placed whole where its frontmost tank comes up. With four tanks and "1 3/",
        // tanks 0 and 2 go to x 60 and 185, then tank 1 to 370 and tank 3 to 555.
        QVector<int> block {tank};
        const int group = m_Grouping.GetTankGroupId(tank);
        if (group >= 0) {
            block = {m_Grouping.GetMeteredTankId(group)};
            for (int k = 0; k < m_Grouping.GetNumberOfNonMeteredTanksInGroup(group); ++k)
                block << m_Grouping.GetNonMeteredTankId(group, k);
            // Sorted by place, so the metered tank need not be at the left end.
            std::stable_sort(block.begin(), block.end(), byLocation);
        }
        for (int k = 0; k < block.size(); ++k) {
            const int member = block[k];
            placed[member] = true;
            m_To[member] = QPointF(x, 0);
            x += TankWidth;
            int image = NormalImage;
            // Only the last tank by index can show the flex image, and only outside a group. In a
            // group of three the images are 0, 1 and 3.
            if (block.size() == 1)
                image = flexLast && member == tanks - 1 ? FlexImage : NormalImage;
            else
                image = k == 0 ? 0 : k == block.size() - 1 ? 3 : 1;
            m_TankItems[member]->SetPixmap(&m_TankImages[std::size_t(image)]);
            m_TankItems[member]->setZValue(0);
        }
        x += TankGap;
    }
    // Stopped in both cases, or an earlier animation would pull the tanks away from their new
    // places.
    m_TimeLine->stop();
    if (!animated) {
        for (int tank = 0; tank < tanks; ++tank)
            m_TankItems[tank]->setPos(m_To[tank]);
        return;
    }
    // Starting from the present positions lets an interrupted animation turn towards the new
    // layout without a jump. They must be stored before the time line starts, as its slot reads
    // them.
    m_From = QVector<QPointF>(tanks);
    for (int tank = 0; tank < tanks; ++tank)
        m_From[tank] = m_TankItems[tank]->pos();
    m_TimeLine->setCurrentTime(0);
    m_TimeLine->start();
}

void TTankGroupingManager::ShowNextTankGrouping()
{
    // The custom list follows the factory list, without wrapping round: two factory groupings and
    // one custom are shown as factory 0, factory 1, custom 0, and then nothing changes.
    if (m_ShowingCustom) {
        if (m_Index >= m_CustomCount - 1)
            return;
        ++m_Index;
    } else if (m_Index < m_FactoryCount - 1) {
        ++m_Index;
    } else if (m_CustomCount > 0) {
        m_ShowingCustom = true;
        m_Index = 0;
    } else {
        return;
    }
    ApplySelectedGrouping(true);
}

void TTankGroupingManager::ShowPreviousTankGrouping()
{
    if (m_Index > 0) {
        // The reverse path: from the first custom grouping it goes back to the last factory one.
        --m_Index;
    } else if (m_ShowingCustom && m_FactoryCount > 0) {
        m_ShowingCustom = false;
        m_Index = m_FactoryCount - 1;
    } else {
        return;
    }
    ApplySelectedGrouping(true);
}

void TTankGroupingManager::WriteList(int textBase, int nameBase, const QStringList &texts,
                                     const QStringList &names) const
{
    // All ten slots are written, the ones past the list with empty values, so that entries of a
    // formerly longer list do not come back on the next read.
    for (int n = 0; n < MaxGroupings; ++n) {
        SetParam(textBase + n, texts.value(n));
        SetParam(nameBase + n, names.value(n));
    }
}

void TTankGroupingManager::CreateTankGrouping(const QString &name)
{
    if (m_CustomCount >= MaxGroupings)
        return;
    // The lists are public, so they are cut to the count before the new entry is appended at index
    // m_CustomCount.
    m_CustomGroupings = m_CustomGroupings.mid(0, m_CustomCount);
    m_CustomNames = m_CustomNames.mid(0, m_CustomCount);
    m_CustomGroupings << m_Grouping.ToText();
    m_CustomNames << name;
    m_CustomCount = m_CustomGroupings.size();
    WriteList(CustomTextParam, CustomNameParam, m_CustomGroupings, m_CustomNames);
    m_ShowingCustom = true;
    m_Index = m_CustomCount - 1;
    ApplySelectedGrouping(false);
}

void TTankGroupingManager::DeleteTankGrouping()
{
    // The references stay bound to the list deleted from, even after m_ShowingCustom is switched
    // below.
    QStringList &texts = m_ShowingCustom ? m_CustomGroupings : m_FactoryGroupings;
    QStringList &names = m_ShowingCustom ? m_CustomNames : m_FactoryNames;
    int &count = m_ShowingCustom ? m_CustomCount : m_FactoryCount;
    if (m_Index < 0 || m_Index >= texts.size())
        return;
    texts.removeAt(m_Index);
    names.removeAt(m_Index);
    count = texts.size();
    if (m_ShowingCustom)
        WriteList(CustomTextParam, CustomNameParam, texts, names);
    else
        WriteList(FactoryTextParam, FactoryNameParam, texts, names);
    // The configured grouping keeps pointing at the same grouping.
    const int configured = Param(ConfiguredNumberParam).toInt() - 1;
    // The variable is 0-based, so writing it back lowers the 1-based number by one: with number 3
    // configured, deleting index 0 stores 2.
    if (Param(ConfiguredIsCustomParam).toBool() == m_ShowingCustom && configured > m_Index)
        SetParam(ConfiguredNumberParam, configured);
    if (count > 0) {
        // Deleting index 2 of three shows index 1; deleting index 0 shows the former index 1.
        m_Index = std::min(m_Index, count - 1);
    } else {
        m_ShowingCustom = !m_ShowingCustom;
        m_Index = 0;
    }
    ApplySelectedGrouping(false);
}

void TTankGroupingManager::UpdateTankConfig()
{
    SetParam(ConfiguredIsCustomParam, m_ShowingCustom);
    SetParam(ConfiguredNumberParam, m_Index + 1);
    m_MarkedTanks.clear();
    // The status slots 9556 to 9564 end where the metered tank slots begin, which limits the loop
    // to nine tanks.
    const int tanks = std::min(m_Grouping.GetTankCount(), MeteredTankParam - TankStatusParam);
    for (int tank = 0; tank < tanks; ++tank) {
        const int status = m_Grouping.GetTankGroupingStatus(tank);
        const int group = m_Grouping.GetTankGroupId(tank);
        // A tank outside any group counts as its own meter. Four tanks with "1 2 3/" get the
        // statuses 1, 2, 2, 0 and the metered tanks 1, 1, 1, 4.
        const int metered = (group >= 0 ? m_Grouping.GetMeteredTankId(group) : tank) + 1;
        // Compared before the writes below, which would hide the change.
        if (Param(TankStatusParam + tank).toInt() != status || Param(MeteredTankParam + tank).toInt() != metered)
            m_MarkedTanks.insert(tank);
        SetParam(TankStatusParam + tank, status);
        SetParam(MeteredTankParam + tank, metered);
    }
}
