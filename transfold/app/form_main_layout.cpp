// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/form_main_layout.h"

#include <algorithm>
#include <initializer_list>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>

#include "transfold/app/click_widgets.h"
#include "transfold/app/form_main.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/studio.h"

namespace transfold::app {

namespace {

// Builds the child elements of the main window at fixed pixel places and hands them back as a
// struct of pointers for the controllers to use. BuildFormMain makes the inner area first, then
// the menus and actions, then the rows and frames whose buttons bind to those actions, and last
// sets the stacking and the object names. Starting texts, colours and check marks are read from
// the Studio, and the pictures on view come from surfaces the caller passes in. Behaviour is left
// to the controllers: the signals connected here only tie buttons to their actions.
constexpr int kInnerWidth = 754;
// Coordinates of the elements placed directly on the inner area are pixels within this size; the
// right caption frame, for instance, starts at 488 and is 265 wide, so it ends at 753 of 754.
constexpr int kInnerHeight = 549;
// The window's layout gives the check boxes little width; a smaller gap keeps "Shadow" whole.
const QString kTightCheckBox = QStringLiteral("QCheckBox { spacing: 2px; }");

// Elements listed earlier lie above later ones.
void StackAsListed(std::initializer_list<QWidget*> topFirst)
{
    // raise() puts a widget on top of its siblings, so the list is walked backwards: for {a, b, c}
    // the calls go c, b, a and a ends on top. It orders siblings only, so the widgets of one list
    // must share a parent.
    for (auto it = std::rbegin(topFirst); it != std::rend(topFirst); ++it) {
        (*it)->raise();
    }
}

// Gives back the widget in its own type, so that creating, placing and storing fit in one
// expression. The coordinates are relative to the widget's parent.
template <typename W>
W* Place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int width, int height,
                    const QString& tip = QString())
{
    auto* button = Place(new QPushButton(text, parent), x, y, width, height);
    if (!tip.isEmpty()) {
        button->setToolTip(tip);
    }
    return button;
}

ClickableLabel* Label(QWidget* parent, const QString& text, int x, int y, int width, int height)
{
    return Place(new ClickableLabel(text, parent), x, y, width, height);
}

// A horizontal line from (x1, y) to (x2, y).
QFrame* Line(QWidget* parent, int x1, int x2, int y, int width, Color color)
{
    // Both ends are included, hence the + 1: the line from 4 to 752 is 749 pixels long. `width` is
    // the line's thickness and so becomes the widget's height.
    auto* line = Place(new QFrame(parent), x1, y, x2 - x1 + 1, width);
    SetColors(line, color, color);
    return line;
}

// The widest readout ("000,000,000" in the font's widest digit) must fit inside Label5's border,
// so its font gives up a pixel at a time where the installed stand-in runs wider than the face it
// stands in for.
void FitReadoutFont(QLabel* label)
{
    QFont font = label->font();
    // A font set in points reports a pixel size of -1. The loop below counts in pixels and would
    // stop at once on that value, so the size actually in use is looked up first.
    if (font.pixelSize() <= 0) {
        font.setPixelSize(QFontInfo(font).pixelSize());
    }
    // Nine digits and two commas, each digit taken as wide as the widest one, since digits may
    // differ in width in a proportional font.
    const auto widest = [](const QFont& f) {
        const QFontMetrics metrics(f);
        int digit = 0;
        for (const QChar c : QStringLiteral("0123456789")) {
            digit = std::max(digit, metrics.horizontalAdvance(c));
        }
        return 9 * digit + 2 * metrics.horizontalAdvance(QLatin1Char(','));
    };
    // With a one-pixel border the 73-pixel label has 71 inside. A widest digit of 7 and a comma of
    // 4 give 63 + 8 = 71, which fits; a digit of 8 gives 80, and the font shrinks. At 6 pixels the
    // loop ends whether or not the text fits, so that the readout stays visible.
    while (font.pixelSize() > 6 && widest(font) > label->contentsRect().width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

// Builds one side's caption elements, 0 on the left and 1 on the right, with the state the studio
// holds. FormMain creates its controllers after this, so the values set here reach none of their
// handlers.
void BuildCaptionFrame(FormMainWidgets& w, int i, QWidget* inner, const Studio& studio)
{
    const bool side1 = i == 1;
    // a click on the frame is the frame's, not the window's background's
    auto* frame = Place(new ClickableGroupBox(side1 ? FormMain::tr("Text2") : FormMain::tr("Text1"), inner),
                        side1 ? 488 : 0, 2, 265, 73);
    // Filled so that whatever lies beneath the frame is hidden, such as a colour bar lowered below
    // it.
    frame->setAutoFillBackground(true);
    w.Frame2[i] = frame;

    auto* text = Place(new QPlainTextEdit(frame), 8, 13, 185, 56);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    text->setPlainText(studio.caption(i).text);
    w.Text1[i] = text;

    auto* shadow = Place(new QCheckBox(FormMain::tr("Shadow"), frame), 200, 24, 57, 17);
    shadow->setChecked(studio.caption(i).shadow);
    shadow->setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25));
    shadow->setStyleSheet(kTightCheckBox);
    w.Check2[i] = shadow;

    auto* bold = Place(new QCheckBox(FormMain::tr("Bold"), frame), 200, 8, 49, 17);
    bold->setChecked(studio.Master(i).fontBold());
    bold->setStyleSheet(kTightCheckBox);
    w.Check1[i] = bold;

    auto* fontLabel = Label(frame, FormMain::tr("F"), 224, 44, 17, side1 ? 12 : 13);
    fontLabel->setAlignment(Qt::AlignCenter);
    fontLabel->setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    fontLabel->setToolTip(FormMain::tr("FontColor"));
    // The swatch shows the caption's text colour as its background, while the back swatch behind
    // it shows the master's background colour.
    SetColors(fontLabel, studio.Master(i).foreColor(), 0x00C0C0FF);
    w.FontLabel[i] = fontLabel;

    auto* back = Label(frame, QString(), 216, 40, 41, 25);
    back->setFrameStyle(QFrame::Box | QFrame::Plain);
    back->setToolTip(FormMain::tr("BackColor"));
    SetColors(back, studio.Master(i).backColor(), kWindowText);
    w.Bcolor[i] = back;

    // beside the swatches, over Bold while a colour is picked
    auto* code = Place(new QLineEdit(frame), 196, 7, 66, 19);
    code->setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25));
    // The pattern also accepts an unfinished code such as "#" or "#12", so Enter can deliver fewer
    // than six digits and the reader of the text must check its length. Six digits and the # make
    // the maximum length of 7.
    code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{0,6}")), code));
    code->setMaxLength(7);
    code->setToolTip(FormMain::tr("#RRGGBB: type the colour, Enter takes it, Esc keeps the old one"));
    code->hide();
    w.ColorText[i] = code;

    // The F swatch lies wholly within the back swatch (216 to 257 across, 40 to 65 down), so it
    // must be above it to be seen and clicked. The code box comes first because it covers Bold and
    // the top edge of Shadow.
    StackAsListed({code, text, shadow, bold, fontLabel, back});
}

