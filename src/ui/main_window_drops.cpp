// Files dropped on the main window: audio files are imported, an analyzer file is loaded as source or
// reference. Each runs the ordinary command with the dropped path as the answer of its file dialog.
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

enum class DroppedKind { kNone, kWav, kAnalyzer };

DroppedKind KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList kAudio = {"wav", "flac", "mp3", "ogg", "opus", "aif", "aiff"};
    if (kAudio.contains(suffix)) return DroppedKind::kWav;
    if (suffix == "vrn") return DroppedKind::kAnalyzer;
    return DroppedKind::kNone;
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
        if (KindOf(path) == DroppedKind::kWav) {
            RunWithQueuedFile("File|Import Audio File", path);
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
