// Files dropped on the main window (or named on the command line): audio files are imported, an analyzer
// file is loaded as source or reference, a full data file, a user EQ file or a multiband preset is loaded.
// Each runs the ordinary command with the dropped path as the answer of its file dialog.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "core/workspace.h"
#include "ui/main_window.h"
#include "ui/queued_answer_host.h"

namespace vorn {
namespace {

enum class DroppedKind { kNone, kWav, kAnalyzer, kFullData, kUserEq, kMultibandPreset };

DroppedKind KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList kAudio = {"wav", "flac", "mp3", "ogg", "opus", "aif", "aiff"};
    if (kAudio.contains(suffix)) return DroppedKind::kWav;
    if (suffix == "vrn") return DroppedKind::kAnalyzer;
    if (suffix == "vfd") return DroppedKind::kFullData;
    if (suffix == "vue") return DroppedKind::kUserEq;
    if (suffix == "vmp") return DroppedKind::kMultibandPreset;
    return DroppedKind::kNone;
}

// The command that loads a file of `kind` through its file dialog; "" for the kinds that need more.
std::string LoadCommandOf(DroppedKind kind) {
    switch (kind) {
        case DroppedKind::kWav:
            return "File|Import Audio File";
        case DroppedKind::kFullData:
            return "File|Load Full Data";
        case DroppedKind::kUserEq:
            return "ComLoadUserEQ_Click";
        case DroppedKind::kMultibandPreset:
            return "ComLoadMulti1_Click";
        default:
            return "";
    }
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && KindOf(url.toLocalFile()) != DroppedKind::kNone) paths << url.toLocalFile();
    return paths;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_ && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // Opening files shows dialogs; let the drag end first.
    QMetaObject::invokeMethod(
        this, [this, paths] { OpenDroppedFiles(paths); }, Qt::QueuedConnection);
}

void MainWindow::RunWithQueuedFile(const std::string& command, const QString& path) {
    queuedHost_->QueueDialogAnswer(path.toStdString());
    RunCommand(command);
    queuedHost_->ClearQueuedAnswers();
}

void MainWindow::OpenDroppedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (busy_) return;
        const DroppedKind kind = KindOf(path);
        if (kind == DroppedKind::kNone) {
            host_->ShowMessage("VORN cannot open " + QFileInfo(path).fileName().toStdString() +
                               ": it opens audio files, analyzer files, full data files, user EQ files and "
                               "multiband presets.");
            continue;
        }
        if (const std::string command = LoadCommandOf(kind); !command.empty()) {
            RunWithQueuedFile(command, path);
            continue;
        }
        QMessageBox ask(
            QMessageBox::Question, QStringLiteral("VORN"),
            QStringLiteral("Load %1 as the source or as the reference?").arg(QFileInfo(path).fileName()),
            QMessageBox::Cancel, this);
        QPushButton* source = ask.addButton(QStringLiteral("Source"), QMessageBox::AcceptRole);
        QPushButton* reference = ask.addButton(QStringLiteral("Reference"), QMessageBox::AcceptRole);
        ask.exec();
        if (ask.clickedButton() == source) RunWithQueuedFile("File|Load Source", path);
        if (ask.clickedButton() == reference) RunWithQueuedFile("File|Load Reference", path);
    }
}

}  // namespace vorn
