/*
 * Builds the window's widgets and records each bound one in bindings_ with a closure that copies
 * control state from the workspace into the widget. Input travels the other way: a signal handler
 * writes a value, text or row into ws_.ui and, where there is one, runs a command by name. Refresh
 * and SetBusy walk the bindings in the order they were made, and EnableCommandWidget alone decides
 * whether a command widget is enabled. Handlers use signals that only the user causes, or
 * refreshes block them, so showing the core's state is not taken for an edit. The closures capture
 * this, so the binder must outlive their use.
 */
#include "ui/view_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "core/command_map.h"
#include "core/number_boxes.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/folder_scan.h"
#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "ui/metadata_text.h"

namespace vorn {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A label that runs a command when clicked.
class ClickableLabel : public QLabel {
  public:
    // The click goes through a std::function instead of a new signal, so the class needs no
    // Q_OBJECT.
    explicit ClickableLabel(std::function<void()> clicked) : clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled() && clicked_) clicked_();
    }

  private:
    std::function<void()> clicked_;
};

// An empty text in the core means "use the fallback", so the core cannot blank a caption that has
// one.
QString CaptionOf(Workspace& ws, const std::string& name, const QString& fallback) {
    const std::string& text = ws.ui.Text(name);
    return text.empty() ? fallback : Q(text);
}

// A box shows the core's text except while the user edits it: it has the focus and was typed in since
// it last showed the core's text.
void SetTextIfChanged(QLineEdit* box, const QString& text) {
    // Focus alone does not hold the core's text back: a box that was merely clicked into still
    // follows it.
    if (box->hasFocus() && box->isModified()) return;
    // Setting an equal text would still move the cursor and drop the undo history, hence the
    // comparison.
    if (box->text() != text) box->setText(text);
}

// Stricter than the one-line version: focus alone keeps the core's text out, typed in or not,
// until a refresh after the focus has left.
void SetPlainTextIfChanged(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() == text || box->hasFocus()) return;
    box->setPlainText(text);
}

}  // namespace

ViewBinder::ViewBinder(Workspace& ws, const CommandMap& commands, Callbacks callbacks)
    : ws_(ws), commands_(commands), callbacks_(std::move(callbacks)) {}

// The closure runs once right here, so the widget and all it captures must be ready before the
// call. The enabled state is not set until the first Refresh or SetBusy. A closure must not bind
// anything itself: growing the vector could move the bindings while one of them runs.
void ViewBinder::Bind(QWidget* widget, std::string command, std::function<void(bool)> refresh) {
    bindings_.push_back({widget, std::move(command), std::move(refresh)});
    bindings_.back().refresh(true);
}

bool ViewBinder::CommandExists(const std::string& name) const {
    return commands_.Has(name);
}

// Without a command a light refresh still takes the value just written to the other widgets that
// show it.
void ViewBinder::RunIfExists(const std::string& command) {
    if (CommandExists(command))
        callbacks_.runCommand(command);
    else
        Refresh(false);
}

QPushButton* ViewBinder::Button(const std::string& name, const QString& fallback) {
    auto* button = new QPushButton;
    button->setObjectName(Q(name));
    const std::string command = name + "_Click";
    // No check that the command exists: EnableCommandWidget disables the button when the map lacks
    // it.
    QObject::connect(button, &QPushButton::clicked, [this, command] { callbacks_.runCommand(command); });
    Bind(button, command, [this, button, name, fallback](bool) {
        const QString caption = CaptionOf(ws_, name, fallback);
        if (button->text() != caption) button->setText(caption);
    });
    return button;
}

QPushButton* ViewBinder::Toggle(const std::string& name, const QString& fallback, QColor color) {
    auto* button = new QPushButton;
    button->setObjectName(Q(name));
    button->setCheckable(true);
    // The face colour tells the curve a toggle stands for; a pressed look tells it is on.
    if (!color.isValid()) color = QColor(212, 212, 212);
    // Off shows the lighter face, on the colour itself. The default 212 grey times 1.25 passes
    // 255, so it is white when off and #d4d4d4 when on.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px outset #888; "
                                         "padding: 3px 8px; } QPushButton:checked { border: 2px inset #444; "
                                         "background-color: %2; }")
                              .arg(color.lighter(125).name(), color.name()));
    const std::string command = name + "_Click";
    QObject::connect(button, &QPushButton::clicked, [this, name, command](bool checked) {
        // Qt has already flipped the button, so `checked` is the new state. It is stored before
        // the command runs, so that the command can read it.
        ws_.ui.Value(name) = checked ? 1 : 0;
        callbacks_.runCommand(command);
    });
    Bind(button, command, [this, button, name, fallback](bool) {
        const QString caption = CaptionOf(ws_, name, fallback);
        if (button->text() != caption) button->setText(caption);
        const bool on = ws_.ui.Checked(name);
        if (button->isChecked() != on) {
            // setChecked emits toggled; the blocker keeps a refresh silent for whatever listens to
            // it.
            const QSignalBlocker block(button);
            button->setChecked(on);
        }
    });
    return button;
}

