#pragma once
// The window's host: the one open/save dialog, message and input boxes, yielding to the event loop,
// printing (with a PDF file offered where no printer is installed), pictures of charts and starting
// outside programs.

#include <QFont>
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
    // The program runs beside the window; `ended` is called from the event loop when it ends.
    ProgramStart StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                                     std::function<void(const ProgramEnd&)> ended) override;
    LocalDateTime Now() override;
    bool SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                           std::string* error) override;
    // Asks nothing: the report goes to `path` as a PDF file.
    bool SaveReportAsPdf(const MasteringReport& report, const std::string& path, std::string* error) override;
    bool PrintWindowImage(std::string* error) override;

    // Where no printer is installed the host asks whether to save a PDF file and where; `ask` answers
    // in place of those dialogs ("" declines). Tests use it.
    void SetPdfPathQuestion(std::function<QString(const QString& proposedName)> ask) {
        pdfPathQuestion_ = std::move(ask);
    }

  private:
    // Where no printer is installed: asks whether to save a PDF file instead; "" when declined.
    QString AskForPdfPath(const QString& proposedName);
    // Points the printer at the default printer or, where none is installed, at a PDF file the user
    // names. False (with `error`) when the user declines.
    bool ChoosePrinterOrPdf(QPrinter& printer, const QString& proposedName, std::string* error);

    QWidget* window_;
    std::function<void()> repaintProgress_;
    qint64 lastYieldMs_ = 0;
    std::function<QString(const QString&)> pdfPathQuestion_;
};

// The font of a printed document, in a fixed pitch: the largest size up to 10 points at which the
// longest of `lines` fits the printable width. Lines too wide for 7 points upright turn the page to
// landscape (the printer's orientation is set here); below 4 points the longest lines are cut.
QFont FitDocumentFont(QPrinter& printer, const std::vector<std::string>& lines);

// The dialog's filter ("All Files (*.wav)|*.wav|" style: description and pattern pairs) as Qt name
// filters ("All Files (*.wav)"). A description without its pattern in brackets gets it appended.
QStringList NameFiltersOf(const std::string& filter);
// The suffix a saved file gets when the user types none: "wav" for a first pattern "*.wav", else "".
QString DefaultSuffixOf(const std::string& filter);

}  // namespace vorn
