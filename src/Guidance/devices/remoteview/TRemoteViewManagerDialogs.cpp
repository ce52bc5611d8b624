/*
 * Puts the questions of remote applications to the user one at a time and sends the answers back.
 * Requests wait in three first-in, first-out queues, one for message dialogs, one for lists and
 * one shared by text, number, time and date input. The head of a queue is the question on show; it
 * stays there until its answer or cancel handler takes it off and emits a signal carrying the
 * asking uid. CreateRequestWindows must run before a question is shown, as the dialogs and editors
 * are made once and refilled for each request. While the manager is not started or validation is
 * not ok, requests stay queued and a pending flag is set.
 */
#include "TRemoteViewManager.h"

#include "ScreenGlobals.h"
#include "TEditWidget.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TTextEditWidget.h"

#include <QDate>
#include <QPixmap>

#include <cmath>

namespace {

// The console dialog of each question type an application may ask.
constexpr TMessageDialog::EMessageDialogType DialogTypes[] = {
    TMessageDialog::OkDialog,     TMessageDialog::CancelDialog,   TMessageDialog::OkCancelDialog,
    TMessageDialog::YesNoDialog,  TMessageDialog::YesNoAllDialog, TMessageDialog::YesNoYesAllNoAllDialog,
};

// The date editor works on Julian day numbers, so its range is a pair of plain numbers: 1 January
// 2012 is 2455928 and 31 December 2037 is 2465424. Adding 1 gives the next day, across month and
// year ends too.
const int FirstDateDay = int(QDate(2012, 1, 1).toJulianDay());
const int LastDateDay = int(QDate(2037, 12, 31).toJulianDay());

// The common starting point of the number, date, time and list editors; callers then change only
// what sets their editor apart.
TEditItem NumberItem(double minimum, double maximum, double step, int decimals)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Value = 0;
    item.Step = step;
    item.Precision = decimals;
    item.NumericEntry = true;
    return item;
}

} // namespace

void TRemoteViewManager::CreateRequestWindows()
{
    // The index is also the type number an application sends, so the order of DialogTypes is part
    // of what applications rely on: type 3, for instance, is the yes/no dialog.
    for (int type = 0; type < DialogTypeCount; ++type) {
        auto *dialog = new TMessageDialog(nullptr, QString(), QString(), DialogTypes[type], false, QPixmap());
        dialog->Setup();
        const TMessageDialog::EMessageDialogType kind = DialogTypes[type];
        // Each dialog type gets only the connections for its own set of answers.
        if (kind == TMessageDialog::OkDialog || kind == TMessageDialog::OkCancelDialog)
            connect(dialog, &TMessageDialog::Ok, this, &TRemoteViewManager::OnDialogOk);
        if (kind == TMessageDialog::CancelDialog || kind == TMessageDialog::OkCancelDialog)
            connect(dialog, &TMessageDialog::Cancel, this, &TRemoteViewManager::OnDialogCancel);
        if (kind == TMessageDialog::YesNoDialog || kind == TMessageDialog::YesNoAllDialog
            || kind == TMessageDialog::YesNoYesAllNoAllDialog) {
            connect(dialog, &TMessageDialog::Yes, this, &TRemoteViewManager::OnDialogYes);
            connect(dialog, &TMessageDialog::No, this, &TRemoteViewManager::OnDialogNo);
        }
        if (kind == TMessageDialog::YesNoAllDialog)
            connect(dialog, &TMessageDialog::All, this, &TRemoteViewManager::OnDialogAll);
        if (kind == TMessageDialog::YesNoYesAllNoAllDialog) {
            connect(dialog, &TMessageDialog::YesAll, this, &TRemoteViewManager::OnDialogYesAll);
            connect(dialog, &TMessageDialog::NoAll, this, &TRemoteViewManager::OnDialogNoAll);
        }
        // A button hides the dialog before it tells its answer: the next question may only
        // be shown once that answer has taken the current one off the queue.
        connect(dialog, &TMessageDialog::MessageHidden, this, &TRemoteViewManager::ProcessDialogQueue,
                Qt::QueuedConnection);
        m_Dialogs[type] = dialog;
    }

    m_TextEditor = new TTextEditWidget(nullptr);
    m_TextEditor->hide();
    // An empty text is a valid answer here, told apart from a cancel by the signal that is sent.
    m_TextEditor->SetAllowEmpty(true);
    m_TextEditor->SetHideValueField(true);
    connect(m_TextEditor, &TTextEditWidget::NewText, this, &TRemoteViewManager::OnInputText);
    connect(m_TextEditor, &TTextEditWidget::Cancel, this, &TRemoteViewManager::OnInputCancel);

    // One step is one day, and no decimals are used, since the value is a whole day number.
    TEditItem date = NumberItem(FirstDateDay, LastDateDay, 1.0, 0);
    date.DateEntry = true;
    date.UnitText = QStringLiteral("DD/MM/YYYY");
    // Time is edited as decimal hours from 0 to 24. The step of 0.25 is a quarter of an hour, so
    // one step up from 7.5 (07:30) is 7.75 (07:45).
    TEditItem time = NumberItem(0, 24.0, 0.25, 2);
    time.TimeEntry = true;
    time.UnitText = QStringLiteral("HH:mm:ss");
    // These limits, step and decimals hold only until the first number request, which replaces
    // them with its own in ProcessInputQueue.
    m_NumberEditor = new TEditWidget(nullptr, NumberItem(0, 1000000, 1.0, 2));
    m_DateEditor = new TEditWidget(nullptr, date);
    m_TimeEditor = new TEditWidget(nullptr, time);
    for (TEditWidget *editor : {m_NumberEditor.data(), m_DateEditor.data(), m_TimeEditor.data()}) {
        editor->hide();
        // The three editors share one pair of slots. The slots tell what was answered from the
        // kind of the request at the head of the queue, not from the sender.
        connect(editor, &TEditWidget::NewValue, this, &TRemoteViewManager::OnInputNumeric);
        connect(editor, &TEditWidget::NumberPadCancelled, this, &TRemoteViewManager::OnInputNumericCancel);
    }
    m_NumberEditor->SetDecimals(2);
    m_DateEditor->SetDecimals(0);
    m_TimeEditor->SetDecimals(2);

    // The range starts as the single index 0; ProcessListQueue widens it to the items of each
    // request.
    TEditItem list = NumberItem(0, 0, 1.0, 0);
    list.Kind = TEditItem::ChoiceKind;
    list.NumericEntry = false;
    m_ListEditor = new TEditWidget(MainScreen, list);
    m_ListEditor->hide();
    m_ListEditor->SetDecimals(0);
    connect(m_ListEditor, &TEditWidget::NewValue, this, &TRemoteViewManager::OnListValue);
    connect(m_ListEditor, &TEditWidget::NumberPadCancelled, this, &TRemoteViewManager::OnListCancel);
}

