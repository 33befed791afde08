/*
 * Both kinds of dialog go through one responder, which records the request, takes the oldest
 * scripted step and builds the answer in copies of the request's buffers, so that the answer keeps
 * their lengths.
 */
#include "platform/portable/ScriptedCommonDialog.h"

#include <stdexcept>

namespace {

// The text followed by NULs up to the buffer's length; false when it does not fit.
bool Fill(std::string& buffer, const std::string& text) {
    // The closing NUL counts: a 10-character buffer takes a text of at most 9, and an empty buffer
    // refuses even an empty text.
    if (text.size() + 1 > buffer.size()) return false;
    buffer = text + std::string(buffer.size() - text.size(), '\0');
    return true;
}

}  // namespace

void ScriptedCommonDialog::ScriptChoice(std::string path, std::string title) {
    m_script.push_back({true, std::move(path), std::move(title)});
}

void ScriptedCommonDialog::ScriptCancel() { m_script.push_back({false, {}, {}}); }

FileDialogAnswer ScriptedCommonDialog::ShowOpen(const FileDialogRequest& request) {
    return Respond(Kind::Open, request);
}

FileDialogAnswer ScriptedCommonDialog::ShowSave(const FileDialogRequest& request) {
    return Respond(Kind::Save, request);
}

FileDialogAnswer ScriptedCommonDialog::Respond(Kind kind, const FileDialogRequest& request) {
    shown.push_back({kind, request});
    if (m_script.empty()) throw std::logic_error("a file dialog was shown with no answer scripted");
    const Step next = m_script.front();
    m_script.pop_front();

    FileDialogAnswer answer{1, request.fileBuffer, request.titleBuffer};
    if (next.chosen && Fill(answer.fileBuffer, next.path) && Fill(answer.titleBuffer, next.title))
        return answer;
    // Built from the request afresh, since the path may already be in answer when the title turns
    // out not to fit.
    return {0, request.fileBuffer, request.titleBuffer};
}
