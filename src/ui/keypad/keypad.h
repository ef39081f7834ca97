#pragma once

#include "core/input/keyfaces.h"

#include <QObject>
#include <QString>

#include <array>

class QDateTime;
class QWidget;

namespace velmora {

class EntryModel;
class TColorSpeedButton;
class TxEdit;
class TxPanel;

// What the keypad needs of the screen it sits on.
class KeyPadHost
{
public:
    virtual ~KeyPadHost() = default;
    // The landscape or portrait keypad panel.
    virtual QWidget *keyPadPanel(bool portrait) const = 0;
    // The panel that keys type into when the screen's keys go to the keypad ("K").
    virtual TxPanel *entryBufferPanel() const = 0;
    // The edit of the cell that has the focus, or null.
    virtual TxEdit *focusedCellEdit() const = 0;
    // Enter: commits the focused cell.
    virtual void commitFocusedCell() = 0;
    // The clear key may empty the text: false when the focused cell's cancel condition holds.
    virtual bool mayClearFocusedCell() = 0;
    // Return: the leave question.
    virtual void askToLeave() = 0;
};

// The finger keypad of the entry screen: the same nineteen keys on the landscape panel l_keyPad
// and on the portrait panel l_keyPadP, each named after its key ("pb_1", "pb_1P", ...). The
// character keys act on the caption they show, so KbdChangeButtonFace decides what they do.
class KeyPad : public QObject
{
    Q_OBJECT

public:
    KeyPad(EntryModel &model, KeyPadHost &host, QObject *parent);

    // Makes the keys inside the two keypad panels the form already has.
    void build();

    // Captions and enabled states of the fourteen character keys of the keypad that matches the
    // document's orientation.
    void KbdChangeButtonFace(const QString &CellType, const QString &Param, int spMode);

    void pb_Click(TColorSpeedButton *key);
    void pb_bsClick();
    void pb_clrClick();
    void pb_entClick();
    void pb_retClick();

    // The key of a name such as "pb_3" on the landscape keypad or "pb_3P" on the portrait one.
    TColorSpeedButton *key(const QString &name) const;
    // The character key `index` (keyfaces order) of the keypad for the document's orientation.
    TColorSpeedButton *characterKey(int index) const;

    // The clock the date and time keys read; tests set it.
    void setClock(QDateTime (*clock)()) { m_clock = clock; }

private:
    bool landscape() const;
    void buildPad(QWidget *pad, bool portrait);
    TColorSpeedButton *makeKey(QWidget *pad, const QString &name, const QString &caption,
                               const QRect &geometry);
    // The text the keys type into: the focused edit's or the buffer panel's.
    QString targetText() const;
    void setTargetText(const QString &text);

    EntryModel &m_model;
    KeyPadHost &m_host;
    std::array<TColorSpeedButton *, KEY_COUNT> m_keys{};  // landscape
    std::array<TColorSpeedButton *, KEY_COUNT> m_keysP{}; // portrait
    QDateTime (*m_clock)();
    // What the character keys show now: every cell of a kind enters with the same faces.
    struct ShownFaces {
        QString cellType;
        QString params;
        int page = -1;
        bool landscape = true;
        bool operator==(const ShownFaces &) const = default;
    };
    ShownFaces m_shownFaces;
};

} // namespace velmora
