#include "TASCSetup.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TASCBoomOverride.h"
#include "TASCCoordinator.h"
#include "TAppUserLevels.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TLabel.h"
#include "TMMIFunctionManager.h"
#include "TMessageDialog.h"
#include "TPropertySliderWidget.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TVarazodASCSetupWindow.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QFont>
#include <QPixmap>

#include <cmath>

const char *const TASCSetup::ModuleName = "GUIDANCE";
const char *const TASCSetup::FunctionName = "TOGGLE_ASC_ON_OFF";

namespace {

constexpr int BoomCount = 6;
constexpr EParamID BoundaryLimitParam = EParamID(9131);
constexpr EParamID IsobusSectionSetupParam = EParamID(6580);

constexpr EFeature SectionControlFeature = EFeature(14);
constexpr EFeature VarazodFeature = EFeature(72);
constexpr EControl SectionControlSetupControl = EControl(158);

constexpr int HeadlandLimit = 3;
constexpr int ManualControlMode = 2;
constexpr int ASCSetupRowHeight = 71;
constexpr int ASCSetupMargin = 4;
constexpr int ASCSetupIconHeight = 46;
constexpr int TimerInterval = 200;

TMMIFunctionManager *FunctionManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_mmiFunctionManager : nullptr;
}

QString OverlapIcon(float value)
{
    return QStringLiteral("ASCOverlap") + QString::number(std::floor(double(value) * 0.1) * 10.0);
}

// The booms with a tank, and drill control as one more.
int BoomsInUse()
{
    const int booms = ConsoleParam(BoomCountParam).toInt();
    const int tanks = ConsoleParam(TankCountParam).toInt();
    int inUse = 0;
    for (int boom = 0; boom < booms; ++boom) {
        for (int tank = 0; tank < tanks; ++tank) {
            if (ConsoleParam(ChannelBoomParam + tank).toInt() == boom) {
                ++inUse;
                break;
            }
        }
    }
    return inUse + (ConsoleParam(DrillControlParam).toBool() ? 1 : 0);
}

} // namespace

