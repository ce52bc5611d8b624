/*
 * Shows the state of the four steering calibrations and opens the wizard of the one pressed, once
 * the calibrations it builds on are done. Update runs on the timer, on showing and on a change of
 * mode; it queries the settings proxy through the Kinds table and sets the button texts, their
 * availability and the controller name. The click handlers ask the proxy again rather than rely on
 * what is displayed, and answer with a message if steering is engaged or a prerequisite is
 * missing. Engaging is disallowed from showEvent until hideEvent.
 */
#include "TStevraCalibration.h"

#include "ScreenGlobals.h"
#include "SteeringScreens.h"
#include "TGuidanceInfoProxy.h"
#include "TLabel.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSteeringAPI.h"
#include "TSteeringEngageRestrictions.h"
#include "TSteeringSettingsProxy.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QFont>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>

using SteeringScreens::SteeringInterface;

namespace {

// Index into the array that GetEngageConditions fills.
constexpr int ControllerInitialisedCondition = 2;

// Lets Update treat the four calibrations in one loop, although the proxy has a separate method
// for each.
struct SCalibrationKind
{
    // Marked for translation in the context of TStevraCalibration, so that tr() in Update finds
    // it.
    const char *title;
    const char *key;
    // Returns whether the calibration is done and reports through the pointer whether it is
    // required; the handlers pass null when they need just the first answer.
    bool (TSteeringSettingsProxy::*status)(bool *) const;
};

// By calibration kind: 0 mounting bias, 1 compass, 2 wheel angle sensor, 3 hydraulics.
const SCalibrationKind Kinds[] = {
    {QT_TRANSLATE_NOOP("TStevraCalibration", "MOUNTING BIAS"), "MountingBias", &TSteeringSettingsProxy::GetSteeringStatus},
    {QT_TRANSLATE_NOOP("TStevraCalibration", "COMPASS"), "Compass", &TSteeringSettingsProxy::GetCalibrationStatusB},
    {QT_TRANSLATE_NOOP("TStevraCalibration", "WHEEL ANGLE SENSOR"), "WAS", &TSteeringSettingsProxy::GetCalibrationStatusC},
    {QT_TRANSLATE_NOOP("TStevraCalibration", "HYDRAULICS"), "Mins",
     &TSteeringSettingsProxy::GetHydraulicsCalibrationStatus},
};

// The name serves as both the object name and the icon name, so changing it changes the picture as
// well.
TPushButton *NewCalibrationButton(QWidget *parent, const char *name)
{
    auto *button = new TPushButton(parent, -1, QString());
    button->setObjectName(QLatin1String(name));
    button->SetIcon(QLatin1String(name), QSize(-1, -1), false);
    return button;
}

} // namespace

// Buttons, labels and dialogs are created here rather than in Setup, so the members are valid
// before the window is first shown. Three dialogs have fixed texts; the general one gets its text
// in OnReceiverTilt.
TStevraCalibration::TStevraCalibration(QWidget *parent)
    : TTaskWindow(parent)
    , m_MountingBiasButton(NewCalibrationButton(GetContentWidget(), "ReceiverTilt"))
    , m_CompassButton(NewCalibrationButton(GetContentWidget(), "CompassCalibration"))
    , m_WASButton(NewCalibrationButton(GetContentWidget(), "Wheel-Angle-Sensor"))
    , m_HydraulicsButton(NewCalibrationButton(GetContentWidget(), "MinsCalibration"))
    , m_HeadingLabel(new TLabel(tr("STEERING CONTROLLER"), GetContentWidget()))
    , m_ControllerLabel(new TLabel(GetContentWidget()))
    , m_GeneralDialog(new TMessageDialog(this, tr("Operation Not Permitted"), QString(),
                                         TMessageDialog::OkDialog, false, QPixmap()))
    , m_CompassDialog(new TMessageDialog(
          this, tr("Operation Not Permitted"),
          tr("Wheel Angle Sensor calibration cannot be performed until the Compass calibration has been completed."),
          TMessageDialog::OkDialog, false, QPixmap()))
    , m_ControllerDialog(new TMessageDialog(this, tr("Operation Not Permitted"),
                                            tr("Steering controller is not initialized."), TMessageDialog::OkDialog,
                                            false, QPixmap()))
    , m_WASDialog(new TMessageDialog(
          this, tr("Operation Not Permitted"),
          tr("Minimum calibration cannot be performed until the WAS calibration has been completed."),
          TMessageDialog::OkDialog, false, QPixmap()))
{
    m_ControllerLabel->setObjectName(QStringLiteral("ControllerName"));
    // Up only when a refusal is shown.
    for (TMessageDialog *dialog : {m_GeneralDialog, m_CompassDialog, m_ControllerDialog, m_WASDialog})
        dialog->hide();
    SetTitle(tr("Steering Calibration"));
    SetTitleIcon(QStringLiteral("calibration"));
}