TMessageDialog *TRemoteViewManager::GetRequestDialog(int type) const
{
    // A type outside the table gives null instead of reading past the array, and
    // ProcessDialogQueue checks for that.
    return type >= 0 && type < DialogTypeCount ? m_Dialogs[type].data() : nullptr;
}

TTextEditWidget *TRemoteViewManager::GetTextEditor() const
{
    return m_TextEditor;
}

TEditWidget *TRemoteViewManager::GetNumberEditor() const
{
    return m_NumberEditor;
}

TEditWidget *TRemoteViewManager::GetTimeEditor() const
{
    return m_TimeEditor;
}

TEditWidget *TRemoteViewManager::GetDateEditor() const
{
    return m_DateEditor;
}

TEditWidget *TRemoteViewManager::GetListEditor() const
{
    return m_ListEditor;
}

bool TRemoteViewManager::AcceptsRequestsOf(int uid) const
{
    // A uid counts only while it maps to a valid remote view; requests from other uids are dropped
    // without an answer.
    return IsRemoteViewValid(IndexOfUid(uid));
}

void TRemoteViewManager::GetRemoteViewDialog(int uid, QString title, QString text, int type)
{
    // A type no dialog answers would hold every later question back for good.
    if (!AcceptsRequestsOf(uid) || type < 0 || type >= DialogTypeCount)
        return;
    m_DialogQueue.enqueue({uid, title, text, type});
    // A size of 1 means no earlier question was waiting, so this one may be shown at once. A
    // second request makes the size 2 and waits until the first is answered.
    if (m_DialogQueue.size() == 1)
        ProcessDialogQueue();
}

void TRemoteViewManager::GetRemoteViewList(int uid, QString title, QStringList items, QString value)
{
    if (!AcceptsRequestsOf(uid))
        return;
    m_ListQueue.enqueue({uid, title, items, value});
    // As with dialogs, only a request that finds the queue empty is shown from here; later ones
    // follow from OnListValue or OnListCancel.
    if (m_ListQueue.size() == 1)
        ProcessListQueue();
}

void TRemoteViewManager::QueueInput(const SRemoteViewInputRequest &request)
{
    if (!AcceptsRequestsOf(request.uid))
        return;
    // All four input kinds go through this one queue, so a date request waits behind an unanswered
    // text request and their editors do not compete for the user.
    m_InputQueue.enqueue(request);
    if (m_InputQueue.size() == 1)
        ProcessInputQueue();
}

