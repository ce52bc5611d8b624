/*
 * Declares what remote applications can see of the console on D-Bus: a hand-written introspection
 * text, the slots they call and the signals they listen for. The text is what clients are shown
 * when they introspect the object, while incoming calls are matched with the slots themselves, so
 * a method added to one has to be added to the other. An exchange begins with RemoteViewStart,
 * answered by title, icon, tooltip and a finished resize; sizes, tooltip requests and key events
 * then go out, while settings, questions and dashboard texts come in. Messages about one
 * application carry its uid, because signals are broadcast and a receiver has to pick out its own.
 */
#ifndef TREMOTEVIEWIFADAPTOR_H
#define TREMOTEVIEWIFADAPTOR_H

#include <QDBusAbstractAdaptor>
#include <QImage>
#include <QString>
#include <QStringList>

// Exports the remote-view manager on the system bus as interface "com.belvor.RemoteView";
// created with that manager as its parent, it hands every call to the manager's slot of the
// same name and relays the manager's signals.
class TRemoteViewIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteView")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"com.belvor.RemoteView\">\n"
                "    <!-- Implemented Methods and Signals in Vanta -->\n"
                "    <!-- Size codes of RemoteViewResize, RemoteViewResizeComplete and RemoteViewTooltips:\n"
                "         0: 0 x 0, not displayed; 1: 248 x 220, mini view; 2: 680 x 680, full window;\n"
                "         3: 108 x 73, dashboard block (not sent by RemoteViewResize); 4: the pop-up window -->\n"
                "    <!-- Settings and the start-up handshake -->\n"
                "    <method name=\"RemoteViewReady\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "    </method>\n"
                "    <method name=\"RemoteViewButtonClick\">\n"
                "    </method>\n"
                "    <method name=\"SetRemoteViewTitle\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"title\"/>\n"
                "    </method>\n"
                "    <method name=\"SetRemoteViewTooltip\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"tooltip\"/>\n"
                "    </method>\n"
                "    <method name=\"SetRemoteViewIcon\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"a{sv}\" name=\"icon\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.In1\" value=\"QImage\"/>\n"
                "    </method>\n"
                "    <method name=\"SetDeviceOptions\">\n"
                "      <arg direction=\"in\" type=\"b\" name=\"backlight\"/>\n"
                "      <arg direction=\"in\" type=\"b\" name=\"touchscreen\"/>\n"
                "      <arg direction=\"in\" type=\"b\" name=\"sound\"/>\n"
                "    </method>\n"
                "    <method name=\"SetBrightness\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"percent\"/>\n"
                "    </method>\n"
                "    <method name=\"SetSplashScreen\">\n"
                "      <arg direction=\"in\" type=\"s\" name=\"splash_screen\"/>\n"
                "    </method>\n"
                "    <method name=\"SetAboutIcon\">\n"
                "      <arg direction=\"in\" type=\"s\" name=\"about_icon\"/>\n"
                "    </method>\n"
                "    <method name=\"SetOnRoad\">\n"
                "      <arg direction=\"in\" type=\"b\" name=\"on_road\"/>\n"
                "    </method>\n"
                "    <method name=\"SetFullView\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "    </method>\n"
                "    <method name=\"SetMMIBrightness\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"level\"/>\n"
                "    </method>\n"
                "    <method name=\"AddMMIFunctionKey\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"key\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"text\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"dash_text\"/>\n"
                "      <arg direction=\"in\" type=\"a{sv}\" name=\"icon\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.In4\" value=\"QImage\"/>\n"
                "    </method>\n"
                "    <method name=\"AddMMIFunctionKey\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"key\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"text\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"dash_text\"/>\n"
                "      <arg direction=\"in\" type=\"a{sv}\" name=\"icon\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.In4\" value=\"QImage\"/>\n"
                "      <arg direction=\"in\" type=\"b\" name=\"fullscreen\"/>\n"
                "    </method>\n"
                "    <method name=\"AddTooltip\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"x\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"y\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"width\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"height\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"tooltip\"/>\n"
                "    </method>\n"
                "    <method name=\"AddTooltip\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"x\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"y\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"width\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"height\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"tooltip\"/>\n"
                "      <arg direction=\"in\" type=\"a{sv}\" name=\"icon\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.In6\" value=\"QImage\"/>\n"
                "    </method>\n"
                "    <method name=\"RemoteViewResizeComplete\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"size\"/>\n"
                "    </method>\n"
                "    <!-- Questions to the operator, answered later by a signal -->\n"
                "    <method name=\"GetRemoteViewInput\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"text\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewInputNumeric\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"value\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"min\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"max\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"decimalPlaces\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"suffix\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewList\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"title\"/>\n"
                "      <arg direction=\"in\" type=\"as\" name=\"items\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewInputTime\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"hour\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"minute\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewInputDate\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"year\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"month\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"day\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewInputNumeric\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"value\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"min\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"max\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"decimalPlaces\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"suffix\"/>\n"
                "      <arg direction=\"in\" type=\"d\" name=\"increment\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemoteViewDialog\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"title\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"text\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"type\"/>\n"
                "    </method>\n"
                "    <!-- The pop-up window -->\n"
                "    <method name=\"ShowPopup\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"title\"/>\n"
                "      <arg direction=\"in\" type=\"b\" name=\"modal\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"width\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"height\"/>\n"
                "    </method>\n"
                "    <method name=\"HidePopup\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "    </method>\n"
                "    <!-- Readings -->\n"
                "    <method name=\"IsBacklightEnabled\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsTouchScreenEnabled\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsSoundEnabled\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetBrightness\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetSplashScreen\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetAboutIcon\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsOnRoad\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <!-- The dashboard block -->\n"
                "    <method name=\"AddDashBoardData\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"data\"/>\n"
                "    </method>\n"
                "    <method name=\"SetDashBoardDataMax\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"max\"/>\n"
                "    </method>\n"
                "    <method name=\"SetDashBoardTitle\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"uid\"/>\n"
                "      <arg direction=\"in\" type=\"s\" name=\"title\"/>\n"
                "    </method>\n"
                "    <!-- Answers, keys and the console's settings -->\n"
                "    <signal name=\"RemoteViewStart\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"position\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewResize\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"size\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewTooltips\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"size\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputText\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"s\" name=\"text\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputNumeric\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"d\" name=\"value\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewList\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"s\" name=\"value\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputTime\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"hour\"/>\n"
                "      <arg type=\"i\" name=\"minute\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputDate\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"year\"/>\n"
                "      <arg type=\"i\" name=\"month\"/>\n"
                "      <arg type=\"i\" name=\"day\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputCancel\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputNumericCancel\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewListCancel\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputDateCancel\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewInputTimeCancel\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteViewDialog\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"type\"/>\n"
                "      <arg type=\"i\" name=\"value\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyPressed\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyRelease\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyDoubleClick\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyDoubleClickTimeout\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyHold\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MMIKeyHoldTimeout\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"i\" name=\"key\"/>\n"
                "    </signal>\n"
                "    <signal name=\"DeviceOptionsChanged\">\n"
                "      <arg type=\"b\" name=\"backlight\"/>\n"
                "      <arg type=\"b\" name=\"touchscreen\"/>\n"
                "      <arg type=\"b\" name=\"sound\"/>\n"
                "    </signal>\n"
                "    <signal name=\"BrightnessChanged\">\n"
                "      <arg type=\"i\" name=\"value\"/>\n"
                "    </signal>\n"
                "    <signal name=\"OnRoadChanged\">\n"
                "      <arg type=\"b\" name=\"on_road\"/>\n"
                "    </signal>\n"
                "    <signal name=\"DashDataSelectionChanged\">\n"
                "      <arg type=\"i\" name=\"uid\"/>\n"
                "      <arg type=\"s\" name=\"data\"/>\n"
                "      <arg type=\"b\" name=\"selected\"/>\n"
                "    </signal>\n"
                "  </interface>\n")

