/*
 * Connects the kit's loader to the engine's files, log, interfaces and texts. The two call
 * handlers find the interface in the movie's user data, where LoadMovie put it, and both end in
 * DispatchCallback, so a command and an external call arrive the same way. Import paths and text
 * tags are resolved here as well.
 */
#include "engine/ui/QVLGFxAdaptors.h"

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/TextString.h"
#include "engine/files/MountManager.h"
#include "engine/system/Localisation.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "platform/os/DebugLog.h"
#include "platform/uikit/Movie.h"
#include "platform/uikit/MoviePath.h"

namespace qvl {

// A null path counts as empty, and without a mount manager the stream stays null, which IsValid
// reports.
QVLGFx_File_c::QVLGFx_File_c(const char* path)
    : m_path(uikit::removeDotDotSegments(path ? path : "").c_str()) {
  if (MountManager_c* mounts = MountManager_c::GetInstance()) {
    m_stream = mounts->OpenRead(m_path.Data(), 1, 0);
  }
}

QVLGFx_File_c::~QVLGFx_File_c() {
  if (m_stream) m_stream->Close();
  delete m_stream;
}

std::int64_t QVLGFx_File_c::GetLength() const { return m_stream ? m_stream->GetSize() : -1; }

std::int32_t QVLGFx_File_c::Read(void* buffer, std::int32_t count) {
  return m_stream ? m_stream->Read(buffer, count) : -1;
}

// The result is not null even when nothing could be opened; the caller has to ask IsValid.
std::unique_ptr<uikit::File> QVLGFx_FileOpener_c::Open(const std::string& path) {
  return std::make_unique<QVLGFx_File_c>(path.c_str());
}

void QVLGFx_Log_c::LogMessage(const char* text) { os::debugLogLine("uikit: %s", text); }

void QVLGFx_FSCommandHandler_c::Callback(uikit::Movie& movie, const char* command,
                                         const char* args) {
  auto* ui = static_cast<QVLScaleformInterface_c*>(movie.GetUserData());
  if (!command || !ui) return;
  // A command carries one text, so the interface gets a single value, empty when args is null.
  const uikit::Value text(args ? args : "");
  ui->DispatchCallback(command, &text, 1);
}

void QVLGFx_ExternalInterfaceHandler_c::Callback(uikit::Movie& movie, const char* method,
                                                 const uikit::Value* args, unsigned count) {
  auto* ui = static_cast<QVLScaleformInterface_c*>(movie.GetUserData());
  if (!method || !ui) return;
  ui->DispatchCallback(method, args, count);
}

std::string QVLGFx_URLBuilder::BuildUrl(const Location& location) {
  if (location.use == kRegular) {
    return location.parentPath.empty() ? location.fileName
                                       : location.parentPath + location.fileName;
  }
  if (location.use == kImport) {
    if (location.fileName == "gfxfontlib.gfx" || location.fileName == "gfxfontlib.swf") {
      // The library's folder replaces the importing movie's path; a null folder pointer gives an
      // empty parent.
      return DefaultUrl({kImport, location.fileName, m_folder ? *m_folder : std::string()});
    }
    // The paths are joined here, so the parent is passed empty: "ui/menu/" and "../common/a.swf"
    // give "ui/common/a.swf".
    return DefaultUrl(
        {kImport, uikit::removeDotDotSegments(location.parentPath + location.fileName), ""});
  }
  return DefaultUrl(location);
}

bool QVLGFx_Translator_c::Translate(const std::string& instanceName, const std::string& text,
                                    std::string& result) {
  if (instanceName.empty() || instanceName[0] != '$') return false;
  if (text.size() <= 4 || text.compare(0, 4, "STR_") != 0) return false;
  // A trailing carriage return would change the hash, so "STR_OK\r" is looked up as "STR_OK". The
  // tag is cut to 127 characters first.
  std::string tag = text.substr(0, 127);
  while (!tag.empty() && tag.back() == '\r') tag.pop_back();
  Localisation_c* texts = Localisation_c::GetInstance();
  TextString_c found;
  if (!texts || !texts->CopyString(hashString(tag.c_str()), found)) return false;
  result.assign(found.Data(), static_cast<std::size_t>(found.Length()));
  return true;
}

}  // namespace qvl