void TRemoteViewManager::GetRemoteViewInput(int uid, QString text)
{
    SRemoteViewInputRequest request;
    request.uid = uid;
    request.text = text;
    request.kind = TextInput;
    QueueInput(request);
}

void TRemoteViewManager::GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces,
                                                   QString suffix)
{
    // Without a given increment the editor steps by 1.
    GetRemoteViewInputNumeric(uid, value, min, max, decimalPlaces, suffix, 1.0);
}

void TRemoteViewManager::GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces,
                                                   QString suffix, double increment)
{
    SRemoteViewInputRequest request;
    request.uid = uid;
    request.value = value;
    request.minimum = min;
    request.maximum = max;
    request.decimalPlaces = decimalPlaces;
    request.suffix = suffix;
    request.increment = increment;
    request.kind = NumberInput;
    QueueInput(request);
}

void TRemoteViewManager::GetRemoteViewInputTime(int uid, int hour, int minute)
{
    SRemoteViewInputRequest request;
    request.uid = uid;
    // Hours and minutes become decimal hours, as the time editor expects: 7:45 gives 7 + 45 / 60 =
    // 7.75. OnInputNumeric turns the value back.
    request.value = hour + minute / 60.0;
    request.kind = TimeInput;
    QueueInput(request);
}

void TRemoteViewManager::GetRemoteViewInputDate(int uid, int year, int month, int day)
{
    SRemoteViewInputRequest request;
    request.uid = uid;
    // A double holds day numbers of this size exactly, so the date survives the way through the
    // numeric editor.
    request.value = double(QDate(year, month, day).toJulianDay());
    request.kind = DateInput;
    QueueInput(request);
}

void TRemoteViewManager::ProcessDialogQueue()
{
    if (!m_Started || !IsValidationOk()) {
        // The request stays at the head of the queue; the flag records that showing it is still
        // due.
        m_DialogsPending = true;
        return;
    }
    // An empty queue is normal here, because this also runs after the last dialog has been hidden.
    if (m_DialogQueue.isEmpty())
        return;
    // The request is only looked at, not removed: while it stays at the head, new requests queue
    // up behind it. AnswerDialog takes it off.
    const SRemoteViewDialogRequest &request = m_DialogQueue.head();
    TMessageDialog *dialog = GetRequestDialog(request.type);
    if (!dialog)
        return;
    dialog->SetTitle(request.title);
    dialog->SetMessage(request.text);
    dialog->ShowWindow(true);
}

void TRemoteViewManager::ProcessListQueue()
{
    if (!m_Started || !IsValidationOk()) {
        m_ListsPending = true;
        return;
    }
    if (m_ListQueue.isEmpty() || !m_ListEditor)
        return;
    const SRemoteViewListRequest &request = m_ListQueue.head();
    TEditItem item = m_ListEditor->GetItem();
    item.Title = request.title;
    // The editor's value is an index into the items, so three items give a maximum of 2.
    item.Maximum = request.items.size() - 1;
    item.Options.clear();
    for (const QString &entry : request.items)
        item.Options.append(entry);
    // When the current value occurs more than once, its last place is preselected: A, B, A with
    // value A gives index 2.
    const int chosen = request.items.lastIndexOf(request.value);
    if (chosen >= 0)
        item.Value = chosen;
    m_ListEditor->SetTitle(request.title);
    m_ListEditor->SetEditItem(item);
    PlaceEditor(m_ListEditor);
    m_ListEditor->show();
}

void TRemoteViewManager::ProcessInputQueue()
{
    if (!m_Started || !IsValidationOk()) {
        m_InputsPending = true;
        return;
    }
    if (m_InputQueue.isEmpty())
        return;
    const SRemoteViewInputRequest &request = m_InputQueue.head();
    switch (request.kind) {
    case TextInput:
        m_TextEditor->SetValue(request.text);
        m_TextEditor->show();
        break;
    case NumberInput: {
        // Starts from the editor's present item, so that settings a request does not carry, such
        // as the item's kind, are kept.
        TEditItem item = m_NumberEditor->GetItem();
        item.Value = request.value;
        item.Maximum = float(request.maximum);
        item.Minimum = float(request.minimum);
        item.Precision = request.decimalPlaces;
        item.UnitText = request.suffix;
        item.Step = request.increment;
        m_NumberEditor->SetEditItem(item);
        // The decimals differ per request, so they are set on the editor again as well as in the
        // item.
        m_NumberEditor->SetDecimals(request.decimalPlaces);
        PlaceEditor(m_NumberEditor);
        m_NumberEditor->show();
        break;
    }
    case TimeInput:
    case DateInput: {
        TEditWidget *editor = request.kind == TimeInput ? m_TimeEditor.data() : m_DateEditor.data();
        // Only the value changes here; range, step and unit text stay as CreateRequestWindows set
        // them.
        editor->SetValue(request.value);
        PlaceEditor(editor);
        editor->show();
        break;
    }
    }
}