// Lays out the controls made by the constructor, connects them and starts the regular updates.
void TStevraCalibration::Setup()
{
    TTaskWindow::Setup();
    for (TMessageDialog *dialog : {m_GeneralDialog, m_CompassDialog, m_ControllerDialog, m_WASDialog})
        dialog->SetupIfRequired();

    QFont font {QLatin1String(CONDENSED_FONT)};
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    AddSpacerToLayout(5);
    for (TLabel *label : {m_HeadingLabel, m_ControllerLabel}) {
        AddWidgetToLayout(label);
        label->setFont(font);
        label->setAlignment(Qt::AlignLeft);
        label->SetLeftMargin(5);
    }
    m_HeadingLabel->SetTextColor(regularLabelTextColor);

    // Top down in the order the work has to be done: the wheel angle sensor needs the compass, the
    // hydraulics need the sensor, and the mounting bias needs both the compass and the sensor.
    for (TPushButton *button : {m_CompassButton, m_WASButton, m_HydraulicsButton, m_MountingBiasButton}) {
        button->SetFontProperties(regularLabelTextColor, STANDARD_FONT_SIZE, true, true, false,
                                  Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, false);
        button->SetFontProperties(regularTextColor, STANDARD_FONT_SIZE, true, true, false,
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, true);
        button->SetIconPosition(QPoint(8, (button->height() - 46) / 2));
        button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(button);
    }

    connect(m_CompassButton, &QPushButton::clicked, this, &TStevraCalibration::OnCompassCalibration);
    connect(m_WASButton, &QPushButton::clicked, this, &TStevraCalibration::OnWASCalibration);
    connect(m_HydraulicsButton, &QPushButton::clicked, this, &TStevraCalibration::OnMINSCalibration);
    connect(m_MountingBiasButton, &QPushButton::clicked, this, &TStevraCalibration::OnReceiverTilt);

    UseTimer(200);
    // Calibration results and the controller's name can change while the window is open, so they
    // are polled.
    connect(GetTimer(), &QTimer::timeout, this, &TStevraCalibration::Update);

    SteeringScreens::SetWhiteText(this, false);
}

// Switches between the full window and a reduced one for the receiver. The compass button is not
// in the list below, so it stays in both modes.
void TStevraCalibration::SetReceiverCalibrationMode(bool receiverMode)
{
    SetTitle(receiverMode ? tr("Receiver Calibration") : tr("Steering Calibration"));
    // The element type is spelled out because the list mixes buttons and labels, from which no
    // common type would be deduced.
    for (QWidget *control : std::initializer_list<QWidget *> {m_MountingBiasButton, m_WASButton, m_HydraulicsButton,
                                                              m_HeadingLabel, m_ControllerLabel})
        control->setVisible(!receiverMode);
    Update();
}

// Uses the numbering of the Kinds table; any number other than 0 to 2 gives the hydraulics button.
TPushButton *TStevraCalibration::KindButton(int kind) const
{
    switch (kind) {
    case 0: return m_MountingBiasButton;
    case 1: return m_CompassButton;
    case 2: return m_WASButton;
    default: return m_HydraulicsButton;
    }
}

void TStevraCalibration::Update()
{
    // Starts out false, which is what a flag the proxy does not touch has to mean.
    bool required[4] = {};
    const TSteeringSettingsProxy settings;
    for (int kind = 0; kind < 4; ++kind) {
        // Without a steering interface the proxy leaves the flag alone: not required.
        const bool calibrated = (settings.*Kinds[kind].status)(&required[kind]);
        // A calibration not done is reported first, whatever the flag says. Done and required
        // gives "Calibrated"; done but not required gives "Not Required".
        const QString status = !calibrated     ? tr("Not Calibrated")
                               : required[kind] ? tr("Calibrated")
                                                : tr("Not Required");
        KindButton(kind)->SetText(tr(Kinds[kind].title), QLatin1String(Kinds[kind].key), true, status, true);
    }
    // Stays enabled whatever its status, since OnReceiverTilt explains what is still missing. The
    // compass and sensor buttons are disabled when not required.
    m_MountingBiasButton->setEnabled(true);
    m_CompassButton->setEnabled(required[1]);
    m_WASButton->setEnabled(required[2]);

    if (const TSteeringAPI *steering = SteeringInterface()) {
        const QString name = steering->GetControllerName();
        // Two of the names the interface returns stand for a state rather than a controller and
        // are replaced by readable text; any other name is shown as it is.
        if (name == QLatin1String("n/a"))
            m_ControllerLabel->setText(tr("Detecting..."));
        else if (name == QLatin1String("Not detected"))
            m_ControllerLabel->setText(tr("No Controller"));
        else
            m_ControllerLabel->setText(name);
        // The hydraulics button is hidden rather than disabled when not required, and likewise
        // without a steering interface.
        m_HydraulicsButton->setVisible(required[3]);
    } else {
        m_ControllerLabel->setText(tr("No Controller"));
        m_HydraulicsButton->setVisible(false);
    }
    // The hydraulics button may have come or gone, which changes the height of the content.
    ResizeToScrollArea(false);
    repaint();
}

