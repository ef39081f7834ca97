// Terminal settings screen (Tvelmora03Frm).
#pragma once

#include "core/config/terminalconfig.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// The terminal settings screen: the drive letter of the package card. "登録" stores it and
// switches the terminal to SD-card mode; "戻る" leaves without storing. Enter in the entry moves
// the focus on to "登録". Both buttons end the screen with the result 3. The configuration file is
// looked up when the screen is shown, so a copy an earlier visit made is the one read and written.
class Tvelmora03Frm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Result = 3;

    explicit Tvelmora03Frm(ConfigSearch search, QWidget *parent = nullptr);

    // The file shown, and after "登録" the file written.
    const QString &iniPath() const { return m_iniPath; }

    QLabel *TS02_TITLE01;
    QLabel *TS02_INP0301L1;
    QLineEdit *TS02_INP0301;
    QPushButton *cmdNext; // 登録
    QPushButton *cmdPrev; // 戻る

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void cmdNextClick();
    void cmdPrevClick();

    ConfigSearch m_search;
    QString m_iniPath;
};

} // namespace velmora