public:
    // Qt looks for adaptors among the children of the object that is registered on the bus, so the
    // parent has to be that very object. The parent also deletes the adaptor, which must therefore
    // be created with new and not be deleted elsewhere.
    explicit TRemoteViewIfAdaptor(QObject *manager);

public slots:
    // Makes the manager repeat RemoteViewStart for this uid, followed by the current size if that
    // is not 0. It also counts as a finished resize. The call has no effect before the manager has
    // started or for an unknown uid.
    void RemoteViewReady(int uid);
    // Plays the key click of the console, but only while validation reports no caution. There is
    // no uid, so the sound is not tied to one application.
    void RemoteViewButtonClick();
    // One of the four answers that end the repetition of RemoteViewStart, together with the icon,
    // the tooltip and RemoteViewResizeComplete. An empty title counts as an answer too.
    void SetRemoteViewTitle(int uid, const QString &title);
    // This text is for the application as a whole; texts for single areas inside a view go through
    // AddTooltip. It has to be sent even if it is empty, since the start is repeated until it
    // arrives.
    void SetRemoteViewTooltip(int uid, const QString &tooltip);
    // A null picture is accepted and still counts as the icon answer, so an application without an
    // icon can finish the start.
    void SetRemoteViewIcon(int uid, const QImage &icon);
    // Sets all three switches in one call, so a caller that wants to change one passes the present
    // values of the other two. If nothing differs from the present state, no DeviceOptionsChanged
    // follows.
    void SetDeviceOptions(bool backlight, bool touchscreen, bool sound);
    // Handed to the display's brightness controller as a manual level. The caller learns the level
    // that results from BrightnessChanged; without a controller the call has no effect.
    void SetBrightness(int percent);
    // The text goes into the configuration as given, under the same parameter that GetSplashScreen
    // reads.
    void SetSplashScreen(const QString &splash_screen);
    // A file path that is opened on the console's side. The picture appears on navigation button 0
    // at once; an empty path, a missing file or a picture that cannot be loaded brings the
    // built-in icon back.
    void SetAboutIcon(const QString &about_icon);
    // One state for the whole console. The call is ignored if the state is the same already or the
    // on-road feature is not available.
    void SetOnRoad(bool on_road);
    // Passes on a request to maximise the full view; the stored size is not touched by this call.
    // RemoteViewResize follows once SetViewSize is called for the view.
    void SetFullView(int uid);
    // Level of the key lighting in percent, independent of SetBrightness for the display. No
    // signal of this interface reports it back.
    void SetMMIBrightness(int level);
    // D-Bus calls have no default arguments, so the short form is a slot of its own; it equals the
    // long form with fullscreen false.
    void AddMMIFunctionKey(int uid, int key, const QString &text, const QString &dash_text, const QImage &icon);
    // The key number is the application's own choice and comes back unchanged in the MMIKey
    // signals. With fullscreen true, a press also asks for the full view to be maximised before
    // MMIKeyPressed goes out.
    void AddMMIFunctionKey(int uid, int key, const QString &text, const QString &dash_text, const QImage &icon, bool fullscreen);
    // The answer to RemoteViewTooltips, one call for each area. The call does not say which view
    // it means: the manager files the area under the pop-up window while that is shown, and
    // otherwise under the application's present size.
    void AddTooltip(int uid, int x, int y, int width, int height, const QString &tooltip);
    // Told apart from the form above by the extra picture at the end of the signature; the area is
    // filed in the same way.
    void AddTooltip(int uid, int x, int y, int width, int height, const QString &tooltip, const QImage &icon);
    // Sent once the application has finished drawing at a new size. The size is handed on to the
    // views as received, so they can tell which resize is done.
    void RemoteViewResizeComplete(int uid, int size);
    // Returns before the operator has answered; the text comes by RemoteViewInputText. A question
    // asked before the start, or while the application is not valid, is held back and put later,
    // so a caller must not count on a quick answer.
    void GetRemoteViewInput(int uid, const QString &text);
    // This form leaves the step width open; the overload with increment sets it. The answer comes
    // by RemoteViewInputNumeric.
    void GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces, const QString &suffix);
    // Items are plain texts, and the answer in RemoteViewList is a text as well, not a position.
    // Two equal items can therefore not be told apart by the caller.
    void GetRemoteViewList(int uid, const QString &title, const QStringList &items, const QString &value);
    // Hour and minute are plain integers with no time zone, in the same order in which
    // RemoteViewInputTime returns them.
    void GetRemoteViewInputTime(int uid, int hour, int minute);
    // The order is year, month, day, as in the answer RemoteViewInputDate. All three are integers,
    // so swapped arguments would not be noticed by the bus.
    void GetRemoteViewInputDate(int uid, int year, int month, int day);
    // The increment stands last, so the signature is idddisd against idddis for the short form,
    // and the bus picks the slot by that difference.
    void GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces, const QString &suffix, double increment);
    // The type is also part of the answering RemoteViewDialog signal, which lets the caller see
    // what kind of dialog was answered.
    void GetRemoteViewDialog(int uid, const QString &title, const QString &text, int type);
    // While the pop-up is shown it takes the view's place for tooltips: they are requested with
    // size code 4 and filed under it. The size of the view itself stays as it was.
    void ShowPopup(int uid, const QString &title, bool modal, int width, int height);
    // Tooltips return to the view: in tooltip mode its own areas are requested again, unless its
    // size is 0.
    void HidePopup(int uid);
    // With the two readings that follow, this gives the values SetDeviceOptions needs for the
    // switches that are to stay as they are.
    bool IsBacklightEnabled();
    bool IsTouchScreenEnabled();
    bool IsSoundEnabled();
    // D-Bus does not repeat past signals to a new listener, so an application that starts late
    // reads the level here and follows BrightnessChanged from then on.
    int GetBrightness();
    // Empty while the console has no configuration manager.
    QString GetSplashScreen();
    // Returns the stored path even if that file could not be loaded and the button shows the
    // built-in icon.
    QString GetAboutIcon();
    bool IsOnRoad();
    // A text that was added before is ignored, and so is a new one once all places are taken. An
    // accepted text is answered at once by DashDataSelectionChanged with the stored choice for its
    // place.
    void AddDashBoardData(int uid, const QString &data);
    // The manager only passes the limit on to the dashboard; it does not change how many texts the
    // manager itself keeps.
    void SetDashBoardDataMax(int uid, int max);
    // Separate from SetRemoteViewTitle, and not one of the answers that the start waits for.
    void SetDashBoardTitle(int uid, const QString &title);

