// Document selection screen (Tvelmora01Frm).
#pragma once

#include "core/terminal/terminalparts.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QListWidget;

namespace velmora {

class Dialogs;
class DocumentCatalogue;
class DocumentListSource;
class Tvelmora02Frm;
class WantedSizeKeeper;

// The document selection screen: document groups on the left, the documents of the chosen group
// on the right; touching a document opens its entry screen (again and again while the entry
// screen switches screens), and closing that returns here.
class Tvelmora01Frm : public QDialog
{
    Q_OBJECT

public:
    // `exeFile` is the executable whose folder holds the configuration; `loadingScreen` is shown
    // while an entry screen is built; `dialogs` may be null (message boxes then).
    Tvelmora01Frm(const TerminalParts &terminal, QString exeFile, QWidget *loadingScreen = nullptr,
                  Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~Tvelmora01Frm() override;

    // Re-reads the configuration into the terminal's (and rebuilds the server connection) and
    // fills the group list.
    // Throws velmora::Error: the screen is then not to be shown.
    void FormShow();
    void GrpListClick(int row);
    void HdrListClick(int row);

    QListWidget *GrpList() const { return m_grpList; }
    QListWidget *HdrList() const { return m_hdrList; }
    // A screen switch waiting for the next entry screen.
    const QString &ScrnID() const { return m_scrnID; }
    // Keeps the screen at 1280 x 768 when the display changes size.
    WantedSizeKeeper *sizeKeeper() const { return m_sizeKeeper; }

Q_SIGNALS:
    // An entry screen was built and is about to be shown modally.
    void entryFormOpened(Tvelmora02Frm *form);

private:
    void buildLayout();
    void showError(const QString &message);
    // Builds and shows one entry screen; returns its modal result (0 when it could not open).
    int openEntryForm(const QString &groupId, const QString &documentItem);
    // Screens that switched away while being built, one after the other: on-load lines that
    // switch in a circle would otherwise build screens for ever and never show one.
    bool tooManySwitchesWhileBuilt();

    TerminalParts m_terminal;
    QString m_exeFile;
    QPointer<QWidget> m_loadingScreen;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs *m_dialogs;
    std::unique_ptr<DocumentListSource> m_serverLists; // server mode: the data module's queries
    std::unique_ptr<DocumentCatalogue> m_catalogue;
    QListWidget *m_grpList = nullptr;
    QListWidget *m_hdrList = nullptr;
    WantedSizeKeeper *m_sizeKeeper = nullptr;
    QString m_scrnID;
    int m_switchesWhileBuilt = 0;
};

} // namespace velmora