// Does nothing; the display is renewed by Update.
void TStevraCalibration::Refresh()
{
}

// False without a steering interface, so the handlers refuse with the controller message in that
// case too.
bool TStevraCalibration::IsControllerInitialised()
{
    TSteeringAPI *steering = SteeringInterface();
    if (!steering)
        return false;
    // Cleared first, so a condition the interface does not fill in counts as not met.
    bool conditions[12] = {};
    steering->GetEngageConditions(conditions);
    return conditions[ControllerInitialisedCondition];
}

// Does nothing if the navigator has no screen for the number.
void TStevraCalibration::OpenWizard(int screenId)
{
    if (TWindow *wizard = TScreenNavigator::GetScreen(screenId))
        wizard->ShowWindow(false);
}

// Checks in a fixed order, so one message appears at a time: steering engaged, then the
// controller, then the compass. With the controller uninitialised and the compass uncalibrated,
// the controller message is shown.
void TStevraCalibration::OnWASCalibration()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    const bool compassCalibrated = TSteeringSettingsProxy().GetCalibrationStatusB(nullptr);
    if (!IsControllerInitialised())
        m_ControllerDialog->ShowWindow(true);
    else if (!compassCalibrated)
        m_CompassDialog->ShowWindow(true);
    else
        OpenWizard(WheelAngleSensorScreen);
}

// Same order of checks as for the wheel angle sensor, but the prerequisite is that sensor's
// calibration instead of the compass.
void TStevraCalibration::OnMINSCalibration()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    const bool sensorCalibrated = TSteeringSettingsProxy().GetCalibrationStatusC(nullptr);
    if (!IsControllerInitialised())
        m_ControllerDialog->ShowWindow(true);
    else if (!sensorCalibrated)
        m_WASDialog->ShowWindow(true);
    else
        OpenWizard(HydraulicsScreen);
}

// The compass is first in the chain and depends on no other calibration; nor is an initialised
// controller asked for.
void TStevraCalibration::OnCompassCalibration()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    OpenWizard(CompassScreen);
}

// Needs the sensor and the compass calibrated. The controller's state is not checked.
void TStevraCalibration::OnReceiverTilt()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    const TSteeringSettingsProxy settings;
    bool sensorRequired = false;
    // The sensor is asked first because that call also fills sensorRequired. The && may skip the
    // compass query, but the flag is set by then and can choose the message below.
    if (settings.GetCalibrationStatusC(&sensorRequired) && settings.GetCalibrationStatusB(nullptr)) {
        OpenWizard(MountingBiasScreen);
        return;
    }
    // Names the sensor only when it is required. With the sensor not required and the compass
    // uncalibrated, the message mentions the compass alone.
    m_GeneralDialog->SetMessage(
        sensorRequired ? tr("Mounting Bias calibration cannot be performed until the Wheel Angle Sensor and Compass "
                            "calibration have been completed.")
                       : tr("Mounting Bias calibration cannot be performed until the Compass calibration has been "
                            "completed."));
    m_GeneralDialog->ShowWindow(true);
}

void TStevraCalibration::showEvent(QShowEvent *event)
{
    // Keeps steering from being engaged while calibrations are open. hideEvent lifts this, so the
    // two calls must stay paired or engaging would remain disallowed.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Brings the texts up to date before the window appears instead of at the first timer tick.
    Update();
    TTaskWindow::showEvent(event);
}

void TStevraCalibration::hideEvent(QHideEvent *event)
{
    // Allows engaging again however the window was closed, since hiding leads through here.
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TTaskWindow::hideEvent(event);
}