QCheckBox* ViewBinder::CheckBox(const std::string& name, const QString& fallback) {
    auto* box = new QCheckBox;
    box->setObjectName(Q(name));
    const std::string command = name + "_Click";
    QObject::connect(box, &QCheckBox::clicked, [this, name, command](bool checked) {
        ws_.ui.Value(name) = checked ? 1 : 0;
        callbacks_.runCommand(command);
    });
    Bind(box, command, [this, box, name, fallback](bool) {
        const QString caption = CaptionOf(ws_, name, fallback);
        if (box->text() != caption) box->setText(caption);
        const bool on = ws_.ui.Checked(name);
        if (box->isChecked() != on) {
            const QSignalBlocker block(box);
            box->setChecked(on);
        }
    });
    return box;
}

QLabel* ViewBinder::Label(const std::string& name, bool clickable, const QString& fallback) {
    // With an empty command Refresh and SetBusy leave the label's enabled state alone, so plain
    // labels do not grey out during an operation.
    const std::string command = clickable ? name + "_Click" : std::string();
    QLabel* label =
        clickable ? new ClickableLabel([this, command] { callbacks_.runCommand(command); }) : new QLabel;
    label->setObjectName(Q(name));
    // Keeps Qt from reading a text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    // Long captions (file paths) may be cut rather than widen the window.
    label->setMinimumWidth(1);
    Bind(label, command, [this, label, name, fallback](bool) {
        const QString text = CaptionOf(ws_, name, fallback);
        if (label->text() != text) label->setText(text);
    });
    return label;
}

// Not bound, so no refresh reaches it and its text stays as given.
QLabel* ViewBinder::Caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* ViewBinder::TextBox(const std::string& name, bool metadata) {
    auto* box = new QLineEdit;
    box->setObjectName(Q(name));
    // Decided once, when the box is made: a name that has a number box caption goes through the
    // number box functions for its whole life.
    const bool numeric = !NumberBoxCaption(name).empty();
    QObject::connect(box, &QLineEdit::textEdited, [this, box, name, metadata, numeric](const QString& typed) {
        QString text = typed;
        if (metadata) {
            text = CleanMetadataText(typed);
            if (text != typed) {
                // Moves the cursor back by the number of characters removed: "a,b" with the cursor
                // at 2 becomes "ab" with the cursor at 1. The setText does not emit textEdited, so
                // this handler is not entered again.
                const int cursor = box->cursorPosition() - static_cast<int>(typed.size() - text.size());
                box->setText(text);
                box->setCursorPosition(std::max(0, cursor));
            }
        }
        if (numeric)
            TypeIntoNumberBox(ws_, name, text.toStdString());
        else
            ws_.ui.Text(name) = text.toStdString();
    });
    QObject::connect(box, &QLineEdit::editingFinished, [this, box, name, numeric] {
        // The edit ends here: from now on the box follows the core again.
        box->setModified(false);
        // After Enter the box still has the focus, so only the flag cleared above lets the refresh
        // replace the refused text. The early return also skips `_Change`.
        if (numeric && !FinishNumberBox(ws_, name)) {
            // Refused: the box shows the value in force again, the status line says why.
            if (callbacks_.refused) callbacks_.refused();
            Refresh(false);
            return;
        }
        RunIfExists(name + "_Change");
    });
    // Bound without a command even if `_Change` exists, so the box stays usable while an operation
    // runs.
    Bind(box, "", [this, box, name](bool) { SetTextIfChanged(box, Q(ws_.ui.Text(name))); });
    return box;
}

QPlainTextEdit* ViewBinder::MultiLineBox(const std::string& name) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(Q(name));
    // textChanged also fires for setPlainText, unlike textEdited of a one-line box, which is why
    // the refresh below blocks signals.
    QObject::connect(box, &QPlainTextEdit::textChanged,
                     [this, box, name] { ws_.ui.Text(name) = box->toPlainText().toStdString(); });
    Bind(box, "", [this, box, name](bool) {
        const QSignalBlocker block(box);
        SetPlainTextIfChanged(box, Q(ws_.ui.Text(name)));
    });
    return box;
}

QPlainTextEdit* ViewBinder::LogBox(bool errors) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(errors ? "ErrorsText1" : "ProgLog1");
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No log has this many entries, so the first refresh fills the box. The count is shared
    // through a pointer because the captures of a non-mutable lambda are const.
    auto shown = std::make_shared<size_t>(static_cast<size_t>(-1));
    Bind(box, "", [this, box, errors, shown](bool) {
        const size_t entries = errors ? ws_.run.errorLog.size() : ws_.run.programLog.size();
        // Building the whole text is skipped while the number of entries is the same.
        if (entries == *shown) return;
        *shown = entries;
        QString text = Q(errors ? ErrorLogText(ws_) : ProgramLogText(ws_));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setPlainText(text);
    });
    return box;
}

