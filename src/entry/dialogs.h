#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The modal boxes of the entry screen. The screen asks through this interface so that tests can
// answer questions without a person; the terminal uses MessageBoxDialogs.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A warning-type Yes/No question centred on the parent (the screen switch asks it before
    // leaving a screen with unsaved data). Empty captions keep the usual Yes and No.
    virtual bool askYesNo(QWidget *parent, const QString &message, const QString &yesCaption,
                          const QString &noCaption) = 0;
    virtual void message(QWidget *parent, const QString &message) = 0;
    virtual void error(QWidget *parent, const QString &message) = 0;
    // A titled Yes/No warning whose default button is No. Without an override it is asked
    // through askYesNo.
    virtual bool askWarning(QWidget *parent, const QString &title, const QString &message)
    {
        Q_UNUSED(title);
        return askYesNo(parent, message, QString(), QString());
    }
};

// Message boxes centred on the parent window.
class MessageBoxDialogs : public Dialogs
{
public:
    bool askYesNo(QWidget *parent, const QString &message, const QString &yesCaption,
                  const QString &noCaption) override;
    void message(QWidget *parent, const QString &message) override;
    void error(QWidget *parent, const QString &message) override;
    bool askWarning(QWidget *parent, const QString &title, const QString &message) override;
};

// For programs that run screens without a person (picture rendering, benchmarks): every question
// is answered No, messages are dropped and errors are printed on standard error.
class ConsoleDialogs : public Dialogs
{
public:
    bool askYesNo(QWidget *parent, const QString &message, const QString &yesCaption,
                  const QString &noCaption) override;
    void message(QWidget *parent, const QString &message) override;
    void error(QWidget *parent, const QString &message) override;
};

} // namespace velmora
