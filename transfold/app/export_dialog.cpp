// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/export_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "transfold/app/translation.h"
#include "transfold/core/animation_formats.h"

namespace transfold::app {

namespace {

// Shows export choices as form widgets and reads them back once the dialog is accepted. The
// constructor builds the widgets, fills them from the starting choices and only then connects
// them. From there the file name and the format list follow each other, while refresh() updates
// what can be edited and the frame count and playing time shown. choices() collects the result
// from the widgets, both for that summary and for the caller. Positions in the format and size
// lists stand for table rows, so the lists have to keep the order of their tables.
constexpr int kStartQuality = 80;
constexpr int kNameWidth = 360; // room for a folder and a name

// Seconds in the spin boxes, hundredths in the choices; 0 is the spin box's special value.
constexpr double kMaxSeconds = kMaxAnimationDelay / 100.0;

// The special text replaces the number only at the minimum, so the range has to start at 0 for it
// to appear. The arrows move by 0.1 s, but 0.01 s, the unit of the choices, can be typed.
QDoubleSpinBox* SecondsBox(const char* specialText, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, kMaxSeconds);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setSuffix(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", " s")));
    box->setSpecialValueText(WindowText(specialText));
    return box;
}

std::optional<int> Hundredths(const QDoubleSpinBox* box)
{
    // Rounded, not cut off: 0.29 * 100.0 comes out just below 29 in binary floating point, and a
    // plain cast would give 28. Zero becomes "no value", in step with the box's special text.
    const int n = static_cast<int>(std::lround(box->value() * 100.0));
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// The way back from Hundredths(): 10 gives 0.1, and no value gives 0.0, where the box shows its
// special text.
double Seconds(std::optional<int> hundredths)
{
    return hundredths ? *hundredths / 100.0 : 0.0;
}

QString SizeText(FrameSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width).arg(size.height);
}

// The format list's entry of a row of the format table.
int EntryOf(const AnimationFormatRow* row)
{
    // Pointer subtraction, so the row has to lie in the table itself; the address of a copied row
    // would give a meaningless entry.
    return static_cast<int>(row - AnimationFormats().data());
}

const AnimationFormatRow& RowAt(int entry)
{
    // A combo box without a selection reports -1, which max() turns into the first row. The table
    // must therefore have at least one row.
    return AnimationFormats()[static_cast<std::size_t>(std::max(entry, 0))];
}

} // namespace

// The values go in before wire(), so that no handler runs on a half-filled form. followName() and
// refresh() are then called once by hand to bring the format, the OK button and the summary in
// line. `files` is kept by reference and must outlive the dialog.
ExportDialog::ExportDialog(const ExportChoices& start, int maxstep, FileDialogs& files, QWidget* parent)
    : QDialog(parent),
      m_maxstep(maxstep),
      m_files(files)
{
    build();
    m_name->setText(start.path);
    const auto sizes = BannerSizes();
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        // Entry 0 is "as drawn", so the size at k sits one further on: k = 2 is entry 3. A size
        // that is not in the list leaves the box at entry 0.
        if (start.size == sizes[k]) {
            m_size->setCurrentIndex(static_cast<int>(k) + 1);
        }
    }
    m_delay->setValue(Seconds(start.timing.delay));
    m_hold->setValue(Seconds(start.timing.hold));
    m_bounce->setChecked(start.timing.bounce);
    m_smallest->setChecked(start.timing.smallest);
    // A missing quality stands for lossless. The spin box still gets a start value then, ready for
    // when the user clears the check box.
    m_lossless->setChecked(!start.timing.quality);
    m_quality->setValue(start.timing.quality.value_or(kStartQuality));
    m_luma->setText(start.luma);
    wire();
    followName();
    refresh();
}

