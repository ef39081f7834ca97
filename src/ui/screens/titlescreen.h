// Title screen, the main window (Tvelmora00Frm).
#pragma once

#include "core/config/terminalconfig.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velmora {

class TBitBtnEx;
class UploadService;
struct UploadStatus;
class WantedSizeKeeper;

// The title screen and main window: the system's name, version and today's date over a dark
// backdrop, and four menu buttons. Closing it ends the program.
class Tvelmora00Frm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 1274;
    static constexpr int ClientHeight = 739;
    static constexpr int WantedWidth = 1280; // the window with its frame
    static constexpr int WantedHeight = 768;

    // search: where the settings screen looks for the configuration file on each visit.
    explicit Tvelmora00Frm(ConfigSearch search, QWidget *parent = nullptr);

    // Opens the document selection screen modally over the title screen and returns when it has
    // closed. Set by the code that builds the selection screen; while unset, "画面選択" does
    // nothing.
    std::function<void(QWidget *titleScreen)> openSelectionScreen;

    // Shows the uploader's state in one line and follows it; null (upload off) shows nothing.
    void setUploadService(UploadService *uploader);
    // Shows one state of the uploader in that line.
    void showUploadStatus(const UploadStatus &status);
    // The line: unsent records, the last successful upload, and a failure's reason.
    static QString uploadLine(const UploadStatus &status);

    // The date as the title shows it: year, month and day without leading zeros, "2024.3.7".
    static QString titleDate(const QDate &date);

    WantedSizeKeeper *sizeKeeper() const { return m_sizeKeeper; }
    QLabel *Label3 = nullptr;      // today's date
    QLabel *uploadLabel = nullptr; // the uploader's state; hidden while upload is off

    TBitBtnEx *pb01 = nullptr; // 画面選択 / Select Screen
    TBitBtnEx *pb03 = nullptr; // 端末情報 / Settings
    TBitBtnEx *pb04 = nullptr; // 端末保守 / Maintenance
    TBitBtnEx *pbQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void pb01Click();
    void pb03Click();
    void pb04Click();
    void pbQuitClick();
    QLabel *addLabel(const QString &text, int x, int y);
    TBitBtnEx *addMenuButton(int x, int icon, const QString &japanese, const QString &english);

    ConfigSearch m_configSearch;
    WantedSizeKeeper *m_sizeKeeper;
    UploadService *m_uploader = nullptr;
};

} // namespace velmora
