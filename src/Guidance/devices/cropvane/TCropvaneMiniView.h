#ifndef TCROPVANEMINIVIEW_H
#define TCROPVANEMINIVIEW_H

#include "TMiniWindow.h"
#include "TMessageDialog.h"

#include <QString>

#include <array>

class QResizeEvent;
class QShowEvent;
class TAppUserLevels;
class TListWidget;
class TPropertyWidget;
class TPushButton;
class TShadowedLabel;
class TTabBar;
class TTaskWindow;

// The operator's view of the online data-exchange service: log in and out, see the
// console's link ID and the login state, pick the location uploads go to, upload the job
// archives waiting on the internal drive and follow the upload, and delete downloaded or
// waiting files. It never speaks to the service: requests go to the data-exchange thread
// as queued signals, and its answers come back as the thread's signals.
class TCropvaneMiniView : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 102;
    enum ETab
    {
        LoginTab = 0,
        UploadTab = 1,
        DeleteTab = 2,
    };

    TCropvaneMiniView(QWidget *parent, TAppUserLevels *userLevels);
    ~TCropvaneMiniView() override;

    void Setup() override;
    bool IsAvailable() const override;

    int GetCurrentTab() const { return m_currentTab; }
    int GetLocation() const { return m_location; }
    QWidget *GetPage(int tab) const;
    TTabBar *GetTabBar() const { return m_tabBar; }
    TTaskWindow *GetLoginWindow() const { return m_loginWindow; }
    TPropertyWidget *GetUserNameWidget() const { return m_userNameWidget; }
    TPropertyWidget *GetPasswordWidget() const { return m_passwordWidget; }
    TPropertyWidget *GetLocationWidget() const;
    TListWidget *GetUploadList() const { return m_uploadList; }
    TShadowedLabel *GetLinkIDLabel() const { return m_linkIDLabel; }
    QString GetStatusText() const;
    // The buttons by tab and place: the login button (Login, 1), the upload button
    // (Upload, 1), the delete-downloads and delete-uploads buttons (Delete, 1 and 2).
    TPushButton *GetButton(int tab, int item) const;
    TMessageDialog &GetNoFilesDialog() { return m_noFilesDialog; }
    TMessageDialog &GetSelectLocationDialog() { return m_selectLocationDialog; }
    TMessageDialog &GetDownloadsDialog() { return m_downloadsDialog; }
    TMessageDialog &GetErrorDialog() { return m_errorDialog; }
    TMessageDialog &GetConfirmDeleteDialog() { return m_confirmDeleteDialog; }

signals:
    void CropvaneStartUpload(int location);
    void CropvaneLogin();
    void CropvaneLogout();

public slots:
    void OnTabButtonClicked(int buttonid);
    void OnShowUploadDialog(int id);
    void RefreshList();
    void OkButtonPressed();
    void OnCropvaneThreadIsBusy();
    void OnCropvaneThreadIsIdle();
    void OnCropvaneLoggedIn();
    void OnCropvaneLoggedOut();
    void ShowProgress();
    void OnUploadFilesFinished();
    void OnRequestFailed(QString error_message);
    void OnNewFilesDownloaded(int completedDownloads, int TotalDownloads);
    void OnCropvaneMiniViewMakeConnections();

protected slots:
    void OnShowConnectingDialog(int id);
    void OnClearEntries(int a);
    void OnLocationChanged();
    void OnDeleteFilesBtnClicked(int id);
    void OnDeleteDownloads();
    void OnDeleteUploads();
    void OnCancelDeleteDownloads();
    void OnCancelDeleteUploads();

protected:
    void showEvent(QShowEvent *event) override;
    // The pages fill the view below the tab bar, whatever size the main screen gives it.
    void resizeEvent(QResizeEvent *event) override;

private:
    enum EUploadButtonText
    {
        LoginToUpload,
        UploadReady,
        Uploading,
        DeletingUploads,
    };

    QWidget *CreatePage();
    void FitPage(QWidget *page) const;
    void CreateLoginPage();
    void CreateUploadPage();
    void CreateDeletePage();
    void FillUploadList();
    void ListUploads();
    void UpdateLocationList(bool clear);
    void SetStatusText(const QString &text);
    void SetLoginButton(const QString &text, bool enabled);
    void SetUploadButton(const QString &text, bool enabled);
    void SetDeleteDownloadsButton(const QString &text, bool enabled);
    void SetDeleteUploadsButton(const QString &text, bool enabled);
    void SetButton(QWidget *page, int item, const QString &text, bool enabled);
    void SetUploadProgressText();
    bool IsLoggedIn() const;
    void SetRequestFlag(bool hold);
    static QString UploadsFolder();
    static QString DownloadsFolder();

    TPushButton *m_uploadButton = nullptr;
    TTabBar *m_tabBar = nullptr;
    TTaskWindow *m_loginWindow = nullptr;
    TMessageDialog m_noFilesDialog;
    TMessageDialog m_selectLocationDialog;
    TMessageDialog m_downloadsDialog;
    TMessageDialog m_errorDialog;
    TMessageDialog m_confirmDeleteDialog;
    std::array<QString, 3> m_tabTexts;
    std::array<QString, 3> m_statusTexts;
    std::array<QString, 4> m_uploadButtonTexts;
    std::array<QString, 4> m_loginButtonTexts;
    std::array<QString, 2> m_deleteQuestions;
    std::array<QString, 2> m_deleteDownloadsTexts;
    std::array<QString, 2> m_deleteUploadsTexts;
    QString m_selectLocationText;
    int m_currentTab = LoginTab;
    TListWidget *m_uploadList = nullptr;
    QWidget *m_loginPage = nullptr;
    QWidget *m_uploadPage = nullptr;
    QWidget *m_deletePage = nullptr;
    int m_uploadIndex = 0;
    int m_uploadTotal = 0;
    TPropertyWidget *m_userNameWidget = nullptr;
    TPropertyWidget *m_passwordWidget = nullptr;
    TShadowedLabel *m_linkIDLabel = nullptr;
    int m_location = -1;
    TAppUserLevels *m_userLevels;
};

#endif
