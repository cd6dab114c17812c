/*
 * Writes two results of a session to disk: a text built here and put in place through an atomic
 * write, and a preset saved by running a window command whose file dialog is answered beforehand.
 */
#include "cli/compare_exports.h"

#include "cli/headless_session.h"
#include "core/command_map.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "exports/mastering_document.h"

namespace vorn {

void WriteMasteringDocumentFile(HeadlessSession& session, const std::string& path) {
    const auto lines = MasteringDocumentLines(session.ws);
    if (!lines) return;
    std::string error;
    if (!WriteFileAtomically(path, MasteringDocumentText(*lines), &error))
        RaiseError(session.ws, path + "  File could not be written. " + error);
}

void SaveFiriumPresetFile(const CommandMap& commands, HeadlessSession& session, const std::string& path) {
    // Must be queued before the command runs, which takes its path from there.
    session.host.QueueDialogAnswer(path);
    commands.Run("FiriumSave111a_Click", session.ws, session.host);
}

}  // namespace vorn