signals:
    // The position is the sum of the widths of the applications before this one, so the first gets
    // 0. The signal can come several times, every two seconds while an answer is missing, and a
    // receiver has to cope with the repetition.
    void RemoteViewStart(int uid, int position);
    // Also sent with size 0 when a view is taken off the screen. A restart repeats the present
    // size, so the same value can arrive twice.
    void RemoteViewResize(int uid, int size);
    // Sent only while tooltip mode is on. The size is 4 whenever the pop-up is shown, whatever
    // size the view has.
    void RemoteViewTooltips(int uid, int size);
    // Only the uid ties this to the question, since no question number is carried.
    void RemoteViewInputText(int uid, const QString &text);
    // A bare number: the suffix and the decimal places of the question are not sent back.
    void RemoteViewInputNumeric(int uid, double value);
    void RemoteViewList(int uid, const QString &value);
    void RemoteViewInputTime(int uid, int hour, int minute);
    void RemoteViewInputDate(int uid, int year, int month, int day);
    void RemoteViewInputCancel(int uid);
    // A signal of its own, because a number such as 0 sent by RemoteViewInputNumeric could not be
    // told from a real answer.
    void RemoteViewInputNumericCancel(int uid);
    void RemoteViewListCancel(int uid);
    void RemoteViewInputDateCancel(int uid);
    void RemoteViewInputTimeCancel(int uid);
    // Dialogs have no cancel signal, so the outcome has to be read from the value.
    void RemoteViewDialog(int uid, int type, int value);
    // Do not rely on a release after each press: SendKeyPress of the manager sends the press
    // alone.
    void MMIKeyPressed(int uid, int key);
    void MMIKeyRelease(int uid, int key);
    void MMIKeyDoubleClick(int uid, int key);
    void MMIKeyDoubleClickTimeout(int uid, int key);
    void MMIKeyHold(int uid, int key);
    void MMIKeyHoldTimeout(int uid, int key);
    // Carries all three options, whichever of them changed. The mute switch is polled once a
    // second, so a change made at the sound device can be reported that much later.
    void DeviceOptionsChanged(bool backlight, bool touchscreen, bool sound);
    // Sent for each report of the controller, so the same whole number can arrive more than once.
    void BrightnessChanged(int value);
    void OnRoadChanged(bool on_road);
    // Tells the present state, not a toggle. It also follows each accepted AddDashBoardData and is
    // sent again for all texts after a change had to be held back.
    void DashDataSelectionChanged(int uid, const QString &data, bool selected);
};

#endif
