#ifndef TVTALARMEXTRAWIDGET_H
#define TVTALARMEXTRAWIDGET_H

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPixmap;
class TPushButton;

// The panel of a working set's alarm on the console's alarm display: the picture of the
// alarm mask with the terminal's OK and ESC keys and a key that brings the terminal up.
class TVTAlarmExtraWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TVTAlarmExtraWidget(QWidget *parent);

    void SetPicture(const QPixmap &picture);
    QLabel *GetPictureLabel() const { return m_picture; }
    TPushButton *GetOkButton() const { return m_okButton; }
    TPushButton *GetEscButton() const { return m_escButton; }
    TPushButton *GetVTButton() const { return m_vtButton; }

signals:
    void Ok();
    void Esc();
    // The alarm display closes the panel on it; it comes before every key's own signal.
    void AcknowledgeAlarmWidget();
    void Maximise();

public slots:
    void OnButtonClicked(int id);

private:
    QLabel *m_picture;
    TPushButton *m_okButton;
    TPushButton *m_escButton;
    TPushButton *m_vtButton;
    QButtonGroup *m_buttons;
};

#endif
