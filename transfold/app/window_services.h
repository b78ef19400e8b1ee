// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of the desktop, behind interfaces so that tests can answer and observe.
#include <QString>
#include <QStringList>

class QWidget;

namespace transfold::app {

// Message boxes with an OK button and "Transfold" as title.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const QString& text) = 0;
};

// Starting an outside program with an argument list, never through a shell; not waited for.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
};

// Handing a document to the user's viewer for its kind.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QString& path) = 0;
};

class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void showMessage(const QString& text) override;

private:
    QWidget* m_owner;
};

class DetachedProcessStarter : public ProcessStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
};

class DesktopDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& path) override;
};

// Where the window lives and the services it asks the desktop for; the services must outlive the
// window.
struct WindowEnvironment {
    QString programFolder;    // the program's folder, which holds AniBase
    QString executableFolder; // where the converter is looked for
    QString helpPage;         // transfoldHelp.htm to open
    MessageSink* messages = nullptr;
    ProcessStarter* processes = nullptr;
    DocumentOpener* documents = nullptr;
};

} // namespace transfold::app
