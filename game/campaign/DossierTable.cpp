/*
 * Reads dossier definitions from XML and keeps the player's unlocked and read ids beside them. The
 * methods here add ids through appendOnce, also when restoring saved data, which is what lets the
 * writer store counts and ids as single bytes. The lists are not checked against the entries:
 * loading definitions leaves them alone, and an unlocked id without an entry stays listed but
 * resolves to null. Writing and reading must keep the same list order.
 */
#include "game/campaign/DossierTable.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/Localisation.h"
#include "platform/os/DebugLog.h"

namespace {

bool contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void appendOnce(std::vector<std::int32_t>& ids, std::int32_t id) {
  if (id < 0 || id > DossierTable::kMaxId || contains(ids, id)) return;
  if (ids.size() >= DossierTable::kMaxListed) return;
  ids.push_back(id);
}

void writeList(qvl::BinaryWriter_c& writer, const std::vector<std::int32_t>& ids) {
  // Neither cast loses anything as long as the list was filled by appendOnce, which stops at 255
  // ids and refuses an id above 255.
  writer.WriteU8(static_cast<std::uint8_t>(ids.size()));
  for (std::int32_t id : ids) writer.WriteU8(static_cast<std::uint8_t>(id));
}

bool readList(qvl::BinaryReader_c& reader, std::vector<std::int32_t>& ids) {
  const std::uint8_t count = reader.ReadU8();
  // Stored duplicates collapse: a count of 3 with ids 3, 7, 7 gives two ids. A value from a failed
  // read may still be appended, so the caller has to discard the lists on false.
  for (std::uint8_t i = 0; i < count && reader.IsOk(); ++i) appendOnce(ids, reader.ReadU8());
  return reader.IsOk();
}

std::string joined(const std::string& folder, const char* name) {
  // "Missions" gives "Missions/dossiers.xml", "Missions/" gets no second separator, and an empty
  // folder gives the bare name.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

}  // namespace

bool DossierTable::loadDossiers() {
  entries.clear();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) return false;
  const std::string path = joined(folder, "dossiers.xml");
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path.c_str(), &text, true);
  const bool read = size > 0 && parseDossiers(text, path.c_str());
  // Parsing logs its own failures, so this line covers just a file that is missing, unreadable or
  // empty.
  if (size <= 0) os::debugLogLine("%s: the dossiers cannot be read", path.c_str());
  delete[] text;
  return read;
}

bool DossierTable::parseDossiers(const char* text, const char* fileName) {
  // Repeated here because this method can be called without loadDossiers.
  entries.clear();
  TiXmlDocument document;
  if (!text || !qvl::parseXmlDocument(document, text) || !document.RootElement()) {
    os::debugLogLine("%s: the dossiers are not XML", fileName);
    return false;
  }
  bool whole = true;
  for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element;
       element = element->NextSiblingElement()) {
    auto entry = std::make_unique<DossierEntry>();
    if (element->QueryIntAttribute("id", &entry->id) != TIXML_SUCCESS ||
        element->QueryIntAttribute("titleID", &entry->titleId) != TIXML_SUCCESS) {
      os::debugLogLine("%s: a dossier without id or titleID ends the file", fileName);
      return false;
    }
    if (entry->id < 0 || entry->id > kMaxId) {
      os::debugLogLine("%s: dossier id %d is outside 0..255", fileName, entry->id);
      // The bad entry spoils the result but not the rest of the file: with ids 1, 256 and 2,
      // entries 1 and 2 are kept and the result is false.
      whole = false;
      continue;
    }
    // Attribute gives null for a missing attribute, and a std::string cannot be assigned from
    // null.
    entry->file = element->Attribute("file") ? element->Attribute("file") : "";
    entries.push_back(std::move(entry));
  }
  return whole;
}

const DossierEntry* DossierTable::findDossier(std::int32_t id) const {
  for (const auto& entry : entries) {
    // If the file repeats an id, its first entry is the one found.
    if (entry->id == id) return entry.get();
  }
  return nullptr;
}

void DossierTable::unlockDossier(std::int32_t id) {
  appendOnce(unlockedIds, id);
}

void DossierTable::setDossierRead(std::int32_t id) {
  appendOnce(readIds, id);
}

bool DossierTable::isDossierUnread(std::int32_t id) const {
  // An id that was never unlocked also counts as unread.
  return !contains(readIds, id);
}

const DossierEntry* DossierTable::unlockedDossier(std::int64_t index) const {
  // Checked at 64 bits before the cast, so a negative index cannot turn into a huge position.
  if (index < 0 || index >= static_cast<std::int64_t>(unlockedIds.size())) return nullptr;
  return findDossier(unlockedIds[static_cast<std::size_t>(index)]);
}

const char* DossierTable::getDossierTitle(const DossierEntry& entry) const {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  const qvl::TextString_c* title =
      texts ? texts->FindString(static_cast<std::uint32_t>(entry.titleId)) : nullptr;
  return title && title->Data() ? title->Data() : "";
}

bool DossierTable::loadDossierText(const DossierEntry& entry, std::string& text) const {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::TextString_c read;
  // On failure the caller's text is left as it was.
  if (!texts || !texts->LoadTextFile(("dossiers/" + entry.file).c_str(), read)) return false;
  text = read.Data() ? read.Data() : "";
  return true;
}

void DossierTable::clearDossierLists() {
  unlockedIds.clear();
  readIds.clear();
}

void DossierTable::writeDossierLists(qvl::BinaryWriter_c& writer) const {
  writeList(writer, unlockedIds);
  writeList(writer, readIds);
}

bool DossierTable::readDossierLists(qvl::BinaryReader_c& reader) {
  clearDossierLists();
  // The read list is tried only after the unlocked list came through whole; a failure in either
  // also drops what was already filled.
  if (readList(reader, unlockedIds) && readList(reader, readIds)) return true;
  clearDossierLists();
  return false;
}