GridWidget* ViewBinder::Grid(const std::string& name) {
    // A grid stays enabled (it scrolls) whether or not clicking it runs a command.
    auto* grid = new GridWidget(ws_, name, [this](const std::string& command) { RunIfExists(command); });
    // Refresh(false), as after an edit without a command, leaves the grid's rows as they are.
    Bind(grid, "", [grid](bool withData) {
        if (withData) grid->Reload();
    });
    return grid;
}

ChartWidget* ViewBinder::Chart(const std::string& name) {
    auto* chart = new ChartWidget(ws_, name, callbacks_.chartResized, callbacks_.readoutChanged);
    Bind(chart, "", [chart](bool withData) {
        // update() only queues a repaint, so several refreshes in a row can end in one drawing.
        if (withData) chart->update();
    });
    return chart;
}

QComboBox* ViewBinder::DriveList(const std::string& name) {
    auto* list = new QComboBox;
    list->setObjectName(Q(name));
    const std::string command = name + "_Change";
    // activated comes only from the user, also when the current item is chosen again, so the
    // command then runs again.
    QObject::connect(list, &QComboBox::activated, [this, list, name, command](int index) {
        ws_.ui.Text(name) = list->itemText(index).toStdString();
        RunIfExists(command);
    });
    Bind(list, command, [this, list, name](bool) {
        // The drives are read once and kept in the workspace; an empty result is asked for again
        // at the next refresh.
        if (ws_.database.drives.empty()) ws_.database.drives = ListDrives();
        QStringList drives;
        for (const std::string& drive : ws_.database.drives) drives << Q(drive);
        const QString current = Q(ws_.ui.Text(name));
        // A list that cannot be edited selects only texts it holds, so a current drive that was
        // not found is added at the end: "/" and "/data" when the control says "/data".
        if (!current.isEmpty() && !drives.contains(current)) drives << current;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        const QSignalBlocker block(list);
        // Refilled only on a difference, since clear() drops the selection.
        if (shown != drives) {
            list->clear();
            list->addItems(drives);
        }
        list->setCurrentText(current);
    });
    return list;
}

QComboBox* ViewBinder::ChoiceList(const std::string& name, const std::vector<std::string>& choices) {
    auto* list = new QComboBox;
    list->setObjectName(Q(name));
    for (const std::string& choice : choices) list->addItem(Q(choice));
    // Only the text is written: no command and no refresh follow, so other widgets see the choice
    // at the next refresh.
    QObject::connect(list, &QComboBox::activated, [this, list, name](int index) {
        ws_.ui.Text(name) = list->itemText(index).toStdString();
    });
    Bind(list, "", [this, list, name](bool) {
        const QSignalBlocker block(list);
        const QString current = Q(ws_.ui.Text(name));
        if (list->currentText() != current) list->setCurrentText(current);
    });
    return list;
}