// Makes the widgets and the layout only; values and connections come later. With the dialog as
// parent the widgets are deleted along with it.
void ExportDialog::build()
{
    setWindowTitle(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Export Animation")));
    const QString browse = WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Browse…"));
    m_name = new QLineEdit(this);
    m_name->setMinimumWidth(kNameWidth);
    m_nameBrowse = new QPushButton(browse, this);
    m_format = new QComboBox(this);
    // EntryOf() and RowAt() take an entry's position as the row's index, so sorting this list or
    // adding an entry in front would select the wrong format.
    for (const AnimationFormatRow& row : AnimationFormats()) {
        m_format->addItem(row.name);
    }
    m_size = new QComboBox(this);
    m_size->addItem(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "as drawn")));
    for (const FrameSize size : BannerSizes()) {
        m_size->addItem(SizeText(size));
    }
    m_delay =
        SecondsBox(QT_TRANSLATE_NOOP("transfold::app::FormMain", "default: 2 s ends, 0.1 s steps"), this);
    m_hold = SecondsBox(QT_TRANSLATE_NOOP("transfold::app::FormMain", "none"), this);
    m_bounce =
        new QCheckBox(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Bounce (A … B … A)")), this);
    m_smallest = new QCheckBox(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                                            "Smallest file (takes longer, the same frames)")),
                               this);
    m_lossless = new QCheckBox(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Lossless (every pixel kept)")), this);
    m_quality = new QSpinBox(this);
    m_quality->setRange(0, 100);
    m_qualityNote = new QLabel(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                     "Lossy WebP makes captions larger and worse: at 1280 px --quality 80 "
                                     "gives 615 KB at 20–29 dB against 143 KB lossless")),
        this);
    m_qualityNote->setWordWrap(true);
    m_luma = new QLineEdit(this);
    m_luma->setPlaceholderText(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "none (the effect)")));
    m_lumaBrowse = new QPushButton(browse, this);
    m_summary = new QLabel(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_nameBrowse);
    auto* lumaRow = new QHBoxLayout;
    lumaRow->addWidget(m_luma, 1);
    lumaRow->addWidget(m_lumaBrowse);
    auto* form = new QFormLayout;
    const auto label = [](const char* text) { return WindowText(text); };
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "File:")), nameRow);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Format:")), m_format);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Size:")), m_size);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Delay (every frame):")), m_delay);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Hold (first and last, at least):")),
                 m_hold);
    form->addRow(QString(), m_bounce);
    form->addRow(QString(), m_smallest);
    form->addRow(QString(), m_lossless);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Quality:")), m_quality);
    form->addRow(QString(), m_qualityNote);
    form->addRow(label(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Luma picture for the wipe:")), lumaRow);
    // Constructed with the dialog as parent, this becomes its layout. The form and the two rows
    // have no parent until they are added, and then belong to the layout that takes them in.
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_summary);
    column->addWidget(m_buttons);

    // The object names let findChild() reach the widgets without a pointer to them; changing a
    // name breaks such a lookup.
    m_name->setObjectName(QStringLiteral("exportName"));
    m_nameBrowse->setObjectName(QStringLiteral("exportNameBrowse"));
    m_format->setObjectName(QStringLiteral("exportFormat"));
    m_size->setObjectName(QStringLiteral("exportSize"));
    m_delay->setObjectName(QStringLiteral("exportDelay"));
    m_hold->setObjectName(QStringLiteral("exportHold"));
    m_bounce->setObjectName(QStringLiteral("exportBounce"));
    m_smallest->setObjectName(QStringLiteral("exportSmallest"));
    m_lossless->setObjectName(QStringLiteral("exportLossless"));
    m_quality->setObjectName(QStringLiteral("exportQuality"));
    m_qualityNote->setObjectName(QStringLiteral("exportQualityNote"));
    m_luma->setObjectName(QStringLiteral("exportLuma"));
    m_lumaBrowse->setObjectName(QStringLiteral("exportLumaBrowse"));
    m_summary->setObjectName(QStringLiteral("exportSummary"));
    m_buttons->setObjectName(QStringLiteral("exportButtons"));
}

