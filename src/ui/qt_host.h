#pragma once
// The window's host: the one open/save dialog, message and input boxes, yielding to the event loop,
// printing (with a PDF file offered where no printer is installed), pictures of charts and starting
// outside programs.

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"

class QWidget;

namespace vorn {

class QtHost : public Host {
  public:
    // `window` parents the dialogs and is the picture "Print Current Screen" prints. `repaintProgress`
    // repaints the status line, progress bar and caption after events were processed.
    QtHost(QWidget* window, std::function<void()> repaintProgress);

    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int x, int y) override;
    void Yield() override;
    bool PrintLines(const std::vector<std::string>& lines, std::string* error) override;
    ProgramStart StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    LocalDateTime Now() override;
    bool SaveCanvasAsBmp(const Canvas& canvas, const std::string& path, std::string* error) override;
    bool PrintWindowImage(std::string* error) override;

  private:
    // Where no printer is installed: asks whether to save a PDF file instead; "" when declined.
    QString AskForPdfPath(const QString& proposedName);
    // Points the printer at the default printer or, where none is installed, at a PDF file the user
    // names. False (with `error`) when the user declines.
    bool ChoosePrinterOrPdf(QPrinter& printer, const QString& proposedName, std::string* error);

    QWidget* window_;
    std::function<void()> repaintProgress_;
    qint64 lastYieldMs_ = 0;
};

// The dialog's filter ("All Files (*.wav)|*.wav|" style: description and pattern pairs) as Qt name
// filters ("All Files (*.wav)"). A description without its pattern in brackets gets it appended.
QStringList NameFiltersOf(const std::string& filter);
// The suffix a saved file gets when the user types none: "wav" for a first pattern "*.wav", else "".
QString DefaultSuffixOf(const std::string& filter);

}  // namespace vorn