// The preview frame starts hidden and its timer is created but not started. The timer is the
// frame's child and is deleted with it.
void BuildPreviewFrame(FormMainWidgets& w, QWidget* inner, const Surface* preView)
{
    w.Frame4 = Place(new ClickableGroupBox(FormMain::tr("Frame4"), inner), 0, 160, 753, 337);
    QPalette palette = w.Frame4->palette();
    // Both text roles get the colour, so the title does not depend on which of them the style
    // draws it with.
    palette.setColor(QPalette::WindowText, ToQColor(0x00008000));
    palette.setColor(QPalette::Text, ToQColor(0x00008000));
    w.Frame4->setPalette(palette);
    w.Frame4->setAutoFillBackground(true);
    w.Frame4->hide();
    w.PreView = new SurfaceView(preView, 1, w.Frame4);
    w.PreView->move(144, 8);
    w.Timer1 = new QTimer(w.Frame4);
}

// The frame of the drawn bitmaps: a background panel with the slots as its children, and the label
// strip below.
void BuildBitmapFrame(FormMainWidgets& w, QWidget* inner)
{
    w.Frame1 = Place(new ClickableGroupBox(FormMain::tr("BitMaps"), inner), 0, 168, 753, 345);
    w.Frame1->setAutoFillBackground(true);
    w.Framepic = Place(new QWidget(w.Frame1), 8, 16, 737, 313);
    SetColors(w.Framepic, kWindowBackground, kWindowText);
    for (int k = 0; k < kSlotCount; ++k) {
        // The slots share one starting place in the panel's lower right corner. The panel is 737
        // by 313 and clips its children, so at most 97 by 49 pixels of a slot lie in view until it
        // is moved.
        w.AniImage[k] = Place(new ImageHolder(w.Framepic), 640, 264, 350, 73);
    }
    const auto& s = w.AniImage;
    // The slots overlap, so this order decides which one is on top: 8, 7 and 6, then 0 to 5. The
    // indexes are written out, so a change of kSlotCount needs a change here too.
    StackAsListed({s[8], s[7], s[6], s[0], s[1], s[2], s[3], s[4], s[5]});
    w.Label4 = Label(w.Frame1, FormMain::tr("Bitmap View"), 0, 328, 746, 19);
    SetColors(w.Label4, 0x0000FFFF, kWindowText);
    StackAsListed({w.Framepic, w.Label4});
}

