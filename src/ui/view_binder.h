#pragma once
// Binds the window's widgets to the controls of the workspace by control name: captions, texts, toggle
// values, grids and charts are read from the core on every refresh, and user actions write the control's
// value or text into the core and run the control's command by name (`<name>_Click`, `<name>_Change`).

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class QPushButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QListWidget;
class QSlider;

namespace vorn {

struct Workspace;
class CommandMap;
class GridWidget;
class ChartWidget;

class ViewBinder {
  public:
    struct Callbacks {
        std::function<void(const std::string&)> runCommand;  // runs a command by name, then refreshes
        std::function<void()> chartResized;                  // a chart took a new size
        std::function<void()> readoutChanged;                // a pointer readout label changed
        std::function<void()> refused;                       // a typed value was refused (an error raised)
    };
    ViewBinder(Workspace& ws, const CommandMap& commands, Callbacks callbacks);

    // A button running `<name>_Click`; its caption is the control's text (`fallback` while that is empty).
    QPushButton* Button(const std::string& name, const QString& fallback);
    // A two-state button ("looks pressed when on") or a check box; a click flips the value, then runs
    // `<name>_Click`. `color` is the button's face colour when given.
    QPushButton* Toggle(const std::string& name, const QString& fallback, QColor color = QColor());
    QCheckBox* CheckBox(const std::string& name, const QString& fallback);
    // A label showing the control's text (`fallback` while that is empty). A clickable one runs
    // `<name>_Click`.
    QLabel* Label(const std::string& name, bool clickable = false, const QString& fallback = QString());
    // A fixed caption of the view.
    QLabel* Caption(const QString& text);
    // A one-line text box; typing writes the control's text. `metadata` keeps commas and a leading
    // double quote out. Leaving the box runs `<name>_Change` when such a command exists.
    QLineEdit* TextBox(const std::string& name, bool metadata = false);
    QPlainTextEdit* MultiLineBox(const std::string& name);
    // The program log or the error log, read-only.
    QPlainTextEdit* LogBox(bool errors);
    GridWidget* Grid(const std::string& name);
    ChartWidget* Chart(const std::string& name);
    // Drive list: the drives of the machine; choosing one sets the text and runs `<name>_Change`.
    QComboBox* DriveList(const std::string& name);
    // A fixed list of choices; choosing one sets the control's text, which the list follows.
    QComboBox* ChoiceList(const std::string& name, const std::vector<std::string>& choices);
    // Folder list: the folder of the control's text with its sub-folders; opening one sets the text and
    // runs `<name>_Change`.
    QWidget* FolderList(const std::string& name);
    // File list: the names in column 0 of the control's grid; a click selects the row, runs `<name>_Click`.
    QListWidget* FileList(const std::string& name);
    QSlider* Slider(const std::string& name, int minimum, int maximum);

    // Runs `hook` at every refresh (after the widgets bound before it).
    void OnRefresh(std::function<void(bool withData)> hook) { Bind(nullptr, "", std::move(hook)); }

    // Shows the core's state: captions, texts and values always; grids and charts when `withData`.
    void Refresh(bool withData);
    // While an operation runs every command widget is disabled.
    void SetBusy(bool busy);
    bool Busy() const { return busy_; }

    Workspace& ws() { return ws_; }

  private:
    struct Binding {
        QWidget* widget = nullptr;
        std::string command;  // "" for widgets that run no command
        std::function<void(bool withData)> refresh;
    };
    void Bind(QWidget* widget, std::string command, std::function<void(bool)> refresh);
    bool CommandExists(const std::string& name) const;
    // Enables a command widget when the core enables it, it has a command and no command runs.
    void EnableCommandWidget(const Binding& binding);
    void RunIfExists(const std::string& command);

    Workspace& ws_;
    const CommandMap& commands_;
    Callbacks callbacks_;
    std::vector<Binding> bindings_;
    bool busy_ = false;
    QPointer<QWidget> focusBeforeBusy_;  // the command widget that had the focus when a command began
};

}  // namespace vorn