TASCSetup::TASCSetup(QWidget *parent, TAppUserLevels *levels)
    : TMiniWindow(parent)
    , m_UserLevels(levels)
{
    const int w = MINI_WINDOW_CONTENT_WIDTH;
    if (!IsFeatureAvailable(VarazodFeature)) {
        TEditItem item;
        item.Kind = TEditItem::NumberKind;
        item.Minimum = 0.0;
        item.Maximum = 100.0;
        item.Value = ConsoleParam(InnerModeParam).toInt();
        item.Step = 1.0;
        m_ControlModeSlider = new TPropertySliderWidget(this, item, QStringLiteral("Control Mode"));
        m_ControlModeSlider->SetLabelIcon(OverlapIcon(float(item.Value)));
        m_ControlModeSlider->setObjectName(QStringLiteral("Control Mode"));
        m_ControlModeSlider->setGeometry(0, 5, w, 90);
        connect(m_ControlModeSlider, &TPropertySliderWidget::ValueChanged, this, &TASCSetup::OnSimpleSliderChanged);

        m_ControlModeLabel = new TLabel(tr("CONTROL MODE"), this);
        QFont font(QString::fromLatin1(CONDENSED_FONT));
        font.setPixelSize(14);
        font.setWeight(75);
        m_ControlModeLabel->setFont(font);
        QPalette palette = m_ControlModeLabel->palette();
        palette.setColor(QPalette::WindowText, regularLabelTextColor);
        m_ControlModeLabel->setPalette(palette);
        m_ControlModeLabel->setGeometry(ASCSetupMargin, 5, w - 2 * ASCSetupMargin, 20);
    } else {
        m_ControlModeButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, QString());
        m_ControlModeButton->SetIcon(QStringLiteral("ASCOverlap40"), QSize(-1, -1), true);
        m_ControlModeButton->SetFontProperties(regularTextColor, 14, Qt::AlignLeft | Qt::AlignVCenter);
        m_ControlModeButton->setGeometry(ASCSetupMargin, 5, w - 2 * ASCSetupMargin, ASCSetupRowHeight);
        m_ControlModeButton->SetIconPosition(QPoint(10, (m_ControlModeButton->height() - ASCSetupIconHeight) / 2));
        m_ControlModeWindow = new TVarazodASCSetupWindow(this);
        connect(m_ControlModeButton, &QPushButton::clicked, m_ControlModeWindow,
                qOverload<>(&TVarazodASCSetupWindow::ShowWindow));
        connect(m_ControlModeWindow, &TWindow::Ok, this, &TASCSetup::OnVarazodSetupWindowOK);
        OnVarazodSetupWindowOK();
    }

    TEditItem limits;
    limits.Kind = TEditItem::ChoiceKind;
    limits.Minimum = 0.0;
    limits.Maximum = 3.0;
    limits.Value = 0.0;
    limits.Step = 1.0;
    for (const QString &choice : {tr("Unlimited"), tr("Field Boundary"), tr("Safety Zone"), tr("Headland")})
        limits.Options.append(choice);
    m_BoundaryLimitWidget = new TPropertyWidget(this, -1);
    m_BoundaryLimitWidget->setObjectName(QStringLiteral("BoundaryLimitButton"));
    // The rows keep the margin the control mode's label keeps from the window's edge.
    m_BoundaryLimitWidget->setGeometry(ASCSetupMargin, 78, w - 2 * ASCSetupMargin, ASCSetupRowHeight);
    m_BoundaryLimitWidget->SetPropertyIcon(QStringLiteral("MViewBoundaryLimit"));
    m_BoundaryLimitWidget->SetPropertyName(tr("BOUNDARY LIMIT"));
    m_BoundaryLimitWidget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_BoundaryLimitWidget->SetProperties(limits);
    connect(m_BoundaryLimitWidget, &TPropertyWidget::ValueChanged, this, &TASCSetup::OnBoundaryLimitChanged);

    m_MasterButton = new TPushButton(this, -1, QString());
    m_MasterButton->setGeometry(ASCSetupMargin, m_BoundaryLimitWidget->geometry().bottom() + 1, w - 2 * ASCSetupMargin,
                                ASCSetupRowHeight);
    m_MasterButton->SetIconPosition(QPoint(10, (m_MasterButton->height() - ASCSetupIconHeight) / 2));
    m_MasterButton->SetFontProperties(regularButtonTextColor, 15, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    connect(m_MasterButton, &QPushButton::clicked, this, &TASCSetup::OnASCMasterOverrideChanged);

    m_BoomOverrideButton = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, QString());
    m_BoomOverrideButton->SetFontProperties(regularButtonTextColor, 15,
                                            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap);
    m_BoomOverrideButton->SetText(tr("Boom Override"), QStringLiteral("Boom Override"), true, QString(), false);
    connect(m_BoomOverrideButton, &QPushButton::clicked, this, &TASCSetup::OnASCBoomOverrideClicked);

    m_BoomOverride = new TASCBoomOverride(MainScreen);

    UseTimer(TimerInterval);
    connect(GetTimer(), &QTimer::timeout, this, &TASCSetup::OnTimeout);
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(BoundaryLimitParam, this, SLOT(Refresh()));
    if (TMMIFunctionManager *functions = FunctionManager())
        functions->AddFunction(QLatin1String(ModuleName), QLatin1String(FunctionName), tr("Toggle ASC On/Off"),
                               tr("Toggle ASC On/Off"), QStringLiteral("AutoSectionControlOn"), this, true, true);
}

TASCSetup::~TASCSetup()
{
    if (ConfigManager)
        ConfigManager->DisconnectParamChanged(BoundaryLimitParam, this, SLOT(Refresh()));
    if (TMMIFunctionManager *functions = FunctionManager())
        functions->RemoveFunction(QLatin1String(ModuleName), QLatin1String(FunctionName));
    // Both belong to the main screen, which may have gone first; they serve this window
    // only.
    delete m_BoomOverride.data();
    delete m_MessageDialog.data();
}

