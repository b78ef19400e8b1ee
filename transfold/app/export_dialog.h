// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Export Animation's dialog: the file and its format, the frames' size, the timing, the WebP
// quality and a grey picture for the wipe, with the frame count and the playing time they give.
#include <QDialog>

#include "transfold/app/window_services.h"
#include "transfold/core/studio_export.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace transfold::app {

// Every element is named (objectName) as its member: "exportName", "exportFormat", … The dialog
// does nothing with the choices itself; the caller reads choices() once it is accepted.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `start`; the effect's maxstep + 1 pictures are drawn unless a luma picture is chosen. Browse
    // asks `files`, which must outlive the dialog.
    ExportDialog(const ExportChoices& start, int maxstep, FileDialogs& files, QWidget* parent = nullptr);

    // What the elements show now.
    ExportChoices choices() const;

private:
    void build();
    void wire();
    void browseName();
    void browseLuma();
    // A name ending as a format's selects that format.
    void followName();
    // A format chosen gives the name that format's ending.
    void followFormat();
    // Quality is for formats that take one, and only when not lossless; the count follows.
    void refresh();

    int m_maxstep;
    FileDialogs& m_files;
    QLineEdit* m_name = nullptr;
    QPushButton* m_nameBrowse = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_size = nullptr;
    QDoubleSpinBox* m_delay = nullptr;
    QDoubleSpinBox* m_hold = nullptr;
    QCheckBox* m_bounce = nullptr;
    QCheckBox* m_smallest = nullptr;
    QCheckBox* m_lossless = nullptr;
    QSpinBox* m_quality = nullptr;
    QLabel* m_qualityNote = nullptr;
    QLineEdit* m_luma = nullptr;
    QPushButton* m_lumaBrowse = nullptr;
    QLabel* m_summary = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// The dialog run modally over `owner`.
class QtExportDialogs : public ExportDialogs {
public:
    // `files` must outlive this object.
    explicit QtExportDialogs(FileDialogs& files, QWidget* owner = nullptr) : m_files(files), m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    std::optional<ExportChoices> chooseExport(const ExportChoices& start, int maxstep) override;

private:
    FileDialogs& m_files;
    QWidget* m_owner;
};

} // namespace transfold::app
