// Terminal settings screen (Tvelmora03Frm).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// The terminal settings screen: the drive letter of the package card. "登録" stores it and
// switches the terminal to SD-card mode; "戻る" leaves without storing. Enter in the entry moves
// the focus on to "登録". Both buttons end the screen with the result 3.
class Tvelmora03Frm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Result = 3;

    explicit Tvelmora03Frm(QString iniPath, QWidget *parent = nullptr);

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

    QString m_iniPath;
};

} // namespace velmora