void TRemoteViewManager::PlaceEditor(TEditWidget *editor)
{
    // Number, time, date and list editors all open at this same fixed place; the text editor is
    // shown without it.
    editor->Place(QPoint(460, 280), QSize(80, 30), QSize(80, SCREEN_HEIGHT), false);
}

// Takes the answered question off the queue and reports it. Unlike the list and input handlers it
// does not show the next one: the queued MessageHidden connection does so once this has finished.
void TRemoteViewManager::AnswerDialog(int answer)
{
    if (m_DialogQueue.isEmpty())
        return;
    const SRemoteViewDialogRequest request = m_DialogQueue.dequeue();
    // A request with uid 0 is removed like any other, but no answer is sent for it.
    if (request.uid != 0)
        emit RemoteViewDialog(request.uid, request.type, answer);
}

void TRemoteViewManager::OnListValue(double value)
{
    if (m_ListQueue.isEmpty())
        return;
    // Removed before the signal goes out, so a receiver that asks a new question straight away
    // does not find the answered one still at the head.
    const SRemoteViewListRequest request = m_ListQueue.dequeue();
    // An index outside the items answers the empty text.
    if (request.uid != 0)
        emit RemoteViewList(request.uid, request.items.value(int(value)));
    ProcessListQueue();
}

void TRemoteViewManager::OnListCancel()
{
    if (m_ListQueue.isEmpty())
        return;
    const SRemoteViewListRequest request = m_ListQueue.dequeue();
    if (request.uid != 0)
        emit RemoteViewListCancel(request.uid);
    // A cancel frees the editor just as an answer does, so the next list is shown here too.
    ProcessListQueue();
}

void TRemoteViewManager::OnInputText(QString text)
{
    if (m_InputQueue.isEmpty())
        return;
    const SRemoteViewInputRequest request = m_InputQueue.dequeue();
    // The answer is reported only when the head is a text request, the one kind this editor
    // serves.
    if (request.uid != 0 && request.kind == TextInput)
        emit RemoteViewInputText(request.uid, text);
    ProcessInputQueue();
}

void TRemoteViewManager::OnInputCancel()
{
    if (m_InputQueue.isEmpty())
        return;
    const SRemoteViewInputRequest request = m_InputQueue.dequeue();
    // A cancelled text sends its own signal, so the application can tell it from an empty text.
    if (request.uid != 0 && request.kind == TextInput)
        emit RemoteViewInputCancel(request.uid);
    ProcessInputQueue();
}

void TRemoteViewManager::OnInputNumeric(double value)
{
    if (m_InputQueue.isEmpty())
        return;
    // The copy keeps the uid and kind usable after the request has left the queue.
    const SRemoteViewInputRequest request = m_InputQueue.dequeue();
    if (request.uid != 0) {
        switch (request.kind) {
        case NumberInput:
            emit RemoteViewInputNumeric(request.uid, value);
            break;
        case TimeInput: {
            // Cutting off the fraction gives the hour, and the rest is rounded to minutes. For
            // 7:20 held as 7.33 the rest is 19.8, which rounds to 20; truncating would give 19.
            const int hour = int(value);
            emit RemoteViewInputTime(request.uid, hour, int(std::lround((value - hour) * 60)));
            break;
        }
        case DateInput: {
            // Reverses the conversion in GetRemoteViewInputDate: 2455928 becomes year 2012, month
            // 1, day 1.
            const QDate date = QDate::fromJulianDay(qint64(value));
            emit RemoteViewInputDate(request.uid, date.year(), date.month(), date.day());
            break;
        }
        case TextInput:
            break;
        }
    }
    ProcessInputQueue();
}

void TRemoteViewManager::OnInputNumericCancel()
{
    if (m_InputQueue.isEmpty())
        return;
    const SRemoteViewInputRequest request = m_InputQueue.dequeue();
    if (request.uid != 0) {
        // Each kind has its own cancel signal, as the three editors share this slot.
        if (request.kind == NumberInput)
            emit RemoteViewInputNumericCancel(request.uid);
        else if (request.kind == TimeInput)
            emit RemoteViewInputTimeCancel(request.uid);
        else if (request.kind == DateInput)
            emit RemoteViewInputDateCancel(request.uid);
    }
    ProcessInputQueue();
}
