// Approval dialog (Tvelmora05Frm).
#pragma once

#include "core/screen/screenport.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QLabel;
class QLineEdit;
class QListWidget;

namespace velmora {

class TColorSpeedButton;

// Draws an employee item on two lines, name over code, on the list's own background (the
// selection's colours when selected).
class EmployeeItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Two lines of the list's font and 10 pixels of air: 42 pixels at 16 pixels.
    static int itemHeight(const QFont &font);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// The approval of a value outside its approval limits: an employee from the list confirms with
// a password (checked by the request's authenticate) and gives a reason. Results: 1 approved,
// 2 cancelled (also any other way of closing), 4 input put on hold. The password is wiped when
// the dialog closes.
class Tvelmora05Frm : public QDialog
{
    Q_OBJECT

public:
    // Messages (no employee chosen, refused password) and exchange errors go to `dialogs`.
    Tvelmora05Frm(const ApprovalRequest &request, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Tvelmora05Frm() override;

    // The reason typed into INP0002.
    QString reason() const;
    // The employee whose password was accepted (code and name; empty until then). Choosing
    // another employee afterwards does not change who approved.
    QString approverCode() const { return m_approverCode; }
    QString approverName() const { return m_approverName; }

    QLabel *title() const { return m_title; }
    QLabel *Label1() const { return m_label1; }
    QListWidget *empList() const { return m_empList; }
    QLineEdit *INP0001() const { return m_password; }
    QLineEdit *INP0002() const { return m_reason; }
    TColorSpeedButton *ColorSpeedButton1() const { return m_cancel; }
    TColorSpeedButton *ColorSpeedButton2() const { return m_confirm; }
    TColorSpeedButton *ColorSpeedButton3() const { return m_hold; }

    void FormShow();
    void ColorSpeedButton1Click() { done(APPROVAL_CANCELLED); }
    void ColorSpeedButton2Click();
    void ColorSpeedButton3Click() { done(APPROVAL_ON_HOLD); }

    void done(int result) override;
    void reject() override { done(APPROVAL_CANCELLED); }

private:
    void buildControls();
    void showMessageText(const QString &message);
    QLabel *whiteLabel(const QString &text, const QRect &place);
    TColorSpeedButton *blackButton(const QString &caption, const QRect &place);
    void wipePassword();

    ApprovalRequest m_request;
    Dialogs &m_dialogs;
    QLabel *m_title = nullptr;
    QLabel *m_label1 = nullptr;
    QListWidget *m_empList = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_reason = nullptr;
    TColorSpeedButton *m_cancel = nullptr;
    TColorSpeedButton *m_hold = nullptr;
    TColorSpeedButton *m_confirm = nullptr;
    QString m_approverCode;
    QString m_approverName;
};

} // namespace velmora