// The two sides mirror each other, with the scroll bars at the outer edges: the left bar is at 0
// with its master from 16, the right bar at 408 with its master from 0. The holders overlap
// between 321 and 430, where BuildFormMain's stacking puts the right one on top.
void BuildHolder(FormMainWidgets& w, int i, QWidget* inner, const Studio& studio)
{
    const bool side1 = i == 1;
    auto* holder = Place(new HolderFrame(inner), side1 ? 321 : 0, 80, 430, 417);
    holder->setToolTip(FormMain::tr("Drop Picture"));
    w.Picture1[i] = holder;
    // Bar and master are children of the viewport, so they share its coordinates and are clipped
    // to it.
    auto* bar = Place(new QScrollBar(Qt::Vertical, holder->viewport()), side1 ? 408 : 0, 0, 17, 416);
    // Only a starting range; it is set again from the sizes when FormMain has the masters
    // controller sync the scroll bars.
    bar->setRange(0, 1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    w.PicV[i] = bar;
    auto* master = new SurfaceView(&studio.Master(i), 0, holder->viewport());
    master->move(side1 ? 0 : 16, 0);
    w.Master[i] = master;
    // The left master begins at 16 while its bar is 17 wide, so the bar has to lie above it to
    // keep its last column of pixels.
    StackAsListed({bar, master});
}

// Builds the colour bars, the mode options, the width scroll bar, the font list and their labels.
void BuildTopRow(FormMainWidgets& w, QWidget* inner, const FormMainSurfaces& surfaces)
{
    for (int i = 0; i < 2; ++i) {
        w.ColorBar[i] = new SurfaceView(surfaces.colorBar[i], 0, inner);
        // These places put each bar over its side's caption box: the right frame starts at 488 and
        // its text box 8 further in, which gives 496.
        w.ColorBar[i]->move(i == 0 ? 8 : 496, 16);
        // Without tracking, Qt sends move events only while a button is held, and the colour under
        // a merely hovering pointer could not be followed.
        w.ColorBar[i]->setMouseTracking(true);
    }
    // The two options exclude each other because they are radio buttons with the same parent; no
    // button group is involved. Another radio button placed directly on `inner` would join them.
    w.picMode[1] = Place(new QRadioButton(FormMain::tr("Picture"), inner), 408, 24, 73, 17);
    w.picMode[0] = Place(new QRadioButton(FormMain::tr("Strings"), inner), 408, 8, 73, 17);
    w.picMode[0]->setChecked(true);
    // a click beside an option's text is the option's, not the window's background's
    for (QRadioButton* option : w.picMode) {
        // A radio button ignores a press outside its indicator and text, and an ignored press goes
        // on to the parent widget; this attribute stops it here.
        option->setAttribute(Qt::WA_NoMousePropagation);
    }

    w.HScroll1 = Place(new QScrollBar(Qt::Horizontal, inner), 272, 56, 217, 16);
    // The range comes before the value, because setValue() cuts its argument to the range in force
    // at that moment.
    w.HScroll1->setRange(Studio::kMinWidth, Studio::kMaxWidth);
    w.HScroll1->setValue(Studio::kStartWidth);
    w.HScroll1->setPageStep(10);
    w.HScroll1->setSingleStep(1);
    // While the handle is dragged, valueChanged waits for the release, so a drag gives one new
    // width and not one for every step on the way.
    w.HScroll1->setTracking(false);

    w.FontList = Place(new QComboBox(inner), 272, 16, 129, 20);
    w.FontList->setEditable(false);

    w.Label5 = Label(inner, QString(), 408, 40, 73, 16);
    // The border has to be set before FitReadoutFont runs, since the fit measures the room left
    // inside it.
    w.Label5->setFrameStyle(QFrame::Box | QFrame::Plain);
    w.Label5->setAlignment(Qt::AlignCenter);
    SetTextColor(w.Label5, 0x00000080);
    FitReadoutFont(w.Label5);
    w.Label5->hide();

    w.Label2 = Label(inner, FormMain::tr("Font"), 272, 2, 49, 17);
    w.Label1 = Label(inner, FormMain::tr("Picture Width"), 272, 40, 89, 17);
    w.Wlabel = Label(inner, QStringLiteral("300"), 336, 40, 41, 17);
    w.Wlabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.Wlabel->setFont(WindowFont(QStringLiteral("ＭＳ ゴシック"), 11.25));
    SetTextColor(w.Wlabel, 0x00C00000);
}

// The button runs the action, and is enabled exactly when the action is: the command has one
// handler and one enabled state, whichever way it is given.
void BindToAction(QPushButton* button, QAction* action)
{
    // enabledChanged reports later changes only, so the present state is copied by hand. Otherwise
    // the button of an action that starts disabled, such as SAVE, would look enabled.
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
}

// The commands that no menu holds are the window's own actions, so that their keys work anywhere
// in it.
void BuildActions(FormMainWidgets& w, QMainWindow* window)
{
    w.actionDraw = new QAction(FormMain::tr("Draw"), window);
    w.actionPreview = new QAction(FormMain::tr("Preview"), window);
    w.actionSave = new QAction(FormMain::tr("SAVE"), window);
    w.actionSave->setShortcut(QKeySequence::Save);
    // Disabled at first; FormMain connects the frames controller's `drawn` signal to the commands
    // controller's enableSave.
    w.actionSave->setEnabled(false);
    w.actionConvert = new QAction(FormMain::tr("BMP to PNG"), window);
    w.actionConvert->setEnabled(false);
    // Being the action's parent is not enough: a shortcut works only once the action has been
    // added to a widget.
    window->addActions({w.actionDraw, w.actionPreview, w.actionSave, w.actionConvert});
}

// BindToAction uses the actions at once, so BuildMenus, which makes mnend, and BuildActions must
// both have run before this.
void BuildBottomRow(FormMainWidgets& w, QWidget* inner)
{
    w.Command5 =
        Button(inner, FormMain::tr("BMP to PNG"), 584, 520, 81, 23, FormMain::tr("Convert Bmp to Png"));
    BindToAction(w.Command5, w.actionConvert);
    w.Command4 = Button(inner, FormMain::tr("Preview"), 8, 520, 81, 25);
    BindToAction(w.Command4, w.actionPreview);
    w.Command3 = Button(inner, FormMain::tr("END"), 672, 520, 81, 23);
    BindToAction(w.Command3, w.mnend);
    w.Command2 = Button(inner, FormMain::tr("SAVE"), 496, 520, 81, 23, FormMain::tr("Save to Bitmap file"));
    BindToAction(w.Command2, w.actionSave);
    w.Combo1 = Place(new QComboBox(inner), 272, 520, 129, 20);
    w.Combo1->setEditable(false);
    w.Combo1->addItems(EffectLabels());
    // Adding items to an empty combo box selects the first one. This clears the choice, so that no
    // effect is selected at the start.
    w.Combo1->setCurrentIndex(-1);
    w.Command1 = Button(inner, FormMain::tr("Draw"), 408, 520, 81, 23, FormMain::tr("Draw image"));
    BindToAction(w.Command1, w.actionDraw);
    w.Label3 = Label(inner, FormMain::tr("MODE"), 232, 528, 41, 17);
}

// One entry per fit in PictureFit's order, in one exclusive group; Stretch, the first, is checked.
// The menu's title is the same English word as the Picture mode option, whose written text stays
// in every language: the title has a disambiguation of its own, and the option a Japanese form equal
// to itself, which lupdate keeps, so that the title's translation is never taken for the option's.
void BuildPictureMenu(FormMainWidgets& w, QMainWindow* window)
{
    w.mnpicture = window->menuBar()->addMenu(FormMain::tr("Picture", "the menu"));
    auto* fits = new QActionGroup(w.mnpicture);
    // The macro marks the literals for lupdate, which cannot find them through the variable given
    // to tr() below. The list needs an entry for each element of mnfit, as the loop runs over that
    // array's size.
    const char* const names[] = {QT_TRANSLATE_NOOP("transfold::app::FormMain", "Stretch"),
                                 QT_TRANSLATE_NOOP("transfold::app::FormMain", "Fit"),
                                 QT_TRANSLATE_NOOP("transfold::app::FormMain", "Fill")};
    for (std::size_t k = 0; k < w.mnfit.size(); ++k) {
        w.mnfit[k] = w.mnpicture->addAction(FormMain::tr(names[k]));
        w.mnfit[k]->setCheckable(true);
        fits->addAction(w.mnfit[k]);
    }
    w.mnfit[0]->setChecked(true);
}

void BuildMenus(FormMainWidgets& w, QMainWindow* window)
{
    w.mnfile = window->menuBar()->addMenu(FormMain::tr("File"));
    w.mnopen = w.mnfile->addAction(FormMain::tr("Open"));
    w.mnsaveto = w.mnfile->addAction(FormMain::tr("Save Frames To…"));
    // Standard keys are the platform's own; where a platform defines none for a command, the
    // action has no shortcut and is reached through the menu.
    w.mnsaveto->setShortcut(QKeySequence::SaveAs);
    w.mnsaveto->setEnabled(false);
    w.mnframesfolder = w.mnfile->addAction(FormMain::tr("Open Frames Folder"));
    w.mnexport = w.mnfile->addAction(FormMain::tr("Export Animation…"));
    w.mnexport->setEnabled(false);
    w.mnafresh = w.mnfile->addAction(FormMain::tr("Start Afresh"));
    w.mnend = w.mnfile->addAction(FormMain::tr("End"));
    w.mnend->setShortcut(QKeySequence::Quit);
    // Called between File and Help because menus appear in the bar in the order they are added.
    BuildPictureMenu(w, window);
    w.mnh = window->menuBar()->addMenu(FormMain::tr("Help"));
    w.mnhelp = w.mnh->addAction(FormMain::tr("Help"));
    w.mnhelp->setShortcut(QKeySequence::HelpContents);
    w.mnabout = w.mnh->addAction(FormMain::tr("About"));
}

void Name(QObject* element, const char* name)
{
    element->setObjectName(QString::fromLatin1(name));
}

// Chosen for the arrays of elements; each one gets its index in its name, so Text1 gives
// "Text1(0)" and "Text1(1)".
template <typename W, std::size_t N>
void Name(const std::array<W*, N>& elements, const char* name)
{
    for (std::size_t k = 0; k < N; ++k) {
        elements[k]->setObjectName(ElementName(name, static_cast<int>(k)));
    }
}

// Every element under its name in the window's layout, the window itself as formMain.
void NameElements(const FormMainWidgets& w, QMainWindow* window)
{
    // Each pointer named here is dereferenced, so this runs only after the builders have set them.
    // A new element needs its own line to be found by name.
    Name(window, "formMain");
    Name(w.inner, "inner");
    Name(w.ColorBar, "ColorBar");
    Name(w.Command5, "Command5");
    Name(w.Frame4, "Frame4");
    Name(w.PreView, "PreView");
    Name(w.Timer1, "Timer1");
    Name(w.Command4, "Command4");
    Name(w.Command3, "Command3");
    Name(w.Command2, "Command2");
    Name(w.Combo1, "Combo1");
    Name(w.Command1, "Command1");
    Name(w.DropPic, "DropPic");
    Name(w.picMode, "picMode");
    Name(w.Frame2, "Frame2");
    Name(w.Text1, "Text1");
    Name(w.Check2, "Check2");
    Name(w.Check1, "Check1");
    Name(w.FontLabel, "FontLabel");
    Name(w.Bcolor, "Bcolor");
    Name(w.ColorText, "ColorText");
    Name(w.HScroll1, "HScroll1");
    Name(w.Frame1, "Frame1");
    Name(w.Framepic, "Framepic");
    Name(w.AniImage, "AniImage");
    Name(w.Label4, "Label4");
    Name(w.FontList, "FontList");
    Name(w.Picture1, "Picture1");
    Name(w.PicV, "PicV");
    Name(w.Master, "Master");
    Name(w.Label5, "Label5");
    Name(w.Line3, "Line3");
    Name(w.Label3, "Label3");
    Name(w.Label2, "Label2");
    Name(w.Label1, "Label1");
    Name(w.Line2, "Line2");
    Name(w.Line1, "Line1");
    Name(w.Wlabel, "Wlabel");
    Name(w.actionDraw, "actionDraw");
    Name(w.actionPreview, "actionPreview");
    Name(w.actionSave, "actionSave");
    Name(w.actionConvert, "actionConvert");
    Name(w.mnfile, "mnfile");
    Name(w.mnopen, "mnopen");
    Name(w.mnsaveto, "mnsaveto");
    Name(w.mnframesfolder, "mnframesfolder");
    Name(w.mnexport, "mnexport");
    Name(w.mnafresh, "mnafresh");
    Name(w.mnend, "mnend");
    Name(w.mnpicture, "mnpicture");
    Name(w.mnfit, "mnfit");
    Name(w.mnh, "mnh");
    Name(w.mnhelp, "mnhelp");
    Name(w.mnabout, "mnabout");
}

} // namespace

