/*
 * Carries out the host's requests with Qt: dialogs, printing, outside programs and event
 * processing. Dialogs are modal and return their answer directly, with an empty result when the
 * user cancels. Both print commands first settle on a printer or a PDF file, then set the page up,
 * and only then open a painter on it. Watched programs are the asynchronous part: their result
 * arrives later through a callback from the event loop. Pictures and report files are handed on to
 * the painter modules.
 */
#include "ui/qt_host.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "ui/canvas_painter.h"
#include "ui/report_painter.h"

namespace vorn {
namespace {

// Decodes the text as UTF-8; toStdString does the reverse for answers going back.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The clock starts at the first call, so values count from there and are only good for
// differences. Changes to the system time do not disturb them.
qint64 MonotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

// A line as it is printed in the fixed-pitch font: tabs move to the next multiple of eight columns.
QString PrintedLine(const std::string& line) {
    QString printed;
    for (const QChar c : Q(line)) {
        if (c == '\t') {
            // After 3 characters a tab adds 5 spaces; at column 8 it adds a full 8, so a tab is
            // never lost.
            printed += QString(8 - printed.size() % 8, ' ');
        } else {
            printed += c;
        }
    }
    return printed;
}

// The style hint makes Qt pick another fixed-pitch font where this family is not installed;
// columns in the document rely on equal character widths.
QFont DocumentFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

// Lines of text on pages of `printer`, a new page whenever one is full.
bool PaintLines(QPrinter& printer, const std::vector<std::string>& lines, std::string* error) {
    // Must come before the painter: fitting may turn the page to landscape, and the orientation
    // has to be set before painting begins.
    const QFont font = FitDocumentFont(printer, lines);
    QPainter painter(&printer);
    if (!painter.isActive()) {
        if (error) *error = "The printer or the PDF file could not be opened.";
        return false;
    }
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // drawText takes the baseline, so the first line sits one line height down instead of being
    // cut off at the top edge.
    int y = lineHeight;
    for (const std::string& line : lines) {
        // With a page height of 100 and a line height of 30 the baselines are 30, 60 and 90; 120
        // is past the end and starts a new page at 30.
        if (y > page.height()) {
            printer.newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, PrintedLine(line));
        y += lineHeight;
    }
    return true;
}

bool PaintImageOnOnePage(QPrinter& printer, const QPixmap& image, std::string* error) {
    QPainter painter(&printer);
    if (!painter.isActive()) {
        if (error) *error = "The printer or the PDF file could not be opened.";
        return false;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Scales up as well as down, keeping the proportions: a 1280 x 800 image on a 3000 x 2000 page
    // becomes 3000 x 1875, placed at the top left.
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), fitted), image);
    return true;
}

}  // namespace

QFont FitDocumentFont(QPrinter& printer, const std::vector<std::string>& lines) {
    constexpr double kLargest = 10, kSmallestUpright = 7, kSmallest = 4;
    // The width of the longest line at the largest size; every size scales it in proportion.
    auto widestAt = [&](double points) {
        // Measured for the printer rather than the screen, so the widths are in the same device
        // pixels as the page width they are compared with.
        const QFontMetricsF metrics(DocumentFont(points), &printer);
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(PrintedLine(line)));
        return widest;
    };
    // Read anew at each call, because the page may be turned between two fittings.
    auto pageWidth = [&] {
        return static_cast<double>(printer.pageLayout().paintRectPixels(printer.resolution()).width());
    };
    // The largest half point size whose longest line fits, checked once more at the size chosen (text
    // widths do not scale quite linearly).
    auto fittingSize = [&](double smallest) {
        const double widest = widestAt(kLargest);
        double points = kLargest;
        if (widest > pageWidth()) points = std::floor(kLargest * pageWidth() / widest * 2) / 2;
        points = std::max(smallest, points);
        while (points > smallest && widestAt(points) > pageWidth()) points -= 0.5;
        return points;
    };
    printer.setPageOrientation(QPageLayout::Portrait);
    double points = fittingSize(kSmallestUpright);
    if (widestAt(points) > pageWidth()) {
        // Too wide to stay readable upright: the page is turned.
        printer.setPageOrientation(QPageLayout::Landscape);
        // Starts again from the largest size, so a turned page can end up with a font larger than
        // 7 points.
        points = fittingSize(kSmallest);
    }
    return DocumentFont(points);
}