void TASCSetup::Setup()
{
    TMiniWindow::Setup();
    UpdateBoundaryLimitChoices();
    SetTitle(tr("Auto Section Control"));
}

bool TASCSetup::IsAccessible()
{
    return m_UserLevels && m_UserLevels->IsControlAccessible(SectionControlSetupControl)
           && IsFeatureVisible(SectionControlFeature);
}

void TASCSetup::OnMMIFunctionPress(const QString &module, const QString &function)
{
    if (module == QLatin1String(ModuleName) && function == QLatin1String(FunctionName))
        QMetaObject::invokeMethod(this, "OnASCMasterOverrideChanged");
}

void TASCSetup::showEvent(QShowEvent *event)
{
    TMiniWindow::showEvent(event);
    OnTimeout();
    LayOutRows();
    UpdateBoundaryLimitChoices();
    Refresh();
}

void TASCSetup::resizeEvent(QResizeEvent *event)
{
    TMiniWindow::resizeEvent(event);
    LayOutRows();
}

// The rows take the window's content width: the mini window's in the strip, the whole
// view's where it is shown over the map as a full view.
void TASCSetup::LayOutRows()
{
    const int w = qMax(MINI_WINDOW_CONTENT_WIDTH, GetContentArea()->width());
    if (m_ControlModeSlider)
        m_ControlModeSlider->setGeometry(0, 5, w, 90);
    if (m_ControlModeLabel)
        m_ControlModeLabel->setGeometry(ASCSetupMargin, 5, w - 2 * ASCSetupMargin, 20);
    if (m_ControlModeButton)
        m_ControlModeButton->setGeometry(ASCSetupMargin, 5, w - 2 * ASCSetupMargin, ASCSetupRowHeight);
    m_BoundaryLimitWidget->setGeometry(ASCSetupMargin, 78, w - 2 * ASCSetupMargin, ASCSetupRowHeight);
    const QRect limit = m_BoundaryLimitWidget->geometry();
    m_MasterButton->move(ASCSetupMargin, limit.bottom() + 1);
    if (BoomsInUse() >= 2) {
        m_MasterButton->setFixedWidth(limit.width() / 2);
        m_BoomOverrideButton->setFixedSize(m_MasterButton->size());
        m_BoomOverrideButton->move(m_MasterButton->x() + m_MasterButton->width(), m_MasterButton->y());
        m_BoomOverrideButton->show();
    } else {
        m_MasterButton->setFixedWidth(limit.width());
        m_BoomOverrideButton->setFixedSize(m_MasterButton->size());
        m_BoomOverrideButton->move(m_MasterButton->pos());
        m_BoomOverrideButton->hide();
    }
}

void TASCSetup::UpdateBoundaryLimitChoices()
{
    QList<int> supported;
    TASCCoordinator::GetSupportedLimitModes(ConsoleParam(ImplementKindParam).toInt(), supported);
    TEditItem item = m_BoundaryLimitWidget->GetProperties();
    item.OptionsAvailable.clear();
    for (int mode = 0; mode <= HeadlandLimit; ++mode)
        item.OptionsAvailable.append(supported.contains(mode)
                                     && (mode != HeadlandLimit || IsFeatureVisible(HeadlandFeature)));
    m_BoundaryLimitWidget->SetProperties(item);
}