QWidget* ViewBinder::FolderList(const std::string& name) {
    auto* box = new QWidget;
    // The outer widget carries the control's name, so disabling it disables the path and the list
    // together.
    box->setObjectName(Q(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* path = new QLabel;
    path->setTextFormat(Qt::PlainText);
    // A long path is cut instead of widening the window; the tooltip set on refresh shows it in
    // full.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* folders = new QListWidget;
    layout->addWidget(path);
    layout->addWidget(folders);
    const std::string command = name + "_Change";
    QObject::connect(folders, &QListWidget::itemActivated, [this, name, command](QListWidgetItem* item) {
        // The path is copied out before the command runs, because the refresh that follows may
        // clear the list and delete `item`.
        const QString target = item->data(Qt::UserRole).toString();
        // The control's text ends in exactly one added slash: "/home/a" becomes "/home/a/", while
        // the root "/" stays as it is.
        ws_.ui.Text(name) = (target.endsWith('/') ? target : target + '/').toStdString();
        RunIfExists(command);
    });
    auto shownFolder = std::make_shared<QString>();
    Bind(box, command, [this, path, folders, name, shownFolder](bool) {
        const QString folder = Q(ws_.ui.Text(name));
        // The disk is read only when the folder changes, so sub-folders made meanwhile show up
        // after the text has changed. It is remembered before the existence check, so a missing
        // folder leaves an empty list and is not tried again at each refresh.
        if (folder == *shownFolder) return;
        *shownFolder = folder;
        path->setText(folder);
        path->setToolTip(folder);
        folders->clear();
        QDir dir(folder);
        if (folder.isEmpty() || !dir.exists()) return;
        if (!dir.isRoot()) {
            auto* up = new QListWidgetItem(QStringLiteral(".."));
            // A copy goes up, since `dir` is still needed to list the sub-folders.
            QDir parent(dir);
            parent.cdUp();
            up->setData(Qt::UserRole, parent.absolutePath());
            folders->addItem(up);
        }
        // The entry for the parent was added by hand above, so the listing leaves the dot entries
        // out. Hidden folders are not listed without QDir::Hidden.
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            auto* item = new QListWidgetItem(sub);
            item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
            folders->addItem(item);
        }
    });
    return box;
}

QListWidget* ViewBinder::FileList(const std::string& name) {
    auto* list = new QListWidget;
    list->setObjectName(Q(name));
    const std::string command = name + "_Click";
    QObject::connect(list, &QListWidget::itemClicked, [this, list, name, command](QListWidgetItem* item) {
        // List rows and grid rows match one to one because the refresh adds one item per grid row,
        // in order.
        ws_.ui.GridOf(name).row = list->row(item);
        RunIfExists(command);
    });
    Bind(list, "", [this, list, name](bool) {
        const vorn::Grid& grid = ws_.ui.GridOf(name);
        QStringList names;
        for (int row = 0; row < grid.Rows(); ++row) names << Q(grid.Text(row, 0));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        // An unchanged list is not rebuilt, which keeps the user's selection and scroll position.
        if (shown != names) {
            list->clear();
            list->addItems(names);
        }
    });
    return list;
}

QSlider* ViewBinder::Slider(const std::string& name, int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(Q(name));
    slider->setRange(minimum, maximum);
    const std::string command = name + "_Click";
    // Two paths commit. A drag from 10 to 50 emits valueChanged on the way, ignored while the
    // handle is down, and commits 50 once on release; keys and the wheel commit through
    // valueChanged at once.
    auto commit = [this, slider, name, command] {
        ws_.ui.Value(name) = slider->value();
        RunIfExists(command);
    };
    QObject::connect(slider, &QSlider::sliderReleased, commit);
    QObject::connect(slider, &QSlider::valueChanged, [slider, commit](int) {
        if (!slider->isSliderDown()) commit();
    });
    Bind(slider, command, [this, slider, name](bool) {
        // The cast cuts fractions. setValue clamps to the range: with a maximum of 100 a core
        // value of 120 shows as 100, and with signals blocked the core keeps 120.
        const int value = static_cast<int>(ws_.ui.Value(name));
        if (slider->value() != value) {
            const QSignalBlocker block(slider);
            slider->setValue(value);
        }
    });
    return slider;
}

void ViewBinder::Refresh(bool withData) {
    for (const Binding& binding : bindings_) {
        binding.refresh(withData);
        // Hooks from OnRefresh have a null widget but also an empty command, so this test keeps
        // them away from EnableCommandWidget.
        if (!binding.command.empty()) EnableCommandWidget(binding);
    }
}

void ViewBinder::EnableCommandWidget(const Binding& binding) {
    QWidget* widget = binding.widget;
    // The object name doubles as the control's name in the core, so it must not be changed after
    // binding.
    const bool enabled =
        !busy_ && ws_.ui.Enabled(widget->objectName().toStdString()) && CommandExists(binding.command);
    if (widget->isEnabled() == enabled) return;
    // A widget disabled while it holds the focus would hand the focus on to the next widget, often a text
    // box whose text is then selected and kept from updating. The focus leaves it quietly instead.
    if (!enabled && widget->window()->focusWidget() == widget) {
        // Remembered only for a busy spell; a widget the core disables for its own reasons does
        // not get the focus back.
        if (busy_) focusBeforeBusy_ = widget;
        widget->clearFocus();
    }
    widget->setEnabled(enabled);
}

void ViewBinder::SetBusy(bool busy) {
    // Set before the loop, which reads it through EnableCommandWidget. At the end of a command the
    // loop also enables the widgets first, so the focus test below sees their new state.
    busy_ = busy;
    if (busy) focusBeforeBusy_ = nullptr;
    for (const Binding& binding : bindings_)
        if (!binding.command.empty()) EnableCommandWidget(binding);
    // When the command ends the focus returns to the widget that started it, unless it went to a text
    // box meanwhile (a dialog closing gives the window's first box the focus; leaving that box would end
    // an edit).
    if (!busy && focusBeforeBusy_) {
        // A QPointer is null again if the command deleted the widget, so the block is then
        // skipped.
        QWidget* widget = focusBeforeBusy_;
        focusBeforeBusy_ = nullptr;
        QWidget* now = widget->window()->focusWidget();
        if (widget->isEnabled() && widget->isVisible() && !qobject_cast<QLineEdit*>(now) &&
            !qobject_cast<QPlainTextEdit*>(now))
            widget->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vorn