QStringList NameFiltersOf(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList filters;
    // Takes the parts in pairs; a last description without a pattern is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty() && pattern.isEmpty()) continue;
        const QString patterns = QString(pattern).replace(';', ' ');
        // Qt reads the patterns from the brackets, separated by spaces: "Audio|*.wav;*.mp3"
        // becomes "Audio (*.wav *.mp3)". A description that already has a bracket is used
        // unchanged, and its separate pattern is not consulted.
        if (!description.contains('(')) description += " (" + patterns + ")";
        filters << description;
    }
    if (filters.isEmpty()) filters << QStringLiteral("All Files (*)");
    return filters;
}

QString DefaultSuffixOf(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    if (parts.size() < 2) return {};
    const QString pattern = parts[1].trimmed().section(';', 0, 0);
    // Only a plain "*.ext" gives a suffix. "*.*" fails on its second star and "*." on its length,
    // so neither adds an extension to a typed name.
    if (!pattern.startsWith("*.") || pattern.count('*') != 1 || pattern.size() < 3) return {};
    return pattern.mid(2);
}

QtHost::QtHost(QWidget* window, std::function<void()> repaintProgress)
    : window_(window), repaintProgress_(std::move(repaintProgress)) {}

FileDialogResult QtHost::ShowFileDialog(const FileDialogRequest& request) {
    FileDialogResult result;
    QFileDialog dialog(window_, request.title.empty() ? QStringLiteral("VORN") : Q(request.title),
                       Q(request.startFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(NameFiltersOf(request.filter));
    // A folder request is tested first and so overrides the open or save mode.
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.mode == FileDialogRequest::Mode::kSave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(DefaultSuffixOf(request.filter));
        // A name typed without an extension gets the one of the filter chosen ("*.png" gives png).
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            // For "Wave (*.wav)" the bracket opens at 5 and closes at 11, so 3 characters from
            // position 8 give "wav".
            const int open = chosen.lastIndexOf(QStringLiteral("(*."));
            const int close = chosen.indexOf(')', open);
            if (open < 0 || close < 0) return;
            const QString suffix = chosen.mid(open + 3, close - open - 3);
            // A filter with several patterns yields something like "wav *.mp3", which is no
            // suffix; the previous default then stays.
            if (!suffix.isEmpty() && !suffix.contains(' ') && !suffix.contains('*'))
                dialog.setDefaultSuffix(suffix);
        });
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection is tested first and implies existing files, whatever mustExist says.
        dialog.setFileMode(request.multiple    ? QFileDialog::ExistingFiles
                           : request.mustExist ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
        // Keeps the open dialog from renaming or deleting files and from creating folders.
        dialog.setOption(QFileDialog::ReadOnly, true);
    }
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.status = FileDialogResult::Status::kOk;
    // The first file is always in `path`; `paths` is filled only for requests that allow several.
    result.path = dialog.selectedFiles().first().toStdString();
    if (request.multiple)
        for (const QString& file : dialog.selectedFiles()) result.paths.push_back(file.toStdString());
    return result;
}

bool QtHost::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("VORN"), Q(question),
                    QMessageBox::Yes | QMessageBox::No, window_);
    // Enter therefore answers yes, while closing the box with Escape counts as no.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtHost::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("VORN"), Q(text), QMessageBox::Ok, window_);
    box.exec();
}

std::string QtHost::AskInput(const std::string& prompt, const std::string& defaultAnswer, int x, int y) {
    QInputDialog dialog(window_);
    dialog.setWindowTitle(QStringLiteral("VORN"));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(defaultAnswer));
    // The position is divided by 15 to get pixels: 3000, 1500 moves the dialog to 200, 100. A
    // negative coordinate leaves the placing to Qt.
    if (x >= 0 && y >= 0) dialog.move(x / 15, y / 15);
    // Cancelling returns the same empty string as confirming an empty box; callers cannot tell
    // them apart.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