void TASCSetup::Refresh()
{
    if (m_ControlModeSlider)
        m_ControlModeSlider->SetCurrentValue(float(ConsoleParam(InnerModeParam).toInt()));

    const int mode = ConsoleParam(BoundaryLimitParam).toInt();
    m_BoundaryLimitWidget->SetNumericalValue(mode);
    if (mode == -1)
        m_BoundaryLimitWidget->SetPropertyValue(tr("Not Supported"));

    QString text;
    QString icon;
    int background = 5;
    if (ConsoleParam(MasterOverrideParam).toInt() != 0) {
        text = tr("ASC OFF");
        icon = QStringLiteral("AutoSectionControlOverride");
        background = 7;
        m_BoomOverrideButton->setEnabled(false);
    } else if (!m_BoomOverrideButton->isVisible() && m_ManualMode && ConsoleParam(IsobusSectionSetupParam).toInt() != 1) {
        text = tr("ASC Inhibited (Manual Mode)");
        icon = QStringLiteral("AutoSectionControlOverride");
        background = 9;
    } else {
        text = tr("ASC ON");
        icon = QStringLiteral("AutoSectionControlOn");
        m_BoomOverrideButton->setEnabled(true);
    }
    m_MasterButton->SetBackground(SharedPixmapId(background));
    m_MasterButton->SetBackgroundSelected(SharedPixmapId(background + 1));
    m_MasterButton->SetIcon(icon, QSize(-1, -1), true);
    m_MasterButton->SetIconPosition(QPoint(10, (m_MasterButton->height() - STANDARD_ICON_SIZE) / 2));
    m_MasterButton->SetText(text, QStringLiteral("ASCOverride"), true, QString(), false);
    update();
}

void TASCSetup::OnTimeout()
{
    TFeatureManager *features = ConsoleFeatures();
    if (ConsoleParam(IsobusSectionSetupParam).toInt() == 1 || !features)
        return;
    const bool old = m_ManualMode;
    m_ManualMode = false;
    for (int channel : features->GetRateChannels(false)) {
        TBaseECURateLogic *logic = features->GetRateLogic(channel);
        if (logic && ConsoleParam(ChannelBoomParam + channel).toInt() == 0 && logic->GetControlMode() == ManualControlMode) {
            m_ManualMode = true;
            break;
        }
    }
    if (m_ManualMode != old)
        Refresh();
}

void TASCSetup::OnASCMasterOverrideChanged()
{
    ConsoleSetParam(MasterOverrideParam, ConsoleParam(MasterOverrideParam).toInt() == 0 ? 1 : 0);
    Refresh();
}

void TASCSetup::OnBoundaryLimitChanged()
{
    ApplyBoundaryLimit(int(m_BoundaryLimitWidget->GetNumericalValue()));
    Refresh();
}

void TASCSetup::ApplyBoundaryLimit(int mode)
{
    QString message;
    int replacement = mode;
    if (TASCCoordinator::ValidateLimitMode(mode, &replacement, &message)) {
        ConsoleSetParam(BoundaryLimitParam, mode);
        return;
    }
    if (!m_MessageDialog) {
        m_MessageDialog = new TMessageDialog(MainScreen, tr("ASC Setup"), QString(), TMessageDialog::OkDialog, false,
                                             QPixmap());
        m_MessageDialog->Setup();
    }
    m_MessageDialog->SetMessage(message);
    m_MessageDialog->ShowWindow(false);
}

void TASCSetup::OnSimpleSliderChanged(float value)
{
    const int overlap = int(value);
    for (int boom = 0; boom < BoomCount; ++boom) {
        ConsoleSetParam(InnerModeParam + boom, overlap);
        ConsoleSetParam(OuterModeParam + boom, overlap);
    }
    if (m_ControlModeSlider)
        m_ControlModeSlider->SetLabelIcon(OverlapIcon(value));
    update();
}

void TASCSetup::OnASCBoomOverrideClicked()
{
    if (!m_BoomOverride)
        return;
    m_BoomOverride->move(m_BoomOverrideButton->mapToGlobal(QPoint(0, 0)));
    m_BoomOverride->show();
}

void TASCSetup::OnVarazodSetupWindowOK()
{
    if (!m_ControlModeButton)
        return;
    m_ControlModeButton->SetText(tr("CONTROL MODE"), QStringLiteral("VARAZOD Control Mode"), false,
                                 tr("Inner Mode %1%").arg(ConsoleParam(InnerModeParam).toInt()), true);
    m_ControlModeButton->update();
}