void ExportDialog::wire()
{
    connect(m_nameBrowse, &QPushButton::clicked, this, [this] { browseName(); });
    connect(m_lumaBrowse, &QPushButton::clicked, this, [this] { browseLuma(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { followName(); });
    // activated comes only from a choice by the user, not from setCurrentIndex(). So followName()
    // can set the format without followFormat() rewriting the name that is being typed.
    // currentIndexChanged, connected below, fires for both, and refresh() needs both.
    connect(m_format, &QComboBox::activated, this, [this] { followFormat(); });
    for (QDoubleSpinBox* box : {m_delay, m_hold}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
    }
    connect(m_quality, &QSpinBox::valueChanged, this, [this] { refresh(); });
    for (QCheckBox* box : {m_bounce, m_lossless}) {
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
    }
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_luma, &QLineEdit::textChanged, this, [this] { refresh(); });
    // accept() and reject() end exec() with the result that chooseExport() tests.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ExportDialog::browseName()
{
    const QString answer = m_files.chooseSaveFile(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Export Animation")), m_name->text(),
        AnimationDialogFilter(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Animations"))));
    // An empty answer keeps the old name. Setting a new one emits textChanged, so the format and
    // the OK button follow as they do for typed text.
    if (!answer.isEmpty()) {
        m_name->setText(answer);
    }
}

void ExportDialog::browseLuma()
{
    const QString answer = m_files.chooseOpenFile(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Choose a Luma Picture")), m_luma->text(),
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Pictures")) +
            QStringLiteral(" (*.png *.jpg *.jpeg *.bmp)"));
    if (!answer.isEmpty()) {
        m_luma->setText(answer);
    }
}

// A name whose ending is not in the table leaves the format as it was. OK asks only for a name
// that is not blank; one of another kind can still be accepted here and is refused by the export
// command.
void ExportDialog::followName()
{
    if (const AnimationFormatRow* row = FindAnimationFormat(m_name->text())) {
        m_format->setCurrentIndex(EntryOf(row));
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_name->text().trimmed().isEmpty());
}

void ExportDialog::followFormat()
{
    const AnimationFormatRow& chosen = RowAt(m_format->currentIndex());
    QString name = m_name->text();
    // Three cases: a known ending is taken off, a name of another kind ends the method, and a name
    // without an ending goes on unchanged to get one. If the chosen format's first ending is
    // .webp, clip.gif (with .gif in the table) and clip both become clip.webp.
    if (const AnimationFormatRow* row = FindAnimationFormat(name)) {
        for (const QString& ending : row->endings) {
            if (name.endsWith(ending, Qt::CaseInsensitive)) {
                name.chop(ending.size());
                // One ending at most comes off; going on would test the row's other endings
                // against the shortened name.
                break;
            }
        }
    } else if (WithAnimationEnding(name) == name) {
        return; // a name of another kind stays as typed, and the export says why it is refused
    }
    // This runs followName(), which may set the format again from the new ending. That does not
    // emit activated, so the two do not call each other in a circle.
    m_name->setText(name + chosen.endings.front());
}

// Brings the enabled states and the summary up to date from the widgets alone, so it can be called
// at any time after build() and in any order with the other handlers.
void ExportDialog::refresh()
{
    const bool quality = RowAt(m_format->currentIndex()).takesQuality;
    m_lossless->setEnabled(quality);
    // The number counts only for a format that takes a quality and with Lossless cleared.
    // Disabling keeps the value, so it is there again when the format or the check box changes
    // back.
    m_quality->setEnabled(quality && !m_lossless->isChecked());
    m_qualityNote->setEnabled(quality);
    // Read through choices(), so the summary is worked out from the same timing and luma picture
    // the caller will get. Only whether a luma picture is named matters for the count, not which
    // one.
    const ExportChoices now = choices();
    const PlayingLength length =
        PlayingLengthOf(ExportPictureCount(m_maxstep, !now.luma.isEmpty()), now.timing);
    m_summary->setText(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1 frames, playing %2 s"))
                           .arg(length.frames)
                           .arg(QString::number(static_cast<double>(length.hundredths) / 100.0, 'f', 2)));
}

// Gives the state of the widgets at this moment and changes nothing. The path is trimmed but gets
// no ending here.
ExportChoices ExportDialog::choices() const
{
    ExportChoices c;
    c.path = m_name->text().trimmed();
    // Undoes the shift made by "as drawn": entry 3 is the size at index 2. At entry 0 the size is
    // left unset.
    if (m_size->currentIndex() > 0) {
        c.size = BannerSizes()[static_cast<std::size_t>(m_size->currentIndex() - 1)];
    }
    c.timing.delay = Hundredths(m_delay);
    c.timing.hold = Hundredths(m_hold);
    c.timing.bounce = m_bounce->isChecked();
    c.timing.smallest = m_smallest->isChecked();
    const bool quality = RowAt(m_format->currentIndex()).takesQuality;
    // Without this the quality stays unset, which the constructor shows as Lossless when the
    // choices come back. A quality of 0 is a value of its own and not the same as unset.
    if (quality && !m_lossless->isChecked()) {
        c.timing.quality = m_quality->value();
    }
    c.luma = m_luma->text().trimmed();
    return c;
}

// exec() blocks until the dialog is closed. The widgets live as long as `dialog` does, so the
// choices are read before it goes out of scope; Cancel or closing the window gives nullopt, and
// the edits are dropped.
std::optional<ExportChoices> QtExportDialogs::chooseExport(const ExportChoices& start, int maxstep)
{
    ExportDialog dialog(start, maxstep, m_files, m_owner);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choices();
}

} // namespace transfold::app