// Gives the name of one element of an array: ElementName("Text1", 1) is "Text1(1)".
QString ElementName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

// The widgets belong to their Qt parents, with `window` at the root, so the returned struct owns
// nothing and its pointers are good only as long as the window's children are.
FormMainWidgets BuildFormMain(QMainWindow* window, const FormMainSurfaces& surfaces)
{
    FormMainWidgets w;
    const Studio& studio = *surfaces.studio;
    w.inner = new FormBackground(window);
    // the written size, and the smallest: the window may grow from it (ArrangeForSize)
    w.inner->setMinimumSize(kInnerWidth, kInnerHeight);
    w.inner->resize(kInnerWidth, kInnerHeight);
    // The window now owns the inner area and sets its size in its own layout, so later changes of
    // size go through the window, as FormMain::resizeInner does.
    window->setCentralWidget(w.inner);
    QWidget* inner = w.inner;

    // Menus and actions come first because the bottom row's buttons are bound to them.
    BuildMenus(w, window);
    BuildActions(w, window);
    BuildTopRow(w, inner, surfaces);
    BuildBottomRow(w, inner);
    BuildPreviewFrame(w, inner, surfaces.preView);
    for (int i = 0; i < 2; ++i) {
        w.DropPic[i] = new ImageHolder(inner);
        w.DropPic[i]->setPicture(studio.DropPic(i));
        // An explicit hide() keeps the element hidden when its parent is shown; without it, it
        // would appear along with the window.
        w.DropPic[i]->hide();
        BuildCaptionFrame(w, i, inner, studio);
        BuildHolder(w, i, inner, studio);
    }
    BuildBitmapFrame(w, inner);
    w.Line3 = Line(inner, 4, 752, 0, 1, kWindowBackground);
    w.Line2 = Line(inner, 17, 737, 179, 2, kWindowBackground);
    w.Line1 = Line(inner, 16, 736, 176, 2, kButtonShadow);

    // Siblings made later lie above earlier ones, which would put Frame1 over Frame4, so the order
    // is set here once all exist. Frame4 and Frame1 overlap each other and the holders, and this
    // list decides which is seen. A new child of `inner` left out of it ends up beneath all those
    // listed.
    StackAsListed({w.ColorBar[0], w.ColorBar[1], w.Command5, w.Frame4,     w.Command4,   w.Command3,
                   w.Command2,    w.Combo1,      w.Command1, w.DropPic[1], w.DropPic[0], w.picMode[1],
                   w.picMode[0],  w.Frame2[1],   w.HScroll1, w.Frame2[0],  w.Frame1,     w.FontList,
                   w.Picture1[1], w.Picture1[0], w.Label5,   w.Line3,      w.Label3,     w.Label2,
                   w.Label1,      w.Line2,       w.Line1,    w.Wlabel});
    NameElements(w, window);
    return w;
}

} // namespace transfold::app