void QtHost::Yield() {
    const qint64 now = MonotonicMs();
    // Long loops may call this very often, so it works at most once in 40 ms: after a run at 100
    // ms a call at 120 returns at once and one at 145 runs.
    if (now - lastYieldMs_ < 40) return;
    // Set before the events are processed, so a handler that calls Yield again within 40 ms
    // returns here instead of nesting deeper.
    lastYieldMs_ = now;
    if (repaintProgress_) repaintProgress_();
    // User input is processed too, so other commands can run in the middle of the caller's work.
    // The 20 ms limit stops a steady flow of events from holding it up.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString QtHost::AskForPdfPath(const QString& proposedName) {
    // A set question replaces both dialogs, the offer and the choice of file.
    if (pdfPathQuestion_) return pdfPathQuestion_(proposedName);
    const auto answer =
        QMessageBox::question(window_, QStringLiteral("VORN"),
                              QStringLiteral("No printer is installed. Save the page as a PDF file instead?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) return {};
    return QFileDialog::getSaveFileName(window_, QStringLiteral("Save as PDF"), proposedName,
                                        QStringLiteral("PDF File (*.pdf)"), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

bool QtHost::ChoosePrinterOrPdf(QPrinter& printer, const QString& proposedName, std::string* error) {
    // Nothing to change here: both callers construct the printer on the default printer.
    if (!QPrinterInfo::defaultPrinter().isNull()) return true;
    QString path = AskForPdfPath(proposedName);
    if (path.isEmpty()) {
        if (error) *error = "No printer is installed.";
        return false;
    }
    // Added only when absent, in either case: "Page" becomes "Page.pdf" and "Page.PDF" stays.
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

bool QtHost::PrintLines(const std::vector<std::string>& lines, std::string* error) {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!ChoosePrinterOrPdf(printer, QStringLiteral("Mastering Document.pdf"), error)) return false;
    return PaintLines(printer, lines, error);
}

bool QtHost::PrintWindowImage(std::string* error) {
    // The dialogs can do without a parent window, but here the window itself is the picture.
    if (!window_) {
        if (error) *error = "No window to print.";
        return false;
    }
    const QPixmap image = window_->grab();
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!ChoosePrinterOrPdf(printer, QStringLiteral("VORN Screen.pdf"), error)) return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    return PaintImageOnOnePage(printer, image, error);
}

ProgramStart QtHost::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    // Arguments stay separate list entries, so one containing spaces needs no quoting.
    for (const std::string& argument : arguments) list << Q(argument);
    ProgramStart start;
    // The program runs on its own and may outlive this one; only the start is reported, not how it
    // ends.
    start.started = QProcess::startDetached(Q(program), list);
    if (!start.started) start.error = program + "  could not be started.";
    return start;
}

ProgramStart QtHost::StartWatchedProgram(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         std::function<void(const ProgramEnd&)> ended) {
    QStringList list;
    for (const std::string& argument : arguments) list << Q(argument);
    // Owned by the window: if that is destroyed first, the process object goes with it and the
    // running program is killed.
    auto* process = new QProcess(window_);
    process->setProgram(Q(program));
    process->setArguments(list);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Normal output is discarded so it does not pile up in memory unread; the error output stays
    // separate for the failure message.
    process->setStandardOutputFile(QProcess::nullDevice());
    ProgramStart start;
    process->start();
    // Blocks the window until the program has started or failed to, for 10 seconds at most.
    start.started = process->waitForStarted(10000);
    if (!start.started) {
        start.error = program + "  could not be started: " + process->errorString().toStdString();
        // `ended` is not called in this case; the returned error is the only report.
        delete process;
        return start;
    }
    QObject::connect(
        process, &QProcess::finished, process,
        [process, ended = std::move(ended), repaint = repaintProgress_](int exitCode,
                                                                        QProcess::ExitStatus status) {
            ProgramEnd end;
            end.ok = status == QProcess::NormalExit && exitCode == 0;
            if (!end.ok) {
                // The last line that is not empty usually names the reason. If there is none, or
                // it is only blanks, the exit status supplies the message.
                const QStringList lines =
                    QString::fromLocal8Bit(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
                if (!lines.isEmpty()) end.message = lines.last().trimmed().toStdString();
                if (end.message.empty())
                    end.message = status == QProcess::NormalExit
                                      ? "it ended with exit code " + std::to_string(exitCode)
                                      : "it stopped unexpectedly";
            }
            // The object is still sending this signal, so it must not be deleted at once; the
            // event loop does it later.
            process->deleteLater();
            if (ended) ended(end);
            if (repaint) repaint();
        });
    return start;
}

LocalDateTime QtHost::Now() {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

bool QtHost::SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                               std::string* error) {
    return WriteCanvasPictureFile(canvas, path, format, error);
}

bool QtHost::SaveReportAsPdf(const MasteringReport& report, const std::string& path, std::string* error) {
    return WriteReportPdfFile(report, path, error);
}

}  // namespace vorn
